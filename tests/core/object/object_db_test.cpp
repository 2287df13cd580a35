// The object database: ids, slot reuse, validators and lookups from many threads.

#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/memory.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

uint32_t slot_of(ObjectID p_id) {
	return uint32_t(uint64_t(p_id) & ObjectDB::SLOT_MASK);
}
uint64_t validator_of(ObjectID p_id) {
	return (uint64_t(p_id) >> ObjectDB::SLOT_BITS) & ObjectDB::VALIDATOR_MASK;
}

TEST(ObjectDB, IdResolvesWhileAliveAndNeverAfterFreeEvenWhenSlotIsReused) {
	register_object_test_classes();
	Object *first = memnew(Object);
	const ObjectID first_id = first->get_instance_id();
	EXPECT_EQ(ObjectDB::get_instance(first_id), first);
	memdelete(first);
	EXPECT_EQ(ObjectDB::get_instance(first_id), nullptr);

	// The next object takes the freed slot with the next validator.
	Object *second = memnew(Object);
	const ObjectID second_id = second->get_instance_id();
	EXPECT_EQ(slot_of(second_id), slot_of(first_id));
	EXPECT_EQ(validator_of(second_id), validator_of(first_id) + 1);
	EXPECT_EQ(ObjectDB::get_instance(first_id), nullptr);
	EXPECT_EQ(ObjectDB::get_instance(second_id), second);
	memdelete(second);
}

TEST(ObjectDB, CountedObjectsHaveNegativeIdsAndPlainOnesPositive) {
	register_object_test_classes();
	Object *plain = memnew(Object);
	Ref<CountedThing> counted;
	counted.instantiate();
	EXPECT_GT(int64_t(plain->get_instance_id()), 0);
	EXPECT_LT(int64_t(counted->get_instance_id()), 0);
	EXPECT_TRUE(counted->get_instance_id().is_ref_counted());
	EXPECT_EQ(ObjectDB::get_instance(counted->get_instance_id()), counted.ptr());
	memdelete(plain);
}

TEST(ObjectDB, ValidatorWrapsToOneNeverZero) {
	register_object_test_classes();
	ObjectDB::_set_validator_counter_for_tests(ObjectDB::VALIDATOR_MASK - 1);
	Object *a = memnew(Object);
	Object *b = memnew(Object);
	EXPECT_EQ(validator_of(a->get_instance_id()), ObjectDB::VALIDATOR_MASK);
	EXPECT_EQ(validator_of(b->get_instance_id()), 1u);
	EXPECT_EQ(ObjectDB::get_instance(b->get_instance_id()), b);
	memdelete(a);
	memdelete(b);
}

TEST(ObjectDB, OutOfRangeSlotIsReportedAndStaleIdIsSilent) {
	register_object_test_classes();
	ReportCapture capture;
	EXPECT_EQ(ObjectDB::get_instance(ObjectID(uint64_t(ObjectDB::SLOT_MASK))), nullptr);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"slot >= slot_max\" is true. Returning: nullptr");

	Object *object = memnew(Object);
	const ObjectID id = object->get_instance_id();
	memdelete(object);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
	EXPECT_EQ(capture.errors.size(), 1u);
}

TEST(ObjectDB, ManyThreadsCreateLookUpAndFree) {
	register_object_test_classes();
	const uint32_t before = ObjectDB::get_object_count();
	std::atomic<int> wrong{ 0 };
	std::vector<std::thread> threads;
	for (int t = 0; t < 8; t++) {
		threads.emplace_back([&wrong]() {
			for (int round = 0; round < 200; round++) {
				Object *objects[16];
				ObjectID ids[16];
				for (int i = 0; i < 16; i++) {
					objects[i] = memnew(Object);
					ids[i] = objects[i]->get_instance_id();
				}
				for (int i = 0; i < 16; i++) {
					if (ObjectDB::get_instance(ids[i]) != objects[i]) {
						wrong++;
					}
					memdelete(objects[i]);
					if (ObjectDB::get_instance(ids[i]) != nullptr) {
						wrong++;
					}
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(wrong.load(), 0);
	EXPECT_EQ(ObjectDB::get_object_count(), before);
}

} // namespace
