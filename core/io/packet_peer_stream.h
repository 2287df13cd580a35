#pragma once

// Packets over any byte stream: each packet is framed by a 4-byte
// little-endian length.

#include "core/io/byte_ring.h"
#include "core/io/packet_peer.h"
#include "core/io/stream_peer.h"
#include "core/templates/vector.h"

/// A `PacketPeer` over a `StreamPeer`. A frame is the payload length N
/// (unsigned 32-bit, little-endian) followed by N bytes; an empty packet
/// sends nothing. Received bytes wait in a ring until a whole frame is
/// there; a frame longer than the ring or the input buffer can hold is
/// never completed and blocks the stream (it is never read out of bounds).
/// Sizes come from "network/limits/packet_peer_stream/max_buffer_po2".
/// The packet path allocates nothing. Used from one thread at a time.
class PacketPeerStream : public PacketPeer {
	ORMCLASS(PacketPeerStream, PacketPeer);

	Ref<StreamPeer> peer;
	/// Received bytes not yet consumed.
	ByteRing ring_buffer;
	/// Staging area of every read from the stream; holds the packet last returned.
	Vector<uint8_t> input_buffer;
	/// Where each outgoing frame is assembled.
	Vector<uint8_t> output_buffer;

	/// Moves whatever the stream has ready into the ring.
	Error _poll_buffer();

protected:
	static void _bind_methods();

public:
	/// Name of the project setting holding the shift of the buffer sizes.
	static constexpr const char *MAX_BUFFER_PO2_SETTING = "network/limits/packet_peer_stream/max_buffer_po2";
	/// Buffer shift used when the project setting is absent.
	static constexpr int DEFAULT_MAX_BUFFER_PO2 = 16;

	/// Complete frames waiting (polls the stream first).
	int get_available_packet_count() const override;
	/// The next complete frame's payload, pointing into the input buffer.
	/// ERR_UNAVAILABLE (bytes left buffered) while no complete frame waits.
	Error get_packet(const uint8_t **r_buffer, int &r_buffer_size) override;
	/// Sends one frame through the stream's `put_data`. ERR_INVALID_PARAMETER
	/// when the frame does not fit the output buffer.
	Error put_packet(const uint8_t *p_buffer, int p_buffer_size) override;
	/// The output buffer's size (4 more than the largest payload).
	int get_max_packet_size() const override { return output_buffer.size(); }

	/// Replaces the stream; a different stream drops all buffered input.
	void set_stream_peer(const Ref<StreamPeer> &p_peer);
	Ref<StreamPeer> get_stream_peer() const { return peer; }
	/// Ring and input buffer become the next power of two at or above
	/// `p_max_size` + 4. Refused while bytes are buffered.
	void set_input_buffer_max_size(int p_max_size);
	/// Output buffer becomes the next power of two at or above `p_max_size` + 4
	/// (empty when that is ≤ 0).
	void set_output_buffer_max_size(int p_max_size);
	/// Input buffer size − 4 (−4 when empty).
	int get_input_buffer_max_size() const { return input_buffer.size() - 4; }
	/// Output buffer size − 4 (−4 when empty).
	int get_output_buffer_max_size() const { return output_buffer.size() - 4; }

	PacketPeerStream();
};

/// Registers "network/limits/packet_peer_stream/max_buffer_po2" (integer,
/// default 16, range "8,64,1,or_greater") with the project settings.
void register_packet_peer_stream_setting();
