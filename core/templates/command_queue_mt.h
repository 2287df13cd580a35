#pragma once

// A queue of member-function calls carried from any thread to one consumer.
//
// Producers append command records (target, member function, copies of the
// arguments) under a mutex; the consumer thread drains them in push order.
// A producer that needs the call done, or its result, pushes a synchronous
// command and sleeps until the consumer has run it.
//
// The mutex is not held while a command runs: a command may push to its own
// queue (those commands run later in the same drain) and producers are never
// blocked by a long command. The drain therefore never reads the buffer that
// producers append to: it swaps the pending buffer out and runs that batch,
// and repeats until nothing is left, so a command's storage never moves
// while it runs.

#include "core/error/error_macros.h"
#include "core/os/condition_variable.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/templates/safe_refcount.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

/// Cross-thread command queue; any number of producers, one consumer at a
/// time. A synchronous push must not be made from the consumer thread while
/// it is not draining: it would wait for its own drain.
class CommandQueueMT {
public:
	/// Wakes the worker-pool task that drains a queue (the pool's
	/// notify-yield-over). Installed once by the worker pool.
	typedef void (*PumpWakeFunc)(int64_t p_task_id);

	/// A queued call. Built in place in the queue's buffer, run once, then
	/// destroyed in place.
	struct CommandBase {
		/// Whether a producer sleeps until this command has run.
		bool sync = false;

		/// Runs the stored call.
		virtual void call() = 0;
		/// Move-constructs this command at `p_dest` and destroys this one
		/// (used when the buffer grows).
		virtual void relocate_to(void *p_dest) = 0;
		virtual ~CommandBase() = default;
	};

	/// A call whose result, if any, is discarded.
	template <typename T, typename M, typename... Args>
	struct Command final : CommandBase {
		T *instance;
		M method;
		std::tuple<Args...> args;

		template <typename... FwdArgs>
		Command(T *p_instance, M p_method, FwdArgs &&...p_args) :
				instance(p_instance), method(p_method), args(std::forward<FwdArgs>(p_args)...) {}

		void call() override {
			call_with(std::index_sequence_for<Args...>{});
		}
		template <size_t... I>
		void call_with(std::index_sequence<I...>) {
			(instance->*method)(std::get<I>(args)...);
		}
		void relocate_to(void *p_dest) override {
			::new (p_dest) Command(std::move(*this));
			this->~Command();
		}
	};

	/// A call whose result is written through a pointer the producer supplies.
	template <typename T, typename M, typename R, typename... Args>
	struct CommandRet final : CommandBase {
		T *instance;
		M method;
		R *ret;
		std::tuple<Args...> args;

		template <typename... FwdArgs>
		CommandRet(T *p_instance, M p_method, R *p_ret, FwdArgs &&...p_args) :
				instance(p_instance), method(p_method), ret(p_ret), args(std::forward<FwdArgs>(p_args)...) {}

		void call() override {
			call_with(std::index_sequence_for<Args...>{});
		}
		template <size_t... I>
		void call_with(std::index_sequence<I...>) {
			*ret = (instance->*method)(std::get<I>(args)...);
		}
		void relocate_to(void *p_dest) override {
			::new (p_dest) CommandRet(std::move(*this));
			this->~CommandRet();
		}
	};

	/// Snapshot of the synchronisation tickets (for diagnostics and tests).
	struct SyncState {
		uint32_t head = 0; ///< Synchronous commands run so far.
		uint32_t tail = 0; ///< Synchronous commands pushed so far.
		uint32_t awaiters = 0; ///< Producers sleeping on their ticket.
	};

private:
	/// Bytes of the size word in front of every record.
	static constexpr uint32_t RECORD_HEADER = 8;

	/// Pending records back to back: a 64-bit size (the command's size
	/// rounded up to 8, so every record stays 8-byte aligned), then the
	/// command. The capacity is kept between drains.
	struct RecordBuffer {
		uint8_t *data = nullptr;
		uint32_t size = 0;
		uint32_t capacity = 0;
	};

