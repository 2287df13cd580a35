#pragma once

// Interned names: one process-wide table of texts, shared by reference.
//
// Class, method, signal and property names are compared and hashed far more
// often than they are built, so a name is a single pointer to a shared table
// entry: copies take a reference, equality is pointer identity and the hash
// is read from the entry. Only construction from text looks at the text.

#include "core/string/ustring.h"
#include "core/typedefs.h"

#include <atomic>
#include <cstddef>

/// An interned name: one pointer to a shared entry of the name table, or
/// null for the empty name.
///
/// Build names only between `StringName::setup()` and `StringName::cleanup()`;
/// outside that window construction reports and gives the empty name, and
/// destruction does nothing. Names may be built, copied, compared and
/// destroyed on any thread; one object is used by one thread at a time.
class StringName {
public:
	/// A table entry, one per distinct text. Owned by the table: entries come
	/// from a paged pool and go back to it when their last reference goes.
	struct _Data {
		/// Number of names holding this entry. Once it has reached 0 it is
		/// never raised again (see `take_reference`).
		std::atomic<uint32_t> refcount{ 0 };
		/// How many of those references were taken by static constructions.
		std::atomic<uint32_t> static_count{ 0 };
		/// The text; never empty while the entry is in the table.
		String name;
		/// djb2 hash of `name`; its low 16 bits select the bucket.
		uint32_t hash = 0;
		/// Neighbours in the bucket chain (null at the head / the end).
		_Data *prev = nullptr;
		_Data *next = nullptr;

		/// Adds a reference unless the count has already reached 0 (the entry
		/// is being released by another thread). Lock-free.
		_FORCE_INLINE_ bool take_reference() {
			uint32_t count = refcount.load(std::memory_order_relaxed);
			while (count != 0) {
				if (refcount.compare_exchange_weak(count, count + 1, std::memory_order_acquire, std::memory_order_relaxed)) {
					return true;
				}
			}
			return false;
		}
	};

	/// Number of bucket chains of the name table.
	static constexpr uint32_t BUCKET_COUNT = 1 << 16;
	/// Bucket of a hash: its low 16 bits.
	static constexpr uint32_t BUCKET_MASK = BUCKET_COUNT - 1;

	/// The empty name.
	StringName() = default;
	/// Interns 8-bit text read as Latin-1 (each byte an unsigned code point).
	/// Null or "" gives the empty name without touching the table.
	/// `p_static` marks a name that lives in a static for the whole run.
	StringName(const char *p_text, bool p_static = false);
	/// Interns a String; a new entry shares the String's storage. An empty
	/// String gives the empty name without touching the table.
	StringName(const String &p_text, bool p_static = false);

	/// Shares `p_other`'s entry. While the table is not set up, copying a
	/// non-empty name reports and gives the empty name (its entry may be gone).
	StringName(const StringName &p_other) { _copy_from(p_other); }
	/// Takes over `p_other`'s reference; `p_other` becomes empty.
	StringName(StringName &&p_other) noexcept : _data(p_other._data) { p_other._data = nullptr; }
	/// Releases the held entry, then shares `p_other`'s. Self-assignment does nothing.
	StringName &operator=(const StringName &p_other) {
		if (this != &p_other) {
			unref();
			if (likely(configured)) {
				_copy_from(p_other);
			} else {
				_data = nullptr; // unref has reported; the old entry is gone with the table.
			}
		}
		return *this;
	}
	/// Releases the held entry, then takes over `p_other`'s reference.
	StringName &operator=(StringName &&p_other) noexcept {
		if (this != &p_other) {
			unref();
			// Outside the set-up window unref has reported and kept the
			// (dangling) pointer; the moved-in value replaces it either way.
			_data = p_other._data;
			p_other._data = nullptr;
		}
		return *this;
	}
	/// Releases the held entry while the table is set up; after clean-up it
	/// does nothing (the entry is already gone).
	~StringName() {
		if (configured && _data != nullptr) {
			unref();
		}
	}

	/// Releases the held reference and leaves the name empty. Outside the
	/// set-up window it reports and changes nothing.
	void unref();

	/// True for the empty name.
	_FORCE_INLINE_ bool is_empty() const { return _data == nullptr; }
	/// The hash stored in the entry; `empty_hash()` for the empty name.
	_FORCE_INLINE_ uint32_t hash() const { return _data != nullptr ? _data->hash : empty_hash(); }
	/// djb2 of the empty text (5381).
	static constexpr uint32_t empty_hash() { return 5381; }

