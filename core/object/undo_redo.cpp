#include "core/object/undo_redo.h"

#include "core/error/error_macros.h"
#include "core/object/class_db_bind.h"
#include "core/os/ticks.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

// The guards every add operation shares, in their order, kept as macros so
// that each report names the operation that was refused.
#define UNDO_REDO_FAIL_IF_NO_OPEN_ACTION()   \
	ERR_FAIL_COND(action_level <= 0);        \
	ERR_FAIL_COND((current_action + 1) >= actions.size())

namespace {

uint64_t monotonic_msec() {
	return get_ticks_usec() / 1000;
}

/// The reference that keeps `p_object` alive, when it is reference counted.
Ref<RefCounted> keep_alive(Object *p_object) {
	RefCounted *counted = Object::cast_to<RefCounted>(p_object);
	return counted != nullptr ? Ref<RefCounted>(counted) : Ref<RefCounted>();
}

} // namespace

void UndoRedo::Operation::delete_reference() {
	if (kind != KIND_REFERENCE) {
		return;
	}
	if (ref.is_valid()) {
		ref.unref();
		return;
	}
	if (Object *held = ObjectDB::get_instance(object)) {
		memdelete(held);
	}
}

UndoRedo::UndoRedo() = default;

UndoRedo::~UndoRedo() {
	// An action left open would make the clear below refuse and leak the
	// objects its reference operations hold by id; it is dropped instead.
	if (action_level > 0) {
		action_level = 0;
		merging = false;
	}
	clear_history(true);
}

void UndoRedo::create_action(const String &p_name, MergeMode p_mode, bool p_backward_undo_ops) {
	const uint64_t now = clock != nullptr ? clock() : monotonic_msec();

	if (action_level == 0) {
		_discard_redo();

		const int last = actions.size() - 1;
		const bool merge = p_mode != MERGE_DISABLE && !actions.is_empty() && actions[last].name == p_name &&
				actions[last].undo_in_reverse == p_backward_undo_ops && now < actions[last].last_tick_msec + MERGE_WINDOW_MSEC;
		if (merge) {
			// The last action becomes undone; the coming commit redoes it.
			current_action = actions.size() - 2;
			Action &action = actions.write[last];
			if (p_mode == MERGE_ENDS) {
				List<Operation>::Element *op = action.do_ops.front();
				while (op != nullptr) {
					List<Operation>::Element *next = op->next();
					if (!op->get().force_keep_in_merge_ends) {
						op->get().delete_reference();
						op->erase();
					}
					op = next;
				}
				merged_do_count = 0;
			} else if (p_mode == MERGE_ALL) {
				merged_do_count = action.do_ops.size();
			} else {
				merged_do_count = 0;
			}
			action.last_tick_msec = now;
			// Undo the reversal of the previous commit, so that new undo
			// operations follow the old ones in order of addition.
			if (action.undo_in_reverse) {
				action.undo_ops.reverse();
			}
			merge_mode = p_mode;
			merging = true;
		} else {
			Action action;
			action.name = p_name;
			action.last_tick_msec = now;
			action.undo_in_reverse = p_backward_undo_ops;
			actions.push_back(action);
			merge_mode = MERGE_DISABLE;
			merged_do_count = 0;
		}
	}

	force_keep_in_merge_ends = false;
	action_level++;
}

void UndoRedo::_add_operation(Operation &&p_operation, bool p_undo) {
	Action &action = actions.write[current_action + 1];
	(p_undo ? action.undo_ops : action.do_ops).push_back(std::move(p_operation));
}

