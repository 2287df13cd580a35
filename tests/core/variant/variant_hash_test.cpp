// Hashes of values and the equality that goes with them.

#include "core/templates/hashfuncs.h"
#include "core/variant/variant.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

float nan_with_payload(uint32_t p_payload) {
	const uint32_t bits = 0x7FC00000u | p_payload;
	float f;
	std::memcpy(&f, &bits, sizeof(f));
	return f;
}

TEST(VariantHash, EmptyPackedArrayGoldens) {
	struct Row {
		Variant value;
		uint32_t hash;
	};
	const Row rows[] = {
		{ Variant(PackedByteArray()), 0x208CCBEEu },
		{ Variant(PackedInt32Array()), 0x208CCBEEu },
		{ Variant(PackedInt64Array()), 0x208CCBEEu },
		{ Variant(PackedFloat32Array()), 0x3413905Au },
		{ Variant(PackedFloat64Array()), 0x208CCBEEu },
		{ Variant(PackedStringArray()), 0x07F07C65u },
		{ Variant(PackedVector2Array()), 0x07F07C65u },
		{ Variant(PackedVector3Array()), 0x07F07C65u },
		{ Variant(PackedColorArray()), 0x07F07C65u },
		{ Variant(PackedVector4Array()), 0x07F07C65u },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(Variant::get_type_name(row.value.get_type()).utf8().get_data());
		EXPECT_EQ(row.value.hash(), row.hash);
	}
	// The constants are the steps of one zero element.
	EXPECT_EQ(hash_murmur3_one_double(0.0), 0x208CCBEEu);
	EXPECT_EQ(hash_murmur3_one_float(0.0f), 0x3413905Au);
}

TEST(VariantHash, ScalarsAndText) {
	EXPECT_EQ(Variant().hash(), 0u);
	EXPECT_EQ(Variant(true).hash(), 1u);
	EXPECT_EQ(Variant(1).hash(), hash_one_uint64(1));
	EXPECT_FALSE(Variant(true).equals_for_hash(Variant(1), 0, true));
	EXPECT_EQ(Variant(0.0).hash(), Variant(-0.0).hash());
	const double nan_a = std::numeric_limits<double>::quiet_NaN();
	const double nan_b = -std::numeric_limits<double>::quiet_NaN();
	EXPECT_EQ(Variant(nan_a).hash(), Variant(nan_b).hash());
	EXPECT_TRUE(Variant(nan_a).equals_for_hash(Variant(nan_b), 0, true));
	EXPECT_FALSE(Variant(nan_a).equals_for_hash(Variant(nan_b), 0, false));
	EXPECT_EQ(Variant("").hash(), 5381u);
	EXPECT_EQ(Variant(StringName()).hash(), 5381u);
	EXPECT_EQ(Variant(NodePath()).hash(), 0u);
}

TEST(VariantHash, StringAndNameHashAlike) {
	const Variant text("abc");
	const Variant name(StringName("abc"));
	EXPECT_EQ(text.hash(), name.hash());
	EXPECT_TRUE(VariantStringLikeEqual::compare(text, name));
	EXPECT_TRUE(VariantStringLikeEqual::compare(name, text));
	EXPECT_FALSE(VariantHashEqual::compare(text, name));
	EXPECT_TRUE(VariantStringLikeEqual::compare(Variant(""), Variant(StringName())));
	EXPECT_FALSE(VariantStringLikeEqual::compare(Variant("x"), Variant(StringName())));
}

TEST(VariantHash, VectorComponentsMatchNanWhateverTheMode) {
	const Variant a(Vector2(nan_with_payload(1), 1));
	const Variant b(Vector2(nan_with_payload(2), 1));
	EXPECT_TRUE(a.equals_for_hash(b, 0, false));
	EXPECT_TRUE(a.equals_for_hash(b, 0, true));
	EXPECT_EQ(a.hash(), b.hash());
	EXPECT_EQ(Variant(Vector3(0.0f, -0.0f, 1)).hash(), Variant(Vector3(-0.0f, 0.0f, 1)).hash());
	// Float components: seed, one float step per component, finaliser.
	uint32_t h = HASH_MURMUR3_SEED;
	h = hash_murmur3_one_float(1.0f, h);
	h = hash_murmur3_one_float(2.0f, h);
	EXPECT_EQ(Variant(Vector2(1, 2)).hash(), hash_fmix32(h));
	uint32_t hi = HASH_MURMUR3_SEED;
	hi = hash_murmur3_one_32(uint32_t(-1), hi);
	hi = hash_murmur3_one_32(2, hi);
	EXPECT_EQ(Variant(Vector2i(-1, 2)).hash(), hash_fmix32(hi));
}

