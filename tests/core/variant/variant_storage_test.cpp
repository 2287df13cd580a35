// Storage and lifetime of values: type numbering and names, where each type
// lives, copies, moves, assignment, release and reset.

#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

#include "tests/core/string/name_table_environment.h"

#include <gtest/gtest.h>

namespace {

/// A custom callable that counts its own destruction.
class CountingCallable : public CallableCustom {
public:
	int *destroyed;
	explicit CountingCallable(int *p_destroyed) :
			destroyed(p_destroyed) {}
	~CountingCallable() override { (*destroyed)++; }
	uint32_t hash() const override { return 7; }
	String get_as_text() const override { return String("counting"); }
	ObjectID get_object() const override { return ObjectID(); }
	CompareEqualFunc get_compare_equal_func() const override { return nullptr; }
	CompareLessFunc get_compare_less_func() const override { return nullptr; }
	bool is_valid() const override { return true; }
	void call(const Variant **, int, Variant &, Callable::CallError &) const override {}
};

/// One sample value of every type, in type order, with non-default contents.
std::vector<Variant> sample_values() {
	PackedByteArray bytes;
	bytes.push_back(1);
	bytes.push_back(2);
	Array array;
	array.push_back(Variant(5));
	return {
		Variant(),
		Variant(true),
		Variant(42),
		Variant(2.5),
		Variant("text"),
		Variant(Vector2(1, 2)),
		Variant(Vector2i(1, 2)),
		Variant(Rect2(1, 2, 3, 4)),
		Variant(Rect2i(1, 2, 3, 4)),
		Variant(Vector3(1, 2, 3)),
		Variant(Vector3i(1, 2, 3)),
		Variant(Transform2D(1, 2, 3, 4, 5, 6)),
		Variant(Vector4(1, 2, 3, 4)),
		Variant(Vector4i(1, 2, 3, 4)),
		Variant(Plane(0, 1, 0, 2)),
		Variant(Quaternion(0, 0, 1, 0)),
		Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))),
		Variant(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)),
		Variant(Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12))),
		Variant(Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16))),
		Variant(Color(0.5f, 0.25f, 0.125f, 1.0f)),
		Variant(StringName("name")),
		Variant(NodePath("a/b:c")),
		Variant(RID::from_uint64(0x100000002ULL)),
		Variant(static_cast<const Object *>(nullptr)),
		Variant(Callable(ObjectID(uint64_t(9)), StringName("method"))),
		Variant(Signal(ObjectID(uint64_t(9)), StringName("signal"))),
		Variant(Dictionary()),
		Variant(array),
		Variant(bytes),
		Variant(PackedInt32Array({ 1, 2 })),
		Variant(PackedInt64Array({ 1, 2 })),
		Variant(PackedFloat32Array({ 1.5f })),
		Variant(PackedFloat64Array({ 1.5 })),
		Variant(PackedStringArray({ String("a") })),
		Variant(PackedVector2Array({ Vector2(1, 2) })),
		Variant(PackedVector3Array({ Vector3(1, 2, 3) })),
		Variant(PackedColorArray({ Color(1, 0, 0) })),
		Variant(PackedVector4Array({ Vector4(1, 2, 3, 4) })),
	};
}

TEST(VariantStorage, TypeNumbersAndNames) {
	struct Row {
		Variant::Type type;
		int number;
		const char *name;
	};
	const Row rows[] = {
		{ Variant::NIL, 0, "Nil" },
		{ Variant::STRING, 4, "String" },
		{ Variant::TRANSFORM2D, 11, "Transform2D" },
		{ Variant::VECTOR4, 12, "Vector4" },
		{ Variant::VECTOR4I, 13, "Vector4i" },
		{ Variant::AABB, 16, "AABB" },
		{ Variant::COLOR, 20, "Color" },
		{ Variant::RID, 23, "RID" },
		{ Variant::OBJECT, 24, "Object" },
		{ Variant::ARRAY, 28, "Array" },
		{ Variant::PACKED_BYTE_ARRAY, 29, "PackedByteArray" },
		{ Variant::PACKED_COLOR_ARRAY, 37, "PackedColorArray" },
		{ Variant::PACKED_VECTOR4_ARRAY, 38, "PackedVector4Array" },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(int(row.type), row.number);
		EXPECT_EQ(Variant::get_type_name(row.type), String(row.name));
	}
	EXPECT_EQ(int(Variant::VARIANT_MAX), 39);
	EXPECT_EQ(Variant::get_type_name(Variant::VARIANT_MAX), String());
	EXPECT_EQ(Variant::get_type_name(Variant::Type(1000)), String());
	EXPECT_EQ(Variant::get_type_name(Variant::Type(-1)), String());
	EXPECT_EQ(sizeof(Variant), 24u);
}