#define UNDO_REDO_ADD_METHOD(m_undo)                                                       \
	ERR_FAIL_COND(!p_callable.is_valid());                                                 \
	UNDO_REDO_FAIL_IF_NO_OPEN_ACTION();                                                    \
	if (m_undo && !force_keep_in_merge_ends && merge_mode == MERGE_ENDS) {                 \
		return;                                                                            \
	}                                                                                      \
	const ObjectID object_id = p_callable.get_object_id();                                 \
	Object *object = ObjectDB::get_instance(object_id);                                    \
	ERR_FAIL_COND(object_id.is_valid() && object == nullptr);                              \
	Operation op;                                                                          \
	op.kind = Operation::KIND_METHOD;                                                      \
	op.force_keep_in_merge_ends = m_undo ? force_keep_in_merge_ends : false;               \
	op.callable = p_callable;                                                              \
	op.object = object_id;                                                                 \
	op.ref = keep_alive(object);                                                           \
	op.name = p_callable.get_method();                                                     \
	if (op.name.is_empty()) {                                                              \
		op.name = StringName(String(p_callable));                                          \
	}                                                                                      \
	_add_operation(std::move(op), m_undo)

void UndoRedo::add_do_method(const Callable &p_callable) {
	UNDO_REDO_ADD_METHOD(false);
}

void UndoRedo::add_undo_method(const Callable &p_callable) {
	UNDO_REDO_ADD_METHOD(true);
}

#define UNDO_REDO_ADD_PROPERTY(m_undo)                                                     \
	ERR_FAIL_NULL(p_object);                                                               \
	UNDO_REDO_FAIL_IF_NO_OPEN_ACTION();                                                    \
	if (m_undo && !force_keep_in_merge_ends && merge_mode == MERGE_ENDS) {                 \
		return;                                                                            \
	}                                                                                      \
	Operation op;                                                                          \
	op.kind = Operation::KIND_PROPERTY;                                                    \
	op.force_keep_in_merge_ends = m_undo ? force_keep_in_merge_ends : false;               \
	op.object = p_object->get_instance_id();                                               \
	op.ref = keep_alive(p_object);                                                         \
	op.name = p_property;                                                                  \
	op.value = p_value;                                                                    \
	_add_operation(std::move(op), m_undo)

void UndoRedo::add_do_property(Object *p_object, const StringName &p_property, const Variant &p_value) {
	UNDO_REDO_ADD_PROPERTY(false);
}

void UndoRedo::add_undo_property(Object *p_object, const StringName &p_property, const Variant &p_value) {
	UNDO_REDO_ADD_PROPERTY(true);
}

#define UNDO_REDO_ADD_REFERENCE(m_undo)                                                    \
	ERR_FAIL_NULL(p_object);                                                               \
	UNDO_REDO_FAIL_IF_NO_OPEN_ACTION();                                                    \
	if (m_undo && !force_keep_in_merge_ends && merge_mode == MERGE_ENDS) {                 \
		return;                                                                            \
	}                                                                                      \
	Operation op;                                                                          \
	op.kind = Operation::KIND_REFERENCE;                                                   \
	op.force_keep_in_merge_ends = m_undo ? force_keep_in_merge_ends : false;               \
	op.object = p_object->get_instance_id();                                               \
	op.ref = keep_alive(p_object);                                                         \
	_add_operation(std::move(op), m_undo)

void UndoRedo::add_do_reference(Object *p_object) {
	UNDO_REDO_ADD_REFERENCE(false);
}

void UndoRedo::add_undo_reference(Object *p_object) {
	UNDO_REDO_ADD_REFERENCE(true);
}

void UndoRedo::start_force_keep_in_merge_ends() {
	UNDO_REDO_FAIL_IF_NO_OPEN_ACTION();
	force_keep_in_merge_ends = true;
}

void UndoRedo::end_force_keep_in_merge_ends() {
	UNDO_REDO_FAIL_IF_NO_OPEN_ACTION();
	force_keep_in_merge_ends = false;
}

void UndoRedo::_discard_redo() {
	if (current_action == actions.size() - 1) {
		return;
	}
	for (int i = current_action + 1; i < actions.size(); i++) {
		for (Operation &op : actions.write[i].do_ops) {
			op.delete_reference();
		}
	}
	actions.resize(current_action + 1);
}

