#include "core/object/object_db.h"

#include "core/error/error_macros.h"
#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/os/process_diagnostics.h"

SpinLock ObjectDB::spin_lock;
std::atomic<ObjectDB::Slot *> ObjectDB::chunks[ObjectDB::CHUNK_COUNT];
uint32_t ObjectDB::slot_count = 0;
std::atomic<uint32_t> ObjectDB::slot_max{ 0 };
uint64_t ObjectDB::validator_counter = 0;

ObjectID ObjectDB::add_instance(Object *p_object, bool p_ref_counted) {
	spin_lock.lock();
	const uint32_t max = slot_max.load(std::memory_order_relaxed);
	if (unlikely(slot_count == max)) {
		if (slot_count == MAX_SLOTS) {
			spin_lock.unlock();
			CRASH_COND(slot_count == (1 << 24));
		}
		// The capacity doubles from 1; memory comes in whole chunks that
		// never move, so lookups need no lock.
		const uint32_t new_max = max == 0 ? 1 : max * 2;
		for (uint32_t chunk = max >> CHUNK_BITS; chunk <= (new_max - 1) >> CHUNK_BITS; chunk++) {
			if (chunks[chunk].load(std::memory_order_relaxed) != nullptr) {
				continue;
			}
			Slot *fresh = static_cast<Slot *>(Memory::alloc_static(sizeof(Slot) * CHUNK_SIZE));
			if (unlikely(fresh == nullptr)) {
				spin_lock.unlock();
				CRASH_NOW_MSG("Out of memory growing the object database.");
			}
			for (uint32_t k = 0; k < CHUNK_SIZE; k++) {
				new (&fresh[k]) Slot();
				fresh[k].object.store(nullptr, std::memory_order_relaxed);
			}
			chunks[chunk].store(fresh, std::memory_order_release);
		}
		for (uint32_t k = max; k < new_max; k++) {
			_slot(k).word.store(uint64_t(k) << NEXT_FREE_SHIFT, std::memory_order_relaxed);
		}
		slot_max.store(new_max, std::memory_order_release);
	}

	const uint32_t slot = uint32_t((_slot(slot_count).word.load(std::memory_order_relaxed) & NEXT_FREE_MASK) >> NEXT_FREE_SHIFT);
	Slot &entry = _slot(slot);
	if (unlikely(entry.object.load(std::memory_order_relaxed) != nullptr)) {
		spin_lock.unlock();
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"object_slots[slot].object != nullptr\" is true. Returning: ObjectID()");
		return ObjectID();
	}

	validator_counter = (validator_counter + 1) & VALIDATOR_MASK;
	if (unlikely(validator_counter == 0)) {
		validator_counter = 1;
	}
	// Pointer first, validator second: a lookup that sees the validator sees the pointer.
	entry.object.store(p_object, std::memory_order_relaxed);
	const uint64_t word = (entry.word.load(std::memory_order_relaxed) & NEXT_FREE_MASK) | validator_counter | (p_ref_counted ? REF_COUNTED_BIT : 0);
	entry.word.store(word, std::memory_order_release);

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
	if (unlikely(slot >= slot_max.load(std::memory_order_relaxed) || (_slot(slot).word.load(std::memory_order_relaxed) & VALIDATOR_MASK) != validator)) {
		spin_lock.unlock();
		ERR_FAIL_MSG("Removing an object that the object database does not hold under this id.");
	}
	slot_count--;
	Slot &free_entry = _slot(slot_count);
	const uint64_t free_word = free_entry.word.load(std::memory_order_relaxed);
	free_entry.word.store((free_word & ~NEXT_FREE_MASK) | (uint64_t(slot) << NEXT_FREE_SHIFT), std::memory_order_relaxed);
	// Validator first, pointer second: a lookup that read the pointer after
	// it was cleared also sees the cleared validator on its second read.
	Slot &entry = _slot(slot);
	entry.word.store(entry.word.load(std::memory_order_relaxed) & NEXT_FREE_MASK, std::memory_order_relaxed);
	std::atomic_thread_fence(std::memory_order_release);
	entry.object.store(nullptr, std::memory_order_relaxed);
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
			const Slot &entry = _slot(i);
			if (entry.object.load(std::memory_order_relaxed) != nullptr) {
				const uint64_t word = entry.word.load(std::memory_order_relaxed);
				ids.push_back(ObjectID(((word & VALIDATOR_MASK) << SLOT_BITS) | i | (word & REF_COUNTED_BIT)));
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

String ObjectDB::_leaked_instance_path(Object *p_object, MethodBind *p_node_get_path, MethodBind *p_resource_get_path) {
	const char *label = nullptr;
	MethodBind *get_path = nullptr;
	if (p_node_get_path != nullptr && p_object->is_class("Node")) {
		label = " - Node path: ";
		get_path = p_node_get_path;
	} else if (p_resource_get_path != nullptr && p_object->is_class("Resource")) {
		label = " - Resource path: ";
		get_path = p_resource_get_path;
	}
	if (get_path == nullptr) {
		return String();
	}
	CallError error;
	const Variant path = get_path->call(p_object, nullptr, 0, error);
	return String(label) + String(path);
}

void ObjectDB::cleanup() {
	// The scene and resource layers name their objects through their bound
	// "get_path"; a class that is not registered adds nothing. Looked up
	// before the spin lock, which is taken with no other lock inside it.
	const bool verbose = is_verbose_output();
	MethodBind *node_get_path = verbose ? ClassDB::get_method("Node", "get_path") : nullptr;
	MethodBind *resource_get_path = verbose ? ClassDB::get_method("Resource", "get_path") : nullptr;

	struct Leak {
		Object *object;
		uint64_t id;
	};
	LocalVector<Leak> leaks;
	bool leaked = false;

	spin_lock.lock();
	if (slot_count != 0) {
		leaked = true;
		const uint32_t max = slot_max.load(std::memory_order_relaxed);
		for (uint32_t i = 0; verbose && i < max && leaks.size() < slot_count; i++) {
			const Slot &entry = _slot(i);
			Object *object = entry.object.load(std::memory_order_relaxed);
			if (object == nullptr) {
				continue;
			}
			const uint64_t word = entry.word.load(std::memory_order_relaxed);
			leaks.push_back({ object, ((word & VALIDATOR_MASK) << SLOT_BITS) | i | (word & REF_COUNTED_BIT) });
		}
	}
	slot_max.store(0, std::memory_order_release);
	for (uint32_t chunk = 0; chunk < CHUNK_COUNT; chunk++) {
		if (Slot *memory = chunks[chunk].exchange(nullptr, std::memory_order_acq_rel)) {
			Memory::free_static(memory);
		}
	}
	slot_count = 0;
	slot_max.store(0, std::memory_order_release);
	spin_lock.unlock();

	// Reported after the lock is released: printing and the path getters may
	// take locks of their own. The leaked objects stay where they are.
	if (!leaked) {
		return;
	}
	WARN_PRINT("ObjectDB instances leaked at exit (run with --verbose for details).");
	if (!verbose) {
		return;
	}
	for (const Leak &leak : leaks) {
		print_text_line(String("Leaked instance: ") + String(leak.object->get_class_name()) + ":" + String::num_uint64(leak.id) +
				_leaked_instance_path(leak.object, node_get_path, resource_get_path));
	}
	print_text_line("Hint: Leaked instances typically happen when nodes are removed from the scene tree (with `remove_child()`) but not freed (with `free()` or `queue_free()`).");
}