TEST(VariantStorage, EverySampleHasItsTypeAndSurvivesCopyMoveAssign) {
	const uint32_t small_before = Variant::Pools::_bucket_small.get_used_count();
	const uint32_t medium_before = Variant::Pools::_bucket_medium.get_used_count();
	const uint32_t large_before = Variant::Pools::_bucket_large.get_used_count();
	std::vector<Variant> samples = sample_values();
	ASSERT_EQ(samples.size(), size_t(Variant::VARIANT_MAX));
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		SCOPED_TRACE(i);
		const Variant &v = samples[i];
		EXPECT_EQ(v.get_type(), Variant::Type(i));
		Variant copy(v);
		EXPECT_EQ(copy.get_type(), v.get_type());
		Variant assigned;
		assigned = v;
		EXPECT_EQ(assigned.get_type(), v.get_type());
		// Same-type assignment, then self-assignment.
		assigned = copy;
		Variant &self = assigned;
		assigned = self;
		EXPECT_EQ(assigned.get_type(), v.get_type());
		Variant moved(std::move(copy));
		EXPECT_EQ(moved.get_type(), v.get_type());
		EXPECT_EQ(copy.get_type(), Variant::NIL);
		// Cross-type assignment from every other sample releases correctly.
		for (int j = 0; j < Variant::VARIANT_MAX; j += 5) {
			Variant target(samples[j]);
			target = v;
			EXPECT_EQ(target.get_type(), v.get_type());
		}
	}
	// All pool slots taken by the copies above were returned.
	EXPECT_EQ(Variant::Pools::_bucket_small.get_used_count(), small_before + 2);
	EXPECT_EQ(Variant::Pools::_bucket_medium.get_used_count(), medium_before + 2);
	EXPECT_EQ(Variant::Pools::_bucket_large.get_used_count(), large_before + 1);
}

TEST(VariantStorage, ValuesReadBackThroughTheTraits) {
	const Variant t(Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)));
	EXPECT_EQ(variant_get<Transform3D>(t).origin, Vector3(10, 11, 12));
	const Variant s("caf\xe9");
	EXPECT_EQ(variant_get<String>(s).length(), 4);
	EXPECT_EQ(variant_get<String>(s)[3], U'\u00e9');
	EXPECT_EQ(variant_get<int64_t>(Variant(uint64_t(0xFFFFFFFFFFFFFFFFULL))), -1);
	EXPECT_EQ(variant_get<double>(Variant(0.1f)), double(0.1f));
	EXPECT_EQ(Variant(int8_t(-3)).get_type(), Variant::INT);
	EXPECT_EQ(Variant(3.0f).get_type(), Variant::FLOAT);
}

TEST(VariantStorage, PooledCopiesOwnTheirSlots) {
	Variant a(Transform3D(Basis(), Vector3(1, 2, 3)));
	Variant b(a);
	EXPECT_NE(VariantInternal::payload(a)._ptr, VariantInternal::payload(b)._ptr);
	VariantTraits<Transform3D>::get(b).origin = Vector3(7, 7, 7);
	EXPECT_EQ(variant_get<Transform3D>(a).origin, Vector3(1, 2, 3));

	// Same-type assignment keeps the target's slot and copies the basis.
	Variant c(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9));
	Variant d{ Basis() };
	void *slot = VariantInternal::payload(d)._ptr;
	d = c;
	EXPECT_EQ(VariantInternal::payload(d)._ptr, slot);
	EXPECT_EQ(variant_get<Basis>(d), Basis(1, 2, 3, 4, 5, 6, 7, 8, 9));
}

TEST(VariantStorage, PackedArraysShareOneHolder) {
	const PackedInt32Array values({ 1, 2, 3 });
	auto holder = [](const Variant &v) { return VariantInternal::payload(v).packed_array; };
	Variant a(values);
	{
		Variant b(a);
		EXPECT_EQ(holder(a), holder(b));
		EXPECT_EQ(holder(a)->refcount.get(), 2u);
		Variant c(PackedInt32Array({ 9 }));
		c = a; // Same type, different holders: c moves onto a's holder.
		EXPECT_EQ(holder(c), holder(a));
		EXPECT_EQ(holder(a)->refcount.get(), 3u);
	}
	EXPECT_EQ(holder(a)->refcount.get(), 1u);
	// Taking the array out gives an independent copy-on-write value.
	PackedInt32Array out = VariantTraits<PackedInt32Array>::get(a);
	out.set(0, 100);
	EXPECT_EQ(VariantTraits<PackedInt32Array>::get(a)[0], 1);
}

