// Reference counting, Ref handles, weak references and the refusals that
// keep a handle from ever dangling.

#include "core/object/call_error.h"
#include "core/object/ref_counted.h"
#include "core/os/memory.h"
#include "core/variant/variant.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(RefCounted, FreshCountsAndInitRef) {
	register_object_test_classes();
	CountedThing *thing = memnew(CountedThing);
	EXPECT_EQ(thing->get_reference_count(), 1);
	EXPECT_EQ(thing->_get_initial_reference_count(), 1u);
	EXPECT_TRUE(thing->init_ref());
	EXPECT_EQ(thing->get_reference_count(), 1);
	EXPECT_EQ(thing->_get_initial_reference_count(), 0u);
	EXPECT_TRUE(thing->init_ref());
	EXPECT_EQ(thing->get_reference_count(), 2);

	EXPECT_FALSE(thing->unreference());
	EXPECT_EQ(thing->get_reference_count(), 1);
	EXPECT_TRUE(thing->unreference());
	EXPECT_EQ(thing->get_reference_count(), 0);
	// A dying object is never revived, and its count never wraps.
	EXPECT_FALSE(thing->reference());
	EXPECT_FALSE(thing->unreference());
	EXPECT_EQ(thing->get_reference_count(), 0);
	memdelete(thing);
}

TEST(RefCounted, RefCopyAssignAndRelease) {
	register_object_test_classes();
	const int alive = CountedThing::alive();
	{
		Ref<CountedThing> a;
		a.instantiate();
		EXPECT_EQ(a->get_reference_count(), 1);
		EXPECT_EQ(a->_get_initial_reference_count(), 0u);

		Ref<CountedThing> b = a;
		EXPECT_EQ(a->get_reference_count(), 2);
		b = a; // same object: no count changes
		EXPECT_EQ(a->get_reference_count(), 2);
		b = b;
		EXPECT_EQ(a->get_reference_count(), 2);

		Ref<CountedThing> empty;
		Ref<CountedThing> copy_of_empty = empty;
		EXPECT_TRUE(copy_of_empty.is_null());

		b = empty;
		EXPECT_EQ(a->get_reference_count(), 1);
		EXPECT_EQ(CountedThing::alive(), alive + 1);
		a = empty; // the last handle: the object goes
		EXPECT_EQ(CountedThing::alive(), alive);
		EXPECT_TRUE(a.is_null());
	}
	EXPECT_EQ(CountedThing::alive(), alive);
}

TEST(RefCounted, CopyOfADyingObjectStaysEmpty) {
	register_object_test_classes();
	CountedThing *thing = memnew(CountedThing);
	ASSERT_TRUE(thing->unreference()); // count 0: being deleted
	Ref<CountedThing> handle(thing);
	EXPECT_TRUE(handle.is_null());
	memdelete(thing);
}

TEST(RefCounted, CastsBetweenClasses) {
	register_object_test_classes();
	Ref<CountedThing> thing;
	thing.instantiate();
	Ref<RefCounted> base = thing;
	EXPECT_EQ(base.ptr(), thing.ptr());
	EXPECT_EQ(thing->get_reference_count(), 2);

	Ref<OtherCounted> other;
	other.instantiate();
	Ref<OtherCounted> held = other;
	held = thing; // wrong class: empties and releases what it held
	EXPECT_TRUE(held.is_null());
	EXPECT_EQ(other->get_reference_count(), 1);
}

TEST(RefCounted, RefFromVariant) {
	register_object_test_classes();
	const int alive = CountedThing::alive();
	Ref<CountedThing> from_variant;
	{
		Ref<CountedThing> thing;
		thing.instantiate();
		Variant value(static_cast<Object *>(thing.ptr()));
		EXPECT_EQ(thing->get_reference_count(), 2);
		from_variant = value;
		EXPECT_EQ(from_variant.ptr(), thing.ptr());
		EXPECT_EQ(thing->get_reference_count(), 3);

		Ref<OtherCounted> wrong(value);
		EXPECT_TRUE(wrong.is_null());
	}
	EXPECT_EQ(from_variant->get_reference_count(), 1);
	from_variant.unref();
	EXPECT_EQ(CountedThing::alive(), alive);

	Ref<CountedThing> from_int(Variant(5));
	EXPECT_TRUE(from_int.is_null());
}

TEST(WeakRef, GivesTheObjectOnlyWhileItLives) {
	register_object_test_classes();
	Ref<WeakRef> weak;
	weak.instantiate();
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);

	Object *plain = memnew(Object);
	weak->set_obj(plain);
	Variant got = weak->get_ref();
	ASSERT_EQ(got.get_type(), Variant::OBJECT);
	EXPECT_EQ(got.get_validated_object(), plain);
	const ObjectID id = plain->get_instance_id();
	memdelete(plain);
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);

	// The freed slot is reused by a new object; the weak reference stays dead.
	Object *reuser = memnew(Object);
	EXPECT_EQ(uint64_t(reuser->get_instance_id()) & ObjectDB::SLOT_MASK, uint64_t(id) & ObjectDB::SLOT_MASK);
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);
	memdelete(reuser);

	Ref<CountedThing> thing;
	thing.instantiate();
	weak->set_ref(thing);
	{
		Variant strong = weak->get_ref();
		EXPECT_EQ(strong.get_validated_object(), thing.ptr());
		EXPECT_EQ(thing->get_reference_count(), 2);
	}
	EXPECT_EQ(thing->get_reference_count(), 1);
	thing.unref();
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);
}

TEST(RefCounted, FreeByNameIsRefusedForCountedObjects) {
	register_object_test_classes();
	Ref<CountedThing> thing;
	thing.instantiate();
	ReportCapture capture;
	CallError ce;
	thing->callp("free", nullptr, 0, ce);
	EXPECT_EQ(ce.error, CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(thing->get_reference_count(), 1);

	Object *plain = memnew(Object);
	const ObjectID id = plain->get_instance_id();
	plain->callp("free", nullptr, 0, ce);
	EXPECT_EQ(ce.error, CallError::CALL_OK);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

} // namespace
