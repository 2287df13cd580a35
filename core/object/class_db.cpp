#include "core/object/class_db.h"

#include "core/object/class_record.h"
#include "core/object/method_bind.h"
#include "core/object/object_extension.h"
#include "core/os/rw_lock.h"

namespace {

/// The registry tables. Heap-allocated on first use and freed by `cleanup`,
/// so that nothing depends on the order of static constructors.
struct Registry {
	HashMap<StringName, ClassRecord> classes;
	HashMap<StringName, StringName> compat_classes;
	HashMap<StringName, HashMap<StringName, Variant>> property_defaults;
	ClassDB::APIType current_api = ClassDB::API_CORE;
};

Registry *registry = nullptr;
RWLock registry_lock;
thread_local ClassDB::Lock::State thread_lock_state = ClassDB::Lock::STATE_UNLOCKED;

Registry &reg() {
	if (unlikely(registry == nullptr)) {
		registry = memnew(Registry);
	}
	return *registry;
}

/// Walks `p_record` and its ancestors, calling `p_visit(record)` until it answers true.
template <class F>
ClassRecord *walk(ClassRecord *p_record, F p_visit) {
	for (ClassRecord *record = p_record; record != nullptr; record = record->parent_record) {
		if (p_visit(record)) {
			return record;
		}
	}
	return nullptr;
}

/// "A.B.C" → "B"; "A.B" → "B"; "A" → "A": the bare enumeration name.
StringName bare_enum_name(const StringName &p_enum) {
	const String text = p_enum;
	const char32_t *chars = text.get_data();
	const int length = text.length();
	int dot = -1;
	for (int i = 0; i < length; i++) {
		if (chars[i] == '.') {
			dot = i;
			break;
		}
	}
	if (dot < 0) {
		return p_enum;
	}
	int end = dot + 1;
	while (end < length && chars[end] != '.') {
		end++;
	}
	return StringName(String(chars + dot + 1, end - dot - 1));
}

void destroy_bind(MethodBind *p_bind) {
	memdelete(p_bind);
}

} // namespace

// Lock ------------------------------------------------------------------------

ClassDB::Lock::Lock(State p_state) {
	if (p_state == STATE_WRITE) {
		if (thread_lock_state == STATE_UNLOCKED) {
			taken = STATE_WRITE;
			thread_lock_state = STATE_WRITE;
			registry_lock.write_lock();
		} else if (thread_lock_state == STATE_READ) {
			CRASH_NOW_MSG("Lock can't be upgraded from read to write.");
		}
	} else if (thread_lock_state == STATE_UNLOCKED) {
		taken = STATE_READ;
		thread_lock_state = STATE_READ;
		registry_lock.read_lock();
	}
}

ClassDB::Lock::~Lock() {
	if (taken == STATE_WRITE) {
		registry_lock.write_unlock();
		thread_lock_state = STATE_UNLOCKED;
	} else if (taken == STATE_READ) {
		registry_lock.read_unlock();
		thread_lock_state = STATE_UNLOCKED;
	}
}

// Classes -----------------------------------------------------------------------

ClassRecord *ClassDB::find_class_info(const StringName &p_class) {
	if (registry == nullptr || registry->classes.is_empty()) {
		return nullptr;
	}
	return registry->classes.getptr(p_class);
}

void ClassDB::_add_class(const StringName &p_class, const StringName &p_inherits) {
	Lock lock(Lock::STATE_WRITE);
	Registry &r = reg();
	ERR_FAIL_COND_MSG(r.classes.has(p_class), String("Class '") + String(p_class) + "' already exists.");

	ClassRecord &record = r.classes[p_class];
	record.name = p_class;
	record.inherits = p_inherits;
	record.api = r.current_api;
	if (p_inherits.is_empty()) {
		return;
	}
	ClassRecord *parent = r.classes.getptr(p_inherits);
	if (parent == nullptr) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"!classes.has(ti.inherits)\" is true.");
		return;
	}
	record.parent_record = parent;
}

