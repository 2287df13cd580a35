#include "core/io/packet_peer.h"

#include "core/error/error_macros.h"
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"

#include <atomic>
#include <cstring>

Error PacketPeer::get_packet_buffer(Vector<uint8_t> &r_buffer) {
	const uint8_t *buffer = nullptr;
	int size = 0;
	const Error err = get_packet(&buffer, size);
	if (err != OK) {
		return err;
	}
	r_buffer.resize(size);
	if (size > 0) {
		std::memcpy(r_buffer.ptrw(), buffer, size_t(size));
	}
	return OK;
}

Error PacketPeer::put_packet_buffer(const Vector<uint8_t> &p_buffer) {
	if (p_buffer.is_empty()) {
		return OK;
	}
	return put_packet(p_buffer.ptr(), p_buffer.size());
}

Error PacketPeer::get_var(Variant &r_variant, bool p_allow_objects) {
	const uint8_t *buffer = nullptr;
	int size = 0;
	const Error err = get_packet(&buffer, size);
	if (err != OK) {
		return err;
	}
	return decode_variant(r_variant, buffer, size, nullptr, p_allow_objects, 0);
}

Error PacketPeer::put_var(const Variant &p_variant, bool p_full_objects) {
	int len = 0;
	Error err = encode_variant(p_variant, nullptr, len, p_full_objects, 0);
	if (err != OK) {
		return err;
	}
	ERR_FAIL_COND_V_MSG(len > encode_buffer_max_size, ERR_OUT_OF_MEMORY,
			"Failed to encode variant, encode size is bigger then encode_buffer_max_size. Consider raising it via 'set_encode_buffer_max_size'.");
	if (encode_buffer.size() < len) {
		encode_buffer.clear();
		encode_buffer.resize(int64_t(next_power_of_2(uint32_t(len))));
	}
	uint8_t *write = encode_buffer.ptrw();
	err = encode_variant(p_variant, write, len, p_full_objects, 0);
	ERR_FAIL_COND_V_MSG(err != OK, err, "Error when trying to encode Variant.");
	return put_packet(write, len);
}

void PacketPeer::set_encode_buffer_max_size(int p_max_size) {
	ERR_FAIL_COND_MSG(p_max_size < 1024, "Max encode buffer must be at least 1024 bytes");
	ERR_FAIL_COND_MSG(p_max_size > 256 * 1024 * 1024, "Max encode buffer cannot exceed 256 MiB");
	encode_buffer_max_size = int(next_power_of_2(uint32_t(p_max_size)));
	encode_buffer.clear();
}

Vector<uint8_t> PacketPeer::_bnd_get_packet() {
	Vector<uint8_t> out;
	last_get_error = get_packet_buffer(out);
	return out;
}

Error PacketPeer::_bnd_put_packet(const Vector<uint8_t> &p_buffer) {
	return put_packet_buffer(p_buffer);
}

Variant PacketPeer::_bnd_get_var(bool p_allow_objects) {
	// Only the script-level get_packet records the last get error.
	Variant value;
	const Error err = get_var(value, p_allow_objects);
	ERR_FAIL_COND_V(err != OK, Variant());
	return value;
}

void PacketPeer::_bind_methods() {
	ClassDB::bind_method("get_var", &PacketPeer::_bnd_get_var, false);
	ClassDB::bind_method("put_var", &PacketPeer::put_var, false);
	ClassDB::bind_method("get_packet", &PacketPeer::_bnd_get_packet);
	ClassDB::bind_method("put_packet", &PacketPeer::_bnd_put_packet);
	ClassDB::bind_method("get_packet_error", &PacketPeer::get_packet_error);
	ClassDB::bind_method("get_available_packet_count", &PacketPeer::get_available_packet_count);
	ClassDB::bind_method("get_encode_buffer_max_size", &PacketPeer::get_encode_buffer_max_size);
	ClassDB::bind_method("set_encode_buffer_max_size", &PacketPeer::set_encode_buffer_max_size);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "encode_buffer_max_size"), "set_encode_buffer_max_size", "get_encode_buffer_max_size");
}

