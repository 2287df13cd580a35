// Signals and connections of objects.
//
// Locks: an emitter's signal mutex guards its signal map. The incoming
// connection lists of targets are guarded by one process-wide lock that is
// always taken last and held only for a list operation, so an emitter never
// needs the target's signal mutex and no two signal mutexes are ever waited
// for in opposite orders.

#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/script.h"
#include "core/object/object_extras.h"
#include "core/object/ref_counted.h"
#include "core/os/memory.h"

namespace {

/// Guards every object's incoming-connection list (innermost lock).
BinaryMutex connection_lists_lock;

/// Holds an object's signal mutex when it has one.
class SignalLock {
	Mutex *mutex;

public:
	explicit SignalLock(Mutex *p_mutex) :
			mutex(p_mutex) {
		if (mutex != nullptr) {
			mutex->lock();
		}
	}
	~SignalLock() {
		if (mutex != nullptr) {
			mutex->unlock();
		}
	}
	void unlock() {
		if (mutex != nullptr) {
			mutex->unlock();
			mutex = nullptr;
		}
	}
};

/// Adds `p_connection` to the incoming list of the object `p_target`.
List<Connection>::Element *link_incoming(Object *p_target, ObjectExtras &p_extras, const Connection &p_connection) {
	MutexLock lock(connection_lists_lock);
	(void)p_target;
	return p_extras.connections.push_back(p_connection);
}

} // namespace

void Object::add_user_signal(const MethodInfo &p_signal) {
	ERR_FAIL_COND_MSG(p_signal.name.is_empty(), "Signal name cannot be empty.");
	const StringName name(p_signal.name);
	ERR_FAIL_COND_MSG(ClassDB::has_signal(get_class_name(), name), String("User signal's name conflicts with a built-in signal of '") + get_class() + "'.");
	SignalLock lock(signal_mutex);
	ObjectExtras &e = _get_extras();
	ERR_FAIL_COND_MSG(e.signal_map.has(name), String("Trying to add already existing signal '") + p_signal.name + "'.");
	SignalData data;
	data.user = p_signal;
	e.signal_map.insert(name, data);
}

bool Object::has_user_signal(const StringName &p_name) const {
	SignalLock lock(signal_mutex);
	if (extras == nullptr) {
		return false;
	}
	const SignalData *data = extras->signal_map.getptr(p_name);
	return data != nullptr && !data->user.name.is_empty();
}

bool Object::_has_script_signal(const StringName &p_name) const {
	if (extras == nullptr || extras->script.get_type() != Variant::OBJECT) {
		return false;
	}
	const Ref<Script> script(extras->script);
	return script.is_valid() && script->has_script_signal(p_name);
}

bool Object::has_signal(const StringName &p_name) const {
	return _has_script_signal(p_name) || ClassDB::has_signal(get_class_name(), p_name) || has_user_signal(p_name);
}

Error Object::connect(const StringName &p_signal, const Callable &p_callable, uint32_t p_flags) {
	ERR_FAIL_COND_V_MSG(p_callable.is_null(), ERR_INVALID_PARAMETER, String("Cannot connect to '") + String(p_signal) + "': the provided callable is null.");
	if (p_callable.is_standard()) {
		ERR_FAIL_NULL_V_MSG(p_callable.get_object(), ERR_INVALID_PARAMETER,
				String("Cannot connect to '") + String(p_signal) + "' to callable '" + String(p_callable) + "': the callable object is null.");
	} else {
		ERR_FAIL_COND_V_MSG(!p_callable.is_valid(), ERR_INVALID_PARAMETER,
				String("Cannot connect to '") + String(p_signal) + "': the provided callable is not valid: '" + String(p_callable) + "'.");
	}

	SignalLock lock(signal_mutex);
	ObjectExtras &e = _get_extras();
	SignalData *data = e.signal_map.getptr(p_signal);
	if (data == nullptr) {
		const bool known = ClassDB::has_signal(get_class_name(), p_signal) || _has_script_signal(p_signal);
		ERR_FAIL_COND_V_MSG(!known, ERR_INVALID_PARAMETER,
				String("In Object of type '") + get_class() + "': Attempt to connect nonexistent signal '" + String(p_signal) + "' to callable '" + String(p_callable) + "'.");
		data = &e.signal_map.insert(p_signal, SignalData())->value;
	}

	const Callable &base = *p_callable.get_base_comparator();
	if (SignalSlot *existing = data->slot_map.getptr(base)) {
		if (p_flags & CONNECT_REFERENCE_COUNTED) {
			existing->reference_count++;
			return OK;
		}
		ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER, String("Signal '") + String(p_signal) + "' is already connected to given callable '" + String(p_callable) + "' in that object.");
	}

	SignalSlot slot;
	slot.conn.signal = Signal(get_instance_id(), p_signal);
	slot.conn.callable = p_callable;
	slot.conn.flags = p_flags;
	slot.reference_count = (p_flags & CONNECT_REFERENCE_COUNTED) ? 1 : 0;
	if (Object *target = p_callable.get_object()) {
		slot.target = target->get_instance_id();
		slot.back_link = link_incoming(target, target->_get_extras(), slot.conn);
	}
	data->slot_map.insert(base, slot);
	return OK;
}

