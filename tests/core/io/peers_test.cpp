// Values over packet peers and stream peers.

#include "core/io/marshalls_test_helpers.h"
#include "core/io/packet_peer.h"
#include "core/io/stream_peer.h"

#include "core/object/class_db.h"
#include "core/report_capture.h"

namespace {

/// Loops every sent packet back to its own receive queue.
class LoopbackPeer : public PacketPeer {
	ORMCLASS(LoopbackPeer, PacketPeer);

public:
	std::vector<std::vector<uint8_t>> packets;
	std::vector<uint8_t> current;
	Error get_packet(const uint8_t **r_buffer, int &r_size) override {
		if (packets.empty()) {
			return ERR_UNAVAILABLE;
		}
		current = packets.front();
		packets.erase(packets.begin());
		*r_buffer = current.data();
		r_size = int(current.size());
		return OK;
	}
	Error put_packet(const uint8_t *p_buffer, int p_size) override {
		packets.emplace_back(p_buffer, p_buffer + p_size);
		return OK;
	}
	int get_available_packet_count() const override { return int(packets.size()); }
};

Variant call1(Object *p_object, const char *p_method, const Variant &p_arg) {
	const Variant *args[1] = { &p_arg };
	CallError error;
	const Variant ret = p_object->callp(StringName(p_method), args, 1, error);
	EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
	return ret;
}

class Peers : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_packet_peer_types();
		register_stream_peer_types();
	}
};

TEST_F(Peers, PutVarGrowsTheEncodeBufferByPowersOfTwo) {
	Ref<LoopbackPeer> peer = memnew(LoopbackPeer);
	ASSERT_EQ(peer->put_var(5), OK);
	EXPECT_EQ(peer->packets.back().size(), 8u);
	EXPECT_EQ(peer->get_encode_buffer_size(), 8);
	ASSERT_EQ(peer->put_var(String("abc")), OK);
	EXPECT_EQ(peer->get_encode_buffer_size(), 16);

	Variant value;
	ASSERT_EQ(peer->get_var(value), OK);
	EXPECT_EQ(int64_t(value), 5);
	ASSERT_EQ(peer->get_var(value), OK);
	EXPECT_EQ(String(value), String("abc"));
	EXPECT_EQ(peer->get_var(value), ERR_UNAVAILABLE);
}

