#include "core/object/object.h"

#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/object_extension.h"
#include "core/object/object_extras.h"
#include "core/object/script.h"
#include "core/object/script_instance.h"
#include "core/string/vformat.h"
#include "core/os/memory.h"
#include "core/templates/list.h"


Object::Object() :
		Object(false) {}

Object::Object(bool p_ref_counted) {
	// The counted flag is known before the object enters the database, so the
	// slot and the id carry it from the first moment.
	_ref_counted = p_ref_counted;
	_instance_id = ObjectDB::add_instance(this, p_ref_counted);
}

const StringName &Object::get_class_static() {
	static StringName slot;
	return StringName::get_static_slot(&slot, "Object", 6);
}

const StringName &Object::get_parent_class_static() {
	static const StringName empty;
	return empty;
}

void Object::initialize_class() {
	static bool initialized = false;
	if (initialized) {
		return;
	}
	// Registering `Object` is the object model's start: values learn to
	// reach objects before any class binds methods.
	_install_variant_services();
	_add_class_to_registry(get_class_static(), StringName());
	_bind_object_methods();
	initialized = true;
}

void Object::_add_class_to_registry(const StringName &p_class, const StringName &p_inherits) {
	ClassDB::_add_class(p_class, p_inherits);
}

void Object::_add_registered_properties(const StringName &p_class, List<PropertyInfo> *p_list, const Object *p_validator) {
	// The class's heading, then what it registered.
	const String name = p_class;
	p_list->push_back(PropertyInfo(Variant::NIL, name, PROPERTY_HINT_NONE, name, PROPERTY_USAGE_CATEGORY));
	ClassDB::get_property_list(p_class, p_list, true, p_validator);
}

void Object::_initialize() {
	_class_name_ptr = _get_class_namev();
	_initialize_classv();
	if (_uses_signal_mutex() && signal_mutex == nullptr) {
		signal_mutex = memnew(Mutex);
	}
}

void Object::_postinitialize() {
	_initialize();
	notification(NOTIFICATION_POSTINITIALIZE);
}

void Object::_notify_forward(int p_what) {
	_notification_forwardv(p_what);
	if (_extension != nullptr) {
		if (_extension->notification2 != nullptr) {
			_extension->notification2(_extension_instance, p_what, false);
		} else if (_extension->notification != nullptr) {
			_extension->notification(_extension_instance, p_what);
		}
	}
	if (script_instance != nullptr) {
		script_instance->notification(p_what, false);
	}
}

void Object::_notify_backward(int p_what) {
	if (script_instance != nullptr) {
		script_instance->notification(p_what, true);
	}
	if (_extension != nullptr) {
		if (_extension->notification2 != nullptr) {
			_extension->notification2(_extension_instance, p_what, true);
		} else if (_extension->notification != nullptr) {
			_extension->notification(_extension_instance, p_what);
		}
	}
	_notification_backwardv(p_what);
}

void Object::notification(int p_notification, bool p_reversed) {
	if (p_reversed) {
		_notify_backward(p_notification);
	} else {
		_notify_forward(p_notification);
	}
}

bool Object::_predelete() {
	_predelete_state = 1;
	notification(NOTIFICATION_PREDELETE, true);
	if (_predelete_state == 0) {
		return false;
	}
	_class_name_ptr = nullptr;
	notification(NOTIFICATION_PREDELETE_CLEANUP, true);
	return _predelete_state != 0;
}

StringName Object::get_class_name() const {
	if (_extension != nullptr) {
		return _extension->class_name;
	}
	if (_class_name_ptr != nullptr) {
		return *_class_name_ptr;
	}
	return *_get_class_namev();
}

String Object::get_save_class() const {
	return String(get_class_name());
}

bool Object::is_class(const String &p_class) const {
	for (const ObjectExtension *extension = _extension; extension != nullptr; extension = extension->parent) {
		if (p_class == extension->class_name) {
			return true;
		}
	}
	return p_class == "Object";
}

String Object::to_string() {
	// The script's and the extension's own texts join here with the scripting
	// and extension layers.
	return String("<") + get_class() + "#" + String::num_int64(int64_t(uint64_t(_instance_id))) + ">";
}

