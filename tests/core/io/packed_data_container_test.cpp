#include "core/io/packed_data_container.h"

#include "core/error_capture.h"
#include "core/io/resource_test_classes.h"
#include "core/variant/dictionary.h"

#include <gtest/gtest.h>

namespace {

class PackedDataContainerTest : public testing::Test {
protected:
	void SetUp() override { ensure_resource_test_types(); }
};

TEST_F(PackedDataContainerTest, ReadsWithoutAnyBuffer) {
	Ref<PackedDataContainer> c;
	c.instantiate();
	ErrorCapture capture;
	EXPECT_EQ(c->size(), 0);
	bool valid = true;
	EXPECT_EQ(c->getvar(0, &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
}

#if __has_include("core/io/marshalls.h")

Ref<PackedDataContainer> packed(const Variant &p_value) {
	Ref<PackedDataContainer> c;
	c.instantiate();
	EXPECT_EQ(c->pack(p_value), OK);
	return c;
}

Vector<uint8_t> bytes_of(const Ref<PackedDataContainer> &p_container) {
	return Vector<uint8_t>(p_container->get("__data__"));
}


TEST_F(PackedDataContainerTest, RefusesNonContainersAndKeepsTheBuffer) {
	Ref<PackedDataContainer> c = packed(Array());
	ErrorCapture capture;
	EXPECT_EQ(c->pack(5), ERR_INVALID_DATA);
	EXPECT_TRUE(capture.has("PackedDataContainer can pack only Array and Dictionary type."));
	EXPECT_EQ(bytes_of(c).size(), 8);
}


TEST_F(PackedDataContainerTest, EmptyContainersGolden) {
	const uint8_t empty_array[8] = { 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
	const uint8_t empty_dict[8] = { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
	for (int which = 0; which < 2; which++) {
		Ref<PackedDataContainer> c = packed(which == 0 ? Variant(Array()) : Variant(Dictionary()));
		const Vector<uint8_t> b = bytes_of(c);
		ASSERT_EQ(b.size(), 8);
		EXPECT_EQ(memcmp(b.ptr(), which == 0 ? empty_array : empty_dict, 8), 0);
		EXPECT_EQ(c->size(), 0);
		Array iter;
		iter.push_back(Variant());
		EXPECT_FALSE(bool(c->call("_iter_init", iter)));
	}
}

TEST_F(PackedDataContainerTest, ArrayIndexingAndFallback) {
	Array a;
	a.push_back(10);
	a.push_back(20);
	Ref<PackedDataContainer> c = packed(a);
	c->set_name("box");
	bool valid = false;
	EXPECT_EQ(int64_t(c->getvar(1, &valid)), 20);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(c->getvar(1.9, &valid)), 20);
	for (const Variant &bad : { Variant(2), Variant(-1) }) {
		EXPECT_EQ(c->getvar(bad, &valid).get_type(), Variant::NIL);
		EXPECT_FALSE(valid);
	}
	EXPECT_EQ(String(c->getvar("resource_name", &valid)), String("box"));
	EXPECT_TRUE(valid);
}

TEST_F(PackedDataContainerTest, EqualStringsStoredOnceNamesNot) {
	Array a;
	a.push_back("hello");
	a.push_back("hello");
	a.push_back(StringName("n"));
	a.push_back(StringName("n"));
	const Vector<uint8_t> b = bytes_of(packed(a));
	auto slot = [&](int i) { return uint32_t(b[8 + 4 * i]) | (uint32_t(b[9 + 4 * i]) << 8) | (uint32_t(b[10 + 4 * i]) << 16) | (uint32_t(b[11 + 4 * i]) << 24); };
	EXPECT_EQ(slot(0), slot(1));
	EXPECT_NE(slot(2), slot(3));
}

TEST_F(PackedDataContainerTest, NestedArrayIsAViewThatOutlivesTheContainerHandle) {
	Array inner;
	inner.push_back(1);
	inner.push_back(2);
	Array outer;
	outer.push_back(inner);
	Ref<PackedDataContainer> c = packed(outer);
	Variant view = c->getvar(0);
	PackedDataContainerRef *ref = Object::cast_to<PackedDataContainerRef>(view.get_validated_object());
	ASSERT_NE(ref, nullptr);
	c.unref();
	EXPECT_EQ(ref->size(), 2);
	bool valid = false;
	EXPECT_EQ(int64_t(ref->getvar(1, &valid)), 2);
	EXPECT_TRUE(valid);
}

TEST_F(PackedDataContainerTest, DictionaryLookupAndHashOrderIteration) {
	Dictionary d;
	d[Variant("b")] = 1;
	d[Variant("a")] = 2;
	Ref<PackedDataContainer> c = packed(d);
	EXPECT_EQ(int64_t(c->getvar("a")), 2);
	EXPECT_EQ(int64_t(c->getvar("b")), 1);

	Array iter;
	iter.push_back(Variant());
	ASSERT_TRUE(bool(c->call("_iter_init", iter)));
	std::vector<uint32_t> hashes;
	do {
		const Variant key = c->call("_iter_get", iter[0]);
		hashes.push_back(key.hash());
	} while (bool(c->call("_iter_next", iter)));
	ASSERT_EQ(hashes.size(), 2u);
	EXPECT_LE(hashes[0], hashes[1]);
}

TEST_F(PackedDataContainerTest, ObjectsAndRidsReadBackAsNil) {
	Ref<PackedDataContainer> other;
	other.instantiate();
	Array a;
	a.push_back(Variant(other.ptr()));
	a.push_back(RID());
	Ref<PackedDataContainer> c = packed(a);
	EXPECT_EQ(c->getvar(0).get_type(), Variant::NIL);
	EXPECT_EQ(c->getvar(1).get_type(), Variant::NIL);
}

TEST_F(PackedDataContainerTest, HandMadeBufferClaimingTooManyEntriesIsRefused) {
	Ref<PackedDataContainer> c;
	c.instantiate();
	Vector<uint8_t> b;
	for (uint8_t byte : { 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F }) {
		b.push_back(byte);
	}
	c->set("__data__", b);
	ErrorCapture capture;
	EXPECT_EQ(c->size(), 0);
	bool valid = true;
	EXPECT_EQ(c->getvar(5, &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
}

#endif

} // namespace
