// Streams whose byte operations a script supplies.

#include "core/io/stream_peer_extension.h"

#include "core/object/class_db.h"
#include "core/object/fake_script_instance.h"
#include "core/report_capture.h"
#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

template <class T>
T *from_address(const Variant &p_address) {
	return reinterpret_cast<T *>(intptr_t(int64_t(p_address)));
}

class StreamPeerExtensionTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_stream_peer_types();
	}
};

// A script that keeps a byte queue: every byte operation of the base class
// works through its five methods.
TEST_F(StreamPeerExtensionTest, TypedOperationsRunThroughTheScript) {
	Ref<StreamPeerExtension> stream = memnew(StreamPeerExtension);
	FakeScriptInstance *script = memnew(FakeScriptInstance);
	std::vector<uint8_t> queue;
	std::vector<int> put_counts;
	script->methods["_put_data"] = [&](const std::vector<Variant> &p_args) {
		const uint8_t *bytes = from_address<const uint8_t>(p_args[0]);
		const int count = int(int64_t(p_args[1]));
		put_counts.push_back(count);
		queue.insert(queue.end(), bytes, bytes + count);
		*from_address<int>(p_args[2]) = count;
		return Variant(int64_t(OK));
	};
	script->methods["_get_data"] = [&](const std::vector<Variant> &p_args) {
		const int count = int(int64_t(p_args[1]));
		if (size_t(count) > queue.size()) {
			return Variant(int64_t(ERR_UNAVAILABLE));
		}
		std::memcpy(from_address<uint8_t>(p_args[0]), queue.data(), size_t(count));
		queue.erase(queue.begin(), queue.begin() + count);
		return Variant(int64_t(OK));
	};
	script->methods["_get_partial_data"] = [&](const std::vector<Variant> &p_args) {
		*from_address<int>(p_args[2]) = 42; // Passed through to the caller unchanged.
		return Variant("7"); // A numeric string converts to its value.
	};
	script->methods["_get_available_bytes"] = [&](const std::vector<Variant> &) { return Variant(int64_t(queue.size())); };
	stream->set_script_instance(script);

	stream->put_u32(0xDEADBEEF);
	EXPECT_EQ(put_counts, std::vector<int>({ 4 }));
	EXPECT_EQ(stream->get_available_bytes(), 4);
	EXPECT_EQ(stream->get_u32(), 0xDEADBEEFu);
	stream->put_utf8_string(String("hi"));
	EXPECT_EQ(stream->get_utf8_string(), String("hi"));

	uint8_t buffer[4];
	int received = 0;
	EXPECT_EQ(int(stream->get_partial_data(buffer, 4, received)), 7);
	EXPECT_EQ(received, 42);
	// put_partial_data has no script method: the warning and FAILED.
	int sent = 0;
	ReportCapture capture;
	EXPECT_EQ(stream->put_partial_data(buffer, 4, sent), FAILED);
}

TEST_F(StreamPeerExtensionTest, MissingMethodsWarnOnceAndFail) {
	Ref<StreamPeerExtension> stream = memnew(StreamPeerExtension);
	ReportCapture capture;
	// The required method reports once per process, whichever object asks.
	EXPECT_EQ(stream->get_available_bytes(), 0);
	EXPECT_EQ(stream->get_available_bytes(), 0);
	uint8_t byte = 0;
	EXPECT_EQ(stream->put_data(&byte, 1), FAILED);
	EXPECT_EQ(stream->put_data(&byte, 1), FAILED);
	EXPECT_EQ(stream->get_data(&byte, 1), FAILED);
	int count = 0;
	EXPECT_EQ(stream->get_partial_data(&byte, 1, count), FAILED);

	const std::vector<std::string> expected = {
		"Required virtual method StreamPeerExtension::_get_available_bytes must be overridden before calling.",
		"StreamPeerExtension::_put_data is unimplemented!",
		"StreamPeerExtension::_get_data is unimplemented!",
		"StreamPeerExtension::_get_partial_data is unimplemented!",
	};
	EXPECT_EQ(capture.errors, expected);

	// A script attached later is still asked.
	FakeScriptInstance *script = memnew(FakeScriptInstance);
	script->methods["_get_available_bytes"] = [](const std::vector<Variant> &) { return Variant(3); };
	stream->set_script_instance(script);
	EXPECT_EQ(stream->get_available_bytes(), 3);
}

} // namespace