Variant Object::callp(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error) {
	r_error.error = CallError::CALL_OK;
	if (p_method == SNAME("free")) {
		if (_ref_counted) {
			// Its holders would be left pointing at freed memory.
			r_error.error = CallError::CALL_ERROR_INVALID_METHOD;
			ERR_FAIL_V_MSG(Variant(), "Can't free a RefCounted object.");
		}
		if (p_argcount > 0) {
			r_error.error = CallError::CALL_ERROR_TOO_MANY_ARGUMENTS;
			r_error.expected = 0;
			return Variant();
		}
		memdelete(this);
		return Variant();
	}
	if (script_instance != nullptr) {
		Variant ret = script_instance->callp(p_method, p_args, p_argcount, r_error);
		if (r_error.error != CallError::CALL_ERROR_INVALID_METHOD && r_error.error != CallError::CALL_ERROR_INSTANCE_IS_NULL) {
			return ret;
		}
	}
	MethodBind *method = ClassDB::get_method(get_class_name(), p_method);
	if (method == nullptr) {
		r_error.error = CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
	r_error.error = CallError::CALL_OK;
	return method->call(this, p_args, p_argcount, r_error);
}

Variant Object::call_const(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error) {
	r_error.error = CallError::CALL_OK;
	if (p_method == SNAME("free")) {
		r_error.error = CallError::CALL_ERROR_METHOD_NOT_CONST;
		return Variant();
	}
	if (script_instance != nullptr) {
		Variant ret = script_instance->callp(p_method, p_args, p_argcount, r_error);
		if (r_error.error != CallError::CALL_ERROR_INVALID_METHOD && r_error.error != CallError::CALL_ERROR_INSTANCE_IS_NULL) {
			return ret;
		}
	}
	MethodBind *method = ClassDB::get_method(get_class_name(), p_method);
	if (method == nullptr) {
		r_error.error = CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
	if (!method->is_const()) {
		r_error.error = CallError::CALL_ERROR_METHOD_NOT_CONST;
		return Variant();
	}
	r_error.error = CallError::CALL_OK;
	return method->call(this, p_args, p_argcount, r_error);
}

bool Object::has_method(const StringName &p_method) const {
	if (p_method == SNAME("free")) {
		return true;
	}
	if (script_instance != nullptr && script_instance->has_method(p_method)) {
		return true;
	}
	return ClassDB::get_method(get_class_name(), p_method) != nullptr;
}

void Object::set(const StringName &p_name, const Variant &p_value, bool *r_valid) {
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	if (script_instance != nullptr && script_instance->set(p_name, p_value)) {
		return;
	}
	// Extension set callbacks join here with the extension interface.
	if (ClassDB::set_property(this, p_name, p_value, r_valid)) {
		return;
	}
	if (p_name == SNAME("script")) {
		set_script(p_value);
		return;
	}
	if (extras != nullptr) {
		if (Variant **slot = extras->metadata_properties.getptr(p_name)) {
			**slot = p_value;
			return;
		}
	}
	const String text = p_name;
	if (text.begins_with("metadata/")) {
		set_meta(StringName(String(text.get_data() + 9, text.length() - 9)), p_value);
		return;
	}
	if (_setv(p_name, p_value)) {
		return;
	}
	if (r_valid != nullptr) {
		*r_valid = false;
	}
}

Variant Object::get(const StringName &p_name, bool *r_valid) const {
	Variant ret;
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	if (script_instance != nullptr && script_instance->get(p_name, ret)) {
		return ret;
	}
	if (ClassDB::get_property(const_cast<Object *>(this), p_name, ret)) {
		return ret;
	}
	if (p_name == SNAME("script")) {
		return get_script();
	}
	if (extras != nullptr) {
		if (Variant *const *slot = extras->metadata_properties.getptr(p_name)) {
			return **slot;
		}
	}
	if (_getv(p_name, ret)) {
		return ret;
	}
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	return Variant();
}

Variant Object::getvar(const Variant &p_key, bool *r_valid) const {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	if (p_key.get_type() == Variant::STRING || p_key.get_type() == Variant::STRING_NAME) {
		return get(p_key.operator StringName(), r_valid);
	}
	return Variant();
}

void Object::set_meta(const StringName &p_name, const Variant &p_value) {
	if (p_value.get_type() == Variant::NIL) {
		if (extras != nullptr && extras->metadata.has(p_name)) {
			extras->metadata.erase(p_name);
			extras->metadata_properties.erase(StringName(String("metadata/") + String(p_name)));
			if (!String(p_name).begins_with("_")) {
				notify_property_list_changed();
			}
		}
		return;
	}
	ObjectExtras &e = _get_extras();
	if (Variant *existing = e.metadata.getptr(p_name)) {
		*existing = p_value;
		return;
	}
	const String text = p_name;
	ERR_FAIL_COND_MSG(!text.is_valid_ascii_identifier(), String("Invalid metadata identifier: '") + text + "'.");
	Variant *stored = &e.metadata.insert(p_name, p_value)->value;
	e.metadata_properties[StringName(String("metadata/") + text)] = stored;
	if (!text.begins_with("_")) {
		notify_property_list_changed();
	}
}

void Object::remove_meta(const StringName &p_name) {
	set_meta(p_name, Variant());
}

Variant Object::get_meta(const StringName &p_name, const Variant &p_default) const {
	if (extras != nullptr) {
		if (const Variant *value = extras->metadata.getptr(p_name)) {
			return *value;
		}
	}
	if (p_default.get_type() == Variant::NIL) {
		ERR_FAIL_V_MSG(Variant(), String("The object does not have any 'meta' values with the key '") + String(p_name) + "'.");
	}
	return p_default;
}

Variant Object::get_meta(const StringName &p_name) const {
	return get_meta(p_name, Variant());
}

bool Object::has_meta(const StringName &p_name) const {
	return extras != nullptr && extras->metadata.has(p_name);
}

void Object::get_meta_list(List<StringName> *p_list) const {
	if (extras == nullptr) {
		return;
	}
	for (const KeyValue<StringName, Variant> &E : extras->metadata) {
		p_list->push_back(E.key);
	}
}

Variant Object::get_script() const {
	return extras != nullptr ? extras->script : Variant();
}

void Object::set_script(const Variant &p_script) {
	const Variant current = get_script();
	if (current.get_type() == p_script.get_type() && current.hash_compare(p_script)) {
		return;
	}
	const Ref<Script> script(p_script);
	if (p_script.get_type() == Variant::OBJECT && p_script.get_validated_object() != nullptr) {
		ERR_FAIL_COND_MSG(script.is_null(), "Cannot set object script. Parameter should be null or a reference to a valid script.");
		ERR_FAIL_COND_MSG(script->is_abstract(), vformat("Cannot set object script. Script '%s' should not be abstract.", script->get_path()));
	}
	_get_extras().script = p_script;
	if (script_instance != nullptr) {
		memdelete(script_instance);
		script_instance = nullptr;
	}
	if (script.is_valid() && script->can_instantiate()) {
		script_instance = script->instance_create(this);
	}
	notify_property_list_changed();
	emit_signalp(SNAME("script_changed"), nullptr, 0);
}

void Object::notify_property_list_changed() {
	_property_list_changed_count++;
	emit_signalp(SNAME("property_list_changed"), nullptr, 0);
}

ObjectExtras &Object::_get_extras() {
	if (extras == nullptr) {
		extras = memnew(ObjectExtras);
	}
	return *extras;
}

namespace {

/// One entry per metadata value, in the order the keys were first set.
void add_metadata_properties(const HashMap<StringName, Variant> &p_metadata, List<PropertyInfo> *p_list) {
	for (const KeyValue<StringName, Variant> &entry : p_metadata) {
		PropertyInfo info(entry.value.get_type(), String("metadata/") + String(entry.key), PROPERTY_HINT_NONE, String(),
				PROPERTY_USAGE_DEFAULT);
		if (entry.value.get_type() == Variant::OBJECT) {
			info.hint = PROPERTY_HINT_RESOURCE_TYPE;
			const Object *held = entry.value.get_validated_object();
			if (held != nullptr && held->is_class("Script")) {
				info.hint_string = "Script";
				info.usage |= PROPERTY_USAGE_NEVER_DUPLICATE;
			} else {
				info.hint_string = "Resource";
			}
		}
		p_list->push_back(info);
	}
}

} // namespace

void Object::get_property_list(List<PropertyInfo> *p_list, bool p_reversed) const {
	// Extension classes come first, the derived class before its parent.
	for (const ObjectExtension *extension = _extension; extension != nullptr; extension = extension->parent) {
		_add_registered_properties(extension->class_name, p_list, this);
		_add_extension_properties(*extension, p_list);
	}
	_get_property_listv(p_list, p_reversed);
	// A script cannot itself carry a script.
	if (!is_class("Script")) {
		p_list->push_back(PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script",
				PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NEVER_DUPLICATE));
	}
	if (script_instance != nullptr) {
		script_instance->get_property_list(p_list);
	}
	if (extras != nullptr) {
		add_metadata_properties(extras->metadata, p_list);
	}
}

void Object::_add_extension_properties(const ObjectExtension &p_extension, List<PropertyInfo> *p_list) const {
	if (p_extension.get_property_list == nullptr) {
		return;
	}
	uint32_t count = 0;
	const ExtensionPropertyRecord *records = p_extension.get_property_list(_extension_instance, &count);
	for (uint32_t i = 0; records != nullptr && i < count; i++) {
		const ExtensionPropertyRecord &record = records[i];
		PropertyInfo info;
		info.type = Variant::Type(record.type);
		info.name = record.name != nullptr ? String(*record.name) : String();
		info.class_name = record.class_name != nullptr ? *record.class_name : StringName();
		info.hint = PropertyHint(record.hint);
		info.hint_string = record.hint_string != nullptr ? *record.hint_string : String();
		info.usage = record.usage;
		p_list->push_back(info);
	}
	// The library owns the array: hand it back through the newest hook it has.
	if (p_extension.free_property_list2 != nullptr) {
		p_extension.free_property_list2(_extension_instance, records, count);
	} else if (p_extension.free_property_list != nullptr) {
		p_extension.free_property_list(_extension_instance, records);
	}
}


void Object::set_script_instance(ScriptInstance *p_instance) {
	if (script_instance == p_instance) {
		return;
	}
	if (script_instance != nullptr) {
		memdelete(script_instance);
	}
	script_instance = p_instance;
}

void *Object::get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks) {
	MutexLock lock(_instance_binding_mutex);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		if (_instance_bindings[i].token == p_token && _instance_bindings[i].binding != nullptr) {
			return _instance_bindings[i].binding;
		}
	}
	if (p_callbacks == nullptr) {
		return nullptr;
	}
	const uint32_t count = _instance_binding_count;
	if (count == 0 || next_power_of_2(count + 1) > next_power_of_2(count)) {
		const uint32_t capacity = next_power_of_2(count + 1);
		InstanceBinding *grown = static_cast<InstanceBinding *>(Memory::realloc_static(_instance_bindings, sizeof(InstanceBinding) * capacity));
		CRASH_COND_MSG(grown == nullptr, "Out of memory growing an object's instance bindings.");
		_instance_bindings = grown;
	}
	InstanceBinding &entry = _instance_bindings[count];
	entry.token = p_token;
	entry.free_callback = p_callbacks->free_callback;
	entry.reference_callback = p_callbacks->reference_callback;
	entry.binding = p_callbacks->create_callback != nullptr ? p_callbacks->create_callback(p_token, this) : nullptr;
	_instance_binding_count++;
	return entry.binding;
}

