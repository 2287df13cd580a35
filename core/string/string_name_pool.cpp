// Paged pool of name-table entries.

#include "core/string/string_name_pool.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/os/process_diagnostics.h"

#include <new>
#include <typeinfo>

StringNameEntryPool::~StringNameEntryPool() {
	if (available_count < page_count * PAGE_SIZE) {
		// Some entries are still held: freeing their pages would leave the
		// holders pointing into freed memory, so the pages stay.
		if (is_leak_reporting_enabled()) {
			report_error("~PagedAllocator", "./core/templates/paged_allocator", __LINE__,
					(String("Pages in use exist at exit in PagedAllocator: ") + typeid(StringName::_Data).name()));
		}
		return;
	}
	for (uint32_t i = 0; i < page_count; i++) {
		Memory::free_static(pages[i]);
		Memory::free_static(free_lists[i]);
	}
	if (pages != nullptr) {
		Memory::free_static(pages);
		Memory::free_static(free_lists);
	}
	pages = nullptr;
	free_lists = nullptr;
	page_count = 0;
	available_count = 0;
}

void StringNameEntryPool::_add_page() {
	const uint32_t page = page_count;
	pages = static_cast<StringName::_Data **>(
			Memory::realloc_static(pages, sizeof(StringName::_Data *) * (page + 1)));
	free_lists = static_cast<StringName::_Data ***>(
			Memory::realloc_static(free_lists, sizeof(StringName::_Data **) * (page + 1)));
	pages[page] = static_cast<StringName::_Data *>(Memory::alloc_static(sizeof(StringName::_Data) * PAGE_SIZE));
	free_lists[page] = static_cast<StringName::_Data **>(Memory::alloc_static(sizeof(StringName::_Data *) * PAGE_SIZE));
	for (uint32_t i = 0; i < PAGE_SIZE; i++) {
		free_lists[page][i] = &pages[page][i];
	}
	page_count++;
	available_count += PAGE_SIZE;
}

StringName::_Data *StringNameEntryPool::take() {
	if (unlikely(available_count == 0)) {
		_add_page();
	}
	available_count--;
	StringName::_Data *slot = free_lists[available_count >> PAGE_SHIFT][available_count & PAGE_MASK];
	return new (slot) StringName::_Data();
}

void StringNameEntryPool::give_back(StringName::_Data *p_entry) {
	p_entry->~_Data();
	free_lists[available_count >> PAGE_SHIFT][available_count & PAGE_MASK] = p_entry;
	available_count++;
}
