#include "core/object/call_queue.h"

#include "core/error/error_macros.h"
#include "core/object/message_queue.h"
#include "core/object/object.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"

#include <alloca.h>
#include <cstdio>
#include <new>

namespace {

/// The name of the method callable a notification message carries.
const StringName &notification_method_name() {
	static StringName slot;
	return StringName::get_static_slot(&slot, "notification", 12);
}

} // namespace

/// Holds the queue's mutex for one operation, unless the queue is the calling
/// thread's own queue (which only that thread touches).
class CallQueue::QueueLock {
	const Mutex *held;

public:
	explicit QueueLock(const CallQueue *p_queue) :
			held(MessageQueue::thread_singleton == p_queue ? nullptr : &p_queue->mutex) {
		if (held != nullptr) {
			held->lock();
		}
	}
	~QueueLock() {
		if (held != nullptr) {
			held->unlock();
		}
	}
	QueueLock(const QueueLock &) = delete;
	QueueLock &operator=(const QueueLock &) = delete;

	void temp_unlock() {
		if (held != nullptr) {
			held->unlock();
		}
	}
	void temp_relock() {
		if (held != nullptr) {
			held->lock();
		}
	}
};

uint32_t CallQueue::Message::room() const {
	if ((type & MESSAGE_KIND_MASK) == MESSAGE_NOTIFICATION) {
		return HEADER_BYTES;
	}
	return HEADER_BYTES + ARGUMENT_BYTES * uint32_t(args);
}

CallQueue::CallQueue(int p_max_pages, const String &p_error_text) :
		max_pages(p_max_pages < 1 ? 1u : uint32_t(p_max_pages)), error_text(p_error_text) {
	if (p_max_pages < 1) {
		ERR_PRINT("A call queue needs room for at least one page; using one.");
	}
}

CallQueue::~CallQueue() {
	{
		QueueLock lock(this);
		_destroy_messages();
	}
	for (Page *page : pages) {
		allocator.free(page);
	}
}

void CallQueue::_destroy_messages() {
	for (uint32_t page_index = 0; page_index < pages_used; page_index++) {
		uint32_t offset = 0;
		while (offset < page_bytes[page_index]) {
			Message *message = reinterpret_cast<Message *>(pages[page_index]->data + offset);
			offset += message->room();
			if ((message->type & MESSAGE_KIND_MASK) != MESSAGE_NOTIFICATION) {
				Variant *arguments = message->arguments();
				for (int i = 0; i < message->args; i++) {
					arguments[i].~Variant();
				}
			}
			message->~Message();
		}
	}
	if (!pages.is_empty()) {
		pages_used = 1;
		page_bytes[0] = 0;
	}
}

void CallQueue::_add_page() {
	if (pages_used == page_bytes.size()) {
		pages.push_back(allocator.alloc());
		page_bytes.push_back(0);
	}
	page_bytes[pages_used] = 0;
	pages_used++;
}

template <class ReportFull>
bool CallQueue::_ensure_room(uint32_t p_room, ReportFull p_report_full) {
	if (pages.is_empty()) {
		pages.push_back(allocator.alloc());
		page_bytes.push_back(0);
		pages_used = 1;
	}
	if (page_bytes[pages_used - 1] + p_room > PAGE_SIZE_BYTES) {
		if (pages_used == max_pages) {
			p_report_full();
			drops.out_of_memory++;
			statistics();
			return false;
		}
		_add_page();
	}
	return true;
}

CallQueue::Message *CallQueue::_message_slot() {
	return reinterpret_cast<Message *>(pages[pages_used - 1]->data + page_bytes[pages_used - 1]);
}

