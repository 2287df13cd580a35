#pragma once

// A linear history of named actions. Each action holds the "do" operations
// that perform it and the "undo" operations that revert it: method calls,
// property assignments, and references that keep objects alive while the
// action may still be redone or undone. Actions opened while another is open
// are folded into it; an action created shortly after one of the same name
// can be merged into it instead of becoming a new entry.

#include "core/object/bind_arg.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

/// Undo/redo history. Used from one thread (normally the main thread); takes
/// no locks of its own.
class UndoRedo : public Object {
	ORMCLASS(UndoRedo, Object);

public:
	/// How a new action with the name of the previous one is treated when it
	/// is created within `MERGE_WINDOW_MSEC` of it.
	enum MergeMode {
		/// Never merge.
		MERGE_DISABLE,
		/// Merge, keeping the first action's undo operations and the last do operations.
		MERGE_ENDS,
		/// Merge, keeping every operation of both.
		MERGE_ALL,
	};

	/// Two actions of the same name closer than this merge (milliseconds).
	static constexpr uint64_t MERGE_WINDOW_MSEC = 800;

	/// Told after every commit that did not merge.
	typedef void (*CommitNotifyCallback)(void *p_ud, const String &p_name);
	/// Told of every processed method operation, with its bound arguments.
	typedef void (*MethodNotifyCallback)(void *p_ud, Object *p_base, const StringName &p_name, const Variant **p_args, int p_argcount);
	/// Told of every processed property operation.
	typedef void (*PropertyNotifyCallback)(void *p_ud, Object *p_base, const StringName &p_property, const Variant &p_value);

	/// The millisecond clock used to time merges.
	typedef uint64_t (*ClockFunc)();

private:
	struct Operation {
		enum Kind {
			KIND_METHOD,
			KIND_PROPERTY,
			KIND_REFERENCE,
		};

		Kind kind = KIND_METHOD;
		/// Survives a `MERGE_ENDS` merge.
		bool force_keep_in_merge_ends = false;
		/// Keeps a reference-counted target alive while the operation exists.
		Ref<RefCounted> ref;
		ObjectID object;
		/// The method or property name, for reports and the hooks.
		StringName name;
		Callable callable;
		Variant value;

		/// Releases (or, for an object held only by id, deletes) the
		/// referenced object of a reference operation.
		void delete_reference();
	};

	struct Action {
		String name;
		List<Operation> do_ops;
		List<Operation> undo_ops;
		uint64_t last_tick_msec = 0;
		bool undo_in_reverse = false;
	};

	Vector<Action> actions;
	int current_action = -1;
	bool force_keep_in_merge_ends = false;
	int action_level = 0;
	int max_steps = 0;
	MergeMode merge_mode = MERGE_DISABLE;
	bool merging = false;
	uint64_t version = 1;
	/// Leading do operations of the open action that an earlier commit already ran.
	int merged_do_count = 0;

	CommitNotifyCallback callback = nullptr;
	void *callback_ud = nullptr;
	void *method_callback_ud = nullptr;
	void *prop_callback_ud = nullptr;
	MethodNotifyCallback method_callback = nullptr;
	PropertyNotifyCallback property_callback = nullptr;

	int committing = 0;
	ClockFunc clock = nullptr;

	/// Appends a built operation to the open action's do or undo list.
	void _add_operation(Operation &&p_operation, bool p_undo);
	/// Shared guards of the add operations; false after a report.
	bool _can_add() const;
	void _discard_redo();
	void _pop_history_tail();
	bool _redo(bool p_execute);
	void _process_operation_list(List<Operation>::Element *p_op, bool p_execute);
	void _emit_version_changed();

protected:
	static void _bind_methods();

public:
	UndoRedo();
	~UndoRedo() override;

	/// Opens an action (or, while one is open, a nested level whose name,
	/// mode and flag are ignored). `p_backward_undo_ops`: undo runs the undo
	/// operations in reverse order of their addition.
	void create_action(const String &p_name = String(), MergeMode p_mode = MERGE_DISABLE, bool p_backward_undo_ops = false);

	void add_do_method(const Callable &p_callable);
	void add_undo_method(const Callable &p_callable);
	void add_do_property(Object *p_object, const StringName &p_property, const Variant &p_value);
	void add_undo_property(Object *p_object, const StringName &p_property, const Variant &p_value);
	/// Keeps `p_object` for the do side: while the action is undone and may be
	/// redone. An object held only by id is deleted when the action is dropped
	/// from the redo side.
	void add_do_reference(Object *p_object);
	/// Keeps `p_object` for the undo side; deleted (when held only by id)
	/// when the action falls off the start of the history.
	void add_undo_reference(Object *p_object);

	/// Undo operations added between these are kept even in a `MERGE_ENDS` merge.
	void start_force_keep_in_merge_ends();
	void end_force_keep_in_merge_ends();

	/// Closes a level; the outermost commit performs the action (runs its do
	/// operations when `p_execute`).
	void commit_action(bool p_execute = true);
	bool is_committing_action() const { return committing > 0; }

	bool redo();
	bool undo();
	/// Drops every action (refused while an action is open).
	void clear_history(bool p_increase_version = true);

	String get_current_action_name() const;
	String get_action_name(int p_id);
	/// -1 after a report while an action is open.
	int get_history_count();
	int get_current_action();

	bool has_undo() const { return current_action >= 0; }
	bool has_redo() const { return (current_action + 1) < actions.size(); }

	/// Raised by every commit, redo and `clear_history(true)`, lowered by every undo.
	uint64_t get_version() const { return version; }

	/// The history limit; 0 or less is unlimited.
	void set_max_steps(int p_max_steps) { max_steps = p_max_steps; }
	int get_max_steps() const { return max_steps; }

	void set_commit_notify_callback(CommitNotifyCallback p_callback, void *p_ud);
	void set_method_notify_callback(MethodNotifyCallback p_method_callback, void *p_ud);
	void set_property_notify_callback(PropertyNotifyCallback p_property_callback, void *p_ud);

	/// Replaces the millisecond clock (null: the monotonic clock).
	void set_clock(ClockFunc p_clock) { clock = p_clock; }
};

VARIANT_ENUM_CAST(UndoRedo::MergeMode);
