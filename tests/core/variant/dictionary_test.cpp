// Dictionaries: insertion order, the keyed store, typed keys and values,
// read-only state, erase, merge, assignment, sorting, hashing and equality.

#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "core/variant/dictionary_build.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<int64_t> int_keys(const Dictionary &p_dict) {
	std::vector<int64_t> out;
	const Array keys = p_dict.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		out.push_back(int64_t(keys[i]));
	}
	return out;
}

Dictionary typed_dict(Variant::Type p_key, Variant::Type p_value) {
	Dictionary d;
	d.set_typed(p_key, StringName(), Variant(), p_value, StringName(), Variant());
	return d;
}

bool has_error(const ReportCapture &p_capture, const std::string &p_text) {
	for (const std::string &e : p_capture.errors) {
		if (e == p_text) {
			return true;
		}
	}
	return false;
}

TEST(Dictionary, KeepsInsertionOrderThroughGrowthAndErase) {
	Dictionary d;
	for (int i = 0; i < 100; i++) {
		d.set(Variant((i * 7919) % 100), Variant(i));
	}
	ASSERT_EQ(d.size(), 100);
	const std::vector<int64_t> keys = int_keys(d);
	for (int i = 0; i < 100; i++) {
		EXPECT_EQ(keys[i], (i * 7919) % 100);
	}
	d.set(Variant(keys[0]), Variant(-1)); // An existing key keeps its place.
	EXPECT_EQ(int_keys(d)[0], keys[0]);
	EXPECT_TRUE(d.erase(Variant(keys[50])));
	EXPECT_FALSE(d.erase(Variant(keys[50])));
	EXPECT_EQ(d.size(), 99);
	EXPECT_FALSE(d.has(Variant(keys[50])));
	EXPECT_EQ(int_keys(d)[50], keys[51]);
}

TEST(Dictionary, BulkBuildingKeepsTheRulesOfSet) {
	// A reserved table takes its entries in order; an existing key keeps
	// its place and takes the new value, as with `set`.
	Dictionary d;
	dictionary_reserve(d, 1000);
	dictionary_reserve(d, -5); // Nothing to do.
	for (int i = 0; i < 1000; i++) {
		Variant key((i * 7919) % 1000);
		Variant value(i);
		EXPECT_TRUE(dictionary_set_moved(d, std::move(key), std::move(value)));
	}
	Variant again(0);
	EXPECT_TRUE(dictionary_set_moved(d, std::move(again), Variant(-1)));
	ASSERT_EQ(d.size(), 1000);
	const std::vector<int64_t> keys = int_keys(d);
	for (int i = 0; i < 1000; i++) {
		ASSERT_EQ(keys[i], (i * 7919) % 1000);
	}
	EXPECT_EQ(int64_t(d.get(Variant(0), Variant())), -1);
	EXPECT_EQ(int64_t(d.get(Variant(7919 % 1000), Variant())), 1);

	// Typed: keys and values are checked and converted like `set` does.
	Dictionary typed = typed_dict(Variant::STRING_NAME, Variant::FLOAT);
	EXPECT_TRUE(dictionary_set_moved(typed, Variant("a"), Variant(2)));
	EXPECT_EQ(typed.keys()[0].get_type(), Variant::STRING_NAME);
	EXPECT_EQ(typed.values()[0].get_type(), Variant::FLOAT);
	ReportCapture capture;
	EXPECT_FALSE(dictionary_set_moved(typed, Variant("b"), Variant("text")));
	EXPECT_FALSE(dictionary_set_moved(typed, Variant(Array()), Variant(1.0)));
	EXPECT_EQ(typed.size(), 1);

	Dictionary ro;
	ro.make_read_only();
	dictionary_reserve(ro, 10);
	EXPECT_FALSE(dictionary_set_moved(ro, Variant(1), Variant(1)));
	EXPECT_EQ(ro.size(), 0);
}

