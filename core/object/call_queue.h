#pragma once

// Deferred work: method calls, notifications and property sets addressed to
// objects, written in place into fixed 4096-byte pages and run later, in push
// order, when the queue is flushed. Pages are taken on demand, kept after a
// flush and reused, so a steady frame pushes and flushes without allocating.

#include "core/error/error_list.h"
#include "core/object/object_id.h"
#include "core/os/mutex.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"
#include "core/variant/callable.h"

#include <cstdint>

class Object;
class Variant;

/// A queue of deferred messages. Any thread may push; the queue's recursive
/// mutex serialises pushes and the flush's bookkeeping and is released while
/// a message runs, so a running message may push more (they run in the same
/// flush). A queue installed as a thread's own queue
/// (`MessageQueue::thread_singleton`) is used by that thread without locking.
class CallQueue {
public:
	/// Bytes in one page. A message never straddles two pages.
	static constexpr uint32_t PAGE_SIZE_BYTES = 4096;
	/// Pages carved from the general allocator at once (64 KiB).
	static constexpr uint32_t PAGES_PER_BLOCK = 16;

	/// Message kinds (low 13 bits of a message's type word).
	enum MessageKind : uint16_t {
		MESSAGE_CALL = 0,
		MESSAGE_NOTIFICATION = 1,
		MESSAGE_SET = 2,
	};
	static constexpr uint16_t MESSAGE_KIND_MASK = 0x1FFF;
	/// A call that runs although its callable names no object (a valid
	/// custom callable without a target).
	static constexpr uint16_t NULL_TARGET_OK_FLAG = 0x2000;
	/// A failed call is reported by the flush.
	static constexpr uint16_t SHOW_ERROR_FLAG = 0x4000;

	/// Bytes of a message header (callable, type word, count, number).
	static constexpr uint32_t HEADER_BYTES = 24;
	/// Bytes of one argument (one `Variant`).
	static constexpr uint32_t ARGUMENT_BYTES = 24;
	/// Most arguments one call can carry: (4096 - 24) / 24.
	static constexpr int MAX_ARGUMENTS = int((PAGE_SIZE_BYTES - HEADER_BYTES) / ARGUMENT_BYTES);

	/// One page of raw message bytes; handed out zero-filled.
	struct Page {
		alignas(16) uint8_t data[PAGE_SIZE_BYTES];
	};

	/// Messages the queue could not deliver, since it was made.
	struct DropCounts {
		/// Messages refused at push because the queue was full.
		uint64_t out_of_memory = 0;
		/// Messages skipped at flush because their target object was freed.
		uint64_t freed_target = 0;
	};

private:
	/// Header of one message; the arguments follow it in the page.
	struct Message {
		Callable callable;
		/// Kind (low 13 bits) and flags.
		uint16_t type = 0;
		/// Argument count of a call or a set.
		int16_t args = 0;
		/// Notification number (full 32 bits: a 16-bit field would deliver
		/// a different notification for numbers above 32767).
		int32_t notification = 0;

		Variant *arguments() { return reinterpret_cast<Variant *>(reinterpret_cast<uint8_t *>(this) + HEADER_BYTES); }
		/// Bytes this message occupies in its page.
		uint32_t room() const;
	};
	static_assert(sizeof(Callable) == 16, "A message header holds a 16-byte callable.");
	static_assert(sizeof(Message) == HEADER_BYTES, "A message header is 24 bytes.");

	Mutex mutex;
	PagedAllocator<Page, true, PAGES_PER_BLOCK> allocator;
	/// Every page ever taken, in order of use; kept until destruction.
	LocalVector<Page *> pages;
	/// Bytes used in each page of `pages`.
	LocalVector<uint32_t> page_bytes;
	/// Most pages in use at once.
	uint32_t max_pages = 0;
	/// Pages holding messages; messages are appended to page `pages_used - 1`.
	uint32_t pages_used = 0;
	bool flushing = false;
	/// Appended to the out-of-memory reports.
	String error_text;
	DropCounts drops;