void ClassDB::_register_class(const StringName &p_class, Object *(*p_creator)(bool), void *p_identity, bool p_virtual) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *t = find_class_info(p_class);
	ERR_FAIL_NULL(t);
	if (p_creator != nullptr) {
		t->creation_func = p_creator;
		t->is_virtual = p_virtual;
	}
	t->exposed = true;
	t->class_identity = p_identity;
	t->api = reg().current_api;
	if (p_creator != nullptr) {
		_add_resource_base_extension_of(p_class);
	}
}

namespace {

/// Whether a record can make objects (extension classes need a creation callback).
bool record_can_create(const ClassRecord *p_record) {
	if (p_record == nullptr || p_record->disabled || p_record->creation_func == nullptr) {
		return false;
	}
	const bool waived = p_record->extension != nullptr && p_record->extension->exposure_check_waived;
	if (!p_record->exposed && !waived) {
		return false;
	}
	return p_record->extension == nullptr || p_record->extension->create_instance2 != nullptr || p_record->extension->create_instance != nullptr;
}

} // namespace

Object *ClassDB::_instantiate_internal(const StringName &p_class, bool p_notify_postinitialize) {
	ClassRecord *ti = nullptr;
	{
		Lock lock(Lock::STATE_READ);
		ti = find_class_info(p_class);
		if (!record_can_create(ti) && registry != nullptr) {
			if (const StringName *replacement = registry->compat_classes.getptr(p_class)) {
				ti = find_class_info(*replacement);
			}
		}
		const String name = p_class;
		ERR_FAIL_NULL_V_MSG(ti, nullptr, String("Cannot get class '") + name + "'.");
		ERR_FAIL_COND_V_MSG(ti->disabled, nullptr, String("Class '") + name + "' is disabled.");
		ERR_FAIL_COND_V_MSG(!ti->exposed && !(ti->extension != nullptr && ti->extension->exposure_check_waived), nullptr,
				String("Class '") + name + "' isn't exposed.");
		ERR_FAIL_NULL_V_MSG(ti->creation_func, nullptr, String("Class '") + name + "' or its base class cannot be instantiated.");
	}
	// Created outside the lock: a first creation may register its class.
	if (ti->extension != nullptr) {
		if (ti->extension->create_instance2 != nullptr) {
			return ti->extension->create_instance2(ti->extension->class_userdata, p_notify_postinitialize);
		}
		if (ti->extension->create_instance != nullptr) {
			return ti->extension->create_instance(ti->extension->class_userdata);
		}
	}
	return ti->creation_func(p_notify_postinitialize);
}

Object *ClassDB::instantiate(const StringName &p_class) {
	return _instantiate_internal(p_class, true);
}

bool ClassDB::class_exists(const StringName &p_class) {
	Lock lock(Lock::STATE_READ);
	return find_class_info(p_class) != nullptr;
}

bool ClassDB::can_instantiate(const StringName &p_class) {
	Lock lock(Lock::STATE_READ);
	ClassRecord *ti = find_class_info(p_class);
	// Global script classes join here with the script server.
	ERR_FAIL_NULL_V_MSG(ti, false, String("Cannot get class '") + String(p_class) + "'.");
	return record_can_create(ti);
}

bool ClassDB::is_virtual(const StringName &p_class) {
	Lock lock(Lock::STATE_READ);
	ClassRecord *ti = find_class_info(p_class);
	ERR_FAIL_NULL_V_MSG(ti, false, String("Cannot get class '") + String(p_class) + "'.");
	return record_can_create(ti) && ti->is_virtual;
}

bool ClassDB::is_class_exposed(const StringName &p_class) {
	Lock lock(Lock::STATE_READ);
	ClassRecord *ti = find_class_info(p_class);
	ERR_FAIL_NULL_V_MSG(ti, false, String("Cannot get class '") + String(p_class) + "'.");
	return ti->exposed;
}