	/// Same entry (the empty name equals only the empty name).
	_FORCE_INLINE_ bool operator==(const StringName &p_other) const { return _data == p_other._data; }
	_FORCE_INLINE_ bool operator!=(const StringName &p_other) const { return _data != p_other._data; }
	/// Orders by entry address, the empty name first. Stable while the
	/// entries live, but not alphabetical: use `AlphCompare` for text order.
	_FORCE_INLINE_ bool operator<(const StringName &p_other) const { return _address() < p_other._address(); }
	_FORCE_INLINE_ bool operator<=(const StringName &p_other) const { return _address() <= p_other._address(); }
	_FORCE_INLINE_ bool operator>(const StringName &p_other) const { return _address() > p_other._address(); }
	_FORCE_INLINE_ bool operator>=(const StringName &p_other) const { return _address() >= p_other._address(); }

	/// Text comparison with 8-bit text, as `String` compares with it; the
	/// empty name equals only null or "".
	bool operator==(const char *p_text) const;
	bool operator!=(const char *p_text) const { return !(*this == p_text); }
	/// Text comparison with a String; the empty name equals only the empty String.
	bool operator==(const String &p_text) const;
	bool operator!=(const String &p_text) const { return !(*this == p_text); }

	/// A shared copy of the text; the empty String for the empty name.
	operator String() const { return _data != nullptr ? _data->name : String(); }

	/// Identity of the held entry (null for the empty name), for diagnostics and tests.
	_FORCE_INLINE_ const void *data_unique_pointer() const { return _data; }
	/// Reference count of the held entry (0 for the empty name); a snapshot.
	uint32_t get_reference_count() const { return _data != nullptr ? _data->refcount.load() : 0; }
	/// Static-reference count of the held entry (0 for the empty name); a snapshot.
	uint32_t get_static_count() const { return _data != nullptr ? _data->static_count.load() : 0; }

	/// Alphabetical order: code points compared as unsigned 32-bit values up
	/// to the first difference, a prefix first; the empty name is the empty
	/// text. For sorted listings that must be the same in every run.
	struct AlphCompare {
		static bool compare(const StringName &p_a, const StringName &p_b);
		_FORCE_INLINE_ bool operator()(const StringName &p_a, const StringName &p_b) const { return compare(p_a, p_b); }
	};

	/// Creates the table. Runs once, single-threaded, before any name is
	/// built; a second call while set up reports and changes nothing.
	static void setup();
	/// Destroys the table: every entry goes back to the pool. Entries still
	/// held by non-static names are counted and, with verbose output, listed.
	/// Names that outlive it keep dangling pointers and do nothing when destroyed.
	static void cleanup();
	/// True between `setup()` and `cleanup()`.
	static bool is_configured() { return configured; }

	/// Fills a class-name slot with the static name `p_text` (8-bit, `p_length`
	/// bytes; only the text up to its 0 byte is used) unless another thread
	/// filled it first. Serialised by its own slot lock, taken before the
	/// table lock. Callers test the slot before calling.
	static void init_static_slot(const char *p_text, size_t p_length, StringName *p_slot);

	/// Number of entries currently in the table (walks every chain under the
	/// table lock: for tests and diagnostics only).
	static uint32_t get_entry_count();

private:
	_Data *_data = nullptr;

	/// Read without synchronisation: set-up and clean-up run while no other
	/// thread builds names.
	static bool configured;

	_FORCE_INLINE_ uintptr_t _address() const { return reinterpret_cast<uintptr_t>(_data); }

	_FORCE_INLINE_ void _copy_from(const StringName &p_other) {
		_data = nullptr;
		if (p_other._data == nullptr) {
			return;
		}
		if (unlikely(!configured)) {
			_report_unconfigured_copy();
			return;
		}
		if (p_other._data->take_reference()) {
			_data = p_other._data;
		}
	}
	static void _report_unconfigured_copy();
};

bool operator==(const char *p_text, const StringName &p_name);
bool operator!=(const char *p_text, const StringName &p_name);
bool operator==(const String &p_text, const StringName &p_name);
bool operator!=(const String &p_text, const StringName &p_name);

/// A name cached in a function-local static: built once, on first use, from
/// 8-bit text as a static name, and released at exit. For names that hot
/// code compares against over and over.
#define SNAME(m_text)                                                 \
	([]() -> const StringName & {                                     \
		static const StringName _cached_static_name(m_text, true); \
		return _cached_static_name;                                   \
	})()
