#include "core/io/stream_peer_extension.h"

#include "core/error/error_macros.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <atomic>
#include <cstdint>

bool StreamPeerExtension::call_transfer(const StringName &p_method, ExtensionOverrideSlot &r_slot, const void *p_bytes, int p_count, int &r_done, Error &r_err) {
	// A script gets every argument as an integer: the two pointers as addresses.
	const Variant bytes_address = int64_t(reinterpret_cast<intptr_t>(p_bytes));
	const Variant count = int64_t(p_count);
	const Variant done_address = int64_t(reinterpret_cast<intptr_t>(&r_done));
	const Variant *args[3] = { &bytes_address, &count, &done_address };
	Variant ret;
	if (call_script_override(this, p_method, args, 3, ret)) {
		r_err = Error(int64_t(ret));
		return true;
	}
	if (ExtensionVirtualCall call = find_extension_override(this, p_method, r_slot)) {
		const int32_t count32 = p_count;
		int32_t *done32 = &r_done;
		int64_t result = FAILED;
		const void *call_args[3] = { &p_bytes, &count32, &done32 };
		call(_get_extension_instance(), call_args, &result);
		r_err = Error(result);
		return true;
	}
	return false;
}

Error StreamPeerExtension::get_data(uint8_t *p_buffer, int p_bytes) {
	static const StringName method("_get_data");
	int received = 0;
	Error err = FAILED;
	if (call_transfer(method, get_data_slot, p_buffer, p_bytes, received, err)) {
		return err;
	}
	WARN_PRINT_ONCE("StreamPeerExtension::_get_data is unimplemented!");
	return FAILED;
}

Error StreamPeerExtension::get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) {
	static const StringName method("_get_partial_data");
	Error err = FAILED;
	if (call_transfer(method, get_partial_data_slot, p_buffer, p_bytes, r_received, err)) {
		return err;
	}
	WARN_PRINT_ONCE("StreamPeerExtension::_get_partial_data is unimplemented!");
	return FAILED;
}

Error StreamPeerExtension::put_data(const uint8_t *p_data, int p_bytes) {
	static const StringName method("_put_data");
	int sent = 0;
	Error err = FAILED;
	if (call_transfer(method, put_data_slot, p_data, p_bytes, sent, err)) {
		return err;
	}
	WARN_PRINT_ONCE("StreamPeerExtension::_put_data is unimplemented!");
	return FAILED;
}

Error StreamPeerExtension::put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) {
	static const StringName method("_put_partial_data");
	Error err = FAILED;
	if (call_transfer(method, put_partial_data_slot, p_data, p_bytes, r_sent, err)) {
		return err;
	}
	WARN_PRINT_ONCE("StreamPeerExtension::_put_partial_data is unimplemented!");
	return FAILED;
}

int StreamPeerExtension::get_available_bytes() const {
	static const StringName method("_get_available_bytes");
	StreamPeerExtension *self = const_cast<StreamPeerExtension *>(this);
	Variant ret;
	if (call_script_override(self, method, nullptr, 0, ret)) {
		return int(int64_t(ret));
	}
	if (ExtensionVirtualCall call = find_extension_override(this, method, available_slot)) {
		int64_t result = 0;
		call(_get_extension_instance(), nullptr, &result);
		return int(result);
	}
	static std::atomic<bool> reported = false;
	if (!reported.exchange(true)) {
		ERR_PRINT("Required virtual method " + String(get_class_name()) + "::_get_available_bytes must be overridden before calling.");
	}
	return 0;
}
