// The name table: 65,536 bucket chains of shared entries under one mutex.

#include "core/string/string_name.h"

#include "core/error/error_macros.h"
#include "core/os/mutex.h"
#include "core/os/process_diagnostics.h"
#include "core/string/print_string.h"
#include "core/string/string_name_pool.h"

#include <cinttypes>
#include <cstdio>

bool StringName::configured = false;

namespace {

// The table is plain static data so that it exists before any constructor
// runs; `StringName::setup` clears it.
StringName::_Data *buckets[StringName::BUCKET_COUNT];

// Guards the bucket heads, the chains and the entry pool. Non-recursive:
// nothing that runs under it builds or releases a name.
BinaryMutex table_mutex;

// Serialises only the filling of class-name slots; always taken before
// `table_mutex`, never while holding it.
BinaryMutex slot_mutex;

StringNameEntryPool entry_pool;

// Text equality of a stored entry and 8-bit text, each byte an unsigned code
// point, so that 8-bit text always finds the entry it created (String's own
// comparison with C text reads bytes as signed).
bool equals_latin1(const String &p_stored, const char *p_text) {
	const char32_t *s = p_stored.get_data();
	const uint8_t *t = reinterpret_cast<const uint8_t *>(p_text);
	while (*t != 0) {
		if (*s != char32_t(*t)) {
			return false;
		}
		s++;
		t++;
	}
	return *s == 0;
}

// Links a fresh entry at the head of its bucket. Called under `table_mutex`.
StringName::_Data *insert_entry(uint32_t p_hash, bool p_static) {
	StringName::_Data *entry = entry_pool.take();
	StringName::_Data *&head = buckets[p_hash & StringName::BUCKET_MASK];
	entry->refcount.store(1, std::memory_order_relaxed);
	entry->static_count.store(p_static ? 1 : 0, std::memory_order_relaxed);
	entry->hash = p_hash;
	entry->prev = nullptr;
	entry->next = head;
	if (head != nullptr) {
		head->prev = entry;
	}
	head = entry;
	return entry;
}

String decimal(uint32_t p_value) {
	char text[16];
	snprintf(text, sizeof(text), "%" PRIu32, p_value);
	return String(text);
}

} // namespace

// Construction ----------------------------------------------------------------

StringName::StringName(const char *p_text, bool p_static) {
	ERR_FAIL_COND(!configured);
	if (p_text == nullptr || p_text[0] == 0) {
		return;
	}
	const uint32_t hash = String::hash(p_text);
	MutexLock lock(table_mutex);
	for (_Data *entry = buckets[hash & BUCKET_MASK]; entry != nullptr; entry = entry->next) {
		if (entry->hash != hash || !equals_latin1(entry->name, p_text)) {
			continue;
		}
		if (entry->take_reference()) {
			if (p_static) {
				entry->static_count.fetch_add(1, std::memory_order_relaxed);
			}
			_data = entry;
			return;
		}
		// The matching entry is being released on another thread: it must not
		// be revived, so a fresh entry takes its place at the chain's head.
		break;
	}
	_data = insert_entry(hash, p_static);
	_data->name = String(p_text);
}

StringName::StringName(const String &p_text, bool p_static) {
	ERR_FAIL_COND(!configured);
	if (p_text.is_empty()) {
		return;
	}
	const uint32_t hash = p_text.hash();
	MutexLock lock(table_mutex);
	for (_Data *entry = buckets[hash & BUCKET_MASK]; entry != nullptr; entry = entry->next) {
		if (entry->hash != hash || entry->name != p_text) {
			continue;
		}
		if (entry->take_reference()) {
			if (p_static) {
				entry->static_count.fetch_add(1, std::memory_order_relaxed);
			}
			_data = entry;
			return;
		}
		break;
	}
	_data = insert_entry(hash, p_static);
	_data->name = p_text; // Shares the caller's buffer.
}

void StringName::_report_unconfigured_copy() {
	report_error("StringName", __FILE__, __LINE__, "Condition \"!configured\" is true.");
}

// Release ---------------------------------------------------------------------

