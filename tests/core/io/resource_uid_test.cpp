#include "core/io/resource_uid.h"

#include "core/io/resource_test_classes.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ID = ResourceUID::ID;

class ResourceUIDTest : public testing::Test {
protected:
	ResourceUID *uid = nullptr;
	void SetUp() override {
		ensure_resource_test_types();
		uid = ResourceUID::get_singleton();
		ASSERT_NE(uid, nullptr);
		uid->clear();
	}
	void TearDown() override { uid->clear(); }
};

/// Little-endian cache-file bytes.
struct CacheBytes {
	std::vector<uint8_t> bytes;
	CacheBytes &u32(uint32_t v) {
		for (int i = 0; i < 4; i++) {
			bytes.push_back(uint8_t(v >> (8 * i)));
		}
		return *this;
	}
	CacheBytes &i64(int64_t v) {
		for (int i = 0; i < 8; i++) {
			bytes.push_back(uint8_t(uint64_t(v) >> (8 * i)));
		}
		return *this;
	}
	CacheBytes &text(const char *s) {
		for (const char *c = s; *c; c++) {
			bytes.push_back(uint8_t(*c));
		}
		return *this;
	}
	CacheBytes &entry(int64_t id, const char *path) {
		uint32_t n = 0;
		while (path[n]) {
			n++;
		}
		return i64(id).u32(n).text(path);
	}
};