Error CallQueue::push_callablep(const Callable &p_callable, const Variant **p_args, int p_argcount, bool p_show_error) {
	// A negative count would wrap the room below the page size.
	ERR_FAIL_COND_V(p_argcount < 0, ERR_INVALID_PARAMETER);
	const uint32_t room_needed = HEADER_BYTES + ARGUMENT_BYTES * uint32_t(p_argcount);
	ERR_FAIL_COND_V_MSG(room_needed > uint32_t(PAGE_SIZE_BYTES), ERR_INVALID_PARAMETER,
			"Message is too large to fit on a page (" + String::num_int64(PAGE_SIZE_BYTES) + " bytes), consider passing less arguments.");

	QueueLock lock(this);
	const bool fits = _ensure_room(room_needed, [&]() {
		fprintf(stderr, "Failed method: %s. Message queue out of memory. %s\n", String(p_callable).utf8().get_data(), error_text.utf8().get_data());
	});
	if (!fits) {
		return ERR_OUT_OF_MEMORY;
	}

	Message *message = new (_message_slot()) Message;
	message->callable = p_callable;
	message->args = int16_t(p_argcount);
	message->type = MESSAGE_CALL;
	if (p_show_error) {
		message->type |= SHOW_ERROR_FLAG;
	}
	// A valid callable that names no object (a free function, a lambda) has
	// nothing that could vanish before the flush: it always runs.
	if (p_callable.get_object_id().is_null() && p_callable.is_valid()) {
		message->type |= NULL_TARGET_OK_FLAG;
	}
	Variant *arguments = message->arguments();
	for (int i = 0; i < p_argcount; i++) {
		new (&arguments[i]) Variant(*p_args[i]);
	}
	page_bytes[pages_used - 1] += room_needed;
	return OK;
}

Error CallQueue::push_callp(ObjectID p_id, const StringName &p_method, const Variant **p_args, int p_argcount, bool p_show_error) {
	return push_callablep(Callable(p_id, p_method), p_args, p_argcount, p_show_error);
}

Error CallQueue::push_notification(ObjectID p_id, int p_notification) {
	ERR_FAIL_COND_V(p_notification < 0, ERR_INVALID_PARAMETER);

	QueueLock lock(this);
	const bool fits = _ensure_room(HEADER_BYTES, [&]() {
		fprintf(stderr, "Failed notification: %d target ID: %s. Message queue out of memory. %s\n", p_notification,
				String::num_int64(int64_t(p_id)).utf8().get_data(), error_text.utf8().get_data());
	});
	if (!fits) {
		return ERR_OUT_OF_MEMORY;
	}

	Message *message = new (_message_slot()) Message;
	message->callable = Callable(p_id, notification_method_name());
	message->type = MESSAGE_NOTIFICATION;
	message->args = int16_t(p_notification);
	message->notification = int32_t(p_notification);
	page_bytes[pages_used - 1] += HEADER_BYTES;
	return OK;
}

Error CallQueue::push_set(ObjectID p_id, const StringName &p_property, const Variant &p_value) {
	const uint32_t room_needed = HEADER_BYTES + ARGUMENT_BYTES;

	QueueLock lock(this);
	const bool fits = _ensure_room(room_needed, [&]() {
		const Object *target = ObjectDB::get_instance(p_id);
		const String class_name = target != nullptr ? target->get_class() : String("null");
		fprintf(stderr, "Failed set: %s: %s target ID: %s. Message queue out of memory. %s\n", class_name.utf8().get_data(),
				String(p_property).utf8().get_data(), String::num_int64(int64_t(p_id)).utf8().get_data(), error_text.utf8().get_data());
	});
	if (!fits) {
		return ERR_OUT_OF_MEMORY;
	}

	Message *message = new (_message_slot()) Message;
	message->callable = Callable(p_id, p_property);
	message->type = MESSAGE_SET;
	message->args = 1;
	new (message->arguments()) Variant(p_value);
	page_bytes[pages_used - 1] += room_needed;
	return OK;
}

/// Runs one deferred call; a failure is reported only when asked.
static void _call_function(const Callable &p_callable, const Variant **p_args, int p_argcount, bool p_show_error) {
	Variant result;
	Callable::CallError error;
	p_callable.callp(p_args, p_argcount, result, error);
	if (error.error != Callable::CallError::CALL_OK && p_show_error) {
		ERR_PRINT("Error calling deferred method: " + Callable::callable_call_error_text(p_callable, p_args, p_argcount, error) + ".");
	}
}