void UndoRedo::_pop_history_tail() {
	_discard_redo();
	if (actions.is_empty()) {
		return;
	}
	for (Operation &op : actions.write[0].undo_ops) {
		op.delete_reference();
	}
	actions.remove_at(0);
	if (current_action >= 0) {
		current_action--;
	}
}

void UndoRedo::commit_action(bool p_execute) {
	ERR_FAIL_COND(action_level <= 0);
	action_level--;
	if (action_level > 0) {
		return; // An inner level closed.
	}

	const bool merged = merging;
	if (merging) {
		// The redo below raises the version again: a merge leaves it where
		// the first commit left it.
		version--;
		merging = false;
	}

	if (!actions.is_empty() && actions[actions.size() - 1].undo_in_reverse) {
		actions.write[actions.size() - 1].undo_ops.reverse();
	}

	committing++;
	_redo(p_execute);
	committing--;

	if (max_steps > 0) {
		while (actions.size() > max_steps) {
			_pop_history_tail();
		}
	}

	if (!merged && callback != nullptr && !actions.is_empty()) {
		callback(callback_ud, actions[actions.size() - 1].name);
	}
}

void UndoRedo::_process_operation_list(List<Operation>::Element *p_op, bool p_execute) {
	LocalVector<const Variant *> arguments;
	arguments.reserve(16);
	Vector<Variant> binds;

	for (List<Operation>::Element *E = p_op; E != nullptr; E = E->next()) {
		Operation &op = E->get();
		// The object may have been freed since; an operation without any
		// object (a custom callable) is skipped the same way.
		Object *object = ObjectDB::get_instance(op.object);
		if (object == nullptr) {
			continue;
		}

		switch (op.kind) {
			case Operation::KIND_METHOD: {
				if (p_execute) {
					Callable::CallError ce;
					Variant ret;
					op.callable.callp(nullptr, 0, ret, ce);
					if (ce.error != Callable::CallError::CALL_OK) {
						ERR_PRINT(vformat("Error calling UndoRedo method operation '%s': %s.", String(op.name),
								Callable::call_error_text(object, op.name, nullptr, 0, ce)));
					}
				}
				if (method_callback != nullptr) {
					binds.clear();
					if (op.callable.is_custom() && op.callable.get_bound_arguments_count() > 0) {
						op.callable.get_bound_arguments_ref(binds);
					}
					if (binds.is_empty()) {
						method_callback(method_callback_ud, object, op.name, nullptr, 0);
					} else {
						arguments.clear();
						for (int i = 0; i < binds.size(); i++) {
							arguments.push_back(&binds[i]);
						}
						method_callback(method_callback_ud, object, op.name, arguments.ptr(), int(arguments.size()));
					}
				}
			} break;
			case Operation::KIND_PROPERTY: {
				if (p_execute) {
					object->set(op.name, op.value);
				}
				if (property_callback != nullptr) {
					property_callback(prop_callback_ud, object, op.name, op.value);
				}
			} break;
			case Operation::KIND_REFERENCE: {
			} break;
		}
	}
}

void UndoRedo::_emit_version_changed() {
	emit_signalp(SNAME("version_changed"), nullptr, 0);
}

bool UndoRedo::_redo(bool p_execute) {
	ERR_FAIL_COND_V(action_level > 0, false);
	if ((current_action + 1) >= actions.size()) {
		return false; // Nothing to redo.
	}
	current_action++;

	// With `MERGE_ALL`, the operations an earlier commit ran are not run again.
	List<Operation>::Element *start = actions.write[current_action].do_ops.front();
	while (merged_do_count > 0 && start != nullptr) {
		start = start->next();
		merged_do_count--;
	}
	merged_do_count = 0;

	_process_operation_list(start, p_execute);
	version++;
	_emit_version_changed();
	return true;
}

bool UndoRedo::redo() {
	return _redo(true);
}

bool UndoRedo::undo() {
	ERR_FAIL_COND_V(action_level > 0, false);
	if (current_action < 0) {
		return false; // Nothing to undo.
	}
	_process_operation_list(actions.write[current_action].undo_ops.front(), true);
	current_action--;
	version--;
	_emit_version_changed();
	return true;
}