bool ClassDB::is_parent_class(const StringName &p_class, const StringName &p_ancestor) {
	Lock lock(Lock::STATE_READ);
	return walk(find_class_info(p_class), [&](ClassRecord *r) { return r->name == p_ancestor; }) != nullptr;
}

StringName ClassDB::get_parent_class(const StringName &p_class) {
	Lock lock(Lock::STATE_READ);
	ClassRecord *ti = find_class_info(p_class);
	ERR_FAIL_NULL_V_MSG(ti, StringName(), String("Cannot get class '") + String(p_class) + "'.");
	return ti->inherits;
}

ClassDB::APIType ClassDB::get_api_type(const StringName &p_class) {
	Lock lock(Lock::STATE_READ);
	ClassRecord *ti = find_class_info(p_class);
	ERR_FAIL_NULL_V_MSG(ti, API_NONE, String("Cannot get class '") + String(p_class) + "'.");
	return ti->api;
}

void ClassDB::get_class_list(List<StringName> *p_classes) {
	Lock lock(Lock::STATE_READ);
	if (registry == nullptr) {
		return;
	}
	for (const KeyValue<StringName, ClassRecord> &E : registry->classes) {
		p_classes->push_back(E.key);
	}
}

void ClassDB::set_class_enabled(const StringName &p_class, bool p_enable) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *ti = find_class_info(p_class);
	ERR_FAIL_NULL_MSG(ti, String("Cannot get class '") + String(p_class) + "'.");
	ti->disabled = !p_enable;
}

bool ClassDB::is_class_enabled(const StringName &p_class) {
	Lock lock(Lock::STATE_READ);
	ClassRecord *ti = find_class_info(p_class);
	ERR_FAIL_NULL_V_MSG(ti, false, String("Cannot get class '") + String(p_class) + "'.");
	return !ti->disabled;
}

void ClassDB::add_compatibility_class(const StringName &p_old, const StringName &p_replacement) {
	Lock lock(Lock::STATE_WRITE);
	reg().compat_classes[p_old] = p_replacement;
}

void ClassDB::set_current_api(APIType p_api) {
	Lock lock(Lock::STATE_WRITE);
	reg().current_api = p_api;
}

// Renamed classes in stored data (used by the import remap loader).
StringName ClassDB::resolve_renamed_class(const StringName &p_class) {
	Lock lock(Lock::STATE_READ);
	if (registry == nullptr || find_class_info(p_class) != nullptr) {
		return p_class;
	}
	const StringName *replacement = registry->compat_classes.getptr(p_class);
	return replacement != nullptr ? *replacement : p_class;
}

ClassDB::APIType ClassDB::get_current_api() {
	Lock lock(Lock::STATE_READ);
	return reg().current_api;
}

// Constants and enumerations ---------------------------------------------------

void ClassDB::bind_integer_constant(const StringName &p_class, const StringName &p_enum, const StringName &p_name, int64_t p_value, bool p_is_bitfield) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *type = find_class_info(p_class);
	ERR_FAIL_NULL(type);
	if (type->integer_constants.has(p_name)) {
		ERR_FAIL();
	}
	type->integer_constants[p_name] = p_value;
	if (p_enum.is_empty()) {
		return;
	}
	const StringName key = bare_enum_name(p_enum);
	if (EnumerationInfo *info = type->enumerations.getptr(key)) {
		info->constant_names.push_back(p_name);
		info->is_bitfield = p_is_bitfield;
	} else {
		EnumerationInfo fresh;
		fresh.constant_names.push_back(p_name);
		fresh.is_bitfield = p_is_bitfield;
		type->enumerations.insert(key, fresh);
	}
}

int64_t ClassDB::get_integer_constant(const StringName &p_class, const StringName &p_name, bool *r_success) {
	Lock lock(Lock::STATE_READ);
	int64_t value = 0;
	const bool found = walk(find_class_info(p_class), [&](ClassRecord *r) {
		if (const int64_t *v = r->integer_constants.getptr(p_name)) {
			value = *v;
			return true;
		}
		return false;
	}) != nullptr;
	if (r_success != nullptr) {
		*r_success = found;
	}
	return value;
}