void Object::set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks) {
	ERR_FAIL_COND(_instance_bindings != nullptr && _instance_bindings[0].binding != nullptr);
	if (_instance_bindings == nullptr) {
		_instance_bindings = static_cast<InstanceBinding *>(Memory::alloc_static(sizeof(InstanceBinding)));
		CRASH_COND_MSG(_instance_bindings == nullptr, "Out of memory allocating an object's instance binding.");
		_instance_binding_count = 1;
	}
	_instance_bindings[0].binding = p_binding;
	_instance_bindings[0].token = p_token;
	_instance_bindings[0].free_callback = p_callbacks != nullptr ? p_callbacks->free_callback : nullptr;
	_instance_bindings[0].reference_callback = p_callbacks != nullptr ? p_callbacks->reference_callback : nullptr;
}

bool Object::has_instance_binding(void *p_token) {
	MutexLock lock(_instance_binding_mutex);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		if (_instance_bindings[i].token == p_token) {
			return true;
		}
	}
	return false;
}

Object::~Object() {
	if (script_instance != nullptr) {
		memdelete(script_instance);
		script_instance = nullptr;
	}
	if (_extension != nullptr) {
		if (_extension->free_instance != nullptr) {
			_extension->free_instance(_extension->class_userdata, _extension_instance);
		}
		_extension = nullptr;
		_extension_instance = nullptr;
	}
	if (_emitting) {
		ERR_PRINT(String("Object '") + to_string() + "' was freed or unreferenced while a signal is being emitted from it. Try connecting to the signal using 'CONNECT_DEFERRED' flag, or use queue_free() to free the object (if this object is a Node) to avoid this error and potential crashes.");
	}
	if (extras != nullptr) {
		_teardown_signals();
	}
	if (_instance_id.is_valid()) {
		ObjectDB::remove_instance(_instance_id);
		_instance_id = ObjectID();
	}
	_predelete_state = 2;
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		if (_instance_bindings[i].free_callback != nullptr) {
			_instance_bindings[i].free_callback(_instance_bindings[i].token, this, _instance_bindings[i].binding);
		}
	}
	if (_instance_bindings != nullptr) {
		Memory::free_static(_instance_bindings);
		_instance_bindings = nullptr;
	}
	if (signal_mutex != nullptr) {
		memdelete(signal_mutex);
		signal_mutex = nullptr;
	}
	if (extras != nullptr) {
		memdelete(extras);
		extras = nullptr;
	}
}
