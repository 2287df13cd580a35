// Object construction, notification order, the pre-delete protocol and the
// class-declaration glue.

#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/templates/list.h"
#include "core/object/object_test_classes.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

TEST(ObjectLifecycle, PostInitializeRunsForwardAndDeletionRunsBackward) {
	register_object_test_classes();
	notification_log().clear();
	LogDerived *object = memnew(LogDerived);
	EXPECT_EQ(notification_log(), (Log{ "base:0", "derived:0" }));

	notification_log().clear();
	memdelete(object);
	EXPECT_EQ(notification_log(), (Log{ "derived:1", "base:1", "derived:3", "base:3" }));
}

TEST(ObjectLifecycle, ExplicitNotificationFollowsTheRequestedOrder) {
	register_object_test_classes();
	LogDerived *object = memnew(LogDerived);
	notification_log().clear();
	object->notification(42);
	object->notification(43, true);
	EXPECT_EQ(notification_log(), (Log{ "base:42", "derived:42", "derived:43", "base:43" }));
	memdelete(object);
}

TEST(ObjectLifecycle, CancelFreeKeepsTheObjectAliveAndRegistered) {
	register_object_test_classes();
	LogDerived *object = memnew(LogDerived);
	object->vetoes = 1;
	const ObjectID id = object->get_instance_id();
	notification_log().clear();
	memdelete(object);
	// Vetoed at the first notification: the clean-up notification is not sent.
	EXPECT_EQ(notification_log(), (Log{ "derived:1", "base:1" }));
	EXPECT_EQ(ObjectDB::get_instance(id), object);
	EXPECT_EQ(object->get_class_name(), StringName("LogDerived"));

	memdelete(object);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

TEST(ObjectLifecycle, ClassNamesTestsAndCasts) {
	register_object_test_classes();
	LogDerived *object = memnew(LogDerived);
	EXPECT_EQ(object->get_class_name(), StringName("LogDerived"));
	EXPECT_EQ(LogDerived::get_class_static(), StringName("LogDerived"));
	EXPECT_EQ(LogDerived::get_parent_class_static(), StringName("LogMiddle"));

	struct Case {
		const char *name;
		bool expected;
	};
	const Case cases[] = { { "LogDerived", true }, { "LogMiddle", true }, { "LogBase", true }, { "Object", true },
		{ "RefCounted", false }, { "logderived", false }, { "", false } };
	for (const Case &c : cases) {
		EXPECT_EQ(object->is_class(c.name), c.expected) << c.name;
	}

	Object *as_object = object;
	EXPECT_EQ(Object::cast_to<LogMiddle>(as_object), object);
	EXPECT_EQ(Object::cast_to<RefCounted>(as_object), nullptr);
	EXPECT_EQ(Object::cast_to<LogDerived>(static_cast<Object *>(nullptr)), nullptr);
	EXPECT_EQ(object->to_string(), String("<LogDerived#") + String::num_int64(int64_t(uint64_t(object->get_instance_id()))) + ">");
	memdelete(object);

	Ref<CountedThing> counted;
	counted.instantiate();
	EXPECT_TRUE(counted->is_class("RefCounted"));
	EXPECT_TRUE(counted->is_class("Object"));
	EXPECT_FALSE(counted->is_class("LogBase"));
}

TEST(ObjectLifecycle, RegistrationIsParentFirstAndOnce) {
	// Creating an object registers its class chain; the registry then knows
	// the chain in order.
	register_object_test_classes();
	EXPECT_TRUE(ClassDB::class_exists("LogMiddle"));
	EXPECT_EQ(ClassDB::get_parent_class("LogDerived"), StringName("LogMiddle"));
	EXPECT_EQ(ClassDB::get_parent_class("LogMiddle"), StringName("LogBase"));
	EXPECT_EQ(ClassDB::get_parent_class("LogBase"), StringName("Object"));
	EXPECT_EQ(ClassDB::get_parent_class("Object"), StringName());
	LogDerived::initialize_class();
	List<StringName> classes;
	ClassDB::get_class_list(&classes);
	int count = 0;
	for (const StringName &name : classes) {
		count += name == StringName("LogDerived") ? 1 : 0;
	}
	EXPECT_EQ(count, 1);
}

} // namespace
