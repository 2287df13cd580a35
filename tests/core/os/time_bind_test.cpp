// The Time class as scripts see it: its registration under "Time", the
// method order, defaults and argument checks, the Month and Weekday
// constants, and instantiation by name while a singleton exists.

#include "core/object/class_db.h"
#include "core/os/time.h"
#include "core/variant/variant_traits.h"

#include "core/error_capture.h"
#include "core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> names_of(const List<StringName> &p_names) {
	std::vector<std::string> names;
	for (const List<StringName>::Element *e = p_names.front(); e != nullptr; e = e->next()) {
		names.push_back(String(e->get()).utf8().get_data());
	}
	return names;
}

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_args, CallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	return p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), r_error);
}

std::string text_of(const Variant &p_value) {
	return VariantTraits<String>::get(p_value).utf8().get_data();
}

} // namespace

TEST(TimeBinding, ClassMethodsAndConstantsAreRegisteredInOrder) {
	ClassDB::register_class<Time>();
	EXPECT_TRUE(ClassDB::is_parent_class("Time", "Object"));
	EXPECT_TRUE(ClassDB::can_instantiate("Time"));

	List<StringName> methods;
	ClassDB::get_method_list("Time", &methods, true);
	const std::vector<std::string> expected_methods = {
		"get_datetime_dict_from_unix_time",
		"get_date_dict_from_unix_time",
		"get_time_dict_from_unix_time",
		"get_datetime_string_from_unix_time",
		"get_date_string_from_unix_time",
		"get_time_string_from_unix_time",
		"get_datetime_dict_from_datetime_string",
		"get_datetime_string_from_datetime_dict",
		"get_unix_time_from_datetime_dict",
		"get_unix_time_from_datetime_string",
		"get_offset_string_from_offset_minutes",
		"get_datetime_dict_from_system",
		"get_date_dict_from_system",
		"get_time_dict_from_system",
		"get_datetime_string_from_system",
		"get_date_string_from_system",
		"get_time_string_from_system",
		"get_time_zone_from_system",
		"get_unix_time_from_system",
		"get_ticks_msec",
		"get_ticks_usec",
	};
	EXPECT_EQ(names_of(methods), expected_methods);

	List<StringName> months;
	ClassDB::get_enum_constants("Time", "Month", &months, true);
	const std::vector<std::string> month_names = names_of(months);
	ASSERT_EQ(month_names.size(), 12u);
	EXPECT_EQ(month_names.front(), "MONTH_JANUARY");
	EXPECT_EQ(month_names.back(), "MONTH_DECEMBER");
	List<StringName> weekdays;
	ClassDB::get_enum_constants("Time", "Weekday", &weekdays, true);
	const std::vector<std::string> weekday_names = names_of(weekdays);
	ASSERT_EQ(weekday_names.size(), 7u);
	EXPECT_EQ(weekday_names.front(), "WEEKDAY_SUNDAY");
	EXPECT_EQ(weekday_names.back(), "WEEKDAY_SATURDAY");
	EXPECT_EQ(ClassDB::get_integer_constant("Time", "MONTH_DECEMBER"), 12);
	EXPECT_EQ(ClassDB::get_integer_constant("Time", "WEEKDAY_SATURDAY"), 6);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("Time", "MONTH_MAY"), StringName("Month"));
}

TEST(TimeBinding, ScriptCallsUseDefaultsAndRefuseMissingArguments) {
	ClassDB::register_class<Time>();
	Time time;
	EXPECT_EQ(String(time.get_class()), String("Time"));
	EXPECT_TRUE(time.is_class("Time"));
	EXPECT_TRUE(time.is_class("Object"));

	CallError error;
	EXPECT_EQ(text_of(call(&time, "get_datetime_string_from_unix_time", { Variant(int64_t(951782400)) }, error)), "2000-02-29T00:00:00");
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_EQ(text_of(call(&time, "get_datetime_string_from_unix_time", { Variant(int64_t(951782400)), Variant(true) }, error)),
			"2000-02-29 00:00:00");
	const Variant parsed = call(&time, "get_unix_time_from_datetime_string", { Variant("2024-05-06T07:08:09+02:00") }, error);
	EXPECT_EQ(parsed.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(parsed), 1714979289 - 7200);

	// The weekday flag and the space flag have no default.
	call(&time, "get_datetime_dict_from_datetime_string", { Variant("2024-05-06") }, error);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 2);
	call(&time, "get_datetime_string_from_datetime_dict", { Variant(Dictionary()) }, error);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_TOO_FEW_ARGS);
}

TEST(TimeBinding, InstantiatingByNameWhileASingletonExistsKeepsTheSingleton) {
	ClassDB::register_class<Time>();
	Time first;
	ErrorCapture capture;
	Object *second = ClassDB::instantiate("Time");
	ASSERT_NE(second, nullptr);
	EXPECT_TRUE(capture.has("Singleton for Time already exists."));
	EXPECT_EQ(Time::get_singleton(), &first);
	memdelete(second);
	EXPECT_EQ(Time::get_singleton(), &first);
}
