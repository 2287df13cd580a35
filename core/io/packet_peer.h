#pragma once

// Whole-packet exchange with a peer, and single values sent as packets in
// the Variant marshalling.

#include "core/error/error_list.h"
#include "core/object/ref_counted.h"
#include "core/object/script_override.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

/// Abstract interface for exchanging whole packets. Values travel one per
/// packet, encoded with the Variant marshalling in a reusable buffer whose
/// size is bounded by `encode_buffer_max_size`. A peer is used from one
/// thread at a time.
class PacketPeer : public RefCounted {
	ORMCLASS(PacketPeer, RefCounted);

	/// Largest encoding `put_var` sends, in bytes; a power of two.
	int encode_buffer_max_size = 8 * 1024 * 1024;
	/// Reusable output of `put_var`: empty or a power of two in size.
	Vector<uint8_t> encode_buffer;
	/// Error of the last script-level `get_packet`.
	Error last_get_error = OK;

	Vector<uint8_t> _bnd_get_packet();
	Error _bnd_put_packet(const Vector<uint8_t> &p_buffer);
	Variant _bnd_get_var(bool p_allow_objects = false);

protected:
	static void _bind_methods();

public:
	/// Packets waiting to be read.
	virtual int get_available_packet_count() const { return 0; }
	/// The next packet; `r_buffer` stays valid until the next call on this peer.
	virtual Error get_packet(const uint8_t **r_buffer, int &r_buffer_size) { return ERR_UNAVAILABLE; }
	/// Sends `p_buffer_size` bytes as one packet.
	virtual Error put_packet(const uint8_t *p_buffer, int p_buffer_size) { return ERR_UNAVAILABLE; }
	/// Largest packet the peer can send, in bytes.
	virtual int get_max_packet_size() const { return 0; }

	/// The next packet, copied into `r_buffer`.
	virtual Error get_packet_buffer(Vector<uint8_t> &r_buffer);
	/// Sends the bytes of `p_buffer` as one packet.
	virtual Error put_packet_buffer(const Vector<uint8_t> &p_buffer);

	/// Reads one packet and decodes it; full objects only with `p_allow_objects`.
	virtual Error get_var(Variant &r_variant, bool p_allow_objects = false);
	/// Encodes `p_variant` (objects in full with `p_full_objects`) and sends
	/// it as one packet. ERR_OUT_OF_MEMORY when the encoding is larger than
	/// `encode_buffer_max_size`; encoding errors are returned before
	/// anything is sent.
	virtual Error put_var(const Variant &p_variant, bool p_full_objects = false);

	/// Error of the last `get_packet` made through the script interface.
	Error get_packet_error() const { return last_get_error; }

	/// Accepts 1024 to 256 MiB, rounded up to a power of two; empties the encode buffer.
	void set_encode_buffer_max_size(int p_max_size);
	int get_encode_buffer_max_size() const { return encode_buffer_max_size; }
	/// Current size of the reusable encode buffer (0 or a power of two).
	int get_encode_buffer_size() const { return encode_buffer.size(); }
};

/// A packet peer whose packets a script or a native extension supplies
/// through "_get_packet" and "_put_packet" (and "_get_available_packet_count",
/// "_get_max_packet_size").
class PacketPeerExtension : public PacketPeer {
	ORMCLASS(PacketPeerExtension, PacketPeer);

	mutable ExtensionOverrideSlot get_packet_slot;
	mutable ExtensionOverrideSlot put_packet_slot;
	mutable ExtensionOverrideSlot available_slot;
	mutable ExtensionOverrideSlot max_size_slot;

public:
	Error get_packet(const uint8_t **r_buffer, int &r_buffer_size) override;
	Error put_packet(const uint8_t *p_buffer, int p_buffer_size) override;
	int get_available_packet_count() const override;
	int get_max_packet_size() const override;
};

/// Registers `PacketPeer`, `PacketPeerExtension` and `PacketPeerStream` (idempotent).
void register_packet_peer_types();
