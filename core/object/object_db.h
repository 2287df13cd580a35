#pragma once

// The object database: one process-wide table that turns an `ObjectID` back
// into a live pointer. Every object registers itself from its constructor and
// leaves from its destructor. An id names a slot together with a validator, so
// an id of a freed object never resolves, not even after its slot is reused.

#include "core/object/object_id.h"
#include "core/os/spin_lock.h"

#include <atomic>
#include <cstdint>

class Object;
class MethodBind;
class String;

/// Static table of live objects. Any thread may add, look up and remove; the
/// spin lock is held for one table operation only and is the innermost lock
/// of the engine (nothing else is ever taken while it is held).
class ObjectDB {
public:
	/// Bits of an id: 24 of slot, 39 of validator, then the counted flag.
	static constexpr int SLOT_BITS = 24;
	static constexpr int VALIDATOR_BITS = 39;
	static constexpr uint64_t SLOT_MASK = (uint64_t(1) << SLOT_BITS) - 1;
	static constexpr uint64_t VALIDATOR_MASK = (uint64_t(1) << VALIDATOR_BITS) - 1;
	static constexpr uint64_t REF_COUNTED_BIT = uint64_t(1) << 63;
	/// Most slots the table can ever hold (the 24-bit slot field).
	static constexpr uint32_t MAX_SLOTS = uint32_t(1) << SLOT_BITS;

	/// The live object with this id, or null for the null id, a stale id or an
	/// id whose slot is beyond the table (that last case is reported).
	///
	/// Lock-free: the slot's validator is read before and after its pointer,
	/// and the pointer is returned only when the validator matched both
	/// times. Writers (under the spin lock) clear the validator before the
	/// pointer on removal and set the pointer before the validator on
	/// addition, so a matching pair proves the pointer belonged to the id.
	/// Slots live in chunks that never move, so a reader never touches freed
	/// table memory.
	static Object *get_instance(ObjectID p_id) {
		const uint64_t raw = uint64_t(p_id);
		const uint32_t slot = uint32_t(raw & SLOT_MASK);
		if (unlikely(slot >= slot_max.load(std::memory_order_acquire))) {
			_report_slot_out_of_range();
			return nullptr;
		}
		const uint64_t validator = (raw >> SLOT_BITS) & VALIDATOR_MASK;
		const Slot &entry = _slot(slot);
		const uint64_t before = entry.word.load(std::memory_order_acquire);
		if ((before & VALIDATOR_MASK) != validator) {
			return nullptr;
		}
		Object *object = entry.object.load(std::memory_order_relaxed);
		std::atomic_thread_fence(std::memory_order_acquire);
		const uint64_t after = entry.word.load(std::memory_order_relaxed);
		return (after & VALIDATOR_MASK) == validator ? object : nullptr;
	}

	/// Typed form of `get_instance`: null also when the object is not a `T`.
	template <class T>
	static T *get_instance(ObjectID p_id);

	/// Number of live objects.
	static uint32_t get_object_count();

	/// Calls `p_callback(object, userdata)` for every live object, in slot
	/// order, on a snapshot taken under the lock (objects freed meanwhile are
	/// skipped when the snapshot entry no longer resolves).
	static void debug_objects(void (*p_callback)(Object *, void *), void *p_userdata);

	/// Reports leaked objects (the count; one line per object in verbose
	/// mode, naming a node's or a resource's path through the class's bound
	/// "get_path") and frees the table. Runs once at shut-down, while the
	/// classes are still registered.
	static void cleanup();
	/// The path part of a leak line: " - Node path: " or " - Resource path: "
	/// and the object's path, or empty for other objects (or when the class
	/// has no bound "get_path").
	static String _leaked_instance_path(Object *p_object, MethodBind *p_node_get_path, MethodBind *p_resource_get_path);

	/// Sets the validator counter (tests of the 39-bit wrap only).
	static void _set_validator_counter_for_tests(uint64_t p_value);

private:
	friend class Object;

	/// One entry: word = validator (bits 0-38) | next free (39-62) | counted (63).
	/// Written under the spin lock; read by lock-free lookups.
	struct Slot {
		std::atomic<uint64_t> word;
		std::atomic<Object *> object;
	};

	/// Slots come in fixed chunks that are never moved or freed before
	/// shut-down; the chunk table covers all 2^24 slots.
	static constexpr int CHUNK_BITS = 12;
	static constexpr uint32_t CHUNK_SIZE = uint32_t(1) << CHUNK_BITS;
	static constexpr uint32_t CHUNK_COUNT = MAX_SLOTS / CHUNK_SIZE;
	static std::atomic<Slot *> chunks[CHUNK_COUNT];

	_FORCE_INLINE_ static Slot &_slot(uint32_t p_index) {
		return chunks[p_index >> CHUNK_BITS].load(std::memory_order_acquire)[p_index & (CHUNK_SIZE - 1)];
	}

	static constexpr int NEXT_FREE_SHIFT = VALIDATOR_BITS;
	static constexpr uint64_t NEXT_FREE_MASK = SLOT_MASK << NEXT_FREE_SHIFT;

	static SpinLock spin_lock;
	static uint32_t slot_count;
	static std::atomic<uint32_t> slot_max;
	static uint64_t validator_counter;

	/// Registers an object; called by the `Object` constructor only.
	static ObjectID add_instance(Object *p_object, bool p_ref_counted);
	/// Forgets an object; called by the `Object` destructor only.
	static void remove_instance(ObjectID p_id);

	static void _report_slot_out_of_range();
};