TEST(Dictionary, KeyIdentity) {
	Dictionary d;
	d.set(Variant("k"), Variant(1));
	d.set(Variant(StringName("k")), Variant(2));
	EXPECT_EQ(d.size(), 1);
	EXPECT_EQ(d.keys()[0].get_type(), Variant::STRING); // The first key stays.
	d.set(Variant(std::numeric_limits<double>::quiet_NaN()), Variant(3));
	EXPECT_TRUE(d.has(Variant(std::numeric_limits<double>::quiet_NaN())));
	d.set(Variant(1), Variant(4));
	d.set(Variant(1.0), Variant(5));
	EXPECT_EQ(d.size(), 4);
}

TEST(Dictionary, IterationWithNext) {
	Dictionary d;
	EXPECT_EQ(d.next(nullptr), nullptr);
	d.set(Variant(1), Variant());
	d.set(Variant(2), Variant());
	const Variant *k = d.next(nullptr);
	ASSERT_NE(k, nullptr);
	EXPECT_EQ(int64_t(*k), 1);
	k = d.next(k);
	ASSERT_NE(k, nullptr);
	EXPECT_EQ(int64_t(*k), 2);
	EXPECT_EQ(d.next(k), nullptr);
	const Variant absent(7);
	ReportCapture capture;
	EXPECT_EQ(d.next(&absent), nullptr);
	EXPECT_TRUE(capture.errors.empty());
}

TEST(Dictionary, SetTypedRefusals) {
	struct Row {
		const char *message;
		std::function<void(Dictionary &, Dictionary &)> setup;
		const char *key_class;
	};
	const Row rows[] = {
		{ "Type can only be set when dictionary is empty.", [](Dictionary &d, Dictionary &) { d.set(Variant(1), Variant(1)); }, "" },
		{ "Type can only be set when dictionary has no more than one user.", [](Dictionary &d, Dictionary &o) { o = d; }, "" },
		{ "Type can only be set once.", [](Dictionary &d, Dictionary &) { d.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant()); }, "" },
		{ "Class names can only be set for type OBJECT.", [](Dictionary &, Dictionary &) {}, "Node" },
		{ "Dictionary is in read-only state.", [](Dictionary &d, Dictionary &) { d.make_read_only(); }, "" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.message);
		Dictionary d;
		Dictionary other;
		row.setup(d, other);
		const uint32_t before = d.get_typed_key_builtin();
		ReportCapture capture;
		d.set_typed(Variant::INT, StringName(row.key_class), Variant(), Variant::STRING, StringName(), Variant());
		EXPECT_TRUE(has_error(capture, row.message));
		EXPECT_EQ(d.get_typed_key_builtin(), before);
	}
}

