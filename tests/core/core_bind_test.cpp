// The script-facing core wrappers, called the way scripts call them.

#include "core/core_bind.h"
#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/register_core_types.h"
#include "core/string/name_table_environment.h"

#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ensure_core_classes() {
	ensure_variant_tables();
	register_core_classes();
	// The singleton wrappers join the class database when they are published.
	ClassDB::register_class<CoreBind::Marshalls>();
	ClassDB::register_class<CoreBind::ClassDB>();
}

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_args = {}) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	CallError error;
	Variant result = p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
	return result;
}

} // namespace

TEST(CoreBind, MarshallsBase64RoundTrips) {
	ensure_core_classes();
	CoreBind::Marshalls marshalls;
	EXPECT_EQ(String(call(&marshalls, "utf8_to_base64", { String::utf8("héllo") })), String("aMOpbGxv"));
	EXPECT_EQ(String(call(&marshalls, "base64_to_utf8", { String("aMOpbGxv") })), String::utf8("héllo"));
	// Padding is optional on input.
	EXPECT_EQ(String(call(&marshalls, "base64_to_utf8", { String("YWI=") })), String("ab"));
	EXPECT_EQ(String(call(&marshalls, "base64_to_utf8", { String("YWI") })), String("ab"));

	const Variant value = 12345;
	const String encoded = call(&marshalls, "variant_to_base64", { value });
	EXPECT_EQ(int64_t(call(&marshalls, "base64_to_variant", { encoded })), 12345);

	ErrorCapture capture;
	EXPECT_EQ(call(&marshalls, "base64_to_raw", { String("a*b=") }).get_type(), Variant::PACKED_BYTE_ARRAY);
	EXPECT_TRUE(capture.has("The text is not valid base64."));
	// A lone trailing digit cannot carry a whole byte.
	capture.reports.clear();
	call(&marshalls, "base64_to_utf8", { String("YWJjZ") });
	EXPECT_TRUE(capture.has("The text is not valid base64."));
}

TEST(CoreBind, ClassDBWrapperInstantiatesHeldObjects) {
	ensure_core_classes();
	CoreBind::ClassDB wrapper;
	EXPECT_TRUE(bool(call(&wrapper, "class_exists", { StringName("ConfigFile") })));
	EXPECT_TRUE(bool(call(&wrapper, "is_parent_class", { StringName("MissingResource"), StringName("Resource") })));
	const Variant made = call(&wrapper, "instantiate", { StringName("ConfigFile") });
	ASSERT_EQ(made.get_type(), Variant::OBJECT);
	Object *object = made;
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(String(object->get_class_name()), String("ConfigFile"));
	EXPECT_EQ(call(&wrapper, "instantiate", { StringName("StreamPeer") }).get_type(), Variant::NIL);
}

TEST(CoreBind, MutexSemaphoreAndThread) {
	ensure_core_classes();
	Ref<CoreBind::Mutex> mutex;
	mutex.instantiate();
	call(mutex.ptr(), "lock");
	EXPECT_TRUE(bool(call(mutex.ptr(), "try_lock"))); // Recursive.
	call(mutex.ptr(), "unlock");
	call(mutex.ptr(), "unlock");

	Ref<CoreBind::Semaphore> semaphore;
	semaphore.instantiate();
	EXPECT_FALSE(bool(call(semaphore.ptr(), "try_wait")));
	call(semaphore.ptr(), "post", { 2 });
	EXPECT_TRUE(bool(call(semaphore.ptr(), "try_wait")));
	EXPECT_TRUE(bool(call(semaphore.ptr(), "try_wait")));
	EXPECT_FALSE(bool(call(semaphore.ptr(), "try_wait")));

	Ref<CoreBind::Thread> thread;
	thread.instantiate();
	CoreBind::Marshalls marshalls;
	const Callable work = Callable(&marshalls, "utf8_to_base64").bind(String("ab"));
	EXPECT_EQ(int(call(thread.ptr(), "start", { work })), int(OK));
	EXPECT_TRUE(bool(call(thread.ptr(), "is_started")));
	{
		ErrorCapture capture;
		EXPECT_EQ(int(call(thread.ptr(), "start", { work })), int(ERR_ALREADY_IN_USE));
	}
	EXPECT_EQ(String(call(thread.ptr(), "wait_to_finish")), String("YWI="));
	EXPECT_FALSE(bool(call(thread.ptr(), "is_started")));
}