bool ClassDB::has_integer_constant(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		if (r->integer_constants.has(p_name)) {
			return true;
		}
	}
	return false;
}

void ClassDB::get_integer_constant_list(const StringName &p_class, List<String> *p_constants, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		for (const KeyValue<StringName, int64_t> &E : r->integer_constants) {
			p_constants->push_back(String(E.key));
		}
	}
}

StringName ClassDB::get_integer_constant_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		for (const KeyValue<StringName, EnumerationInfo> &E : r->enumerations) {
			for (const StringName &constant : E.value.constant_names) {
				if (constant == p_name) {
					return E.key;
				}
			}
		}
	}
	return StringName();
}

bool ClassDB::has_enum(const StringName &p_class, const StringName &p_enum, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		if (r->enumerations.has(p_enum)) {
			return true;
		}
	}
	return false;
}

void ClassDB::get_enum_list(const StringName &p_class, List<StringName> *p_enums, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		for (const KeyValue<StringName, EnumerationInfo> &E : r->enumerations) {
			p_enums->push_back(E.key);
		}
	}
}

void ClassDB::get_enum_constants(const StringName &p_class, const StringName &p_enum, List<StringName> *p_constants, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		if (const EnumerationInfo *info = r->enumerations.getptr(p_enum)) {
			for (const StringName &constant : info->constant_names) {
				p_constants->push_back(constant);
			}
		}
	}
}

bool ClassDB::is_enum_bitfield(const StringName &p_class, const StringName &p_enum, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		if (const EnumerationInfo *info = r->enumerations.getptr(p_enum)) {
			return info->is_bitfield;
		}
	}
	return false;
}

// Properties ---------------------------------------------------------------------

void ClassDB::add_property(const StringName &p_class, const PropertyInfo &p_info, const StringName &p_setter, const StringName &p_getter, int p_index) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *type = find_class_info(p_class);
	ERR_FAIL_NULL(type);

	MethodBind *setter_bind = p_setter.is_empty() ? nullptr : get_method(p_class, p_setter);
	MethodBind *getter_bind = p_getter.is_empty() ? nullptr : get_method(p_class, p_getter);

	type->property_list.push_back(p_info);
	const StringName property_name(p_info.name);
	type->property_map[property_name] = p_info;

	PropertyAccessor accessor;
	accessor.index = p_index;
	accessor.setter = p_setter;
	accessor.getter = p_getter;
	accessor.setter_bind = setter_bind;
	accessor.getter_bind = getter_bind;
	accessor.type = p_info.type;
	type->property_accessors[property_name] = accessor;
}

void ClassDB::add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *type = find_class_info(p_class);
	ERR_FAIL_NULL(type);
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE, p_prefix, PROPERTY_USAGE_GROUP));
}

void ClassDB::add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *type = find_class_info(p_class);
	ERR_FAIL_NULL(type);
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE, p_prefix, PROPERTY_USAGE_SUBGROUP));
}

void ClassDB::add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix, int p_indent_depth) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *type = find_class_info(p_class);
	ERR_FAIL_NULL(type);
	const String hint = p_indent_depth > 0 ? p_prefix + "," + String::num_int64(p_indent_depth) : p_prefix;
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE, hint, PROPERTY_USAGE_SUBGROUP));
}

void ClassDB::add_property_array(const StringName &p_class, const StringName &p_path, const String &p_element_prefix) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *type = find_class_info(p_class);
	ERR_FAIL_NULL(type);
	PropertyInfo entry(Variant::NIL, String(p_path), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_ARRAY);
	entry.class_name = StringName(p_element_prefix);
	type->property_list.push_back(entry);
}

void ClassDB::store_property_default(const StringName &p_class, const StringName &p_property, const Variant &p_value) {
	// Runs during registration only, like every writer, but takes no lock.
	reg().property_defaults[p_class][p_property] = p_value;
}

