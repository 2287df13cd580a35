// Packets framed over a byte stream.

#include "core/io/packet_peer_stream.h"

#include "core/io/marshalls_test_helpers.h"
#include "core/object/class_db.h"
#include "core/report_capture.h"

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

/// A stream whose readable bytes are fed by the test and whose written
/// bytes are collected, so that frames can be delivered piece by piece.
class PipeStream : public StreamPeer {
	ORMCLASS(PipeStream, StreamPeer);

public:
	Bytes incoming;
	Bytes written;

	Error put_data(const uint8_t *p_data, int p_bytes) override {
		written.insert(written.end(), p_data, p_data + p_bytes);
		return OK;
	}
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override {
		r_sent = p_bytes;
		return put_data(p_data, p_bytes);
	}
	Error get_data(uint8_t *p_buffer, int p_bytes) override {
		int received = 0;
		get_partial_data(p_buffer, p_bytes, received);
		return received == p_bytes ? OK : ERR_UNAVAILABLE;
	}
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override {
		r_received = std::min(p_bytes, int(incoming.size()));
		std::copy(incoming.begin(), incoming.begin() + r_received, p_buffer);
		incoming.erase(incoming.begin(), incoming.begin() + r_received);
		return OK;
	}
	int get_available_bytes() const override { return int(incoming.size()); }

	void feed(const Bytes &p_bytes) { incoming.insert(incoming.end(), p_bytes.begin(), p_bytes.end()); }
};

Bytes frame(const Bytes &p_payload) {
	const uint32_t len = uint32_t(p_payload.size());
	Bytes out = { uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24) };
	out.insert(out.end(), p_payload.begin(), p_payload.end());
	return out;
}

Bytes payload(size_t p_size) {
	Bytes out(p_size);
	for (size_t i = 0; i < p_size; i++) {
		out[i] = uint8_t(i * 7 + 1);
	}
	return out;
}

Bytes take_packet(PacketPeer *p_peer, Error p_expected = OK) {
	const uint8_t *buffer = nullptr;
	int size = -1;
	EXPECT_EQ(p_peer->get_packet(&buffer, size), p_expected);
	return p_expected == OK ? Bytes(buffer, buffer + size) : Bytes();
}

class PacketPeerStreamTest : public testing::Test {
protected:
	Ref<PacketPeerStream> peer;
	Ref<PipeStream> pipe;

	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_stream_peer_types();
		register_packet_peer_types();
		peer.instantiate();
		pipe.instantiate();
		peer->set_stream_peer(pipe);
	}
};

TEST_F(PacketPeerStreamTest, DefaultLimits) {
	EXPECT_EQ(peer->get_max_packet_size(), 65536);
	EXPECT_EQ(peer->get_output_buffer_max_size(), 65532);
	EXPECT_EQ(peer->get_input_buffer_max_size(), 65532);
	EXPECT_EQ(peer->get_encode_buffer_max_size(), 8 * 1024 * 1024);
}

TEST_F(PacketPeerStreamTest, FramesOverAPairOfBuffers) {
	// Sender and receiver on two memory buffers: what one writes the other reads.
	Ref<StreamPeerBuffer> wire = memnew(StreamPeerBuffer);
	Ref<PacketPeerStream> sender = memnew(PacketPeerStream);
	sender->set_stream_peer(wire);
	ASSERT_EQ(sender->put_var(String("abc")), OK);
	const Vector<uint8_t> empty;
	EXPECT_EQ(sender->put_packet_buffer(empty), OK); // No frame at all.
	ASSERT_EQ(sender->put_packet_buffer(Vector<uint8_t>({ 1, 2, 3 })), OK);

	Ref<StreamPeerBuffer> received = memnew(StreamPeerBuffer);
	received->set_data_array(wire->get_data_array());
	EXPECT_EQ(received->get_size(), 4 + 12 + 4 + 3);
	Ref<PacketPeerStream> receiver = memnew(PacketPeerStream);
	receiver->set_stream_peer(received);
	EXPECT_EQ(receiver->get_available_packet_count(), 2);
	Variant value;
	ASSERT_EQ(receiver->get_var(value), OK);
	EXPECT_EQ(String(value), String("abc"));
	EXPECT_EQ(take_packet(receiver.ptr()), Bytes({ 1, 2, 3 }));
	EXPECT_EQ(receiver->get_available_packet_count(), 0);
}