Error CallQueue::flush() {
	QueueLock lock(this);
	if (pages.is_empty()) {
		return OK;
	}
	if (flushing) {
		return ERR_BUSY;
	}
	flushing = true;

	uint64_t dropped = 0;
	uint32_t page_index = 0;
	uint32_t offset = 0;
	// `pages_used` and the byte counts are read again at every step: messages
	// pushed by the running ones (or by other threads) run in this flush.
	while (page_index < pages_used) {
		if (offset >= page_bytes[page_index]) {
			break;
		}
		Message *message = reinterpret_cast<Message *>(pages[page_index]->data + offset);
		offset += message->room();
		Object *target = message->callable.get_object();
		const uint16_t kind = message->type & MESSAGE_KIND_MASK;

		lock.temp_unlock();
		Variant *arguments = message->arguments();
		const int argument_count = kind == MESSAGE_NOTIFICATION ? 0 : message->args;
		switch (kind) {
			case MESSAGE_NOTIFICATION:
				if (target != nullptr) {
					target->notification(message->notification);
				} else {
					dropped++;
				}
				break;
			case MESSAGE_SET:
				if (target != nullptr) {
					target->set(message->callable.get_method(), arguments[0]);
				} else {
					dropped++;
				}
				break;
			case MESSAGE_CALL:
				if (target != nullptr || (message->type & NULL_TARGET_OK_FLAG)) {
					const Variant **pointers = argument_count > 0 ? static_cast<const Variant **>(alloca(sizeof(Variant *) * argument_count)) : nullptr;
					for (int i = 0; i < argument_count; i++) {
						pointers[i] = &arguments[i];
					}
					_call_function(message->callable, pointers, argument_count, (message->type & SHOW_ERROR_FLAG) != 0);
				} else {
					dropped++;
				}
				break;
			default:
				break;
		}
		for (int i = 0; i < argument_count; i++) {
			arguments[i].~Variant();
		}
		message->~Message();
		lock.temp_relock();

		if (offset == page_bytes[page_index]) {
			page_index++;
			offset = 0;
		}
	}

	page_bytes[0] = 0;
	pages_used = 1;
	flushing = false;
	drops.freed_target += dropped;
	lock.temp_unlock();
	// Told once per flush, outside the lock: a reporter may push more work.
	if (dropped > 0) {
		WARN_PRINT("Dropped " + String::num_int64(int64_t(dropped)) + " deferred message(s): the target object was freed before the queue was flushed.");
	}
	lock.temp_relock();
	return OK;
}

bool CallQueue::is_empty() const {
	QueueLock lock(this);
	return pages_used == 0 || (pages_used == 1 && page_bytes[0] == 0);
}

bool CallQueue::is_flushing() const {
	QueueLock lock(this);
	return flushing;
}

uint32_t CallQueue::get_pages_used() const {
	QueueLock lock(this);
	return pages_used;
}

uint32_t CallQueue::get_pages_allocated() const {
	QueueLock lock(this);
	return pages.size();
}

uint32_t CallQueue::get_page_bytes(uint32_t p_page) const {
	QueueLock lock(this);
	return p_page < page_bytes.size() ? page_bytes[p_page] : 0;
}

CallQueue::DropCounts CallQueue::get_drop_counts() const {
	QueueLock lock(this);
	return drops;
}

void CallQueue::statistics() {
	QueueLock lock(this);
	HashMap<StringName, int> set_count;
	HashMap<Callable, int> call_count;
	HashMap<int, int> notify_count;
	int null_count = 0;

	for (uint32_t page_index = 0; page_index < pages_used; page_index++) {
		uint32_t offset = 0;
		while (offset < page_bytes[page_index]) {
			Message *message = reinterpret_cast<Message *>(pages[page_index]->data + offset);
			offset += message->room();
			const Object *target = message->callable.get_object();
			bool counted = false;
			switch (message->type & MESSAGE_KIND_MASK) {
				case MESSAGE_NOTIFICATION:
					if (target != nullptr) {
						notify_count[message->notification]++;
						counted = true;
					}
					break;
				case MESSAGE_SET:
					if (target != nullptr) {
						set_count[message->callable.get_method()]++;
						counted = true;
					}
					break;
				case MESSAGE_CALL:
					if (target != nullptr || (message->type & NULL_TARGET_OK_FLAG)) {
						call_count[message->callable]++;
						counted = true;
					}
					break;
				default:
					break;
			}
			if (!counted) {
				printf("Object was deleted while awaiting a callback.\n");
				null_count++;
			}
		}
	}

	printf("TOTAL PAGES: %d (%d bytes).\n", int(pages_used), int(pages_used * PAGE_SIZE_BYTES));
	printf("NULL count: %d.\n", null_count);
	for (const KeyValue<StringName, int> &E : set_count) {
		printf("SET %s: %d.\n", String(E.key).utf8().get_data(), E.value);
	}
	for (const KeyValue<Callable, int> &E : call_count) {
		printf("CALL %s: %d.\n", String(E.key).utf8().get_data(), E.value);
	}
	for (const KeyValue<int, int> &E : notify_count) {
		printf("NOTIFY %d: %d.\n", E.key, E.value);
	}
	fflush(stdout);
}
