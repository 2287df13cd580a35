// The class registry: registration, lookup, instantiation by name, the
// registry lock, constants, enumerations, properties, groups and signals.

#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/class_record.h"
#include "core/os/memory.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class Shape : public Object {
	ORMCLASS(Shape, Object);

	int64_t sides = 0;
	int64_t items[4] = {};

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_sides", &Shape::set_sides);
		ClassDB::bind_method("get_sides", &Shape::get_sides);
		ClassDB::bind_method("set_item", &Shape::set_item);
		ClassDB::bind_method("get_item", &Shape::get_item);
		ADD_GROUP("Geometry", "geo_");
		ADD_PROPERTY(PropertyInfo(Variant::INT, "sides"), "set_sides", "get_sides");
		ADD_SUBGROUP("Items", "item_");
		ADD_PROPERTYI(PropertyInfo(Variant::INT, "item_3"), "set_item", "get_item", 3);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "area"), "", "get_sides");
		ADD_PROPERTY(PropertyInfo(Variant::INT, "unbound"), "set_unbound", "get_sides");
		ADD_SIGNAL(MethodInfo("changed"));
		ADD_SIGNAL(MethodInfo("resized", PropertyInfo(Variant::INT, "sides")));
		BIND_CONSTANT(MAX_SIDES);
		ClassDB::bind_integer_constant(get_class_static(), "Shape.Kind", "KIND_ROUND", 0);
		ClassDB::bind_integer_constant(get_class_static(), "Shape.Kind", "KIND_SQUARE", 1);
	}

public:
	static constexpr int64_t MAX_SIDES = 64;
	void set_sides(int64_t p_sides) { sides = p_sides; }
	int64_t get_sides() const { return sides; }
	void set_item(int p_index, int64_t p_value) { items[p_index] = p_value; }
	int64_t get_item(int p_index) const { return items[p_index]; }
};

class Square : public Shape {
	ORMCLASS(Square, Shape);

protected:
	static void _bind_methods() {
		ADD_PROPERTY(PropertyInfo(Variant::INT, "sides"), "", "get_sides");
		ADD_SIGNAL(MethodInfo("squared"));
		BIND_CONSTANT(MAX_SIDES);
	}

public:
	static constexpr int64_t MAX_SIDES = 4;
};

class AbstractShape : public Shape {
	ORMCLASS(AbstractShape, Shape);
};

class OldShape : public Object {
	ORMCLASS(OldShape, Object);
};

void register_shapes() {
	register_object_test_classes();
	ClassDB::register_class<Shape>();
	ClassDB::register_class<Square>();
	ClassDB::register_abstract_class<AbstractShape>();
	OldShape::initialize_class(); // added, never registered
	ClassDB::add_compatibility_class("OldShape", "Square");
}

TEST(ClassDB, AncestryAndQueries) {
	register_shapes();
	EXPECT_TRUE(ClassDB::is_parent_class("Square", "Shape"));
	EXPECT_TRUE(ClassDB::is_parent_class("Square", "Object"));
	EXPECT_TRUE(ClassDB::is_parent_class("Square", "Square"));
	EXPECT_FALSE(ClassDB::is_parent_class("Shape", "Square"));
	EXPECT_FALSE(ClassDB::is_parent_class("Square", "AbstractShape"));
	EXPECT_FALSE(ClassDB::is_parent_class("NoSuchClass", "Object"));

	EXPECT_TRUE(ClassDB::can_instantiate("Square"));
	EXPECT_FALSE(ClassDB::can_instantiate("AbstractShape"));
	EXPECT_TRUE(ClassDB::is_class_exposed("AbstractShape"));
	EXPECT_FALSE(ClassDB::is_class_exposed("OldShape"));

	ReportCapture capture;
	EXPECT_FALSE(ClassDB::can_instantiate("NoSuchClass"));
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Cannot get class 'NoSuchClass'.");
}

TEST(ClassDB, InstantiateByName) {
	register_shapes();
	Object *object = ClassDB::instantiate("Square");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->get_class_name(), StringName("Square"));
	EXPECT_TRUE(object->is_class("Shape"));
	memdelete(object);

	// A name the compatibility table maps creates the replacement.
	object = ClassDB::instantiate("OldShape");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->get_class_name(), StringName("Square"));
	memdelete(object);

	// The created counted object is owned by its first Ref.
	Ref<CountedThing> counted(ClassDB::instantiate("CountedThing"));
	ASSERT_TRUE(counted.is_valid());
	EXPECT_EQ(counted->get_reference_count(), 1);

	struct Case {
		const char *name;
		const char *message;
	};
	const Case refusals[] = {
		{ "NoSuchClass", "Cannot get class 'NoSuchClass'." },
		{ "AbstractShape", "Class 'AbstractShape' or its base class cannot be instantiated." },
	};
	for (const Case &c : refusals) {
		ReportCapture capture;
		EXPECT_EQ(ClassDB::instantiate(c.name), nullptr);
		ASSERT_EQ(capture.errors.size(), 1u) << c.name;
		EXPECT_EQ(capture.errors[0], c.message);
	}

	ClassDB::set_class_enabled("Shape", false);
	{
		ReportCapture capture;
		EXPECT_EQ(ClassDB::instantiate("Shape"), nullptr);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Class 'Shape' is disabled.");
	}
	ClassDB::set_class_enabled("Shape", true);
}

