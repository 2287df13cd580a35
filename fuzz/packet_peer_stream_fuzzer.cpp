// Fuzz target: packets framed over a byte stream, received from arbitrary bytes.
//
// The first byte chooses the input buffer size (2^(8 + b % 8) bytes); the
// rest is what the peer sent. Properties: no packet is larger than the
// input buffer allows, no read leaves the ring, every complete frame that
// `get_available_packet_count` announced is delivered, and values decode
// without objects (never allowed for data from a peer).

#include "core/io/marshalls.h"
#include "core/io/packet_peer_stream.h"
#include "core/io/stream_peer.h"
#include "core/object/class_db.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant_registration.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false);
		StringName::setup();
		register_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_marshalls_types();
		return true;
	}();
	(void)ready;
	if (p_size < 1 || p_size > (1 << 20)) {
		return 0;
	}
	const int input_size = 1 << (8 + p_data[0] % 8);
	Vector<uint8_t> wire;
	wire.resize(int64_t(p_size - 1));
	if (p_size > 1) {
		memcpy(wire.ptrw(), p_data + 1, p_size - 1);
	}
	Ref<StreamPeerBuffer> stream;
	stream.instantiate();
	stream->set_data_array(wire);
	Ref<PacketPeerStream> peer;
	peer.instantiate();
	peer->set_input_buffer_max_size(input_size - 4);
	peer->set_stream_peer(stream);

	const bool as_values = (p_data[0] & 0x80) != 0;
	for (int round = 0; round < 4096; round++) {
		const int announced = peer->get_available_packet_count();
		if (announced < 0) {
			abort();
		}
		int delivered = 0;
		for (int i = 0; i < announced; i++) {
			if (as_values && (i & 1)) {
				Variant value;
				const Error err = peer->get_var(value, false);
				if (err == OK && value.get_type() == Variant::OBJECT && value.get_validated_object() != nullptr &&
						value.get_validated_object()->get_class_name() != StringName("EncodedObjectAsID")) {
					abort(); // Full objects must never be made from peer data.
				}
				delivered++;
				continue;
			}
			const uint8_t *packet = nullptr;
			int size = -1;
			if (peer->get_packet(&packet, size) != OK) {
				abort(); // It was announced as complete.
			}
			if (size < 0 || size > input_size - 5) {
				abort();
			}
			volatile uint8_t sink = 0;
			for (int b = 0; b < size; b++) {
				sink = sink + packet[b];
			}
			delivered++;
		}
		if (delivered == 0 && stream->get_available_bytes() == 0) {
			break;
		}
		if (announced == 0) {
			// Blocked by a frame that cannot complete, or out of data.
			const uint8_t *packet = nullptr;
			int size = 0;
			if (peer->get_packet(&packet, size) == OK) {
				abort();
			}
			break;
		}
	}
	return 0;
}
