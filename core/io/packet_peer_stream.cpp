#include "core/io/packet_peer_stream.h"

#include "core/config/project_settings.h"
#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

/// The 4-byte little-endian frame length.
uint32_t decode_length(const uint8_t *p_bytes) {
	return uint32_t(p_bytes[0]) | (uint32_t(p_bytes[1]) << 8) | (uint32_t(p_bytes[2]) << 16) | (uint32_t(p_bytes[3]) << 24);
}

/// The shift of the smallest power of two at or above `p_size` (≥ 1).
int shift_for(int64_t p_size) {
	int shift = 0;
	while ((int64_t(1) << shift) < p_size) {
		shift++;
	}
	return shift;
}

/// Buffer shift from the project setting, kept where the ring and 32-bit
/// sizes can follow (the setting's range hint has no upper bound).
int configured_buffer_shift() {
	int shift = PacketPeerStream::DEFAULT_MAX_BUFFER_PO2;
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings != nullptr && settings->has_setting(PacketPeerStream::MAX_BUFFER_PO2_SETTING)) {
		shift = int(int64_t(settings->get_setting_with_override(PacketPeerStream::MAX_BUFFER_PO2_SETTING)));
	}
	if (shift < 0 || shift > ByteRing::MAX_SHIFT) {
		ERR_PRINT(vformat("\"%s\" must lie in 0..%d; using %d.", PacketPeerStream::MAX_BUFFER_PO2_SETTING, ByteRing::MAX_SHIFT,
				PacketPeerStream::DEFAULT_MAX_BUFFER_PO2));
		shift = PacketPeerStream::DEFAULT_MAX_BUFFER_PO2;
	}
	return shift;
}

} // namespace

PacketPeerStream::PacketPeerStream() {
	const int shift = configured_buffer_shift();
	ring_buffer.resize(shift);
	input_buffer.resize(int64_t(1) << shift);
	output_buffer.resize(int64_t(1) << shift);
}