void StringName::unref() {
	ERR_FAIL_COND(!configured);
	if (_data != nullptr) {
		if (_data->refcount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
			MutexLock lock(table_mutex);
			if (is_leak_reporting_enabled() && _data->static_count.load(std::memory_order_relaxed) != 0) {
				ERR_PRINT(String("BUG: Unreferenced static string to 0: ") + _data->name);
			}
			if (_data->prev != nullptr) {
				_data->prev->next = _data->next;
			} else {
				buckets[_data->hash & BUCKET_MASK] = _data->next;
			}
			if (_data->next != nullptr) {
				_data->next->prev = _data->prev;
			}
			entry_pool.give_back(_data);
		}
	}
	_data = nullptr;
}

// Comparison ------------------------------------------------------------------

bool StringName::operator==(const char *p_text) const {
	if (_data == nullptr) {
		return p_text == nullptr || p_text[0] == 0;
	}
	return _data->name == p_text;
}

bool StringName::operator==(const String &p_text) const {
	if (_data == nullptr) {
		return p_text.is_empty();
	}
	return _data->name == p_text;
}

bool operator==(const char *p_text, const StringName &p_name) {
	return p_name == p_text;
}

bool operator!=(const char *p_text, const StringName &p_name) {
	return !(p_name == p_text);
}

bool operator==(const String &p_text, const StringName &p_name) {
	return p_name == p_text;
}

bool operator!=(const String &p_text, const StringName &p_name) {
	return !(p_name == p_text);
}

bool StringName::AlphCompare::compare(const StringName &p_a, const StringName &p_b) {
	if (p_a._data == p_b._data) {
		return false;
	}
	const char32_t *a = p_a._data != nullptr ? p_a._data->name.get_data() : U"";
	const char32_t *b = p_b._data != nullptr ? p_b._data->name.get_data() : U"";
	while (*a != 0 && *a == *b) {
		a++;
		b++;
	}
	return uint32_t(*a) < uint32_t(*b);
}

// Start and stop --------------------------------------------------------------

void StringName::setup() {
	ERR_FAIL_COND(configured);
	for (uint32_t i = 0; i < BUCKET_COUNT; i++) {
		buckets[i] = nullptr;
	}
	configured = true;
}

void StringName::cleanup() {
	MutexLock lock(table_mutex);
	const bool verbose = is_verbose_output();
	uint32_t unclaimed = 0;
	for (uint32_t i = 0; i < BUCKET_COUNT; i++) {
		while (buckets[i] != nullptr) {
			_Data *entry = buckets[i];
			buckets[i] = entry->next;
			const uint32_t static_count = entry->static_count.load(std::memory_order_relaxed);
			const uint32_t refcount = entry->refcount.load(std::memory_order_relaxed);
			if (static_count != refcount) {
				// A non-static name still holds it: a leak worth naming.
				unclaimed++;
				if (verbose) {
					print_line(String("Orphan StringName: ") + entry->name + " (static: " + decimal(static_count) +
							", total: " + decimal(refcount) + ")");
				}
			}
			entry_pool.give_back(entry);
		}
	}
	if (unclaimed != 0 && verbose) {
		print_line(String("StringName: ") + decimal(unclaimed) + " unclaimed string names at exit.");
	}
	configured = false;
}

void StringName::init_static_slot(const char *p_text, size_t p_length, StringName *p_slot) {
	MutexLock lock(slot_mutex);
	if (p_slot->_data != nullptr) {
		return; // Another thread filled it meanwhile.
	}
	StringName name(p_text, true);
	// Published with a release store: readers test the slot without a lock.
	__atomic_store_n(&p_slot->_data, name._data, __ATOMIC_RELEASE);
	name._data = nullptr;
}

uint32_t StringName::get_entry_count() {
	MutexLock lock(table_mutex);
	uint32_t count = 0;
	if (!configured) {
		return 0;
	}
	for (uint32_t i = 0; i < BUCKET_COUNT; i++) {
		for (const _Data *entry = buckets[i]; entry != nullptr; entry = entry->next) {
			count++;
		}
	}
	return count;
}