// PacketPeerExtension --------------------------------------------------------------

namespace {

/// The required-method report, once per process for each method.
void report_required(const Object *p_peer, const char *p_method, std::atomic<bool> &r_reported) {
	if (!r_reported.exchange(true)) {
		ERR_PRINT("Required virtual method " + String(p_peer->get_class_name()) + "::" + p_method + " must be overridden before calling.");
	}
}

/// The unimplemented warnings are shown once per process for each method.
void warn_unimplemented(bool p_get) {
	if (p_get) {
		WARN_PRINT_ONCE("PacketPeerExtension::_get_packet_native is unimplemented!");
	} else {
		WARN_PRINT_ONCE("PacketPeerExtension::_put_packet_native is unimplemented!");
	}
}

} // namespace

Error PacketPeerExtension::get_packet(const uint8_t **r_buffer, int &r_buffer_size) {
	static const StringName method("_get_packet");
	// A script receives the addresses of the caller's pointer and size as ints.
	const Variant buffer_address = int64_t(reinterpret_cast<intptr_t>(r_buffer));
	const Variant size_address = int64_t(reinterpret_cast<intptr_t>(&r_buffer_size));
	const Variant *args[2] = { &buffer_address, &size_address };
	Variant ret;
	if (call_script_override(this, method, args, 2, ret)) {
		return Error(int64_t(ret));
	}
	if (ExtensionVirtualCall call = find_extension_override(this, method, get_packet_slot)) {
		int32_t size = 0;
		int64_t result = FAILED;
		const void *call_args[2] = { static_cast<const void *>(r_buffer), &size };
		call(_get_extension_instance(), call_args, &result);
		r_buffer_size = size;
		return Error(result);
	}
	warn_unimplemented(true);
	return FAILED;
}

Error PacketPeerExtension::put_packet(const uint8_t *p_buffer, int p_buffer_size) {
	static const StringName method("_put_packet");
	const Variant buffer_address = int64_t(reinterpret_cast<intptr_t>(p_buffer));
	const Variant size = int64_t(p_buffer_size);
	const Variant *args[2] = { &buffer_address, &size };
	Variant ret;
	if (call_script_override(this, method, args, 2, ret)) {
		return Error(int64_t(ret));
	}
	if (ExtensionVirtualCall call = find_extension_override(this, method, put_packet_slot)) {
		const int32_t size32 = p_buffer_size;
		int64_t result = FAILED;
		const void *call_args[2] = { &p_buffer, &size32 };
		call(_get_extension_instance(), call_args, &result);
		return Error(result);
	}
	warn_unimplemented(false);
	return FAILED;
}

int PacketPeerExtension::get_available_packet_count() const {
	static const StringName method("_get_available_packet_count");
	Variant ret;
	if (call_script_override(const_cast<PacketPeerExtension *>(this), method, nullptr, 0, ret)) {
		return int(int64_t(ret));
	}
	if (ExtensionVirtualCall call = find_extension_override(this, method, available_slot)) {
		int64_t result = 0;
		call(_get_extension_instance(), nullptr, &result);
		return int(result);
	}
	static std::atomic<bool> reported = false;
	report_required(this, "_get_available_packet_count", reported);
	return 0;
}

int PacketPeerExtension::get_max_packet_size() const {
	static const StringName method("_get_max_packet_size");
	Variant ret;
	if (call_script_override(const_cast<PacketPeerExtension *>(this), method, nullptr, 0, ret)) {
		return int(int64_t(ret));
	}
	if (ExtensionVirtualCall call = find_extension_override(this, method, max_size_slot)) {
		int64_t result = 0;
		call(_get_extension_instance(), nullptr, &result);
		return int(result);
	}
	static std::atomic<bool> reported = false;
	report_required(this, "_get_max_packet_size", reported);
	return 0;
}