TEST(ClassDB, InstantiateWithoutNotificationLeavesItToTheCaller) {
	register_shapes();
	notification_log().clear();
	Object *object = ClassDB::_instantiate_internal("LogDerived", false);
	ASSERT_NE(object, nullptr);
	EXPECT_TRUE(notification_log().empty());
	EXPECT_EQ(object->get_class_name(), StringName("LogDerived"));
	object->send_postinitialize_notification();
	EXPECT_EQ(notification_log(), (std::vector<std::string>{ "base:0", "derived:0" }));
	memdelete(object);
}

TEST(ClassDB, AddingAClassTwiceKeepsTheFirstRecord) {
	register_shapes();
	ReportCapture capture;
	ClassDB::_add_class("Shape", "Object");
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Class 'Shape' already exists.");
	EXPECT_TRUE(ClassDB::has_method("Shape", "set_sides"));
}

TEST(ClassDB, LockIsReentrantPerThread) {
	register_shapes();
	{
		ClassDB::Lock outer(ClassDB::Lock::STATE_WRITE);
		ClassDB::Lock inner_write(ClassDB::Lock::STATE_WRITE);
		ClassDB::Lock inner_read(ClassDB::Lock::STATE_READ);
		// Writers and readers nest freely inside a write hold.
		ClassDB::bind_integer_constant("Square", StringName(), "NESTED", 7);
		EXPECT_TRUE(ClassDB::has_integer_constant("Square", "NESTED"));
	}
	{
		ClassDB::Lock outer(ClassDB::Lock::STATE_READ);
		ClassDB::Lock inner(ClassDB::Lock::STATE_READ);
		EXPECT_TRUE(ClassDB::class_exists("Square"));
	}
	// A fresh thread can take the write lock: nothing is left held.
	std::thread writer([]() { ClassDB::Lock lock(ClassDB::Lock::STATE_WRITE); });
	writer.join();
}

TEST(ClassDBDeathTest, UpgradingAReadLockIsFatal) {
	register_shapes();
	EXPECT_DEATH(
			{
				ClassDB::Lock read(ClassDB::Lock::STATE_READ);
				ClassDB::bind_integer_constant("Square", StringName(), "NEVER", 1);
			},
			"Lock can't be upgraded from read to write.");
}

TEST(ClassDB, ConstantsAndEnumerations) {
	register_shapes();
	bool found = false;
	EXPECT_EQ(ClassDB::get_integer_constant("Shape", "MAX_SIDES", &found), 64);
	EXPECT_TRUE(found);
	EXPECT_EQ(ClassDB::get_integer_constant("Square", "MAX_SIDES"), 4);
	EXPECT_EQ(ClassDB::get_integer_constant("Square", "KIND_SQUARE", &found), 1);
	EXPECT_TRUE(found);
	ClassDB::get_integer_constant("Square", "NOPE", &found);
	EXPECT_FALSE(found);

	EXPECT_TRUE(ClassDB::has_enum("Shape", "Kind"));
	EXPECT_FALSE(ClassDB::has_enum("Shape", "Shape.Kind"));
	EXPECT_TRUE(ClassDB::has_enum("Square", "Kind"));
	EXPECT_FALSE(ClassDB::has_enum("Square", "Kind", true));
	List<StringName> constants;
	ClassDB::get_enum_constants("Shape", "Kind", &constants);
	ASSERT_EQ(constants.size(), 2);
	EXPECT_EQ(constants.front()->get(), StringName("KIND_ROUND"));
	EXPECT_EQ(constants.back()->get(), StringName("KIND_SQUARE"));
	EXPECT_EQ(ClassDB::get_integer_constant_enum("Shape", "KIND_SQUARE"), StringName("Kind"));

	struct Case {
		const char *constant;
		const char *enumeration;
		bool bitfield;
		const char *filed_as;
	};
	const Case cases[] = {
		{ "A_ONE", "A.B.C", false, "B" },
		{ "M_JAN", "Month", false, "Month" },
		{ "F_ONE", "Square.Flags", false, "Flags" },
		{ "F_TWO", "Square.Flags", true, "Flags" },
	};
	for (const Case &c : cases) {
		ClassDB::bind_integer_constant("Square", c.enumeration, c.constant, 1, c.bitfield);
		EXPECT_EQ(ClassDB::get_integer_constant_enum("Square", c.constant, true), StringName(c.filed_as)) << c.constant;
	}
	EXPECT_TRUE(ClassDB::is_enum_bitfield("Square", "Flags"));

	ClassDB::bind_integer_constant("Square", StringName(), "LOWEST", INT64_MIN);
	EXPECT_EQ(ClassDB::get_integer_constant("Square", "LOWEST"), INT64_MIN);

	ReportCapture capture;
	ClassDB::bind_integer_constant("Square", "Other", "LOWEST", 5);
	ClassDB::bind_integer_constant("NoSuchClass", StringName(), "X", 5);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Method/function failed.");
	EXPECT_EQ(capture.errors[1], "Parameter \"type\" is null.");
	EXPECT_EQ(ClassDB::get_integer_constant("Square", "LOWEST"), INT64_MIN);
	EXPECT_FALSE(ClassDB::has_enum("Square", "Other"));
}

