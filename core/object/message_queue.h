#pragma once

// The engine's main queue of deferred calls, and the choice of queue for
// work deferred on behalf of the calling thread: the thread's own queue when
// it installed one, else the main queue.

#include "core/object/call_queue.h"

/// The main deferred-call queue, made once at start-up and flushed by the
/// frame loop. Its size comes from "memory/limits/message_queue/max_size_mb"
/// (MiB, 256 pages each). A thread may install any `CallQueue` as its own
/// (`set_thread_singleton_override`); deferred work of that thread then goes
/// there and the thread flushes it itself.
class MessageQueue : public CallQueue {
public:
	/// The main queue, or null before start-up and after shut-down.
	static inline MessageQueue *main_singleton = nullptr;
	/// The calling thread's own queue, or null.
	static inline thread_local CallQueue *thread_singleton = nullptr;

	/// The out-of-memory advice of the main queue.
	static constexpr const char *OUT_OF_MEMORY_TEXT =
			"Message queue out of memory. Try increasing 'memory/limits/message_queue/max_size_mb' in project settings.";

	/// The queue for work deferred by the calling thread: its own, else the
	/// main one (null when neither exists).
	static CallQueue *get_singleton() { return thread_singleton != nullptr ? thread_singleton : main_singleton; }
	/// The main queue.
	static MessageQueue *get_main_singleton() { return main_singleton; }
	/// Installs `p_queue` as the calling thread's own queue (null removes it).
	static void set_thread_singleton_override(CallQueue *p_queue) { thread_singleton = p_queue; }

	/// Makes the main queue from the current settings and installs it as the
	/// main singleton (a second main queue is refused with a report and
	/// works as a plain queue).
	MessageQueue();
	/// Clears the main singleton (when it is this queue).
	~MessageQueue() override;

	/// Queues a call with arguments on the calling thread's queue, reporting
	/// failures at flush. Used by `Callable::call_deferredp`.
	static void defer_callable(const Callable &p_callable, const Variant **p_args, int p_argcount);
};