TEST_F(ResourceUIDTest, TextGoldens) {
	struct Case {
		ID id;
		const char *text;
	};
	const Case cases[] = {
		{ 0, "uid://a" },
		{ 25, "uid://0" },
		{ 33, "uid://8" },
		{ 34, "uid://ba" },
		{ INT64_MAX, "uid://d4n4ub6itg400" },
		{ -1, "uid://<invalid>" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(uid->id_to_text(c.id), String(c.text)) << c.id;
		EXPECT_EQ(uid->text_to_id(c.text), c.id) << c.text;
	}
	EXPECT_EQ(uid->id_to_text(INT64_MIN), String("uid://<invalid>"));
}

TEST_F(ResourceUIDTest, TextReadingEdgeCases) {
	struct Case {
		const char *text;
		ID id;
	};
	const Case cases[] = {
		{ "uid://z", 25 },
		{ "uid://0", 25 },
		{ "uid://", 0 },
		{ "uid://a!", ResourceUID::INVALID_ID },
		{ "res://a", ResourceUID::INVALID_ID },
		{ "uid://A", ResourceUID::INVALID_ID },
		{ "", ResourceUID::INVALID_ID },
		{ "uid:/", ResourceUID::INVALID_ID },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(uid->text_to_id(c.text), c.id) << c.text;
	}
	// Long texts wrap and keep the low 63 bits, never crash.
	const ID wrapped = uid->text_to_id("uid://99999999999999999999999999999999");
	EXPECT_GE(wrapped, 0);
}

TEST_F(ResourceUIDTest, RoundTripOfManyIds) {
	uint64_t x = 0x9E3779B97F4A7C15ULL;
	for (int i = 0; i < 1000; i++) {
		x ^= x << 13;
		x ^= x >> 7;
		x ^= x << 17;
		const ID id = ID(x & 0x7FFFFFFFFFFFFFFFULL);
		const String text = uid->id_to_text(id);
		EXPECT_LE(text.length(), 6 + 13);
		EXPECT_EQ(uid->text_to_id(text), id);
	}
}

TEST_F(ResourceUIDTest, AddSetRemove) {
	uid->add_id(5, "res://a.png");
	EXPECT_TRUE(uid->has_changed());
	{
		ErrorCapture capture;
		uid->add_id(5, "res://b.png");
		EXPECT_EQ(capture.reports.size(), 1u);
	}
	EXPECT_EQ(uid->get_id_path(5), String("res://a.png"));
	uid->set_id(5, String::utf8("res://é.png"));
	EXPECT_EQ(uid->get_id_path(5), String::utf8("res://é.png"));
	{
		ErrorCapture capture;
		uid->set_id(6, "res://x.png");
		EXPECT_TRUE(capture.has("Condition \"!unique_ids.has(p_id)\" is true."));
		EXPECT_TRUE(uid->get_id_path(6).is_empty());
		EXPECT_TRUE(uid->get_id_path(ResourceUID::INVALID_ID).is_empty());
		EXPECT_TRUE(capture.has("Invalid UID."));
		EXPECT_TRUE(capture.has("Unrecognized UID: \"uid://g\"."));
		uid->remove_id(6);
	}
	EXPECT_EQ(ResourceUID::ensure_path("res://a.png"), String("res://a.png"));
	EXPECT_EQ(ResourceUID::ensure_path("uid://f"), String::utf8("res://é.png"));
	{
		ErrorCapture capture;
		EXPECT_TRUE(ResourceUID::ensure_path("uid://<invalid>").is_empty());
	}
	EXPECT_EQ(ResourceUID::path_to_uid("icons/a.png"), String("icons/a.png"));
	uid->remove_id(5);
	EXPECT_FALSE(uid->has_id(5));
}

TEST_F(ResourceUIDTest, CreatedIdsAreValidAndFree) {
	for (int i = 0; i < 8; i++) {
		const ID id = uid->create_id();
		EXPECT_GE(id, 0);
		EXPECT_FALSE(uid->has_id(id));
	}
	const ID a = uid->create_id_for_path("res://does/not/exist.png");
	const ID b = uid->create_id_for_path("res://does/not/exist.png");
	EXPECT_GE(a, 0);
	EXPECT_EQ(a, b);
	uid->add_id(a, "res://does/not/exist.png");
	const ID c = uid->create_id_for_path("res://does/not/exist.png");
	EXPECT_NE(c, a);
}

TEST_F(ResourceUIDTest, CacheBufferRoundTrip) {
	uid->add_id(1, "res://one.png");
	uid->add_id(123456789, String::utf8("res://two/é.tres"));
	uid->add_id(0, "");
	const Vector<uint8_t> saved = uid->save_to_buffer();
	uid->clear();
	uid->add_id(77, "res://kept.png");
	ASSERT_EQ(uid->load_from_buffer(saved.ptr(), saved.size(), false), OK);
	EXPECT_FALSE(uid->has_changed());
	EXPECT_EQ(uid->get_cached_entry_count(), 3u);
	EXPECT_EQ(uid->get_id_path(123456789), String::utf8("res://two/é.tres"));
	EXPECT_TRUE(uid->has_id(0));
	EXPECT_TRUE(uid->has_id(77)); // kept without reset
	uid->set_id(1, "res://one.png"); // same path: no change
	EXPECT_FALSE(uid->has_changed());

	ASSERT_EQ(uid->load_from_buffer(saved.ptr(), saved.size(), true), OK);
	EXPECT_FALSE(uid->has_id(77));
	EXPECT_EQ(uid->get_id_count(), 3);
}

TEST_F(ResourceUIDTest, CorruptCacheKeepsEarlierEntries) {
	struct Case {
		const char *name;
		CacheBytes bytes;
		int kept;
		const char *report;
	};
	std::vector<Case> cases;
	cases.push_back({ "truncated second path", CacheBytes().u32(3).entry(10, "res://a").i64(11).u32(20).text("res://b"), 1,
			"Condition \"rl != len\" is true. Returning: ERR_FILE_CORRUPT" });
	cases.push_back({ "huge path length", CacheBytes().u32(2).entry(10, "res://a").i64(11).u32(0xFFFFFFFF), 1,
			"Condition \"rl != len\" is true. Returning: ERR_FILE_CORRUPT" });
	cases.push_back({ "count beyond the entries", CacheBytes().u32(5).entry(10, "res://a"), 1, nullptr });
	cases.push_back({ "huge count, no entries", CacheBytes().u32(0xFFFFFFFF), 0, nullptr });
	cases.push_back({ "half an entry header", CacheBytes().u32(1).u32(7), 0, nullptr });
	cases.push_back({ "too short for a count", CacheBytes().text("ab"), 0, nullptr });
	for (Case &c : cases) {
		uid->clear();
		ErrorCapture capture;
		EXPECT_EQ(uid->load_from_buffer(c.bytes.bytes.data(), c.bytes.bytes.size(), true), ERR_FILE_CORRUPT) << c.name;
		EXPECT_EQ(uid->get_id_count(), c.kept) << c.name;
		EXPECT_EQ(capture.reports.size(), 1u) << c.name;
		if (c.report != nullptr) {
			EXPECT_TRUE(capture.has(c.report)) << c.name;
		}
		// No phantom entry with identifier 0 is made up from missing bytes.
		EXPECT_FALSE(uid->has_id(0)) << c.name;
	}
}

} // namespace
