#pragma once

// Per-thread state that every worker-pool task starts with at its default.
//
// Two pieces of thread-local state belong to other layers: the scene layer's
// "safe for nodes" flag and the message-queue override a thread may install.
// A pool thread runs many unrelated tasks (nested ones too, while it waits),
// so the pool saves that state before each task, resets it, and restores it
// afterwards. The owners install the accessors here at start-up; until they
// do, there is no such state and saving and restoring do nothing.

/// Hooks through which the pool saves, resets and restores per-thread state.
struct TaskThreadState {
	/// What one task found on its thread, restored when it ends.
	struct Saved {
		/// The thread's safe-for-nodes flag.
		bool safe_for_nodes = false;
		/// The thread's message-queue override (null: the main queue).
		void *message_queue_override = nullptr;
	};

	/// Accessors installed by the owners; each may be null.
	struct Hooks {
		bool (*get_safe_for_nodes)() = nullptr;
		void (*set_safe_for_nodes)(bool p_safe) = nullptr;
		/// Null when the thread uses the main queue.
		void *(*get_message_queue_override)() = nullptr;
		void (*set_message_queue_override)(void *p_queue) = nullptr;
	};

	/// Installs the hooks (start-up, before the pool starts threads).
	static void set_hooks(const Hooks &p_hooks) { hooks() = p_hooks; }

	/// Saves the calling thread's state and resets it to the defaults
	/// (not safe for nodes, no override).
	static Saved save_and_reset() {
		Saved saved;
		const Hooks &h = hooks();
		if (h.get_safe_for_nodes != nullptr) {
			saved.safe_for_nodes = h.get_safe_for_nodes();
		}
		if (h.get_message_queue_override != nullptr) {
			saved.message_queue_override = h.get_message_queue_override();
		}
		if (h.set_safe_for_nodes != nullptr) {
			h.set_safe_for_nodes(false);
		}
		if (h.set_message_queue_override != nullptr) {
			h.set_message_queue_override(nullptr);
		}
		return saved;
	}

	/// Puts back what `save_and_reset` saved.
	static void restore(const Saved &p_saved) {
		const Hooks &h = hooks();
		if (h.set_safe_for_nodes != nullptr) {
			h.set_safe_for_nodes(p_saved.safe_for_nodes);
		}
		if (h.set_message_queue_override != nullptr) {
			h.set_message_queue_override(p_saved.message_queue_override);
		}
	}

private:
	static Hooks &hooks() {
		static Hooks installed;
		return installed;
	}
};