TEST(ClassDB, PropertyListOrderGroupsAndValidation) {
	register_shapes();
	List<PropertyInfo> own;
	ClassDB::get_property_list("Shape", &own, true);
	const char *expected_names[] = { "Geometry", "sides", "Items", "item_3", "area", "unbound" };
	const uint32_t expected_usage[] = { PROPERTY_USAGE_GROUP, PROPERTY_USAGE_DEFAULT, PROPERTY_USAGE_SUBGROUP, PROPERTY_USAGE_DEFAULT, PROPERTY_USAGE_DEFAULT, PROPERTY_USAGE_DEFAULT };
	ASSERT_EQ(own.size(), 6);
	int i = 0;
	for (const PropertyInfo &info : own) {
		EXPECT_EQ(info.name, String(expected_names[i]));
		EXPECT_EQ(info.usage, expected_usage[i]);
		i++;
	}
	EXPECT_EQ(own.front()->get().hint_string, String("geo_"));

	List<PropertyInfo> all;
	ClassDB::get_property_list("Square", &all);
	ASSERT_EQ(all.size(), 7);
	EXPECT_EQ(all.front()->get().name, String("sides")); // the subclass's entries first

	ClassDB::add_property_subgroup("Square", "Deep", "deep_", 1);
	ClassDB::add_property_array("Square", "points", "point_");
	List<PropertyInfo> square_own;
	ClassDB::get_property_list("Square", &square_own, true);
	ASSERT_EQ(square_own.size(), 3);
	EXPECT_EQ(square_own.front()->next()->get().hint_string, String("deep_,1"));
	EXPECT_EQ(square_own.back()->get().usage, uint32_t(0x40004));
	EXPECT_EQ(square_own.back()->get().class_name, StringName("point_"));
	EXPECT_TRUE(square_own.back()->get().hint_string.is_empty());

	ReportCapture capture;
	ClassDB::add_property_group("NoSuchClass", "G", "g_");
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Parameter \"type\" is null.");
}

TEST(ClassDB, SetAndGetPropertiesThroughAccessors) {
	register_shapes();
	Shape *shape = static_cast<Shape *>(ClassDB::instantiate("Shape"));
	bool valid = false;
	EXPECT_TRUE(ClassDB::set_property(shape, "sides", Variant(5), &valid));
	EXPECT_TRUE(valid);
	EXPECT_EQ(shape->get_sides(), 5);

	EXPECT_TRUE(ClassDB::set_property(shape, "item_3", Variant(9), &valid));
	EXPECT_TRUE(valid);
	EXPECT_EQ(shape->get_item(3), 9);
	Variant value;
	EXPECT_TRUE(ClassDB::get_property(shape, "item_3", value));
	EXPECT_EQ(int64_t(value), 9);

	// Read-only: answered, not valid, nothing called.
	EXPECT_TRUE(ClassDB::set_property(shape, "area", Variant(1), &valid));
	EXPECT_FALSE(valid);
	// A setter that was never bound goes through the dynamic call and fails.
	EXPECT_TRUE(ClassDB::set_property(shape, "unbound", Variant(1), &valid));
	EXPECT_FALSE(valid);
	EXPECT_FALSE(ClassDB::set_property(shape, "nothing", Variant(1), &valid));

	EXPECT_TRUE(ClassDB::get_property(shape, "MAX_SIDES", value));
	EXPECT_EQ(int64_t(value), 64);
	EXPECT_TRUE(ClassDB::get_property(shape, "changed", value));
	EXPECT_EQ(value.get_type(), Variant::SIGNAL);
	EXPECT_FALSE(ClassDB::get_property(shape, "nothing", value));
	memdelete(shape);

	// A subclass's read-only declaration shadows the parent's writable one.
	Square *square = static_cast<Square *>(ClassDB::instantiate("Square"));
	EXPECT_TRUE(ClassDB::set_property(square, "sides", Variant(3), &valid));
	EXPECT_FALSE(valid);
	EXPECT_EQ(square->get_sides(), 0);
	memdelete(square);
}

