#include "core/object/object_db.h"

#include "core/error/error_macros.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/templates/verbose_output.h"

SpinLock ObjectDB::spin_lock;
ObjectDB::Slot *ObjectDB::object_slots = nullptr;
uint32_t ObjectDB::slot_count = 0;
std::atomic<uint32_t> ObjectDB::slot_max{ 0 };
uint64_t ObjectDB::validator_counter = 0;

ObjectID ObjectDB::add_instance(Object *p_object, bool p_ref_counted) {
	spin_lock.lock();
	uint32_t max = slot_max.load(std::memory_order_relaxed);
	if (unlikely(slot_count == max)) {
		if (slot_count == MAX_SLOTS) {
			spin_lock.unlock();
			CRASH_COND(slot_count == (1 << 24));
		}
		const uint32_t new_max = max == 0 ? 1 : max * 2;
		Slot *grown = static_cast<Slot *>(Memory::realloc_static(object_slots, sizeof(Slot) * new_max));
		if (unlikely(grown == nullptr)) {
			spin_lock.unlock();
			CRASH_NOW_MSG("Out of memory growing the object database.");
		}
		for (uint32_t k = max; k < new_max; k++) {
			grown[k].word = uint64_t(k) << NEXT_FREE_SHIFT;
			grown[k].object = nullptr;
		}
		object_slots = grown;
		// Release: a reader that sees the new bound also sees the new array
		// once it takes the lock (the lock orders that anyway).
		slot_max.store(new_max, std::memory_order_release);
	}

	const uint32_t slot = uint32_t((object_slots[slot_count].word & NEXT_FREE_MASK) >> NEXT_FREE_SHIFT);
	Slot &entry = object_slots[slot];
	if (unlikely(entry.object != nullptr)) {
		spin_lock.unlock();
		ERR_FAIL_COND_V(object_slots[slot].object != nullptr, ObjectID());
	}

	validator_counter = (validator_counter + 1) & VALIDATOR_MASK;
	if (unlikely(validator_counter == 0)) {
		validator_counter = 1;
	}
	entry.object = p_object;
	entry.word = (entry.word & NEXT_FREE_MASK) | validator_counter | (p_ref_counted ? REF_COUNTED_BIT : 0);

	const uint64_t id = (validator_counter << SLOT_BITS) | slot | (p_ref_counted ? REF_COUNTED_BIT : 0);
	slot_count++;
	spin_lock.unlock();
	return ObjectID(id);
}

void ObjectDB::remove_instance(ObjectID p_id) {
	const uint64_t raw = uint64_t(p_id);
	const uint32_t slot = uint32_t(raw & SLOT_MASK);
	const uint64_t validator = (raw >> SLOT_BITS) & VALIDATOR_MASK;

	spin_lock.lock();
	// Only the destructor calls this, with the object's own id; a mismatch
	// means the table is corrupt, and writing the free list would spread it.
	if (unlikely(slot >= slot_max.load(std::memory_order_relaxed) || (object_slots[slot].word & VALIDATOR_MASK) != validator)) {
		spin_lock.unlock();
		ERR_FAIL_MSG("Removing an object that the object database does not hold under this id.");
	}
	slot_count--;
	Slot &free_entry = object_slots[slot_count];
	free_entry.word = (free_entry.word & ~NEXT_FREE_MASK) | (uint64_t(slot) << NEXT_FREE_SHIFT);
	Slot &entry = object_slots[slot];
	entry.word &= NEXT_FREE_MASK;
	entry.object = nullptr;
	spin_lock.unlock();
}

void ObjectDB::_report_slot_out_of_range() {
	// The same words as the guard macro would print at the call site.
	report_error("get_instance", __FILE__, __LINE__, "Condition \"slot >= slot_max\" is true. Returning: nullptr");
}

uint32_t ObjectDB::get_object_count() {
	SpinLockGuard guard(spin_lock);
	return slot_count;
}

void ObjectDB::debug_objects(void (*p_callback)(Object *, void *), void *p_userdata) {
	LocalVector<ObjectID> ids;
	{
		SpinLockGuard guard(spin_lock);
		const uint32_t max = slot_max.load(std::memory_order_relaxed);
		for (uint32_t i = 0; i < max; i++) {
			const Slot &entry = object_slots[i];
			if (entry.object != nullptr) {
				const uint64_t validator = entry.word & VALIDATOR_MASK;
				ids.push_back(ObjectID((validator << SLOT_BITS) | i | (entry.word & REF_COUNTED_BIT)));
			}
		}
	}
	for (const ObjectID &id : ids) {
		if (Object *object = get_instance(id)) {
			p_callback(object, p_userdata);
		}
	}
}

void ObjectDB::_set_validator_counter_for_tests(uint64_t p_value) {
	SpinLockGuard guard(spin_lock);
	validator_counter = p_value & VALIDATOR_MASK;
}

void ObjectDB::cleanup() {
	spin_lock.lock();
	if (slot_count != 0) {
		WARN_PRINT("ObjectDB instances leaked at exit (run with --verbose for details).");
		if (containers_verbose_output()) {
			const uint32_t max = slot_max.load(std::memory_order_relaxed);
			uint32_t printed = 0;
			for (uint32_t i = 0; i < max && printed < slot_count; i++) {
				const Slot &entry = object_slots[i];
				if (entry.object == nullptr) {
					continue;
				}
				const uint64_t id = ((entry.word & VALIDATOR_MASK) << SLOT_BITS) | i | (entry.word & REF_COUNTED_BIT);
				// Node and resource paths are added by the scene and resource
				// layers once they exist; the core knows neither.
				print_text_line(String("Leaked instance: ") + String(entry.object->get_class_name()) + ":" + String::num_uint64(id));
				printed++;
			}
			print_text_line("Hint: Leaked instances typically happen when nodes are removed from the scene tree (with `remove_child()`) but not freed (with `free()` or `queue_free()`).");
		}
	}
	Memory::free_static(object_slots);
	object_slots = nullptr;
	slot_count = 0;
	slot_max.store(0, std::memory_order_release);
	spin_lock.unlock();
}