TEST(VariantStorage, EmptyNameVectorGivesEmptyPackedStrings) {
	const Variant empty{ Vector<StringName>() };
	EXPECT_EQ(empty.get_type(), Variant::PACKED_STRING_ARRAY);
	EXPECT_EQ(VariantTraits<PackedStringArray>::get(empty).size(), 0);
	Vector<StringName> names;
	names.push_back(StringName("x"));
	names.push_back(StringName());
	const Variant v(names);
	const PackedStringArray &texts = VariantTraits<PackedStringArray>::get(v);
	ASSERT_EQ(texts.size(), 2);
	EXPECT_EQ(texts[0], String("x"));
	EXPECT_EQ(texts[1], String());
}

TEST(VariantStorage, MovingADictionaryKeepsItsCount) {
	Dictionary dict;
	Variant a(dict);
	EXPECT_EQ(dict.get_reference_count(), 2u);
	Variant b(std::move(a));
	EXPECT_EQ(a.get_type(), Variant::NIL);
	EXPECT_EQ(dict.get_reference_count(), 2u);
	Variant c;
	c = std::move(b);
	EXPECT_EQ(dict.get_reference_count(), 2u);
	c = Variant();
	EXPECT_EQ(dict.get_reference_count(), 1u);
}

TEST(VariantStorage, CustomCallableFreedWithLastValue) {
	int destroyed = 0;
	{
		Variant a(Callable(memnew(CountingCallable(&destroyed))));
		Variant b(a);
		Variant c;
		c = b;
		a = Variant(1);
		EXPECT_EQ(destroyed, 0);
	}
	EXPECT_EQ(destroyed, 1);
}

TEST(VariantStorage, ZeroResetsToTheTypesZero) {
	Variant color(Color(0.5f, 0.5f, 0.5f, 0.5f));
	color.zero();
	EXPECT_EQ(variant_get<Color>(color), Color(0, 0, 0, 1));
	Variant quat(Quaternion(1, 0, 0, 0));
	quat.zero();
	EXPECT_EQ(variant_get<Quaternion>(quat), Quaternion(0, 0, 0, 1));
	Variant xform(Transform2D(1, 2, 3, 4, 5, 6));
	xform.zero();
	EXPECT_EQ(xform.get_type(), Variant::TRANSFORM2D);
	EXPECT_EQ(variant_get<Transform2D>(xform), Transform2D());
	Variant nil;
	nil.zero();
	EXPECT_EQ(nil.get_type(), Variant::NIL);
	Variant v3(Vector3i(1, 2, 3));
	v3.zero();
	EXPECT_EQ(variant_get<Vector3i>(v3), Vector3i());
	Variant text("abc");
	text.zero();
	EXPECT_EQ(variant_get<String>(text), String());
	Variant packed(PackedByteArray({ 1 }));
	packed.zero();
	EXPECT_EQ(VariantTraits<PackedByteArray>::get(packed).size(), 0);
	Variant array(Array{});
	array.zero();
	EXPECT_EQ(array.get_type(), Variant::ARRAY);
}

TEST(VariantStorage, SharedByReference) {
	EXPECT_TRUE(Variant::is_shared_by_reference(Variant::ARRAY));
	EXPECT_TRUE(Variant::is_shared_by_reference(Variant::DICTIONARY));
	EXPECT_TRUE(Variant::is_shared_by_reference(Variant::OBJECT));
	EXPECT_FALSE(Variant::is_shared_by_reference(Variant::PACKED_BYTE_ARRAY));
	EXPECT_FALSE(Variant::is_shared_by_reference(Variant::STRING));
}

TEST(VariantStorage, ReleaseSetMatchesTheOwningTypes) {
	int owning = 0;
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		owning += Variant::type_needs_release(Variant::Type(i)) ? 1 : 0;
	}
	EXPECT_EQ(owning, 23);
	EXPECT_FALSE(Variant::type_needs_release(Variant::COLOR));
	EXPECT_TRUE(Variant::type_needs_release(Variant::AABB));
}

} // namespace