Variant ClassDB::get_property_default(const StringName &p_class, const StringName &p_property, bool *r_valid) {
	Lock lock(Lock::STATE_READ);
	Variant value;
	const bool found = registry != nullptr && walk(find_class_info(p_class), [&](ClassRecord *r) {
		if (const HashMap<StringName, Variant> *defaults = registry->property_defaults.getptr(r->name)) {
			if (const Variant *v = defaults->getptr(p_property)) {
				value = *v;
				return true;
			}
		}
		return false;
	}) != nullptr;
	if (r_valid != nullptr) {
		*r_valid = found;
	}
	return value;
}

bool ClassDB::set_property(Object *p_object, const StringName &p_property, const Variant &p_value, bool *r_valid) {
	ERR_FAIL_NULL_V(p_object, false);
	// No lock, by design: records are only added during start-up, and
	// setters may themselves register or query.
	const PropertyAccessor *accessor = nullptr;
	walk(find_class_info(p_object->get_class_name()), [&](ClassRecord *r) {
		accessor = r->property_accessors.getptr(p_property);
		return accessor != nullptr;
	});
	if (accessor == nullptr) {
		return false;
	}
	if (accessor->setter.is_empty()) {
		if (r_valid != nullptr) {
			*r_valid = false;
		}
		return true;
	}
	CallError ce;
	if (accessor->index >= 0) {
		const Variant index(accessor->index);
		const Variant *args[2] = { &index, &p_value };
		if (accessor->setter_bind != nullptr) {
			accessor->setter_bind->call(p_object, args, 2, ce);
		} else {
			p_object->callp(accessor->setter, args, 2, ce);
		}
	} else {
		const Variant *args[1] = { &p_value };
		if (accessor->setter_bind != nullptr) {
			accessor->setter_bind->call(p_object, args, 1, ce);
		} else {
			p_object->callp(accessor->setter, args, 1, ce);
		}
	}
	if (r_valid != nullptr) {
		*r_valid = ce.error == CallError::CALL_OK;
	}
	return true;
}

bool ClassDB::get_property(Object *p_object, const StringName &p_property, Variant &r_value) {
	ERR_FAIL_NULL_V(p_object, false);
	for (ClassRecord *r = find_class_info(p_object->get_class_name()); r != nullptr; r = r->parent_record) {
		if (const PropertyAccessor *accessor = r->property_accessors.getptr(p_property)) {
			if (accessor->getter.is_empty()) {
				return true;
			}
			CallError ce;
			if (accessor->index >= 0) {
				const Variant index(accessor->index);
				const Variant *args[1] = { &index };
				r_value = p_object->callp(accessor->getter, args, 1, ce);
			} else if (accessor->getter_bind != nullptr) {
				r_value = accessor->getter_bind->call(p_object, nullptr, 0, ce);
			} else {
				r_value = p_object->callp(accessor->getter, nullptr, 0, ce);
			}
			return true;
		}
		if (const int64_t *constant = r->integer_constants.getptr(p_property)) {
			r_value = *constant;
			return true;
		}
		if (r->method_map.has(p_property)) {
			r_value = Callable(p_object->get_instance_id(), p_property);
			return true;
		}
		if (r->signal_map.has(p_property)) {
			r_value = Signal(p_object->get_instance_id(), p_property);
			return true;
		}
	}
	if (p_property == StringName("free")) {
		r_value = Callable(p_object->get_instance_id(), p_property);
		return true;
	}
	return false;
}

void ClassDB::get_property_list(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance, const Object *p_validator) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		for (const PropertyInfo &entry : r->property_list) {
			if (p_validator != nullptr) {
				PropertyInfo copy = entry;
				p_validator->validate_property(copy);
				p_list->push_back(copy);
			} else {
				p_list->push_back(entry);
			}
		}
	}
}

