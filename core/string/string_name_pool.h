#pragma once

// The paged pool that name-table entries come from. Internal to the name
// table: include only from string_name.cpp and its tests.

#include "core/string/string_name.h"

#include <cstdint>

/// Hands out `StringName::_Data` entries from pages of `PAGE_SIZE` entries
/// instead of one heap allocation each; a returned entry is reused before a
/// new page is taken. Pages are kept until process exit.
///
/// Not synchronised: every take and give-back happens under the name
/// table's mutex.
class StringNameEntryPool {
public:
	/// Entries per page (a power of two).
	static constexpr uint32_t PAGE_SIZE = 4096;
	static constexpr uint32_t PAGE_SHIFT = 12;
	static constexpr uint32_t PAGE_MASK = PAGE_SIZE - 1;
	static_assert((1u << PAGE_SHIFT) == PAGE_SIZE);

	constexpr StringNameEntryPool() = default;
	/// At exit: frees every page when every entry is back; otherwise reports
	/// the entries still in use (when leak reporting is on) and keeps the pages.
	~StringNameEntryPool();
	StringNameEntryPool(const StringNameEntryPool &) = delete;
	StringNameEntryPool &operator=(const StringNameEntryPool &) = delete;

	/// A fresh entry: both counts 0, empty text, hash 0, no neighbours.
	StringName::_Data *take();
	/// Destroys the entry's text and makes the entry available again.
	void give_back(StringName::_Data *p_entry);

	/// Number of pages allocated so far.
	uint32_t get_page_count() const { return page_count; }
	/// Number of entries ready to be handed out without a new page.
	uint32_t get_available_count() const { return available_count; }

private:
	/// Raw storage of each page (`PAGE_SIZE` entries).
	StringName::_Data **pages = nullptr;
	/// Per page, `PAGE_SIZE` free-entry pointers; entry k of the free list is
	/// at `free_lists[k >> PAGE_SHIFT][k & PAGE_MASK]`.
	StringName::_Data ***free_lists = nullptr;
	uint32_t page_count = 0;
	uint32_t available_count = 0;

	void _add_page();
};