TEST(ClassDB, Signals) {
	register_shapes();
	EXPECT_TRUE(ClassDB::has_signal("Square", "changed"));
	EXPECT_FALSE(ClassDB::has_signal("Square", "changed", true));
	MethodInfo info;
	ASSERT_TRUE(ClassDB::get_signal("Square", "resized", &info));
	ASSERT_EQ(info.arguments.size(), 1);
	EXPECT_EQ(info.arguments[0].name, String("sides"));

	ClassDB::add_signal("Square", MethodInfo("squared", PropertyInfo(Variant::BOOL, "again")));
	List<MethodInfo> signals;
	ClassDB::get_signal_list("Square", &signals);
	// Own signals first, then each ancestor's in declaration order.
	const char *expected[] = { "squared", "changed", "resized", "script_changed", "property_list_changed" };
	ASSERT_EQ(signals.size(), 5);
	int i = 0;
	for (const MethodInfo &signal : signals) {
		EXPECT_EQ(signal.name, String(expected[i++]));
	}
	EXPECT_EQ(signals.front()->get().arguments.size(), 1);
}

TEST(ClassDB, MethodFlagsOnlyForOwnMethods) {
	register_shapes();
	ReportCapture capture;
	ClassDB::set_method_flags("Square", "get_sides", METHOD_FLAG_EDITOR);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"!check->method_map.has(p_method)\" is true.");
	ClassDB::set_method_flags("Shape", "get_sides", METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR);
	EXPECT_EQ(ClassDB::get_method("Square", "get_sides")->get_raw_hint_flags(), uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR));
	ClassDB::set_method_flags("Shape", "get_sides", METHOD_FLAG_NORMAL);
}

TEST(ClassDB, EnumQualifiedNames) {
	struct Case {
		const char *in;
		const char *out;
	};
	const Case cases[] = { { "Input::CursorShape", "Input.CursorShape" }, { "CoreBind::OS::SystemDir", "OS.SystemDir" },
		{ "A::B::C::D", "C.D" }, { "Month", "Month" }, { "::A", "A" }, { "", "" } };
	for (const Case &c : cases) {
		EXPECT_EQ(enum_qualified_name_to_class_info_name(c.in), String(c.out)) << c.in;
	}
}

TEST(ClassDB, ResourceHintSetsTheClassName) {
	const PropertyInfo info(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script", PROPERTY_USAGE_DEFAULT, StringName("Ignored"));
	EXPECT_EQ(info.class_name, StringName("Script"));
}

TEST(ClassDB, VirtualCompatibilityHashes) {
	register_shapes();
	// A method with no return, arguments, defaults or flags hashes five zero words.
	MethodInfo empty("m");
	empty.flags = 0;
	auto rotl = [](uint32_t x, int r) { return (x << r) | (x >> (32 - r)); };
	auto mix = [&](uint32_t v, uint32_t h) {
		uint32_t k = v * 0xCC9E2D51u;
		k = rotl(k, 15) * 0x1B873593u;
		h ^= k;
		return rotl(h, 13) * 5 + 0xE6546B64u;
	};
	uint32_t h = 0x7F07C65u;
	for (int i = 0; i < 5; i++) {
		h = mix(0, h);
	}
	h ^= h >> 16;
	h *= 0x85EBCA6Bu;
	h ^= h >> 13;
	h *= 0xC2B2AE35u;
	h ^= h >> 16;
	EXPECT_EQ(empty.compatibility_hash(), h);

	MethodInfo named_a("m", PropertyInfo(Variant::INT, "a"));
	MethodInfo named_b("m", PropertyInfo(Variant::INT, "b"));
	EXPECT_EQ(named_a.compatibility_hash(), named_b.compatibility_hash());
	MethodInfo constant = named_a;
	constant.flags |= METHOD_FLAG_CONST;
	EXPECT_NE(constant.compatibility_hash(), named_a.compatibility_hash());

	ClassDB::add_virtual_compatibility_method("Shape", named_a);
	ClassDB::add_virtual_compatibility_method("Shape", named_a);
	const Vector<uint32_t> hashes = ClassDB::get_virtual_method_compatibility_hashes("Square", "m");
	ASSERT_EQ(hashes.size(), 2);
	EXPECT_EQ(hashes[0], hashes[1]);

	ReportCapture capture;
	ClassDB::add_virtual_method("NoSuchClass", empty);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Request for nonexistent class 'NoSuchClass'.");
}

} // namespace