bool Object::_disconnect(const StringName &p_signal, const Callable &p_callable, bool p_force) {
	ERR_FAIL_COND_V_MSG(p_callable.is_null(), false, String("Cannot disconnect from '") + String(p_signal) + "': the provided callable is null.");
	SignalLock lock(signal_mutex);
	SignalData *data = extras != nullptr ? extras->signal_map.getptr(p_signal) : nullptr;
	const bool known = data != nullptr || ClassDB::has_signal(get_class_name(), p_signal) || _has_script_signal(p_signal);
	if (data == nullptr) {
		if (known) {
			ERR_FAIL_V_MSG(false, String("Attempt to disconnect a nonexistent connection from '") + to_string() + "'. Signal: '" + String(p_signal) + "', callable: '" + String(p_callable) + "'.");
		}
		ERR_FAIL_V_MSG(false, String("Disconnecting nonexistent signal '") + String(p_signal) + "' in '" + to_string() + "'.");
	}
	const Callable &base = *p_callable.get_base_comparator();
	SignalSlot *slot = data->slot_map.getptr(base);
	ERR_FAIL_NULL_V_MSG(slot, false, String("Attempt to disconnect a nonexistent connection from '") + to_string() + "'. Signal: '" + String(p_signal) + "', callable: '" + String(p_callable) + "'.");

	if (!p_force) {
		slot->reference_count--;
		if (slot->reference_count > 0) {
			return false;
		}
	}
	if (slot->back_link != nullptr) {
		// Re-resolved by id: a target that is gone has already dropped its list.
		if (Object *target = ObjectDB::get_instance(slot->target)) {
			MutexLock list_lock(connection_lists_lock);
			if (target->extras != nullptr) {
				target->extras->connections.erase(slot->back_link);
			}
		}
	}
	data->slot_map.erase(base);
	if (data->slot_map.is_empty() && ClassDB::has_signal(get_class_name(), p_signal)) {
		extras->signal_map.erase(p_signal);
	}
	return true;
}

bool Object::is_connected(const StringName &p_signal, const Callable &p_callable) const {
	ERR_FAIL_COND_V_MSG(p_callable.is_null(), false, String("Cannot determine if connected to '") + String(p_signal) + "': the provided callable is null.");
	SignalLock lock(signal_mutex);
	if (extras != nullptr) {
		if (const SignalData *data = extras->signal_map.getptr(p_signal)) {
			return data->slot_map.has(*p_callable.get_base_comparator());
		}
	}
	ERR_FAIL_COND_V_MSG(!ClassDB::has_signal(get_class_name(), p_signal), false, String("Nonexistent signal: '") + String(p_signal) + "'.");
	return false;
}

bool Object::has_connections(const StringName &p_signal) const {
	SignalLock lock(signal_mutex);
	if (extras != nullptr) {
		if (const SignalData *data = extras->signal_map.getptr(p_signal)) {
			return !data->slot_map.is_empty();
		}
	}
	ERR_FAIL_COND_V_MSG(!ClassDB::has_signal(get_class_name(), p_signal), false, String("Nonexistent signal: '") + String(p_signal) + "'.");
	return false;
}