TEST(VariantHash, EqualValuesOfEveryKindHashAlike) {
	ensure_variant_tables();
	PackedByteArray bytes;
	bytes.push_back(7);
	const Variant pairs[][2] = {
		{ Variant(Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(1, 2, 3))), Variant(Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(1, 2, 3))) },
		{ Variant(Projection()), Variant(Projection()) },
		{ Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))), Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))) },
		{ Variant(Rect2i(1, 2, 3, 4)), Variant(Rect2i(1, 2, 3, 4)) },
		{ Variant(NodePath("a/b")), Variant(NodePath("a/b")) },
		{ Variant(RID::from_uint64(77)), Variant(RID::from_uint64(77)) },
		{ Variant(Signal(ObjectID(uint64_t(5)), StringName("s"))), Variant(Signal(ObjectID(uint64_t(5)), StringName("s"))) },
		{ Variant(Callable(ObjectID(uint64_t(5)), StringName("m"))), Variant(Callable(ObjectID(uint64_t(5)), StringName("m"))) },
		{ Variant(bytes), Variant(PackedByteArray({ 7 })) },
		{ Variant(PackedFloat32Array({ 0.0f })), Variant(PackedFloat32Array({ -0.0f })) },
		{ Variant(PackedStringArray({ String("q") })), Variant(PackedStringArray({ String("q") })) },
		{ Variant(PackedVector3Array({ Vector3(1, 2, 3) })), Variant(PackedVector3Array({ Vector3(1, 2, 3) })) },
	};
	for (const auto &pair : pairs) {
		SCOPED_TRACE(Variant::get_type_name(pair[0].get_type()).utf8().get_data());
		EXPECT_TRUE(pair[0].equals_for_hash(pair[1], 0, true));
		EXPECT_EQ(pair[0].hash(), pair[1].hash());
	}
	EXPECT_FALSE(Variant(PackedByteArray({ 1 })).equals_for_hash(Variant(PackedByteArray({ 2 })), 0, true));
	// Signal: the name's hash, then the id's two halves, no finaliser.
	const uint32_t signal_hash = hash_murmur3_one_64(5, StringName("s").hash());
	EXPECT_EQ(Variant(Signal(ObjectID(uint64_t(5)), StringName("s"))).hash(), signal_hash);
	// Byte arrays: MurmurHash3 of the bytes with the seed.
	EXPECT_EQ(Variant(bytes).hash(), hash_murmur3_buffer(bytes.ptr(), 1));
}

TEST(VariantHash, ArraysHashTheirElementsAndStopAtDepth) {
	Array array;
	EXPECT_EQ(array.hash(), hash_fmix32(0x4516F40Eu));
	EXPECT_EQ(hash_murmur3_one_32(Variant::ARRAY), 0x4516F40Eu);
	array.push_back(Variant(1));
	array.push_back(Variant(2.5));
	EXPECT_EQ(Variant(array).hash(),
			hash_fmix32(hash_murmur3_one_32(Variant(2.5).hash(), hash_murmur3_one_32(Variant(1).hash(), 0x4516F40Eu))));
	Array nan_array;
	nan_array.push_back(Variant(std::numeric_limits<double>::quiet_NaN()));
	Array nan_copy;
	nan_copy.push_back(Variant(std::numeric_limits<double>::quiet_NaN()));
	// Inside containers, NaN floats differ.
	EXPECT_FALSE(Variant(nan_array).equals_for_hash(Variant(nan_copy), 0, true));

	Array self;
	self.push_back(Variant(self));
	ReportCapture capture;
	(void)Variant(self).hash();
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors[0], "Max recursion reached");
	self[0] = Variant(); // Break the cycle so the data is freed.
}

TEST(VariantHash, DictionaryKeysUseStringLikeEquality) {
	Dictionary dict;
	dict.set(Variant("k"), Variant(1));
	EXPECT_TRUE(dict.has(Variant(StringName("k"))));
	EXPECT_EQ(int64_t(dict.get(Variant(StringName("k")), Variant())), 1);
	dict.set(Variant(std::numeric_limits<double>::quiet_NaN()), Variant(2));
	EXPECT_TRUE(dict.has(Variant(std::numeric_limits<double>::quiet_NaN())));
	Dictionary other;
	other.set(Variant("k"), Variant(1));
	EXPECT_FALSE(Variant(dict).equals_for_hash(Variant(other), 0, true));
	other.set(Variant(std::numeric_limits<double>::quiet_NaN()), Variant(2));
	EXPECT_TRUE(Variant(dict).equals_for_hash(Variant(other), 0, true));
	EXPECT_EQ(Variant(dict).hash(), Variant(other).hash());
}

} // namespace