TEST(Dictionary, TypedKeysAndValues) {
	Dictionary names = typed_dict(Variant::STRING_NAME, Variant::NIL);
	EXPECT_TRUE(names.set(Variant("a"), Variant(1)));
	EXPECT_EQ(names.keys()[0].get_type(), Variant::STRING_NAME);
	EXPECT_TRUE(names.has(Variant("a")));
	EXPECT_TRUE(names.is_typed() && names.is_typed_key() && !names.is_typed_value());

	Dictionary floats = typed_dict(Variant::NIL, Variant::FLOAT);
	floats.set(Variant(1), Variant(int64_t(16777217)));
	EXPECT_EQ(double(floats.get(Variant(1), Variant())), 16777217.0); // Through double.

	Dictionary float_keys = typed_dict(Variant::FLOAT, Variant::NIL);
	float_keys.set(Variant(2.0), Variant(1));
	EXPECT_TRUE(float_keys.has(Variant(2)));

	Dictionary d = typed_dict(Variant::INT, Variant::STRING);
	ReportCapture capture;
	EXPECT_FALSE(d.has(Variant(1.5)));
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Attempted to use 'has' a variable of type 'float' into a TypedDictionary.Key of type 'int'.");
	EXPECT_EQ(capture.errors[1], "Condition \"!_p->typed_key.validate(key, \"use 'has'\")\" is true. Returning: false");
	EXPECT_FALSE(d.set(Variant(1), Variant(2)));
	EXPECT_EQ(d.size(), 0);
	EXPECT_EQ(d.keys().get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(d.values().get_typed_builtin(), uint32_t(Variant::STRING));
}

TEST(Dictionary, OperatorIndexOnTypedAndReadOnly) {
	Dictionary d = typed_dict(Variant::INT, Variant::STRING);
	Variant &inserted = d[Variant(5)];
	EXPECT_EQ(inserted.get_type(), Variant::STRING);
	EXPECT_EQ(d.size(), 1);
	{
		ReportCapture capture;
		Variant &refused = d[Variant("x")];
		EXPECT_EQ(refused.get_type(), Variant::STRING);
		refused = Variant(99);
		EXPECT_EQ(d[Variant("y")].get_type(), Variant::STRING); // The scratch is refilled.
		EXPECT_EQ(d.size(), 1);
	}
	const Dictionary &cd = d;
	EXPECT_EQ(cd[Variant(6)].get_type(), Variant::NIL); // A read never inserts.
	EXPECT_EQ(d.size(), 1);

	Dictionary ro;
	ro.set(Variant(1), Variant(10));
	ro.make_read_only();
	ro[Variant(2)] = Variant(20);
	ro[Variant(1)] = Variant(11);
	EXPECT_EQ(ro.size(), 1);
	EXPECT_EQ(int64_t(ro.get(Variant(1), Variant())), 10);
	const Dictionary &cro = ro;
	EXPECT_EQ(cro[Variant(3)].get_type(), Variant::NIL);
	EXPECT_EQ(ro.size(), 1);
	EXPECT_NE(ro.getptr(Variant(1)), cro.getptr(Variant(1))); // Scratch copy versus the stored value.
}

TEST(Dictionary, ReadOnlyRefusals) {
	Dictionary d = typed_dict(Variant::INT, Variant::NIL);
	d.set(Variant(1), Variant(1));
	d.make_read_only();
	ReportCapture capture;
	EXPECT_FALSE(d.set(Variant("bad"), Variant(2)));
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Dictionary is in read-only state.");
	EXPECT_FALSE(d.erase(Variant("bad"))); // The key check comes first.
	EXPECT_EQ(capture.errors[1], "Attempted to erase a variable of type 'String' into a TypedDictionary.Key of type 'int'.");
	d.clear();
	d.sort();
	Dictionary other;
	other.set(Variant(5), Variant(5));
	d.merge(other);
	EXPECT_EQ(d.size(), 1);
	EXPECT_FALSE(d.duplicate().is_read_only());
}

TEST(Dictionary, AssignOnAReadOnlyDictionaryIsRefused) {
	Dictionary d;
	d.set(Variant(1), Variant(1));
	d.make_read_only();
	Dictionary source;
	source.set(Variant(2), Variant(2));
	ReportCapture capture;
	d.assign(source);
	EXPECT_TRUE(has_error(capture, "Dictionary is in read-only state."));
	EXPECT_TRUE(d.has(Variant(1)));
	EXPECT_FALSE(d.has(Variant(2)));
}

TEST(Dictionary, MergeAndMerged) {
	Dictionary a;
	a.set(Variant(1), Variant(10));
	Dictionary b;
	b.set(Variant(1), Variant(11));
	b.set(Variant(2), Variant(20));
	Dictionary kept = a.merged(b, false);
	EXPECT_EQ(int64_t(kept.get(Variant(1), Variant())), 10);
	EXPECT_EQ(kept.size(), 2);
	EXPECT_EQ(a.size(), 1);
	a.merge(b, true);
	EXPECT_EQ(int64_t(a.get(Variant(1), Variant())), 11);
	a.merge(a, true);
	EXPECT_EQ(a.size(), 2);

	Dictionary typed = typed_dict(Variant::NIL, Variant::INT);
	Dictionary source;
	source.set(Variant(1), Variant(1));
	source.set(Variant(2), Variant(2));
	source.set(Variant(3), Variant("x"));
	source.set(Variant(4), Variant(4));
	ReportCapture capture;
	typed.merge(source);
	EXPECT_EQ(typed.size(), 2);
	EXPECT_TRUE(has_error(capture, "Condition \"!_p->typed_value.validate(value, \"merge\")\" is true."));
}

TEST(Dictionary, HasAllFindKeyGetOrAdd) {
	Dictionary d;
	d.set(Variant("a"), Variant(1));
	d.set(Variant("b"), Variant(1));
	EXPECT_EQ(variant_get<String>(d.find_key(Variant(1))), String("a"));
	EXPECT_EQ(d.find_key(Variant(2)).get_type(), Variant::NIL);
	Array keys;
	EXPECT_TRUE(d.has_all(keys));
	keys.push_back(Variant("a"));
	keys.push_back(Variant("z"));
	EXPECT_FALSE(d.has_all(keys));

	Dictionary typed = typed_dict(Variant::STRING, Variant::INT);
	ReportCapture capture;
	const Variant got = typed.get_or_add(Variant("k"), Variant("not an int"));
	EXPECT_EQ(got.get_type(), Variant::STRING);
	EXPECT_EQ(typed.size(), 0);
	EXPECT_TRUE(has_error(capture, "Condition \"!_p->typed_value.validate(value, \"add\")\" is true. Returning: value"));
	EXPECT_EQ(int64_t(typed.get_or_add(Variant("k"), Variant(3))), 3);
	EXPECT_EQ(typed.size(), 1);
}

TEST(Dictionary, AssignConvertsOrRefuses) {
	Dictionary source;
	source.set(Variant(1), Variant("first"));
	source.set(Variant(1.0), Variant("second"));
	Dictionary target = typed_dict(Variant::INT, Variant::NIL);
	target.assign(source);
	ASSERT_EQ(target.size(), 1);
	EXPECT_EQ(variant_get<String>(target.get(Variant(1), Variant())), String("second"));

	Dictionary with_nil;
	with_nil.set(Variant(1), Variant());
	Dictionary ints = typed_dict(Variant::NIL, Variant::INT);
	ints.set(Variant(9), Variant(9));
	ReportCapture capture;
	ints.assign(with_nil);
	EXPECT_TRUE(has_error(capture, "Unable to convert value at key \"1\" from \"Nil\" to \"int\"."));
	EXPECT_TRUE(ints.has(Variant(9)));

	Dictionary strings = typed_dict(Variant::STRING, Variant::NIL);
	Dictionary objects = typed_dict(Variant::OBJECT, Variant::NIL);
	objects.assign(strings);
	EXPECT_TRUE(has_error(capture, "Cannot assign contents of \"Dictionary[String, Nil]\" to \"Dictionary[Object, Nil]\"."));
	Dictionary vectors = typed_dict(Variant::VECTOR2, Variant::NIL);
	Dictionary int_keys_dict = typed_dict(Variant::INT, Variant::NIL);
	int_keys_dict.assign(vectors);
	EXPECT_TRUE(has_error(capture, "Cannot assign contents of \"Dictionary[Vector2, Nil]\" to \"Dictionary[int, Nil]."));

	Dictionary empty;
	target.assign(empty);
	EXPECT_EQ(target.size(), 0);
}

TEST(Dictionary, SortIsStableByKey) {
	ensure_variant_tables();
	Dictionary d;
	d.set(Variant(3), Variant());
	d.set(Variant("s"), Variant());
	d.set(Variant(1), Variant());
	d.sort(); // No key is less than its predecessor: nothing moves.
	EXPECT_EQ(int64_t(d.keys()[0]), 3);
	Dictionary e;
	e.set(Variant(3), Variant());
	e.set(Variant(1), Variant());
	e.set(Variant("s"), Variant());
	e.sort();
	EXPECT_EQ(int64_t(e.keys()[0]), 1);
	EXPECT_EQ(int64_t(e.keys()[1]), 3);
	EXPECT_EQ(e.keys()[2].get_type(), Variant::STRING);
	EXPECT_TRUE(e.has(Variant(3))); // Lookups unaffected.

	Dictionary many;
	for (int i = 0; i < 300; i++) {
		many.set(Variant((i * 131) % 300), Variant(i));
	}
	many.sort();
	const std::vector<int64_t> keys = int_keys(many);
	for (int i = 0; i < 300; i++) {
		EXPECT_EQ(keys[i], i);
	}
}

TEST(Dictionary, HashAgreesWithEqualityWhateverTheOrder) {
	EXPECT_EQ(Dictionary().hash(), 0xA0C1B158u);
	EXPECT_EQ(hash_murmur3_one_32(Variant::DICTIONARY), 0x176E7B6Du);
	Dictionary a;
	Dictionary b;
	for (int i = 0; i < 20; i++) {
		a.set(Variant(i), Variant(i * 2));
		b.set(Variant(19 - i), Variant((19 - i) * 2));
	}
	EXPECT_TRUE(a.recursive_equal(b, 0));
	EXPECT_EQ(a.hash(), b.hash());
	Dictionary c;
	c.set(Variant(StringName("k")), Variant(1));
	Dictionary d;
	d.set(Variant("k"), Variant(1));
	EXPECT_TRUE(Variant(c).equals_for_hash(Variant(d), 0, true));
	EXPECT_EQ(c.hash(), d.hash());
	Dictionary swapped_a;
	swapped_a.set(Variant(1), Variant(2));
	Dictionary swapped_b;
	swapped_b.set(Variant(2), Variant(1));
	EXPECT_NE(swapped_a.hash(), swapped_b.hash());
	Dictionary int_value;
	int_value.set(Variant(1), Variant(1));
	Dictionary float_value;
	float_value.set(Variant(1), Variant(1.0));
	EXPECT_FALSE(int_value.recursive_equal(float_value, 0));
}

TEST(Dictionary, RecursionLimits) {
	Dictionary a;
	a.set(Variant(0), Variant(a));
	Dictionary b;
	b.set(Variant(0), Variant(b));
	ReportCapture capture;
	EXPECT_FALSE(a.recursive_equal(b, 0));
	EXPECT_TRUE(has_error(capture, "Max recursion reached"));
	(void)a.hash();
	EXPECT_EQ(a.recursive_hash(101), 0u);
	a.clear();
	b.clear();
}

TEST(Dictionary, DuplicateKeepsRulesAndOrder) {
	Dictionary d = typed_dict(Variant::INT, Variant::ARRAY);
	Array inner;
	inner.push_back(Variant(1));
	d.set(Variant(2), Variant(inner));
	d.set(Variant(1), Variant(Array()));
	d.make_read_only();
	const Dictionary shallow = d.duplicate();
	const Dictionary deep = d.duplicate(true);
	EXPECT_TRUE(shallow.is_same_typed(d));
	EXPECT_FALSE(shallow.is_read_only());
	EXPECT_EQ(int64_t(shallow.keys()[0]), 2);
	EXPECT_EQ(VariantTraits<Array>::get(shallow.get(Variant(2), Variant())).id(), inner.id());
	EXPECT_NE(VariantTraits<Array>::get(deep.get(Variant(2), Variant())).id(), inner.id());
	EXPECT_TRUE(deep.recursive_equal(d, 0));
}

} // namespace

TEST(Dictionary, CopyConstructionSharesTheBlockWithoutReports) {
	ReportCapture capture;
	Dictionary original;
	original[1] = 2;
	Dictionary copy(original);
	copy[3] = 4;
	EXPECT_EQ(original.size(), 2);
	EXPECT_EQ(capture.count(), 0u);
}