bool ClassDB::has_property(const StringName &p_class, const StringName &p_property, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		if (r->property_accessors.has(p_property)) {
			return true;
		}
	}
	return false;
}

StringName ClassDB::get_property_setter(const StringName &p_class, const StringName &p_property) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = r->parent_record) {
		if (const PropertyAccessor *accessor = r->property_accessors.getptr(p_property)) {
			return accessor->setter;
		}
	}
	return StringName();
}

StringName ClassDB::get_property_getter(const StringName &p_class, const StringName &p_property) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = r->parent_record) {
		if (const PropertyAccessor *accessor = r->property_accessors.getptr(p_property)) {
			return accessor->getter;
		}
	}
	return StringName();
}

int ClassDB::get_property_index(const StringName &p_class, const StringName &p_property, bool *r_valid) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = r->parent_record) {
		if (const PropertyAccessor *accessor = r->property_accessors.getptr(p_property)) {
			if (r_valid != nullptr) {
				*r_valid = true;
			}
			return accessor->index;
		}
	}
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	return -1;
}

// Signals ---------------------------------------------------------------------------

void ClassDB::add_signal(const StringName &p_class, const MethodInfo &p_signal) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *type = find_class_info(p_class);
	ERR_FAIL_NULL(type);
	type->signal_map[StringName(p_signal.name)] = p_signal;
}

bool ClassDB::has_signal(const StringName &p_class, const StringName &p_signal, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		if (r->signal_map.has(p_signal)) {
			return true;
		}
	}
	return false;
}

bool ClassDB::get_signal(const StringName &p_class, const StringName &p_signal, MethodInfo *r_signal) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = r->parent_record) {
		if (const MethodInfo *info = r->signal_map.getptr(p_signal)) {
			if (r_signal != nullptr) {
				*r_signal = *info;
			}
			return true;
		}
	}
	return false;
}

void ClassDB::get_signal_list(const StringName &p_class, List<MethodInfo> *p_signals, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		for (const KeyValue<StringName, MethodInfo> &E : r->signal_map) {
			p_signals->push_back(E.value);
		}
	}
}

// Methods -------------------------------------------------------------------------------

MethodBind *ClassDB::bind_methodfi(MethodBind *p_bind, bool p_compatibility, const char *p_name, const Variant **p_defaults, int p_default_count) {
	const StringName method_name(p_name);
	Lock lock(Lock::STATE_WRITE);
	ERR_FAIL_NULL_V(p_bind, nullptr);
	p_bind->name = method_name;

	const String instance_type = p_bind->instance_class;
	ClassRecord *type = find_class_info(StringName(instance_type));
	if (type == nullptr) {
		destroy_bind(p_bind);
		ERR_FAIL_V_MSG(nullptr, String("Couldn't bind method '") + String(method_name) + "' for instance '" + instance_type + "'.");
	}
	if (!p_compatibility) {
		if (type->method_map.has(method_name)) {
			destroy_bind(p_bind);
			ERR_FAIL_V_MSG(nullptr, String("Method already bound '") + instance_type + "::" + String(method_name) + "'.");
		}
		type->method_map[method_name] = p_bind;
	} else {
		type->compatibility_method_map[method_name].push_back(p_bind);
	}

	Vector<Variant> defaults;
	defaults.resize(p_default_count);
	for (int i = 0; i < p_default_count; i++) {
		defaults.write[i] = *p_defaults[i];
	}
	p_bind->default_arguments = defaults;
	p_bind->default_argument_count = defaults.size();
	p_bind->hint_flags = METHOD_FLAGS_DEFAULT;
	return p_bind;
}

