// The script-facing interface of Object, RefCounted and WeakRef, reached
// through the registry as scripts reach it.

#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/os/memory.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_args, CallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	return p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), r_error);
}

TEST(ObjectScriptInterface, ClassQueriesThroughBinds) {
	register_object_test_classes();
	LogDerived *object = memnew(LogDerived);
	CallError ce;
	const Variant name = call(object, "get_class", {}, ce);
	EXPECT_EQ(ce.error, CallError::CALL_OK);
	EXPECT_EQ(name.operator StringName(), StringName("LogDerived"));
	// Virtual members dispatch on the object's class.
	EXPECT_TRUE(bool(call(object, "is_class", { Variant("LogBase") }, ce)));
	EXPECT_FALSE(bool(call(object, "is_class", { Variant("RefCounted") }, ce)));
	EXPECT_EQ(int64_t(call(object, "get_instance_id", {}, ce)), int64_t(object->get_instance_id()));
	EXPECT_TRUE(bool(call(object, "has_method", { Variant("free") }, ce)));
	EXPECT_FALSE(bool(call(object, "has_method", { Variant("nope") }, ce)));

	notification_log().clear();
	call(object, "notification", { Variant(77) }, ce);
	call(object, "notification", { Variant(78), Variant(true) }, ce);
	EXPECT_EQ(notification_log(), (std::vector<std::string>{ "base:77", "derived:77", "derived:78", "base:78" }));
	memdelete(object);
}

TEST(ObjectScriptInterface, VariadicCall) {
	register_object_test_classes();
	Object *object = memnew(Object);
	CallError ce;
	call(object, "call", {}, ce);
	EXPECT_EQ(ce.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(ce.expected, 1);
	call(object, "call", { Variant(5) }, ce);
	EXPECT_EQ(ce.error, CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(ce.argument, 0);
	EXPECT_EQ(ce.expected, int(Variant::STRING_NAME));
	const Variant nested = call(object, "call", { Variant("get_class") }, ce);
	EXPECT_EQ(ce.error, CallError::CALL_OK);
	EXPECT_EQ(nested.operator StringName(), StringName("Object"));

	MethodBind *bind = ClassDB::get_method("Object", "call");
	ASSERT_NE(bind, nullptr);
	EXPECT_TRUE(bind->is_vararg());
	EXPECT_EQ(bind->get_argument_info(-1).usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));
	const PropertyInfo extra = bind->get_argument_info(5);
	EXPECT_EQ(extra.name, String("arg_5"));
	EXPECT_EQ(extra.usage, 0x20006u);

	ReportCapture capture;
	Variant untouched(int64_t(3));
	bind->validated_call(object, nullptr, &untouched);
	bind->ptrcall(object, nullptr, &untouched);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Validated call can't be used with vararg methods. This is a bug.");
	EXPECT_EQ(capture.errors[1], "ptrcall can't be used with vararg methods. This is a bug.");
	EXPECT_EQ(int64_t(untouched), 3);
	memdelete(object);
}

TEST(ObjectScriptInterface, MetadataThroughBinds) {
	register_object_test_classes();
	Object *object = memnew(Object);
	CallError ce;
	call(object, "set_meta", { Variant("k"), Variant(4) }, ce);
	EXPECT_EQ(int64_t(call(object, "get_meta", { Variant("k") }, ce)), 4);
	EXPECT_TRUE(bool(call(object, "has_meta", { Variant("k") }, ce)));
	EXPECT_EQ(int64_t(call(object, "get_meta", { Variant("missing"), Variant(8) }, ce)), 8);
	{
		ReportCapture capture;
		call(object, "get_meta", { Variant("missing") }, ce);
		EXPECT_EQ(capture.errors.size(), 1u);
	}
	call(object, "set", { Variant("metadata/k"), Variant(6) }, ce);
	EXPECT_EQ(int64_t(call(object, "get", { Variant("metadata/k") }, ce)), 6);
	memdelete(object);
}

TEST(ObjectScriptInterface, RegisteredSignalsConstantsAndReferenceMethods) {
	register_object_test_classes();
	EXPECT_TRUE(ClassDB::has_signal("Object", "script_changed"));
	EXPECT_TRUE(ClassDB::has_signal("RefCounted", "property_list_changed"));
	EXPECT_EQ(ClassDB::get_integer_constant("Object", "NOTIFICATION_PREDELETE"), 1);
	EXPECT_EQ(ClassDB::get_integer_constant("Object", "CONNECT_ONE_SHOT"), 4);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("Object", "CONNECT_ONE_SHOT"), StringName("ConnectFlags"));

	const char *order[] = { "init_ref", "reference", "unreference", "get_reference_count" };
	int32_t previous = -1;
	for (const char *name : order) {
		MethodBind *bind = ClassDB::get_method("RefCounted", name);
		ASSERT_NE(bind, nullptr) << name;
		EXPECT_GT(bind->get_method_id(), previous) << name;
		previous = bind->get_method_id();
	}

	Ref<CountedThing> thing;
	thing.instantiate();
	CallError ce;
	EXPECT_EQ(int64_t(call(thing.ptr(), "get_reference_count", {}, ce)), 1);

	Ref<WeakRef> weak;
	weak.instantiate();
	weak->set_ref(thing);
	const Variant got = call(weak.ptr(), "get_ref", {}, ce);
	EXPECT_EQ(got.get_validated_object(), thing.ptr());
	EXPECT_TRUE(ClassDB::get_method("WeakRef", "get_ref")->is_const());
}

} // namespace