TEST_F(PacketPeerStreamTest, PartialFramesWaitForTheirRest) {
	const Bytes third = frame(payload(10));
	pipe->feed(frame({ 9 }));
	pipe->feed(frame(payload(300)));
	pipe->feed(Bytes(third.begin(), third.begin() + 7));
	EXPECT_EQ(peer->get_available_packet_count(), 2);
	EXPECT_EQ(take_packet(peer.ptr()), Bytes({ 9 }));
	EXPECT_EQ(take_packet(peer.ptr()), payload(300));
	EXPECT_EQ(peer->get_available_packet_count(), 0);
	{
		ReportCapture capture;
		take_packet(peer.ptr(), ERR_UNAVAILABLE);
	}
	pipe->feed(Bytes(third.begin() + 7, third.end()));
	EXPECT_EQ(take_packet(peer.ptr()), payload(10));
}

TEST_F(PacketPeerStreamTest, ShortPrefixAndEmptyFrames) {
	pipe->feed({ 1, 0, 0 });
	EXPECT_EQ(peer->get_available_packet_count(), 0);
	{
		ReportCapture capture;
		take_packet(peer.ptr(), ERR_UNAVAILABLE);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Condition \"remaining < 4\" is true. Returning: ERR_UNAVAILABLE");
	}
	pipe->feed({ 0, 'x' });
	EXPECT_EQ(take_packet(peer.ptr()), Bytes({ 'x' }));

	// A frame of length 0 is an empty packet.
	pipe->feed({ 0, 0, 0, 0 });
	EXPECT_EQ(take_packet(peer.ptr()), Bytes());
	pipe->feed({ 0, 0, 0, 0 });
	Vector<uint8_t> packet;
	packet.push_back(5);
	EXPECT_EQ(peer->get_packet_buffer(packet), OK);
	EXPECT_TRUE(packet.is_empty());
}

TEST_F(PacketPeerStreamTest, OversizedFramesAreNeverCompleted) {
	struct Row {
		const char *name;
		Bytes prefix;
	};
	// With the default 65536-byte ring a frame may carry at most 65531 bytes.
	const Row rows[] = {
		{ "65532 bytes", { 0xFC, 0xFF, 0x00, 0x00 } },
		{ "2^31 bytes", { 0x00, 0x00, 0x00, 0x80 } },
		{ "2^32-1 bytes", { 0xFF, 0xFF, 0xFF, 0xFF } },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		Ref<PipeStream> stream = memnew(PipeStream);
		peer->set_stream_peer(stream);
		stream->feed(row.prefix);
		stream->feed(payload(70000));
		ReportCapture capture;
		EXPECT_EQ(peer->get_available_packet_count(), 0);
		take_packet(peer.ptr(), ERR_UNAVAILABLE);
		take_packet(peer.ptr(), ERR_UNAVAILABLE);
		// The ring is full and nothing was taken out of it.
		EXPECT_EQ(stream->get_available_bytes(), 70004 - 65535);
	}

	Ref<PipeStream> stream = memnew(PipeStream);
	peer->set_stream_peer(stream);
	stream->feed(frame(payload(65531)));
	EXPECT_EQ(peer->get_available_packet_count(), 1);
	EXPECT_EQ(take_packet(peer.ptr()), payload(65531));
}

