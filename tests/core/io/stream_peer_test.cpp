// Byte layouts of the typed stream operations, and the in-memory buffer.

#include "core/io/marshalls_test_helpers.h"
#include "core/io/stream_peer.h"

#include "core/object/class_db.h"
#include "core/report_capture.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const Ref<StreamPeerBuffer> &p_stream) {
	const Vector<uint8_t> data = p_stream->get_data_array();
	return Bytes(data.ptr(), data.ptr() + data.size());
}

Ref<StreamPeerBuffer> stream_over(const Bytes &p_bytes) {
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	Vector<uint8_t> data;
	for (uint8_t b : p_bytes) {
		data.push_back(b);
	}
	stream->set_data_array(data);
	return stream;
}

Variant call(Object *p_object, const char *p_method, std::initializer_list<Variant> p_args) {
	std::vector<const Variant *> args;
	for (const Variant &arg : p_args) {
		args.push_back(&arg);
	}
	CallError error;
	const Variant ret = p_object->callp(StringName(p_method), args.data(), int(args.size()), error);
	EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
	return ret;
}

class StreamPeerTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_stream_peer_types();
	}
};

TEST_F(StreamPeerTest, TypedWritesInBothByteOrders) {
	struct Row {
		const char *name;
		std::function<void(StreamPeer *)> put;
		Bytes little;
		Bytes big;
	};
	const Row rows[] = {
		{ "put_8 -1", [](StreamPeer *s) { s->put_8(-1); }, { 0xFF }, { 0xFF } },
		{ "put_u16 0x1234", [](StreamPeer *s) { s->put_u16(0x1234); }, { 0x34, 0x12 }, { 0x12, 0x34 } },
		{ "put_16 -2", [](StreamPeer *s) { s->put_16(-2); }, { 0xFE, 0xFF }, { 0xFF, 0xFE } },
		{ "put_32 -2", [](StreamPeer *s) { s->put_32(-2); }, { 0xFE, 0xFF, 0xFF, 0xFF }, { 0xFF, 0xFF, 0xFF, 0xFE } },
		{ "put_u32", [](StreamPeer *s) { s->put_u32(0xA1B2C3D4u); }, { 0xD4, 0xC3, 0xB2, 0xA1 }, { 0xA1, 0xB2, 0xC3, 0xD4 } },
		{ "put_u64", [](StreamPeer *s) { s->put_u64(0x0102030405060708ull); }, { 8, 7, 6, 5, 4, 3, 2, 1 }, { 1, 2, 3, 4, 5, 6, 7, 8 } },
		{ "put_64 -2", [](StreamPeer *s) { s->put_64(-2); }, { 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE } },
		{ "put_half 1", [](StreamPeer *s) { s->put_half(1.0f); }, { 0x00, 0x3C }, { 0x3C, 0x00 } },
		{ "put_float 1", [](StreamPeer *s) { s->put_float(1.0f); }, { 0x00, 0x00, 0x80, 0x3F }, { 0x3F, 0x80, 0x00, 0x00 } },
		{ "put_double 1", [](StreamPeer *s) { s->put_double(1.0); }, { 0, 0, 0, 0, 0, 0, 0xF0, 0x3F }, { 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 } },
		{ "put_string ab", [](StreamPeer *s) { s->put_string(String("ab")); }, { 2, 0, 0, 0, 'a', 'b' }, { 0, 0, 0, 2, 'a', 'b' } },
		{ "put_string empty", [](StreamPeer *s) { s->put_string(String()); }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
		{ "put_utf8_string", [](StreamPeer *s) { s->put_utf8_string(String::utf8("\xC3\xA9")); }, { 2, 0, 0, 0, 0xC3, 0xA9 }, { 0, 0, 0, 2, 0xC3, 0xA9 } },
	};
	for (const Row &row : rows) {
		for (bool big : { false, true }) {
			SCOPED_TRACE(std::string(row.name) + (big ? " big" : " little"));
			Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
			stream->set_big_endian(big);
			row.put(stream.ptr());
			EXPECT_EQ(bytes_of(stream), big ? row.big : row.little);
		}
	}
}

TEST_F(StreamPeerTest, HalfPrecisionWritesTruncate) {
	struct Row {
		float value;
		uint16_t bits;
	};
	const Row rows[] = {
		{ 1.0f, 0x3C00 },
		{ 65504.0f, 0x7BFF },
		{ 65535.0f, 0x7BFF }, // Truncated, not rounded.
		{ 65536.0f, 0x7C00 }, // Overflow: infinity.
		{ -0.00001f, 0x0000 }, // Below 2^-14: positive zero, no subnormal.
		{ std::numeric_limits<float>::quiet_NaN(), 0x7FFF },
		{ -std::numeric_limits<float>::quiet_NaN(), 0xFFFF },
		{ -std::numeric_limits<float>::infinity(), 0xFC00 },
		{ -2.5f, 0xC100 },
	};
	for (const Row &row : rows) {
		Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
		stream->put_half(row.value);
		EXPECT_EQ(bytes_of(stream), Bytes({ uint8_t(row.bits), uint8_t(row.bits >> 8) })) << row.value;
	}
}

TEST_F(StreamPeerTest, HalfPrecisionReadsExactly) {
	struct Row {
		uint16_t bits;
		uint32_t float_bits;
	};
	const Row rows[] = {
		{ 0x0001, 0x33800000u }, // 2^-24, the smallest subnormal.
		{ 0x03FF, 0x387FC000u }, // The largest subnormal.
		{ 0xFC00, 0xFF800000u }, // Negative infinity.
		{ 0x7E01, 0x7FC02000u }, // A NaN keeps its payload.
		{ 0x8000, 0x80000000u }, // Negative zero.
		{ 0x3C00, 0x3F800000u },
		{ 0x7BFF, 0x477FE000u }, // 65504.
	};
	for (const Row &row : rows) {
		Ref<StreamPeerBuffer> stream = stream_over({ uint8_t(row.bits), uint8_t(row.bits >> 8) });
		EXPECT_EQ(std::bit_cast<uint32_t>(stream->get_half()), row.float_bits) << std::hex << row.bits;
	}
}

TEST_F(StreamPeerTest, TypedReadsSignAndZeroExtend) {
	Ref<StreamPeerBuffer> stream = stream_over({ 0xFF, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF });
	EXPECT_EQ(stream->get_8(), -1);
	stream->seek(0);
	EXPECT_EQ(stream->get_u8(), 255);
	stream->seek(2);
	EXPECT_EQ(stream->get_16(), -2);
	stream->seek(2);
	EXPECT_EQ(stream->get_u16(), 0xFFFE);
	stream->set_big_endian(true);
	stream->seek(2);
	EXPECT_EQ(stream->get_u32(), 0xFEFFFEFFu);
}

TEST_F(StreamPeerTest, FailedTypedReadsAnswerZero) {
	Ref<StreamPeerBuffer> stream = stream_over({ 0x12, 0x34, 0x56 });
	EXPECT_EQ(stream->get_u32(), 0u); // Only three bytes were there.
	EXPECT_EQ(stream->get_available_bytes(), 0);
	EXPECT_EQ(stream->get_8(), 0);
	EXPECT_EQ(stream->get_double(), 0.0);
}

TEST_F(StreamPeerTest, LatinStringEndsAtZeroAndConsumesItsLength) {
	Ref<StreamPeerBuffer> stream = stream_over({ 3, 0, 0, 0, 'a', 0, 'b' });
	EXPECT_EQ(stream->get_string(), String("a"));
	EXPECT_EQ(stream->get_position(), 7);

	// High bytes are Latin-1 characters.
	stream = stream_over({ 2, 0, 0, 0, 0xE9, 'x' });
	EXPECT_EQ(stream->get_string(), String::utf8("\xC3\xA9x"));

	// An explicit count reads no length.
	stream = stream_over({ 'a', 'b', 'c' });
	EXPECT_EQ(stream->get_string(3), String("abc"));
}

TEST_F(StreamPeerTest, Utf8StringConsumesEveryAnnouncedByte) {
	// The engine's strings end at a zero character, so the text stops there,
	// but the stream stays in step: all announced bytes are consumed.
	Ref<StreamPeerBuffer> stream = stream_over({ 3, 0, 0, 0, 'a', 0, 'b', 2, 0, 0, 0, 0xC3, 0xA9 });
	EXPECT_EQ(stream->get_utf8_string(), String("a"));
	EXPECT_EQ(stream->get_position(), 7);
	EXPECT_EQ(stream->get_utf8_string(), String::utf8("\xC3\xA9"));
	// A byte-order mark is skipped.
	stream = stream_over({ 0xEF, 0xBB, 0xBF, 'z' });
	EXPECT_EQ(stream->get_utf8_string(4), String("z"));
}

TEST_F(StreamPeerTest, NegativeAndOversizedLengthsAreRefused) {
	struct Row {
		const char *name;
		Bytes bytes;
		std::function<bool(StreamPeer *)> read_is_empty;
	};
	const Row rows[] = {
		{ "utf8 length 2^32-1", { 0xFF, 0xFF, 0xFF, 0xFF, 'a' }, [](StreamPeer *s) { return s->get_utf8_string().is_empty(); } },
		{ "latin length -1", { 0xFF, 0xFF, 0xFF, 0xFF, 'a' }, [](StreamPeer *s) { return s->get_string().is_empty(); } },
		{ "value length -1", { 0xFF, 0xFF, 0xFF, 0xFF, 'a' }, [](StreamPeer *s) { return s->get_var().get_type() == Variant::NIL; } },
		{ "value length 2^30", { 0, 0, 0, 0x40, 'a' }, [](StreamPeer *s) { return s->get_var().get_type() == Variant::NIL; } },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		Ref<StreamPeerBuffer> stream = stream_over(row.bytes);
		ReportCapture capture;
		EXPECT_TRUE(row.read_is_empty(stream.ptr()));
		EXPECT_EQ(capture.errors.size(), 1u);
		// Only the length was consumed.
		EXPECT_EQ(stream->get_position(), 4);
	}
}

TEST_F(StreamPeerTest, AnnouncedLengthLongerThanTheDataFails) {
	// 100000 bytes announced (more than one read step), 5 present.
	Ref<StreamPeerBuffer> stream = stream_over({ 0xA0, 0x86, 0x01, 0x00, 1, 2, 3, 4, 5 });
	ReportCapture capture;
	EXPECT_EQ(stream->get_var().get_type(), Variant::NIL);
	EXPECT_EQ(stream->get_available_bytes(), 0);
	EXPECT_EQ(capture.errors.size(), 1u);
}

TEST_F(StreamPeerTest, NonLatinCharactersAreSentAsSpaces) {
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	ReportCapture capture;
	stream->put_string(String::utf8("\xC3\xA9"));
	EXPECT_EQ(bytes_of(stream), Bytes({ 1, 0, 0, 0, 0x20 }));
	ASSERT_EQ(capture.lines.size(), 1u);
	EXPECT_NE(capture.lines[0].find("Invalid unicode codepoint (e9)"), std::string::npos);
}

TEST_F(StreamPeerTest, ValuesRoundTripInEitherByteOrder) {
	for (bool big : { false, true }) {
		Ref<StreamPeerBuffer> writer = memnew(StreamPeerBuffer);
		writer->set_big_endian(big);
		Dictionary value;
		value["k"] = Vector3(1, 2, 3);
		writer->put_var(value);
		Ref<StreamPeerBuffer> reader = memnew(StreamPeerBuffer);
		reader->set_big_endian(big);
		reader->set_data_array(writer->get_data_array());
		const Dictionary read = reader->get_var();
		EXPECT_EQ(read.size(), 1);
		EXPECT_EQ(Vector3(read["k"]), Vector3(1, 2, 3));
	}
}

TEST_F(StreamPeerTest, FullObjectsAreDecodedOnlyWhenAllowed) {
	Ref<RefCounted> object = memnew(RefCounted);
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	stream->put_var(Variant(object.ptr()), true);
	{
		ReportCapture capture;
		stream->seek(0);
		EXPECT_EQ(stream->get_var().get_type(), Variant::NIL);
		EXPECT_FALSE(capture.errors.empty());
	}
	stream->seek(0);
	const Variant decoded = stream->get_var(true);
	EXPECT_NE(Object::cast_to<RefCounted>(decoded.get_validated_object()), nullptr);
}

TEST_F(StreamPeerTest, BufferReadsAndWrites) {
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	uint8_t out[10] = {};
	int received = -1;
	EXPECT_EQ(stream->get_available_bytes(), 0);
	EXPECT_EQ(stream->get_partial_data(out, 10, received), OK);
	EXPECT_EQ(received, 0);
	EXPECT_EQ(stream->get_data(out, 10), ERR_INVALID_PARAMETER);

	const uint8_t four[] = { 1, 2, 3, 4 };
	stream->put_data(four, 4);
	stream->seek(0);
	EXPECT_EQ(stream->get_data(out, 6), ERR_INVALID_PARAMETER);
	EXPECT_EQ(stream->get_position(), 4); // The four bytes were delivered.
	EXPECT_EQ(Bytes(out, out + 4), Bytes({ 1, 2, 3, 4 }));

	// Overwriting inside keeps the size; writing past the end grows it exactly.
	const uint8_t fill[] = { 9, 9, 9, 9, 9 };
	stream->seek(1);
	stream->put_data(fill, 2);
	EXPECT_EQ(bytes_of(stream), Bytes({ 1, 9, 9, 4 }));
	stream->seek(1);
	stream->put_data(fill, 5);
	EXPECT_EQ(stream->get_size(), 6);

	// A null pointer writes nothing but still counts as sent.
	int sent = -1;
	EXPECT_EQ(stream->put_partial_data(nullptr, 5, sent), OK);
	EXPECT_EQ(sent, 5);
	EXPECT_EQ(stream->get_size(), 6);
}

TEST_F(StreamPeerTest, BufferSeekAndResize) {
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	stream->put_u64(0);
	{
		ReportCapture capture;
		stream->seek(9);
		stream->seek(-1);
		stream->resize(-1);
		EXPECT_EQ(capture.errors.size(), 3u);
	}
	EXPECT_EQ(stream->get_position(), 8);
	EXPECT_EQ(stream->get_size(), 8);
	stream->seek(8); // The end itself is a valid position.

	stream->resize(0); // The position stays behind the end.
	EXPECT_EQ(stream->get_position(), 8);
	EXPECT_EQ(stream->get_available_bytes(), -8);
	uint8_t out[4];
	int received = -1;
	EXPECT_EQ(stream->get_partial_data(out, 4, received), OK);
	EXPECT_EQ(received, 0);
	// A write there fills the gap with zeros.
	stream->put_u8(7);
	EXPECT_EQ(bytes_of(stream), Bytes({ 0, 0, 0, 0, 0, 0, 0, 0, 7 }));
}

TEST_F(StreamPeerTest, BufferArraysAreSharedUntilWritten) {
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	stream->put_u32(0x01020304);
	const Vector<uint8_t> held = stream->get_data_array();
	stream->seek(0);
	stream->put_u32(0);
	EXPECT_EQ(held[0], 4);

	stream->seek(2);
	stream->set_big_endian(true);
	Ref<StreamPeerBuffer> copy = stream->duplicate();
	EXPECT_EQ(copy->get_position(), 0);
	EXPECT_EQ(copy->get_size(), 4);
	EXPECT_FALSE(copy->is_big_endian_enabled());
	copy->put_u8(0xAA);
	EXPECT_EQ(stream->get_data_array()[0], 0);

	stream->set_data_array(held);
	EXPECT_EQ(stream->get_position(), 0);
	EXPECT_EQ(stream->get_u8(), 4);
	stream->clear();
	EXPECT_EQ(stream->get_size(), 0);
	EXPECT_EQ(stream->get_position(), 0);
}

TEST_F(StreamPeerTest, ScriptFormsOfTheByteOperations) {
	Ref<StreamPeerBuffer> stream = memnew(StreamPeerBuffer);
	EXPECT_EQ(int64_t(call(stream.ptr(), "put_data", { Vector<uint8_t>() })), int64_t(OK));
	EXPECT_EQ(stream->get_size(), 0);
	Vector<uint8_t> three;
	three.push_back(5);
	three.push_back(6);
	three.push_back(7);
	EXPECT_EQ(int64_t(call(stream.ptr(), "put_data", { three })), int64_t(OK));
	stream->seek(0);

	Array got = call(stream.ptr(), "get_data", { 0 });
	EXPECT_EQ(int64_t(got[0]), int64_t(OK));
	EXPECT_TRUE(Vector<uint8_t>(got[1]).is_empty());
	got = call(stream.ptr(), "get_data", { 5 });
	EXPECT_EQ(int64_t(got[0]), int64_t(ERR_INVALID_PARAMETER));
	EXPECT_EQ(Vector<uint8_t>(got[1]).size(), 5); // The whole array, whatever the error.

	stream->seek(1);
	got = call(stream.ptr(), "get_partial_data", { 5 });
	EXPECT_EQ(int64_t(got[0]), int64_t(OK));
	EXPECT_EQ(Vector<uint8_t>(got[1]), Vector<uint8_t>({ 6, 7 }));

	// Script integers reach the typed writers truncated to the width.
	call(stream.ptr(), "put_u16", { int64_t(0x12345) });
	stream->seek(3);
	EXPECT_EQ(stream->get_u16(), 0x2345);
	call(stream.ptr(), "put_half", { 1.0 });
	stream->seek(5);
	EXPECT_EQ(double(call(stream.ptr(), "get_half", {})), 1.0);
}

} // namespace