void UndoRedo::clear_history(bool p_increase_version) {
	ERR_FAIL_COND(action_level > 0);
	_discard_redo();
	while (!actions.is_empty()) {
		_pop_history_tail();
	}
	if (p_increase_version) {
		version++;
		_emit_version_changed();
	}
}

String UndoRedo::get_current_action_name() const {
	ERR_FAIL_COND_V(action_level > 0, "");
	if (current_action < 0) {
		return String();
	}
	return actions[current_action].name;
}

String UndoRedo::get_action_name(int p_id) {
	ERR_FAIL_INDEX_V(p_id, actions.size(), "");
	return actions[p_id].name;
}

int UndoRedo::get_history_count() {
	ERR_FAIL_COND_V(action_level > 0, -1);
	return actions.size();
}

int UndoRedo::get_current_action() {
	ERR_FAIL_COND_V(action_level > 0, -1);
	return current_action;
}

void UndoRedo::set_commit_notify_callback(CommitNotifyCallback p_callback, void *p_ud) {
	callback = p_callback;
	callback_ud = p_ud;
}

void UndoRedo::set_method_notify_callback(MethodNotifyCallback p_method_callback, void *p_ud) {
	method_callback = p_method_callback;
	method_callback_ud = p_ud;
}

void UndoRedo::set_property_notify_callback(PropertyNotifyCallback p_property_callback, void *p_ud) {
	property_callback = p_property_callback;
	prop_callback_ud = p_ud;
}

void UndoRedo::_bind_methods() {
	ClassDB::bind_method("create_action", &UndoRedo::create_action, int(MERGE_DISABLE), false);
	ClassDB::bind_method("commit_action", &UndoRedo::commit_action, true);
	ClassDB::bind_method("is_committing_action", &UndoRedo::is_committing_action);
	ClassDB::bind_method("add_do_method", &UndoRedo::add_do_method);
	ClassDB::bind_method("add_undo_method", &UndoRedo::add_undo_method);
	ClassDB::bind_method("add_do_property", &UndoRedo::add_do_property);
	ClassDB::bind_method("add_undo_property", &UndoRedo::add_undo_property);
	ClassDB::bind_method("add_do_reference", &UndoRedo::add_do_reference);
	ClassDB::bind_method("add_undo_reference", &UndoRedo::add_undo_reference);
	ClassDB::bind_method("start_force_keep_in_merge_ends", &UndoRedo::start_force_keep_in_merge_ends);
	ClassDB::bind_method("end_force_keep_in_merge_ends", &UndoRedo::end_force_keep_in_merge_ends);
	ClassDB::bind_method("get_history_count", &UndoRedo::get_history_count);
	ClassDB::bind_method("get_current_action", &UndoRedo::get_current_action);
	ClassDB::bind_method("get_action_name", &UndoRedo::get_action_name);
	ClassDB::bind_method("clear_history", &UndoRedo::clear_history, true);
	ClassDB::bind_method("get_current_action_name", &UndoRedo::get_current_action_name);
	ClassDB::bind_method("has_undo", &UndoRedo::has_undo);
	ClassDB::bind_method("has_redo", &UndoRedo::has_redo);
	ClassDB::bind_method("get_version", &UndoRedo::get_version);
	ClassDB::bind_method("set_max_steps", &UndoRedo::set_max_steps);
	ClassDB::bind_method("get_max_steps", &UndoRedo::get_max_steps);
	ClassDB::bind_method("redo", &UndoRedo::redo);
	ClassDB::bind_method("undo", &UndoRedo::undo);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "max_steps", PROPERTY_HINT_RANGE, "0,50,1,or_greater"), "set_max_steps", "get_max_steps");

	ADD_SIGNAL(MethodInfo("version_changed"));

	BIND_ENUM_CONSTANT(MERGE_DISABLE);
	BIND_ENUM_CONSTANT(MERGE_ENDS);
	BIND_ENUM_CONSTANT(MERGE_ALL);
}