TEST_F(Peers, PutVarHonoursTheEncodeLimit) {
	Ref<LoopbackPeer> peer = memnew(LoopbackPeer);
	ReportCapture capture;
	peer->set_encode_buffer_max_size(100); // Refused: below 1024.
	EXPECT_EQ(peer->get_encode_buffer_max_size(), 8 * 1024 * 1024);
	peer->set_encode_buffer_max_size(1000 + 24);
	EXPECT_EQ(peer->get_encode_buffer_max_size(), 1024);

	Vector<uint8_t> bytes;
	bytes.resize(1024 - 8); // Header and count make it exactly 1024.
	ASSERT_EQ(peer->put_var(bytes), OK);
	EXPECT_EQ(peer->packets.back().size(), 1024u);
	bytes.resize(1024 - 4);
	EXPECT_EQ(peer->put_var(bytes), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(peer->packets.size(), 1u);
}

TEST_F(Peers, ExtensionWithoutOverridesFails) {
	Ref<PacketPeerExtension> peer = memnew(PacketPeerExtension);
	ReportCapture capture;
	const uint8_t *buffer = nullptr;
	int size = 0;
	EXPECT_EQ(peer->get_packet(&buffer, size), FAILED);
	EXPECT_EQ(peer->get_packet(&buffer, size), FAILED);
	Variant value;
	EXPECT_EQ(peer->get_var(value), FAILED);
	EXPECT_EQ(peer->put_var(1), FAILED);
}

TEST_F(Peers, StreamBufferRoundTripsEveryWidthInBothByteOrders) {
	for (bool big : { false, true }) {
		SCOPED_TRACE(big ? "big-endian" : "little-endian");
		Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
		stream->set_big_endian(big);
		stream->put_8(-5);
		stream->put_u8(250);
		stream->put_16(-30000);
		stream->put_u16(60000);
		stream->put_32(-2000000000);
		stream->put_u32(4000000000u);
		stream->put_64(-(int64_t(1) << 60));
		stream->put_u64(~uint64_t(0) - 1);
		stream->put_float(1.5f);
		stream->put_double(0.1);
		stream->put_string(String("ascii"));
		stream->put_utf8_string(String::utf8("\xC3\xA9t\xC3\xA9"));
		stream->put_var(Vector3(1, 2, 3));

		// The byte order shows in the first 16-bit value: -30000 = 0x8AD0.
		const Vector<uint8_t> data = stream->get_data_array();
		EXPECT_EQ(data[2], big ? 0x8A : 0xD0);

		stream->seek(0);
		EXPECT_EQ(stream->get_8(), -5);
		EXPECT_EQ(stream->get_u8(), 250);
		EXPECT_EQ(stream->get_16(), -30000);
		EXPECT_EQ(stream->get_u16(), 60000);
		EXPECT_EQ(stream->get_32(), -2000000000);
		EXPECT_EQ(stream->get_u32(), 4000000000u);
		EXPECT_EQ(stream->get_64(), -(int64_t(1) << 60));
		EXPECT_EQ(stream->get_u64(), ~uint64_t(0) - 1);
		EXPECT_EQ(stream->get_float(), 1.5f);
		EXPECT_EQ(stream->get_double(), 0.1);
		EXPECT_EQ(stream->get_string(), String("ascii"));
		EXPECT_EQ(stream->get_utf8_string(), String::utf8("\xC3\xA9t\xC3\xA9"));
		EXPECT_EQ(Vector3(stream->get_var()), Vector3(1, 2, 3));
		EXPECT_EQ(stream->get_available_bytes(), 0);
	}
}

TEST_F(Peers, PutVarFramesWithTheStreamByteOrder) {
	for (bool big : { false, true }) {
		Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
		stream->set_big_endian(big);
		stream->put_var(String("abc")); // 12 encoded bytes.
		const Vector<uint8_t> data = stream->get_data_array();
		ASSERT_EQ(data.size(), 16);
		const std::vector<uint8_t> prefix(data.ptr(), data.ptr() + 4);
		EXPECT_EQ(prefix, big ? std::vector<uint8_t>({ 0, 0, 0, 12 }) : std::vector<uint8_t>({ 12, 0, 0, 0 }));
		EXPECT_EQ(std::vector<uint8_t>(data.ptr() + 4, data.ptr() + 16), encode_bytes(String("abc")));
	}
}

TEST_F(Peers, HostileLengthPrefixIsRefusedWithoutAllocating) {
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	stream->put_u32(0xFFFFFFF0u);
	stream->seek(0);
	ReportCapture capture;
	EXPECT_EQ(stream->get_var().get_type(), Variant::NIL);
	stream->seek(0);
	EXPECT_EQ(stream->get_utf8_string(), String());
}

TEST_F(Peers, ScriptWrappersReturnErrorAndData) {
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	Variant ret = call1(stream.ptr(), "put_partial_data", Vector<uint8_t>());
	EXPECT_EQ(int64_t(Array(ret)[0]), int64_t(OK));
	EXPECT_EQ(int64_t(Array(ret)[1]), 0);
	EXPECT_EQ(stream->get_size(), 0);

	Vector<uint8_t> three;
	three.push_back(1);
	three.push_back(2);
	three.push_back(3);
	ret = call1(stream.ptr(), "put_partial_data", three);
	EXPECT_EQ(int64_t(Array(ret)[1]), 3);
	stream->seek(0);
	ret = call1(stream.ptr(), "get_partial_data", 10);
	EXPECT_EQ(Vector<uint8_t>(Array(ret)[1]).size(), 3);

	ReportCapture capture;
	ret = call1(stream.ptr(), "get_data", -1);
	EXPECT_EQ(int64_t(Array(ret)[0]), int64_t(ERR_OUT_OF_MEMORY));
	EXPECT_EQ(Vector<uint8_t>(Array(ret)[1]).size(), 0);
}

} // namespace