TEST_F(PacketPeerStreamTest, PutPacketLimits) {
	const Bytes largest = payload(65532);
	EXPECT_EQ(peer->put_packet(largest.data(), int(largest.size())), OK);
	EXPECT_EQ(pipe->written, frame(largest));
	pipe->written.clear();
	EXPECT_EQ(peer->put_packet(largest.data(), 0), OK);
	EXPECT_TRUE(pipe->written.empty());

	ReportCapture capture;
	const Bytes too_large = payload(65533);
	EXPECT_EQ(peer->put_packet(too_large.data(), int(too_large.size())), ERR_INVALID_PARAMETER);
	EXPECT_EQ(peer->put_packet(largest.data(), -1), ERR_INVALID_PARAMETER);
	EXPECT_EQ(peer->put_packet(largest.data(), INT32_MAX), ERR_INVALID_PARAMETER);

	peer->set_output_buffer_max_size(-4);
	EXPECT_EQ(peer->get_output_buffer_max_size(), -4);
	EXPECT_EQ(peer->get_max_packet_size(), 0);
	EXPECT_EQ(peer->put_packet(largest.data(), 1), ERR_INVALID_PARAMETER);
	peer->set_output_buffer_max_size(100);
	EXPECT_EQ(peer->get_max_packet_size(), 128);
	EXPECT_TRUE(pipe->written.empty());

	Ref<PacketPeerStream> unconnected = memnew(PacketPeerStream);
	EXPECT_EQ(unconnected->put_packet(largest.data(), 1), ERR_UNCONFIGURED);
	take_packet(unconnected.ptr(), ERR_UNCONFIGURED);
}

TEST_F(PacketPeerStreamTest, InputBufferResizing) {
	peer->set_input_buffer_max_size(100);
	EXPECT_EQ(peer->get_input_buffer_max_size(), 124);
	pipe->feed(frame(payload(123)));
	EXPECT_EQ(take_packet(peer.ptr()), payload(123));
	pipe->feed(frame(payload(124)));
	EXPECT_EQ(peer->get_available_packet_count(), 0);

	ReportCapture capture;
	peer->set_input_buffer_max_size(1000); // Bytes are buffered.
	peer->set_input_buffer_max_size(-1);
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Buffer in use, resizing would cause loss of data.",
									  "Max size of input buffer size cannot be smaller than 0." }));
	EXPECT_EQ(peer->get_input_buffer_max_size(), 124);
}

TEST_F(PacketPeerStreamTest, ReplacingTheStreamDropsBufferedInput) {
	pipe->feed({ 5, 0, 0, 0, 1, 2 });
	EXPECT_EQ(peer->get_available_packet_count(), 0); // Three bytes short, but buffered.
	peer->set_stream_peer(pipe); // The same stream keeps them.
	pipe->feed({ 3, 4, 5 });
	EXPECT_EQ(peer->get_available_packet_count(), 1);

	Ref<PipeStream> other = memnew(PipeStream);
	peer->set_stream_peer(other);
	EXPECT_EQ(peer->get_available_packet_count(), 0);
	peer->set_stream_peer(Ref<StreamPeer>());
	ReportCapture capture;
	take_packet(peer.ptr(), ERR_UNCONFIGURED);
}

TEST_F(PacketPeerStreamTest, ScriptGetVarLeavesTheLastErrorAlone) {
	ReportCapture capture;
	CallError error;
	const Variant packet = peer->callp(StringName("get_packet"), nullptr, 0, error);
	EXPECT_TRUE(Vector<uint8_t>(packet).is_empty());
	EXPECT_EQ(peer->get_packet_error(), ERR_UNAVAILABLE);
	pipe->feed(frame(encode_bytes(7)));
	ASSERT_EQ(int64_t(peer->callp(StringName("get_var"), nullptr, 0, error)), 7);
	EXPECT_EQ(peer->get_packet_error(), ERR_UNAVAILABLE);
	EXPECT_EQ(peer->callp(StringName("get_var"), nullptr, 0, error).get_type(), Variant::NIL);
	EXPECT_EQ(capture.functions.back(), "_bnd_get_var");
}

} // namespace
