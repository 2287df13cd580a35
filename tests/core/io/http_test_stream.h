#pragma once

// A scripted duplex stream for HTTP client tests: what the client writes is
// recorded, what it reads comes from a prepared response, at most
// `read_piece` bytes per partial read.

#include "core/io/stream_peer.h"

#include <algorithm>
#include <cstring>
#include <string>

class ScriptedStream : public StreamPeer {
public:
	std::string written;
	std::string response;
	size_t read_position = 0;
	/// Largest partial read; small values cut the response into pieces.
	int read_piece = 1 << 20;
	/// Once the response is used up: ERR_FILE_EOF (the server closed)
	/// rather than "nothing yet".
	bool closed_at_end = false;

	Error put_data(const uint8_t *p_data, int p_bytes) override {
		written.append(reinterpret_cast<const char *>(p_data), size_t(p_bytes));
		return OK;
	}
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override {
		r_sent = p_bytes;
		return put_data(p_data, p_bytes);
	}
	Error get_data(uint8_t *p_buffer, int p_bytes) override {
		int received = 0;
		const Error err = get_partial_data(p_buffer, p_bytes, received);
		return err == OK && received < p_bytes ? ERR_FILE_EOF : err;
	}
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override {
		const size_t left = response.size() - read_position;
		r_received = int(std::min<size_t>(left, size_t(std::min(p_bytes, read_piece))));
		std::memcpy(p_buffer, response.data() + read_position, size_t(r_received));
		read_position += size_t(r_received);
		if (r_received == 0 && closed_at_end) {
			return ERR_FILE_EOF;
		}
		return OK;
	}
	int get_available_bytes() const override { return int(response.size() - read_position); }
};
