// Keyed access on dictionaries and objects, and named access on objects.

#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"
#include "core/variant/container_type_validate.h"
#include "tests/core/variant/variant_setget_test_helpers.h"

namespace {

class Gauge : public Object {
	ORMCLASS(Gauge, Object);

public:
	int64_t speed = 0;

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		if (p_name == StringName("speed")) {
			speed = int64_t(p_value);
			return true;
		}
		return false;
	}
	bool _get(const StringName &p_name, Variant &r_ret) const {
		if (p_name == StringName("speed")) {
			r_ret = speed;
			return true;
		}
		return false;
	}
};

void register_gauge() {
	register_object_test_classes();
	ClassDB::register_class<Gauge>();
}

TEST(VariantKeyed, TableHoldsDictionaryAndObjectOnly) {
	ensure_variant_tables();
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		EXPECT_EQ(Variant::is_keyed(Variant::Type(t)), t == Variant::DICTIONARY || t == Variant::OBJECT);
	}
	EXPECT_NE(Variant::get_member_ptr_keyed_checker(Variant::OBJECT), nullptr);
	EXPECT_EQ(Variant::get_member_ptr_keyed_getter(Variant::ARRAY), nullptr);
}

TEST(VariantKeyed, Dictionaries) {
	ensure_variant_tables();
	Dictionary d;
	Variant dv = d;
	bool valid = false;
	dv.set_keyed(Vector2(1, 2), String("v"), valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(same_value(dv.get_keyed(Vector2(1, 2), valid), String("v")));
	EXPECT_TRUE(valid);
	EXPECT_TRUE(dv.has_key(Vector2(1, 2), valid));
	EXPECT_TRUE(valid);
	EXPECT_FALSE(dv.has_key(int64_t(1), valid));
	EXPECT_TRUE(valid);

	Variant result = String("kept");
	const Variant missing = int64_t(404);
	Variant::get_member_validated_keyed_getter(Variant::DICTIONARY)(&dv, &missing, &result, &valid);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(same_value(result, String("kept")));

	// A typed dictionary refuses a key of the wrong type; a read-only one
	// refuses everything.
	Dictionary typed;
	typed.set_typed(ContainerTypeInfo{ Variant::INT, StringName(), Variant() }, ContainerTypeInfo{ Variant::STRING, StringName(), Variant() });
	Variant tv = typed;
	{
		ReportCapture capture;
		tv.set_keyed(String("k"), String("v"), valid);
		EXPECT_FALSE(valid);
		tv.set_keyed(int64_t(1), int64_t(2), valid);
		EXPECT_FALSE(valid);
	}
	tv.set_keyed(int64_t(1), String("one"), valid);
	EXPECT_TRUE(valid);
	Dictionary frozen;
	frozen.make_read_only();
	Variant fv = frozen;
	{
		ReportCapture capture;
		fv.set_keyed(int64_t(1), int64_t(1), valid);
	}
	EXPECT_FALSE(valid);

	// Pointer forms: keys, values and results are `Variant`s.
	Dictionary raw;
	const Variant key = StringName("name"), value = int64_t(12);
	Variant out;
	Variant::get_member_ptr_keyed_setter(Variant::DICTIONARY)(&raw, &key, &value);
	Variant::get_member_ptr_keyed_getter(Variant::DICTIONARY)(&raw, &key, &out);
	EXPECT_TRUE(same_value(out, int64_t(12)));
	EXPECT_EQ(Variant::get_member_ptr_keyed_checker(Variant::DICTIONARY)(&raw, &key), 1u);
	EXPECT_EQ(Variant::get_member_ptr_keyed_checker(Variant::DICTIONARY)(&raw, &value), 0u);
}

TEST(VariantKeyed, ObjectsByNameAndKey) {
	ensure_variant_tables();
	register_gauge();
	Gauge *gauge = memnew(Gauge);
	Variant ov = static_cast<Object *>(gauge);
	bool valid = false;
	ov.set_named("speed", int64_t(40), valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(gauge->speed, 40);
	EXPECT_EQ(int64_t(ov.get_named("speed", valid)), 40);
	EXPECT_TRUE(valid);

	ov.set_keyed(String("speed"), int64_t(41), valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(ov.get_keyed(StringName("speed"), valid)), 41);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(ov.has_key(String("speed"), valid));
	EXPECT_FALSE(ov.has_key(String("nothing"), valid));
	EXPECT_TRUE(valid);
	ov.set_keyed(int64_t(3), int64_t(1), valid); // Only texts name properties.
	EXPECT_FALSE(valid);
	EXPECT_EQ(int64_t(ov.get(Variant(String("speed")), &valid)), 41); // Keyed, not named.
	EXPECT_TRUE(valid);

	// Pointer forms resolve the object through its id.
	VariantObject raw{ gauge->get_instance_id(), gauge };
	const Variant key = String("speed"), value = int64_t(50);
	Variant out;
	Variant::get_member_ptr_keyed_setter(Variant::OBJECT)(&raw, &key, &value);
	Variant::get_member_ptr_keyed_getter(Variant::OBJECT)(&raw, &key, &out);
	EXPECT_TRUE(same_value(out, int64_t(50)));
	EXPECT_EQ(Variant::get_member_ptr_keyed_checker(Variant::OBJECT)(&raw, &key), 1u);

	memdelete(gauge);

	// The freed object: every form answers "no object", none touches it.
	ov.set_named("speed", int64_t(1), valid);
	EXPECT_FALSE(valid);
	const Variant msg = ov.get_named("speed", valid);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(same_value(msg, String("Instance base is null.")));
	Variant got = int64_t(3);
	Variant::get_member_validated_keyed_getter(Variant::OBJECT)(&ov, &key, &got, &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(got.get_type(), Variant::NIL);
	EXPECT_FALSE(ov.has_key(key, valid));
	EXPECT_FALSE(valid);
	out = int64_t(5);
	Variant::get_member_ptr_keyed_getter(Variant::OBJECT)(&raw, &key, &out);
	EXPECT_EQ(out.get_type(), Variant::NIL);
	Variant::get_member_ptr_keyed_setter(Variant::OBJECT)(&raw, &key, &value);
	ReportCapture capture;
	EXPECT_EQ(Variant::get_member_ptr_keyed_checker(Variant::OBJECT)(&raw, &key), 0u);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Parameter \"obj\" is null.");
	EXPECT_EQ(capture.functions[0], "ptr_has");
}

} // namespace
