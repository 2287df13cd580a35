#pragma once

// A byte stream whose five byte operations a script or a native extension
// library supplies.

#include "core/io/stream_peer.h"
#include "core/object/script_override.h"

/// `StreamPeer` forwarding each byte operation to an overridable method:
/// "_get_data", "_get_partial_data", "_put_data", "_put_partial_data" (each
/// with a byte pointer, a count and a pointer to the int32 count done) and
/// "_get_available_bytes". The object's script is asked first on every
/// call, then the native extension (looked up once per object and method).
/// A script receives the pointers as integer addresses. Without either the
/// byte operations warn once per process and fail with FAILED, and
/// `get_available_bytes` reports the required method once and answers 0.
class StreamPeerExtension : public StreamPeer {
	ORMCLASS(StreamPeerExtension, StreamPeer);

	/// Cached extension answers, one per overridable method.
	mutable ExtensionOverrideSlot get_data_slot;
	mutable ExtensionOverrideSlot get_partial_data_slot;
	mutable ExtensionOverrideSlot put_data_slot;
	mutable ExtensionOverrideSlot put_partial_data_slot;
	mutable ExtensionOverrideSlot available_slot;

	/// Calls the byte-moving override `p_method` with (bytes, count, count
	/// done); true with the `Error` in `r_err` when a script or extension
	/// answered.
	bool call_transfer(const StringName &p_method, ExtensionOverrideSlot &r_slot, const void *p_bytes, int p_count, int &r_done, Error &r_err);

public:
	Error get_data(uint8_t *p_buffer, int p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override;
	Error put_data(const uint8_t *p_data, int p_bytes) override;
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override;
	int get_available_bytes() const override;
};