MethodBind *ClassDB::_bind_vararg_method(MethodBind *p_bind, const StringName &p_name, const Vector<Variant> &p_defaults, bool p_compatibility) {
	p_bind->name = p_name;
	p_bind->default_arguments = p_defaults;
	p_bind->default_argument_count = p_defaults.size();

	const String instance_type = p_bind->instance_class;
	ClassRecord *type = find_class_info(StringName(instance_type));
	if (type == nullptr) {
		destroy_bind(p_bind);
		ERR_FAIL_NULL_V(type, nullptr);
	}
	if (p_compatibility) {
		type->compatibility_method_map[p_name].push_back(p_bind);
		return p_bind;
	}
	if (type->method_map.has(p_name)) {
		destroy_bind(p_bind);
		ERR_FAIL_V_MSG(nullptr, String("Method already bound: '") + instance_type + "::" + String(p_name) + "'.");
	}
	type->method_map[p_name] = p_bind;
	return p_bind;
}

MethodBind *ClassDB::get_method(const StringName &p_class, const StringName &p_name) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = r->parent_record) {
		if (MethodBind *const *bind = r->method_map.getptr(p_name)) {
			return *bind;
		}
	}
	return nullptr;
}

bool ClassDB::has_method(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		if (r->method_map.has(p_name)) {
			return true;
		}
	}
	return false;
}

Vector<MethodBind *> ClassDB::get_method_compatibility_binds(const StringName &p_class, const StringName &p_name) {
	Lock lock(Lock::STATE_READ);
	Vector<MethodBind *> result;
	ClassRecord *type = find_class_info(p_class);
	if (type != nullptr) {
		if (const LocalVector<MethodBind *> *binds = type->compatibility_method_map.getptr(p_name)) {
			for (MethodBind *bind : *binds) {
				result.push_back(bind);
			}
		}
	}
	return result;
}

void ClassDB::set_method_flags(const StringName &p_class, const StringName &p_method, int p_flags) {
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *check = find_class_info(p_class);
	ERR_FAIL_NULL(check);
	ERR_FAIL_COND(!check->method_map.has(p_method));
	check->method_map[p_method]->hint_flags = uint32_t(p_flags);
}

void ClassDB::get_method_list(const StringName &p_class, List<StringName> *p_methods, bool p_no_inheritance) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = p_no_inheritance ? nullptr : r->parent_record) {
		for (const KeyValue<StringName, MethodBind *> &E : r->method_map) {
			p_methods->push_back(E.key);
		}
	}
}

void ClassDB::add_virtual_method(const StringName &p_class, const MethodInfo &p_method) {
	ERR_FAIL_COND_MSG(find_class_info(p_class) == nullptr, String("Request for nonexistent class '") + String(p_class) + "'.");
	Lock lock(Lock::STATE_WRITE);
}

void ClassDB::add_virtual_compatibility_method(const StringName &p_class, const MethodInfo &p_method) {
	ERR_FAIL_COND_MSG(find_class_info(p_class) == nullptr, String("Request for nonexistent class '") + String(p_class) + "'.");
	Lock lock(Lock::STATE_WRITE);
	ClassRecord *type = find_class_info(p_class);
	type->virtual_compat_hashes[StringName(p_method.name)].push_back(p_method.compatibility_hash());
}

Vector<uint32_t> ClassDB::get_virtual_method_compatibility_hashes(const StringName &p_class, const StringName &p_method) {
	Lock lock(Lock::STATE_READ);
	for (ClassRecord *r = find_class_info(p_class); r != nullptr; r = r->parent_record) {
		if (const Vector<uint32_t> *hashes = r->virtual_compat_hashes.getptr(p_method)) {
			return *hashes;
		}
	}
	return Vector<uint32_t>();
}

void ClassDB::cleanup() {
	Lock lock(Lock::STATE_WRITE);
	if (registry == nullptr) {
		return;
	}
	for (KeyValue<StringName, ClassRecord> &E : registry->classes) {
		for (KeyValue<StringName, MethodBind *> &M : E.value.method_map) {
			memdelete(M.value);
		}
		for (KeyValue<StringName, LocalVector<MethodBind *>> &M : E.value.compatibility_method_map) {
			for (MethodBind *bind : M.value) {
				memdelete(bind);
			}
		}
	}
	memdelete(registry);
	registry = nullptr;
	_cleanup_extras();
}