Error Object::emit_signalp(const StringName &p_signal, const Variant **p_args, int p_argcount) {
	if (_block_signals) {
		return ERR_CANT_ACQUIRE_RESOURCE;
	}

	// The handlers are copied out first (a handler may disconnect any of
	// them); up to this many copies live on the stack, copy-constructed in
	// place, so ordinary emissions allocate nothing.
	constexpr int STACK_SLOTS = 16;
	alignas(Callable) unsigned char stack_storage[STACK_SLOTS * sizeof(Callable)];
	uint32_t stack_flags[STACK_SLOTS];
	Callable *callables = reinterpret_cast<Callable *>(stack_storage);
	uint32_t *flags = stack_flags;
	int count = 0;
	{
		SignalLock lock(signal_mutex);
		SignalData *data = extras != nullptr ? extras->signal_map.getptr(p_signal) : nullptr;
		if (data == nullptr) {
			return ERR_UNAVAILABLE;
		}
		count = int(data->slot_map.size());
		if (count > STACK_SLOTS) {
			callables = static_cast<Callable *>(Memory::alloc_static(sizeof(Callable) * size_t(count)));
			flags = memnew_arr(uint32_t, size_t(count));
		}
		int i = 0;
		for (const KeyValue<Callable, SignalSlot> &E : data->slot_map) {
			new (&callables[i]) Callable(E.value.conn.callable);
			flags[i] = E.value.conn.flags;
			i++;
		}
		// One-shot connections leave before any call runs.
		for (i = 0; i < count; i++) {
			if (flags[i] & CONNECT_ONE_SHOT) {
				_disconnect(p_signal, callables[i], false);
			}
		}
	}

	// A counted emitter stays alive until the emission ends.
	RefCounted *counted = _ref_counted ? static_cast<RefCounted *>(this) : nullptr;
	const bool held = counted != nullptr && counted->reference();
	const ObjectID self_id = get_instance_id();
	Object *self = this;

	Error result = OK;
	for (int i = 0; i < count; i++) {
		const Callable &callable = callables[i];
		if (!callable.is_valid()) {
			continue;
		}
		if (flags[i] & CONNECT_DEFERRED) {
			callable.call_deferredp(p_args, p_argcount);
			continue;
		}
		if (self != nullptr) {
			self->_emitting = true;
		}
		Variant ret;
		CallError ce;
		callable.callp(p_args, p_argcount, ret, ce);
		// A plain emitter may have been freed by the handler: from here on it
		// is only reached again through its id.
		if (self != nullptr && !held) {
			self = ObjectDB::get_instance(self_id);
		}
		if (self != nullptr) {
			self->_emitting = false;
		}
		if (ce.error != CallError::CALL_OK) {
			Object *target = callable.get_object();
			if (ce.error == CallError::CALL_ERROR_INVALID_METHOD && target != nullptr && !ClassDB::class_exists(target->get_class_name())) {
				continue;
			}
			ERR_PRINT(String("Error calling from signal '") + String(p_signal) + "' to callable: " +
					Callable::callable_call_error_text(callable, p_args, p_argcount, ce) + ".");
			result = ERR_METHOD_NOT_FOUND;
		}
	}

	for (int i = 0; i < count; i++) {
		callables[i].~Callable();
	}
	if (flags != stack_flags) {
		Memory::free_static(callables);
		memdelete_arr(flags);
	}
	if (held && counted->unreference()) {
		memdelete(counted);
	}
	return result;
}

void Object::get_signal_connection_list(const StringName &p_signal, List<Connection> *p_connections) const {
	SignalLock lock(signal_mutex);
	if (extras == nullptr) {
		return;
	}
	if (const SignalData *data = extras->signal_map.getptr(p_signal)) {
		for (const KeyValue<Callable, SignalSlot> &E : data->slot_map) {
			p_connections->push_back(E.value.conn);
		}
	}
}

void Object::get_incoming_connections(List<Connection> *p_connections) const {
	MutexLock lock(connection_lists_lock);
	if (extras == nullptr) {
		return;
	}
	for (const Connection &connection : extras->connections) {
		p_connections->push_back(connection);
	}
}

void Object::get_signal_list(List<MethodInfo> *p_signals) const {
	SignalLock lock(signal_mutex);
	const Ref<Script> script(get_script());
	if (script.is_valid()) {
		script->get_script_signal_list(p_signals);
	}
	ClassDB::get_signal_list(get_class_name(), p_signals);
	if (extras != nullptr) {
		for (const KeyValue<StringName, SignalData> &E : extras->signal_map) {
			if (!E.value.user.name.is_empty()) {
				p_signals->push_back(E.value.user);
			}
		}
	}
}

void Object::_teardown_signals() {
	{
		SignalLock lock(signal_mutex);
		// Outgoing: unlink every back-link from its live target, then forget the signals.
		while (!extras->signal_map.is_empty()) {
			SignalData &data = extras->signal_map.begin()->value;
			for (KeyValue<Callable, SignalSlot> &E : data.slot_map) {
				if (E.value.back_link == nullptr) {
					continue;
				}
				if (Object *target = ObjectDB::get_instance(E.value.target)) {
					MutexLock list_lock(connection_lists_lock);
					if (target->extras != nullptr) {
						target->extras->connections.erase(E.value.back_link);
					}
				}
			}
			extras->signal_map.remove(extras->signal_map.begin());
		}
	}
	// Incoming: each emitter removes its connection to this object. This
	// object's signal mutex is not held meanwhile, so two objects dying at
	// once while connected both ways never wait for each other.
	for (;;) {
		Connection connection;
		{
			MutexLock list_lock(connection_lists_lock);
			if (extras->connections.is_empty()) {
				break;
			}
			connection = extras->connections.front()->get();
		}
		bool removed = false;
		if (Object *emitter = ObjectDB::get_instance(connection.signal.get_object_id())) {
			removed = emitter->_disconnect(connection.signal.get_name(), connection.callable, true);
		}
		if (!removed) {
			MutexLock list_lock(connection_lists_lock);
			if (!extras->connections.is_empty()) {
				extras->connections.pop_front();
			}
		}
	}
}
