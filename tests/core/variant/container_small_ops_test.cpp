// Small container operations: array extremes with ties and mixed numbers,
// the key vector of a dictionary, typing a dictionary from two rules, and
// the three call forms of `split_floats` on a StringName.

#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

namespace {

Array values(std::initializer_list<Variant> p_values) {
	Array out;
	for (const Variant &v : p_values) {
		out.push_back(v);
	}
	return out;
}

TEST(ContainerSmallOps, ExtremesCompareAcrossNumbersAndKeepTheFirstOfEquals) {
	ensure_variant_tables();
	struct Row {
		Array array;
		bool want_max;
		Variant expected;
	};
	const Row rows[] = {
		{ values({ 1, 1.5 }), false, Variant(1) },
		{ values({ 1, 1.5 }), true, Variant(1.5) },
		{ values({ 1, 1.0 }), true, Variant(1) }, // tie: the int, listed first
		{ values({ 1.0, 1 }), false, Variant(1.0) },
		{ values({ 7 }), false, Variant(7) },
		{ values({ 2, "a", 1 }), false, Variant() },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.array.size());
		const Variant got = row.want_max ? row.array.max() : row.array.min();
		EXPECT_EQ(got.get_type(), row.expected.get_type());
		EXPECT_TRUE(got.hash_compare(row.expected));
	}
}

TEST(ContainerSmallOps, KeyVectorCopiesKeysInInsertionOrder) {
	Dictionary d;
	EXPECT_EQ(d.get_key_vector().size(), 0u);
	d[Variant("b")] = 1;
	d[Variant(3)] = 2;
	d[Variant("a")] = 3;
	const LocalVector<Variant> keys = d.get_key_vector();
	ASSERT_EQ(keys.size(), 3u);
	EXPECT_EQ(String(keys[0]), String("b"));
	EXPECT_EQ(keys[1].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(keys[1]), 3);
	EXPECT_EQ(String(keys[2]), String("a"));
}

TEST(ContainerSmallOps, TypingFromTwoRulesKeepsKeyAndValueApart) {
	ensure_variant_tables();
	Dictionary d;
	d.set_typed(ContainerTypeInfo{ Variant::OBJECT, StringName("RefCounted"), Variant() },
			ContainerTypeInfo{ Variant::STRING_NAME, StringName(), Variant() });
	EXPECT_EQ(d.get_typed_key_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(d.get_typed_key_class_name(), StringName("RefCounted"));
	EXPECT_EQ(d.get_typed_value_builtin(), uint32_t(Variant::STRING_NAME));
	EXPECT_EQ(d.get_typed_value_class_name(), StringName());
}

TEST(ContainerSmallOps, SplitFloatsOnAStringNameInEveryCallForm) {
	ensure_variant_tables();
	const PackedFloat64Array expected({ 1.0, 2.0, 3.0 });
	const StringName name("1,2,3");
	const String delimiter(",");
	const bool allow_empty = true;

	Variant base(name);
	const Variant delimiter_value(delimiter);
	const Variant allow_value(allow_empty);
	const Variant *args[] = { &delimiter_value, &allow_value };
	Variant result;
	Callable::CallError error;
	base.callp("split_floats", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(PackedFloat64Array(result), expected);

	Variant validated_result = PackedFloat64Array();
	Variant::get_validated_builtin_method(Variant::STRING_NAME, "split_floats")(&base, args, 2, &validated_result);
	EXPECT_EQ(PackedFloat64Array(validated_result), expected);

	PackedFloat64Array ptr_result;
	const uint8_t allow_byte = 2; // any non-zero byte is true
	const void *ptr_args[] = { &delimiter, &allow_byte };
	StringName ptr_base = name;
	Variant::get_ptr_builtin_method(Variant::STRING_NAME, "split_floats")(&ptr_base, ptr_args, &ptr_result, 2);
	EXPECT_EQ(ptr_result, expected);

	// The empty name splits like the empty text.
	StringName empty;
	PackedFloat64Array from_empty({ 9.0 });
	Variant::get_ptr_builtin_method(Variant::STRING_NAME, "split_floats")(&empty, ptr_args, &from_empty, 2);
	EXPECT_EQ(from_empty, String().split_floats(",", true));
}

} // namespace