	/// The lock of one operation: the mutex, unless this queue is the calling
	/// thread's own queue.
	class QueueLock;

	/// Makes sure a page receives messages; false (after the report made by
	/// `p_report_full`) when the message of `p_room` bytes does not fit and
	/// the queue is full. Caller holds the lock.
	template <class ReportFull>
	bool _ensure_room(uint32_t p_room, ReportFull p_report_full);
	/// Makes the next page current (reused, or taken when all are in use).
	void _add_page();
	/// Where the next message of the current page goes.
	Message *_message_slot();
	/// Destroys the arguments and callable of every queued message and
	/// empties the queue. Caller holds the lock.
	void _destroy_messages();

public:
	/// A queue that may hold `p_max_pages` pages (at least 1); `p_error_text`
	/// ends its out-of-memory reports.
	explicit CallQueue(int p_max_pages = 8192, const String &p_error_text = String());
	CallQueue(const CallQueue &) = delete;
	CallQueue &operator=(const CallQueue &) = delete;
	/// Destroys the pending messages without running them and returns every page.
	virtual ~CallQueue();

	/// Queues a call of `p_callable` with copies of the arguments.
	/// `p_show_error` makes the flush report a failed call.
	/// `ERR_INVALID_PARAMETER` when more than `MAX_ARGUMENTS` are given,
	/// `ERR_OUT_OF_MEMORY` when the queue is full (reported on stderr).
	Error push_callablep(const Callable &p_callable, const Variant **p_args, int p_argcount, bool p_show_error = false);
	/// Queues a call with the given values; failures are reported at flush.
	template <class... Args>
	Error push_callable(const Callable &p_callable, const Args &...p_args);
	/// Queues a call of method `p_method` on the object `p_id`, reporting
	/// failures at flush only when `p_show_error`.
	Error push_callp(ObjectID p_id, const StringName &p_method, const Variant **p_args, int p_argcount, bool p_show_error = false);
	/// Queues notification `p_notification` (not negative) for object `p_id`.
	Error push_notification(ObjectID p_id, int p_notification);
	/// Queues setting property `p_property` of object `p_id` to `p_value`.
	Error push_set(ObjectID p_id, const StringName &p_property, const Variant &p_value);

	/// Runs every queued message in order, including those queued while it
	/// runs. `ERR_BUSY` (nothing run) when a flush of this queue is running.
	Error flush();
	/// Destroys every queued message without running it.
	void clear();
	/// True when no message waits.
	bool is_empty() const;
	/// True while a flush of this queue runs.
	bool is_flushing() const;

	/// Prints a summary of the queued messages to standard output.
	void statistics();

	/// Pages holding messages (1 after a flush, 0 before the first push).
	uint32_t get_pages_used() const;
	/// Pages taken from the allocator (never shrinks).
	uint32_t get_pages_allocated() const;
	/// Bytes used in page `p_page` (0 for a page not taken).
	uint32_t get_page_bytes(uint32_t p_page) const;
	/// Most pages in use at once.
	uint32_t get_max_pages() const { return max_pages; }
	/// Bytes that may be queued: the page limit times the page size.
	uint64_t get_max_buffer_bytes() const { return uint64_t(max_pages) * PAGE_SIZE_BYTES; }
	/// The text that ends the out-of-memory reports.
	const String &get_error_text() const { return error_text; }
	/// Undelivered messages counted since the queue was made.
	DropCounts get_drop_counts() const;
};

#include "core/variant/variant.h"

template <class... Args>
Error CallQueue::push_callable(const Callable &p_callable, const Args &...p_args) {
	if constexpr (sizeof...(Args) == 0) {
		return push_callablep(p_callable, nullptr, 0, true);
	} else {
		const Variant values[sizeof...(Args)] = { Variant(p_args)... };
		const Variant *pointers[sizeof...(Args)];
		for (size_t i = 0; i < sizeof...(Args); i++) {
			pointers[i] = &values[i];
		}
		return push_callablep(p_callable, pointers, int(sizeof...(Args)), true);
	}
}
