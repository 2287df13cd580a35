#include "core/object/message_queue.h"

#include "core/error/error_macros.h"
#include "core/object/message_queue_settings.h"

#include <algorithm>
#include <cstdint>

namespace {

/// The page limit for a size in MiB (256 pages of 4096 bytes each).
int pages_for_megabytes(int p_megabytes) {
	return int(std::clamp<int64_t>(int64_t(p_megabytes) * 256, 1, INT32_MAX));
}

} // namespace

MessageQueue::MessageQueue() :
		CallQueue(pages_for_megabytes(MessageQueueSettings::max_size_mb), String(OUT_OF_MEMORY_TEXT)) {
	ERR_FAIL_COND_MSG(main_singleton != nullptr, "A main message queue already exists; this one works as a plain queue.");
	main_singleton = this;
}

MessageQueue::~MessageQueue() {
	if (main_singleton == this) {
		main_singleton = nullptr;
	}
}

void MessageQueue::defer_callable(const Callable &p_callable, const Variant **p_args, int p_argcount) {
	CallQueue *queue = get_singleton();
	ERR_FAIL_NULL_MSG(queue, "No message queue exists to defer the call to.");
	queue->push_callablep(p_callable, p_args, p_argcount, true);
}
