// Pointer destructors: which types have one, and that each releases its
// shared data exactly once.

#include "core/object/object_db.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"
#include "tests/core/variant/variant_setget_test_helpers.h"

#include <new>

namespace {

/// Raw storage for one value, destroyed only through the table.
template <class T>
struct RawSlot {
	alignas(T) unsigned char bytes[sizeof(T)];
	T *value() { return std::launder(reinterpret_cast<T *>(bytes)); }
	template <class... A>
	T *make(A &&...p_args) { return new (bytes) T(std::forward<A>(p_args)...); }
};

TEST(VariantDestructors, EntriesOnlyForOwningTypes) {
	ensure_variant_tables();
	const Variant::Type owning[] = {
		Variant::STRING, Variant::STRING_NAME, Variant::NODE_PATH, Variant::CALLABLE, Variant::SIGNAL, Variant::DICTIONARY,
		Variant::ARRAY, Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY,
		Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY,
		Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY,
	};
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		bool expected = false;
		for (Variant::Type o : owning) {
			expected = expected || o == t;
		}
		EXPECT_EQ(Variant::get_ptr_destructor(Variant::Type(t)) != nullptr, expected) << t;
	}
	EXPECT_EQ(Variant::get_ptr_destructor(Variant::INT), nullptr);
	EXPECT_EQ(Variant::get_ptr_destructor(Variant::VECTOR3), nullptr);
	EXPECT_EQ(Variant::get_ptr_destructor(Variant::OBJECT), nullptr);
	ReportCapture capture;
	EXPECT_EQ(Variant::get_ptr_destructor(Variant::Type(-1)), nullptr);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Index p_type = -1 is out of bounds (Variant::VARIANT_MAX = 39).");
}

TEST(VariantDestructors, SharedBuffersFreedOnLastRelease) {
	ensure_variant_tables();
	const Variant::PtrDestructor destroy_packed = Variant::get_ptr_destructor(Variant::PACKED_STRING_ARRAY);
	RawSlot<PackedStringArray> a, b;
	a.make(PackedStringArray({ String("one"), String("two") }));
	b.make(*a.value());
	EXPECT_EQ(a.value()->get_reference_count(), 2u);
	destroy_packed(a.value());
	EXPECT_EQ(b.value()->get_reference_count(), 1u);
	EXPECT_TRUE((*b.value())[1] == String("two"));
	destroy_packed(b.value());

	const Variant::PtrDestructor destroy_string = Variant::get_ptr_destructor(Variant::STRING);
	String keeper("shared text");
	RawSlot<String> s;
	s.make(keeper);
	EXPECT_EQ(keeper.get_reference_count(), 2u);
	destroy_string(s.value());
	EXPECT_EQ(keeper.get_reference_count(), 1u);

	// Empty values own nothing: destroying them is a no-op.
	RawSlot<PackedVector3Array> empty;
	empty.make();
	Variant::get_ptr_destructor(Variant::PACKED_VECTOR3_ARRAY)(empty.value());
	RawSlot<NodePath> path;
	path.make();
	Variant::get_ptr_destructor(Variant::NODE_PATH)(path.value());
	RawSlot<String> empty_string;
	empty_string.make();
	destroy_string(empty_string.value());
}

TEST(VariantDestructors, ContainersReleaseTheirObjectsExactlyOnce) {
	ensure_variant_tables();
	register_object_test_classes();
	const int before = CountedThing::alive();
	ObjectID in_dict, in_array;
	{
		RawSlot<Dictionary> d;
		RawSlot<Array> a;
		{
			Ref<CountedThing> t1 = memnew(CountedThing);
			Ref<CountedThing> t2 = memnew(CountedThing);
			in_dict = t1->get_instance_id();
			in_array = t2->get_instance_id();
			d.make();
			d.value()->set(int64_t(1), Variant(t1.ptr()));
			a.make();
			a.value()->push_back(Variant(t2.ptr()));
		}
		EXPECT_EQ(CountedThing::alive(), before + 2);
		Variant::get_ptr_destructor(Variant::DICTIONARY)(d.value());
		EXPECT_EQ(ObjectDB::get_instance(in_dict), nullptr);
		EXPECT_NE(ObjectDB::get_instance(in_array), nullptr);
		Variant::get_ptr_destructor(Variant::ARRAY)(a.value());
		EXPECT_EQ(ObjectDB::get_instance(in_array), nullptr);
	}
	EXPECT_EQ(CountedThing::alive(), before);
}

TEST(VariantDestructors, DictionaryWithoutDataReportsOnce) {
	ensure_variant_tables();
	RawSlot<Dictionary> d;
	std::fill(std::begin(d.bytes), std::end(d.bytes), 0); // A handle with no shared data.
	ReportCapture capture;
	Variant::get_ptr_destructor(Variant::DICTIONARY)(d.value());
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Parameter \"_p\" is null.");
	EXPECT_EQ(capture.functions[0], "_unref");
}

TEST(VariantDestructors, StringNameAfterNameTableShutdownIsLeftAlone) {
	ensure_variant_tables();
	RUN_ISOLATED([](ChildChecks &checks) {
		RawSlot<StringName> name;
		name.make("late name");
		unregister_variant_tables();
		StringName::cleanup();
		Variant::get_ptr_destructor(Variant::STRING_NAME)(name.value());
		checks.check(true, "no crash");
	});
}

} // namespace