	BinaryMutex mutex;
	RecordBuffer pending_records;
	RecordBuffer draining_records;
	ConditionVariable sync_cond;
	uint32_t sync_head = 0;
	uint32_t sync_tail = 0;
	uint32_t sync_awaiters = 0;
	int64_t pump_task_id = -1;
	bool draining = false;
	SafeFlag has_pending;

	static inline PumpWakeFunc pump_waker = nullptr;

	static constexpr uint32_t record_size_of(size_t p_command_size) {
		return static_cast<uint32_t>((p_command_size + 7) & ~size_t(7));
	}

	/// Makes room for `p_bytes` more bytes at the end of the pending buffer;
	/// returns where they start. Fatal when out of memory or past 4 GiB.
	uint8_t *grow_pending(uint32_t p_bytes);
	/// Marks the queue pending and wakes the pump task. Mutex held.
	void after_push();
	/// Takes a ticket for the synchronous command just pushed and sleeps
	/// until it has run. Mutex held (released while sleeping).
	void wait_for_ticket(MutexLock<BinaryMutex> &p_lock);
	static void destroy_records(RecordBuffer &p_buffer);

	template <typename Cmd, typename... FwdArgs>
	void emplace_command(bool p_sync, FwdArgs &&...p_args) {
		static_assert(alignof(Cmd) <= 8, "Command arguments must not need more than 8-byte alignment.");
		constexpr uint32_t size = record_size_of(sizeof(Cmd));
		uint8_t *record = grow_pending(RECORD_HEADER + size);
		const uint64_t size_word = size;
		memcpy(record, &size_word, sizeof(size_word));
		Cmd *command = ::new (record + RECORD_HEADER) Cmd(std::forward<FwdArgs>(p_args)...);
		command->sync = p_sync;
	}

public:
	/// Installs the worker pool's wake-up; null removes it.
	static void set_pump_waker(PumpWakeFunc p_waker) { pump_waker = p_waker; }

	/// Sets the worker-pool task that drains this queue (−1 for none); every
	/// push wakes it through the pump waker.
	void set_pump_task_id(int64_t p_task_id) {
		MutexLock lock(mutex);
		pump_task_id = p_task_id;
	}

	/// Queues `p_instance->*p_method(p_args...)` and returns at once. The
	/// arguments are copied (or moved) into the queue.
	template <typename T, typename M, typename... Args>
	void push(T *p_instance, M p_method, Args &&...p_args) {
		MutexLock lock(mutex);
		emplace_command<Command<T, M, std::decay_t<Args>...>>(false, p_instance, p_method, std::forward<Args>(p_args)...);
		after_push();
	}

	/// Queues the call and sleeps until the consumer has run it.
	template <typename T, typename M, typename... Args>
	void push_and_sync(T *p_instance, M p_method, Args &&...p_args) {
		MutexLock lock(mutex);
		emplace_command<Command<T, M, std::decay_t<Args>...>>(true, p_instance, p_method, std::forward<Args>(p_args)...);
		after_push();
		wait_for_ticket(lock);
	}

	/// Queues the call and sleeps until the consumer has run it; the result
	/// is then in `*r_ret`.
	template <typename T, typename M, typename R, typename... Args>
	void push_and_ret(T *p_instance, M p_method, R *r_ret, Args &&...p_args) {
		MutexLock lock(mutex);
		emplace_command<CommandRet<T, M, R, std::decay_t<Args>...>>(true, p_instance, p_method, r_ret,
				std::forward<Args>(p_args)...);
		after_push();
		wait_for_ticket(lock);
	}

	/// Runs every pending command in push order, also those pushed while the
	/// drain runs. A drain started while one is in progress (for example by
	/// a command) returns at once.
	void flush_all();

	/// Drains when something is pending; the test costs one atomic load.
	_FORCE_INLINE_ void flush_if_pending() {
		if (has_pending.is_set()) {
			flush_all();
		}
	}

	/// Whether commands wait to be drained.
	_FORCE_INLINE_ bool is_pending() const { return has_pending.is_set(); }

	/// Current tickets.
	SyncState get_sync_state() const;

	CommandQueueMT() = default;
	CommandQueueMT(const CommandQueueMT &) = delete;
	CommandQueueMT &operator=(const CommandQueueMT &) = delete;
	/// Destroys the commands never run (without running them).
	~CommandQueueMT();
};
