// Feeds a byte stream to the HTTP client as a server's response: header
// parsing, then the body by length, chunk by chunk or until close. The
// first input byte picks the request method and the read mode.

#include "core/io/http_client_tcp.h"
#include "core/os/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

/// Swallows the request; serves the response in pieces of a chosen size,
/// then reports the end of the stream.
class ResponseStream : public StreamPeer {
public:
	const uint8_t *data = nullptr;
	size_t size = 0;
	size_t position = 0;
	int piece = 1;

	Error put_data(const uint8_t *p_data, int p_bytes) override { return OK; }
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override {
		r_sent = p_bytes;
		return OK;
	}
	Error get_data(uint8_t *p_buffer, int p_bytes) override {
		int received = 0;
		const Error err = get_partial_data(p_buffer, p_bytes, received);
		return err == OK && received < p_bytes ? ERR_FILE_EOF : err;
	}
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override {
		r_received = int(std::min<size_t>(size - position, size_t(std::min(p_bytes, piece))));
		if (r_received == 0) {
			return ERR_FILE_EOF;
		}
		std::memcpy(p_buffer, data + position, size_t(r_received));
		position += size_t(r_received);
		return OK;
	}
	int get_available_bytes() const override { return int(size - position); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1) {
		return 0;
	}
	const uint8_t mode = p_data[0];
	Ref<ResponseStream> stream;
	stream.instantiate();
	stream->data = p_data + 1;
	stream->size = p_size - 1;
	stream->piece = 1 + (mode & 0x0F) * 97;

	Ref<HTTPClientTCP> client;
	client.instantiate();
	client->set_blocking_mode((mode & 0x10) != 0);
	client->set_read_chunk_size((mode & 0x20) != 0 ? 256 : 65536);
	client->set_connection(stream);
	const HTTPClient::Method method = (mode & 0x40) != 0 ? HTTPClient::METHOD_HEAD : HTTPClient::METHOD_GET;
	if (client->request(method, "/", Vector<String>(), nullptr, 0) != OK) {
		return 0;
	}

	// Every step either consumes input or ends: the loops are bounded by
	// the input size.
	const size_t max_steps = p_size + 16;
	for (size_t i = 0; i < max_steps && client->get_status() == HTTPClient::STATUS_REQUESTING; i++) {
		client->poll();
	}
	List<String> headers;
	client->get_response_headers(&headers);
	size_t body_bytes = 0;
	for (size_t i = 0; i < max_steps && client->get_status() == HTTPClient::STATUS_BODY; i++) {
		body_bytes += size_t(client->read_response_body_chunk().size());
		if (body_bytes > p_size) {
			__builtin_trap(); // more body than input: an over-read
		}
	}
	return 0;
}