Error PacketPeerStream::_poll_buffer() {
	ERR_FAIL_COND_V(peer.is_null(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(input_buffer.size() < ring_buffer.space_left(), ERR_UNAVAILABLE);
	int read = 0;
	const Error err = peer->get_partial_data(input_buffer.ptrw(), ring_buffer.space_left(), read);
	if (err != OK) {
		return err;
	}
	if (read <= 0) {
		return OK;
	}
	const int w = ring_buffer.write(input_buffer.ptr(), read);
	ERR_FAIL_COND_V(w != read, ERR_BUG);
	return OK;
}

int PacketPeerStream::get_available_packet_count() const {
	// Polling only moves bytes the stream already has into the ring; the
	// count itself does not change the peer.
	const_cast<PacketPeerStream *>(this)->_poll_buffer();
	int remaining = ring_buffer.data_left();
	int offset = 0;
	int count = 0;
	while (remaining >= 4) {
		uint8_t prefix[4];
		ring_buffer.copy(prefix, offset, 4);
		const uint32_t len = decode_length(prefix);
		remaining -= 4;
		offset += 4;
		if (len > uint32_t(remaining)) {
			break;
		}
		remaining -= int(len);
		offset += int(len);
		count++;
	}
	return count;
}

Error PacketPeerStream::get_packet(const uint8_t **r_buffer, int &r_buffer_size) {
	ERR_FAIL_COND_V(peer.is_null(), ERR_UNCONFIGURED);
	_poll_buffer();
	int remaining = ring_buffer.data_left();
	ERR_FAIL_COND_V(remaining < 4, ERR_UNAVAILABLE);
	uint8_t prefix[4];
	ring_buffer.copy(prefix, 0, 4);
	const uint32_t len = decode_length(prefix);
	remaining -= 4;
	ERR_FAIL_COND_V(uint32_t(remaining) < len, ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(uint32_t(input_buffer.size()) < len, ERR_UNAVAILABLE);
	ring_buffer.read(prefix, 4);
	ring_buffer.read(input_buffer.ptrw(), int(len));
	*r_buffer = input_buffer.ptr();
	r_buffer_size = int(len);
	return OK;
}

Error PacketPeerStream::put_packet(const uint8_t *p_buffer, int p_buffer_size) {
	ERR_FAIL_COND_V(peer.is_null(), ERR_UNCONFIGURED);
	const Error err = _poll_buffer();
	if (err != OK) {
		return err;
	}
	if (p_buffer_size == 0) {
		return OK;
	}
	ERR_FAIL_COND_V(p_buffer_size < 0, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(int64_t(p_buffer_size) + 4 > output_buffer.size(), ERR_INVALID_PARAMETER);
	uint8_t *frame = output_buffer.ptrw();
	const uint32_t len = uint32_t(p_buffer_size);
	frame[0] = uint8_t(len);
	frame[1] = uint8_t(len >> 8);
	frame[2] = uint8_t(len >> 16);
	frame[3] = uint8_t(len >> 24);
	std::memcpy(frame + 4, p_buffer, size_t(p_buffer_size));
	return peer->put_data(frame, p_buffer_size + 4);
}

void PacketPeerStream::set_stream_peer(const Ref<StreamPeer> &p_peer) {
	if (p_peer.ptr() != peer.ptr()) {
		ring_buffer.discard(); // Bytes of the old stream mean nothing on the new one.
	}
	peer = p_peer;
}

void PacketPeerStream::set_input_buffer_max_size(int p_max_size) {
	ERR_FAIL_COND_MSG(p_max_size < 0, "Max size of input buffer size cannot be smaller than 0.");
	ERR_FAIL_COND_MSG(ring_buffer.data_left(), "Buffer in use, resizing would cause loss of data.");
	ERR_FAIL_COND_MSG(int64_t(p_max_size) + 4 > (int64_t(1) << ByteRing::MAX_SHIFT), "Max size of input buffer cannot exceed 1073741820 bytes.");
	const int shift = shift_for(int64_t(p_max_size) + 4);
	ring_buffer.resize(shift);
	input_buffer.resize(int64_t(1) << shift);
}

void PacketPeerStream::set_output_buffer_max_size(int p_max_size) {
	const int64_t wanted = int64_t(p_max_size) + 4;
	ERR_FAIL_COND_MSG(wanted > (int64_t(1) << ByteRing::MAX_SHIFT), "Max size of output buffer cannot exceed 1073741820 bytes.");
	output_buffer.resize(wanted <= 0 ? 0 : (int64_t(1) << shift_for(wanted)));
}

void PacketPeerStream::_bind_methods() {
	ClassDB::bind_method("set_stream_peer", &PacketPeerStream::set_stream_peer);
	ClassDB::bind_method("get_stream_peer", &PacketPeerStream::get_stream_peer);
	ClassDB::bind_method("set_input_buffer_max_size", &PacketPeerStream::set_input_buffer_max_size);
	ClassDB::bind_method("set_output_buffer_max_size", &PacketPeerStream::set_output_buffer_max_size);
	ClassDB::bind_method("get_input_buffer_max_size", &PacketPeerStream::get_input_buffer_max_size);
	ClassDB::bind_method("get_output_buffer_max_size", &PacketPeerStream::get_output_buffer_max_size);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "input_buffer_max_size"), "set_input_buffer_max_size", "get_input_buffer_max_size");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "output_buffer_max_size"), "set_output_buffer_max_size", "get_output_buffer_max_size");
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "stream_peer", PROPERTY_HINT_RESOURCE_TYPE, "StreamPeer", PROPERTY_USAGE_NONE), "set_stream_peer",
			"get_stream_peer");
}

void register_packet_peer_stream_setting() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	ERR_FAIL_NULL(settings);
	GLOBAL_DEF(PacketPeerStream::MAX_BUFFER_PO2_SETTING, PacketPeerStream::DEFAULT_MAX_BUFFER_PO2);
	settings->set_custom_property_info(
			PropertyInfo(Variant::INT, PacketPeerStream::MAX_BUFFER_PO2_SETTING, PROPERTY_HINT_RANGE, "8,64,1,or_greater"));
}
