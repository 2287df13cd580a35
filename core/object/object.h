#pragma once

// The root of every engine object: identity in the object database,
// construction and deletion protocol, notifications, the class-declaration
// glue, and the virtual hooks of the property and notification chains.
//
// This header is included by every engine class, so it stays lean: `Variant`,
// `PropertyInfo` and the class registry are only declared here; the rarely
// used per-object state (script value, metadata, signal tables) lives in a
// side record allocated on first use.

#include "core/error/error_list.h"
#include "core/object/class_glue.h"
#include "core/object/object_db.h"
#include "core/object/object_id.h"
#include "core/os/mutex.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"

#include <cstdint>

class Variant;
class PropertyInfo;
class Callable;
struct MethodInfo;
struct Connection;
class ScriptInstance;
struct CallableCallError;
using CallError = CallableCallError;
struct ObjectExtension;
struct InstanceBindingCallbacks;
struct ObjectExtras;
template <class T>
class List;
class NodePath;
class Array;
class Dictionary;
template <class T>
class TypedArray;

/// Base of every engine object. Objects are made with `memnew` (which runs
/// post-initialisation) or by the class registry, and deleted with
/// `memdelete` (which runs the pre-delete protocol). An object's id is valid
/// from its constructor on; any thread may resolve it with
/// `ObjectDB::get_instance`. Construction and deletion may happen on any
/// thread; notifications and property hooks run on the calling thread.
class Object {
public:
	/// Notifications every object receives.
	enum {
		/// Sent forward once, right after construction.
		NOTIFICATION_POSTINITIALIZE = 0,
		/// Sent in reverse when deletion starts; a handler may veto with `cancel_free`.
		NOTIFICATION_PREDELETE = 1,
		/// Sent after a native extension library was reloaded.
		NOTIFICATION_EXTENSION_RELOADED = 2,
		/// Sent in reverse right after an unvetoed `NOTIFICATION_PREDELETE`.
		NOTIFICATION_PREDELETE_CLEANUP = 3,
	};

	/// Flags of a connection.
	enum ConnectFlags : uint32_t {
		/// Emission queues the call on the message queue instead of calling.
		CONNECT_DEFERRED = 1,
		/// Stored with the connection (saved with scenes); no effect here.
		CONNECT_PERSIST = 2,
		/// Disconnected at the start of the first emission that finds it.
		CONNECT_ONE_SHOT = 4,
		/// Connecting again counts up; disconnecting counts down.
		CONNECT_REFERENCE_COUNTED = 8,
		/// Stored with the connection; no effect here.
		CONNECT_APPEND_SOURCE_OBJECT = 16,
	};

	/// One language's wrapper of this object (token identifies the language).
	struct InstanceBinding {
		void *binding = nullptr;
		void *token = nullptr;
		void (*free_callback)(void *p_token, void *p_instance, void *p_binding) = nullptr;
		bool (*reference_callback)(void *p_token, void *p_binding, bool p_reference) = nullptr;
	};

private:
	template <class T, class P>
	friend struct ClassGlue;
	friend class RefCounted;
	friend class ClassDB;

	ObjectExtension *_extension = nullptr;
	void *_extension_instance = nullptr;
	/// Recursive; created at post-initialisation when `_uses_signal_mutex()`.
	Mutex *signal_mutex = nullptr;
	/// Script value, metadata and signal tables; null until first needed.
	ObjectExtras *extras = nullptr;
	bool _block_signals = false;
	/// 1 while the pre-delete notifications run (0 again after `cancel_free`),
	/// 2 once destruction has left the object database.
	int32_t _predelete_state = 0;
	ObjectID _instance_id;
	bool _can_translate = true;
	bool _emitting = false;
	bool _ref_counted = false;
	bool _queued_for_deletion = false;
	ScriptInstance *script_instance = nullptr;
	/// Fast path of `get_class_name`, set at post-initialisation.
	const StringName *_class_name_ptr = nullptr;
	BinaryMutex _instance_binding_mutex;
	InstanceBinding *_instance_bindings = nullptr;
	uint32_t _instance_binding_count = 0;
	StringName _translation_domain;
	uint32_t _property_list_changed_count = 0;

	void _initialize();
	void _teardown_signals();
	void _notify_forward(int p_what);
	void _notify_backward(int p_what);
	ObjectExtras &_get_extras();
	/// True when the attached script declares the signal.
	bool _has_script_signal(const StringName &p_name) const;

protected:
	/// Class-glue entry points into the class registry (kept out of line so
	/// that this header needs no registry declarations).
	static void _add_class_to_registry(const StringName &p_class, const StringName &p_inherits);
	/// Fills the value layer's object services (object_services.cpp).
	static void _install_variant_services();
	/// `Object`'s own script-facing registration (object_bind.cpp).
	static void _bind_object_methods();
	static void _add_registered_properties(const StringName &p_class, List<PropertyInfo> *p_list, const Object *p_validator);
	/// Appends what an extension class lists through its own callback, then
	/// hands the library's array back to it.
	void _add_extension_properties(const ObjectExtension &p_extension, List<PropertyInfo> *p_list) const;

	/// For `RefCounted`: marks the object counted before it enters the database.
	explicit Object(bool p_ref_counted);

	// The class-level hooks. A class declares any of these (protected, with
	// exactly these signatures) and the class macro chains them; classes that
	// declare none pay nothing.
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value) { return false; }
	bool _get(const StringName &p_name, Variant &r_ret) const { return false; }
	void _get_property_list(List<PropertyInfo> *p_list) const {}
	void _validate_property(PropertyInfo &p_property) const {}
	bool _property_can_revert(const StringName &p_name) const { return false; }
	bool _property_get_revert(const StringName &p_name, Variant &r_property) const { return false; }
	void _notification(int p_what) {}

	// The chains the class macro overrides, in virtual-table order.
	virtual void _initialize_classv() { initialize_class(); }
	virtual bool _setv(const StringName &p_name, const Variant &p_value) { return false; }
	virtual bool _getv(const StringName &p_name, Variant &r_ret) const { return false; }
	virtual void _get_property_listv(List<PropertyInfo> *p_list, bool p_reversed) const {}
	virtual void _validate_propertyv(PropertyInfo &p_property) const {}
	virtual bool _property_can_revertv(const StringName &p_name) const { return false; }
	virtual bool _property_get_revertv(const StringName &p_name, Variant &r_property) const { return false; }
	virtual void _notification_forwardv(int p_what) {}
	virtual void _notification_backwardv(int p_what) {}
	virtual const StringName *_get_class_namev() const { return &get_class_static(); }
	/// Whether post-initialisation creates the signal mutex.
	virtual bool _uses_signal_mutex() const { return true; }

public:
	/// Registers the object in the object database.
	Object();
	Object(const Object &) = delete;
	Object &operator=(const Object &) = delete;
	virtual ~Object();

	/// The class's interned name, "Object".
	static const StringName &get_class_static();
	/// The address `is_class_ptr` compares for this class.
	static void *get_class_ptr_static() {
		static int ptr;
		return &ptr;
	}
	/// Registers the class (once). `Object` registers with an empty parent.
	static void initialize_class();
	/// The parent's name; empty for `Object`.
	static const StringName &get_parent_class_static();
	static constexpr void (*_get_bind_methods_fn())() { return &Object::_bind_methods; }

	/// Name under which the object is stored.
	virtual String get_save_class() const;
	/// True when the object's class, an ancestor or an extension class has this name.
	virtual bool is_class(const String &p_class) const;
	/// True when `p_ptr` is the class token of the object's class or an ancestor.
	virtual bool is_class_ptr(void *p_ptr) const { return get_class_ptr_static() == p_ptr; }
	/// Calls a method by name: "free" deletes a plain object (refused for a
	/// reference-counted one, whose holders would dangle); otherwise the
	/// script instance is asked first, then the class chain's bind.
	virtual Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error);
	/// Convenience form of `callp` for engine code: the arguments are turned
	/// into Variants; a failed call answers Nil (the error is not reported).
	/// Names `T` through a dependent type, so templates can use types this header only declares.
	template <typename T, typename>
	struct DeferredType {
		using type = T;
	};
	template <typename... Args, typename R = Variant>
	R call(const StringName &p_method, const Args &...p_args) {
		// `R` only keeps `Variant` dependent: this header sees it declared, not defined.
		const R values[sizeof...(Args) + 1] = { R(p_args)..., R() };
		const R *pointers[sizeof...(Args) + 1];
		for (size_t i = 0; i < sizeof...(Args); i++) {
			pointers[i] = &values[i];
		}
		typename DeferredType<CallError, R>::type error;
		return callp(p_method, pointers, int(sizeof...(Args)), error);
	}
	/// As `callp` for a const object: "free" is refused as not const.
	virtual Variant call_const(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error);
	/// The script-facing "set" and "get", without the validity report.
	void _set_bind(const StringName &p_name, const Variant &p_value);
	Variant _get_bind(const StringName &p_name) const;
	/// The script-facing "emit_signal": the signal name first, then its arguments.
	Error _emit_signal_bind(const Variant **p_args, int p_argcount, CallError &r_error);
	/// The script-facing "call": the method name first, then its arguments.
	Variant _call_bind(const Variant **p_args, int p_argcount, CallError &r_error);
	/// True for "free", a script method, or a method the registry has for the class.
	bool has_method(const StringName &p_method) const;
	/// The object's text form: "<Class#id>".
	virtual String to_string();
	/// The translation domain used by `tr`.
	virtual StringName get_translation_domain() const { return _translation_domain; }
	virtual void set_translation_domain(const StringName &p_domain) { _translation_domain = p_domain; }

	/// The object cast to `T`, or null when it is not one.
	template <class T>
	static T *cast_to(Object *p_object) {
		return (p_object != nullptr && p_object->is_class_ptr(T::get_class_ptr_static())) ? static_cast<T *>(p_object) : nullptr;
	}
	template <class T>
	static const T *cast_to(const Object *p_object) {
		return (p_object != nullptr && p_object->is_class_ptr(T::get_class_ptr_static())) ? static_cast<const T *>(p_object) : nullptr;
	}

	/// The object's id (bit 63 set for reference-counted objects).
	_FORCE_INLINE_ ObjectID get_instance_id() const { return _instance_id; }
	/// True for `RefCounted` objects.
	_FORCE_INLINE_ bool is_ref_counted() const { return _ref_counted; }
	/// The extension class's name, else the class name.
	StringName get_class_name() const;
	/// `get_class_name` as text.
	String get_class() const { return String(get_class_name()); }

	/// Sends a notification: forward (class chain from `Object` down, then the
	/// extension, then the script), or reversed (script, extension, then the
	/// class chain from the most derived class up).
	void notification(int p_notification, bool p_reversed = false);
	/// Post-initialisation for objects created with the notification deferred.
	void send_postinitialize_notification() { notification(NOTIFICATION_POSTINITIALIZE); }
	/// Vetoes a deletion in progress (from a pre-delete handler).
	void cancel_free() { _predelete_state = 0; }
	/// True while the pre-delete notifications run.
	bool is_predeleting() const { return _predelete_state == 1; }

	/// Sets a property through the providers in order: script instance,
	/// extension, registered setter, "script", metadata, the class hooks.
	void set(const StringName &p_name, const Variant &p_value, bool *r_valid = nullptr);
	/// Reads a property through the same providers (no "metadata/" fallback).
	Variant get(const StringName &p_name, bool *r_valid = nullptr) const;
	/// Reads a key: a `String` or `StringName` key reads `get`, others give nil.
	/// Virtual so that container-like classes answer subscripts themselves.
	virtual Variant getvar(const Variant &p_key, bool *r_valid = nullptr) const;

	// Deferred work: queued on the calling thread's message queue (or the
	// main one) and run when that queue is flushed.

	/// Queues a call of `p_method` with copies of the arguments. An empty
	/// name is refused before anything is queued; a failed call is not
	/// reported by the flush.
	void call_deferredp(const StringName &p_method, const Variant **p_args, int p_argcount);
	/// `call_deferredp` with the arguments packed.
	template <class... Args>
	void call_deferred(const StringName &p_method, const Args &...p_args);
	/// Queues setting property `p_property` to a copy of `p_value`.
	void set_deferred(const StringName &p_property, const Variant &p_value);
	/// Queues notification `p_notification` (not negative) for this object.
	void notification_deferred(int p_notification);
	/// The script-facing "call_deferred": the method name first, then its arguments.
	Variant _call_deferred_bind(const Variant **p_args, int p_argcount, CallError &r_error);

	/// Stores a metadata value; nil removes it. Names must be ASCII identifiers.
	void set_meta(const StringName &p_name, const Variant &p_value);
	void remove_meta(const StringName &p_name);
	/// The metadata value, else `p_default` (reported when that is nil).
	Variant get_meta(const StringName &p_name, const Variant &p_default) const;
	Variant get_meta(const StringName &p_name) const;
	bool has_meta(const StringName &p_name) const;
	/// Metadata names in insertion order.
	void get_meta_list(List<StringName> *p_list) const;

	/// The attached script value (nil when none). Attaching a `Script`
	/// replaces the script instance (created when the script can be
	/// instantiated); other objects and abstract scripts are refused; values
	/// that hold no object are stored as given. Emits "property_list_changed"
	/// then "script_changed".
	Variant get_script() const;
	void set_script(const Variant &p_script);
	/// Appends the property list: per class, its heading, its registered
	/// properties and what its hook adds (parents first unless reversed).
	void get_property_list(List<PropertyInfo> *p_list, bool p_reversed = false) const;
	/// Runs the class chain's property validation on `p_property`.
	void validate_property(PropertyInfo &p_property) const { _validate_propertyv(p_property); }
	/// Whether the property can be reverted: the script instance, then the
	/// class chain (object_script_api.cpp).
	bool property_can_revert(const StringName &p_name) const;

	/// Announces a change of the property list: emits "property_list_changed"
	/// (and counts the announcements, for tests).
	void notify_property_list_changed();
	uint32_t _get_property_list_changed_count() const { return _property_list_changed_count; }

	// Signals. The signal mutex (when the class uses one) guards this object's
	// signal tables; emission calls handlers with no lock held.

	/// Declares a signal on this object only.
	void add_user_signal(const MethodInfo &p_signal);
	/// True when a run-time declaration of the signal exists.
	bool has_user_signal(const StringName &p_name) const;
	/// True for a script, class or run-time signal of this object.
	bool has_signal(const StringName &p_name) const;
	/// Connects a callable; `ERR_INVALID_PARAMETER` after a report when refused.
	Error connect(const StringName &p_signal, const Callable &p_callable, uint32_t p_flags = 0);
	/// Removes a connection (`p_force`: whatever its reference count); true when removed.
	bool _disconnect(const StringName &p_signal, const Callable &p_callable, bool p_force = false);
	void disconnect(const StringName &p_signal, const Callable &p_callable) { _disconnect(p_signal, p_callable); }
	bool is_connected(const StringName &p_signal, const Callable &p_callable) const;
	bool has_connections(const StringName &p_signal) const;
	/// Calls every connection of the signal in connection order (deferred
	/// ones are queued). `ERR_CANT_ACQUIRE_RESOURCE` when blocked,
	/// `ERR_UNAVAILABLE` when nothing is connected, `ERR_METHOD_NOT_FOUND`
	/// when a call failed (reported).
	Error emit_signalp(const StringName &p_signal, const Variant **p_args, int p_argcount);
	/// `emit_signalp` with the arguments packed.
	template <class... Args>
	Error emit_signal(const StringName &p_signal, const Args &...p_args);
	/// Appends the signal's connections in connection order.
	void get_signal_connection_list(const StringName &p_signal, List<Connection> *p_connections) const;
	/// Appends every connection that targets this object.
	void get_incoming_connections(List<Connection> *p_connections) const;
	/// Script signals, then the class chain's, then the run-time ones.
	void get_signal_list(List<MethodInfo> *p_signals) const;

	/// Signals blocked: emission is refused while set.
	void set_block_signals(bool p_block) { _block_signals = p_block; }
	bool is_blocking_signals() const { return _block_signals; }
	void set_message_translation(bool p_enable) { _can_translate = p_enable; }
	bool can_translate_messages() const { return _can_translate; }
	/// The message translated through this object's translation domain
	/// (created on first use), or the message itself when translation is off
	/// or there is no translation server.
	String tr(const StringName &p_message, const StringName &p_context = StringName()) const;
	/// As `tr` for a count; untranslated: the message when `p_n` is 1, else the plural message.
	String tr_n(const StringName &p_message, const StringName &p_message_plural, int p_n, const StringName &p_context = StringName()) const;
	bool is_queued_for_deletion() const { return _queued_for_deletion; }
	void _set_queued_for_deletion(bool p_queued) { _queued_for_deletion = p_queued; }

	// Script-facing services beyond the core protocol (object_script_api.cpp).

	/// Sets the member at the end of a property path: element 0 names a
	/// property, later elements members of the values inside it. Each value
	/// along the path is read, the innermost member replaced, and the copies
	/// written back outwards; a missing name anywhere leaves the property as
	/// it was. An empty path does nothing; one name is `set`.
	void set_indexed(const Vector<StringName> &p_names, const Variant &p_value);
	/// Reads along a property path (see `set_indexed`); `*r_valid` is the
	/// last step's answer. An empty path gives nil, invalid.
	Variant get_indexed(const Vector<StringName> &p_names, bool *r_valid = nullptr) const;
	/// The revert value from the script instance, then the class chain; nil
	/// when none answers.
	Variant property_get_revert(const StringName &p_name) const;
	/// Appends the method descriptions: the script instance's, then every
	/// bind of the class chain.
	void get_method_list(List<MethodInfo> *p_list) const;
	/// The method's argument count from the script instance, else from the
	/// class registry; 0 and `*r_is_valid` false when neither has it.
	int get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;
	int _get_method_argument_count_bind(const StringName &p_method) const { return get_method_argument_count(p_method); }
	/// Removes a run-time signal added by a script, with its connections.
	void remove_user_signal(const StringName &p_name);
	/// Calls `p_method` with the array's elements; a failed call is reported.
	Variant callv(const StringName &p_method, const Array &p_args);
	/// The script-facing forms that speak in values.
	void _set_indexed_bind(const NodePath &p_path, const Variant &p_value);
	Variant _get_indexed_bind(const NodePath &p_path) const;
	TypedArray<Dictionary> _get_property_list_bind() const;
	TypedArray<Dictionary> _get_method_list_bind() const;
	TypedArray<StringName> _get_meta_list_bind() const;
	/// Declares a removable signal from argument dictionaries ("name", "type").
	void _add_user_signal_bind(const String &p_name, const Array &p_arguments);
	TypedArray<Dictionary> _get_signal_list_bind() const;
	TypedArray<Dictionary> _get_signal_connection_list_bind(const StringName &p_signal) const;
	TypedArray<Dictionary> _get_incoming_connections_bind() const;

	/// The attached script's instance (owned), or null. The scripting layer
	/// sets it; the object deletes it.
	ScriptInstance *get_script_instance() const { return script_instance; }
	void set_script_instance(ScriptInstance *p_instance);

	/// The native extension class and instance, when the class comes from a library.
	ObjectExtension *_get_extension() const { return _extension; }
	void *_get_extension_instance() const { return _extension_instance; }
	void _set_extension(ObjectExtension *p_extension, void *p_instance) {
		_extension = p_extension;
		_extension_instance = p_instance;
	}

	/// The wrapper of language `p_token`; created through the callbacks when
	/// there is none yet and callbacks are given.
	void *get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks);
	/// Fills the first binding of an object created by an extension.
	void set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks);
	bool has_instance_binding(void *p_token);

	/// The memnew/memdelete hooks: post-initialisation and the pre-delete
	/// protocol (false when a handler vetoed the deletion).
	void _postinitialize();
	bool _predelete();

	/// Runs post-initialisation without the notification (creation functions
	/// asked not to notify).
	void _postinitialize_without_notification() { _initialize(); }
};

template <class... Args>
Error Object::emit_signal(const StringName &p_signal, const Args &...p_args) {
	if constexpr (sizeof...(Args) == 0) {
		return emit_signalp(p_signal, nullptr, 0);
	} else {
		// `Variant` is complete wherever arguments are passed.
		using V = std::conditional_t<sizeof...(Args) == 0, void, Variant>;
		const V values[sizeof...(Args)] = { V(p_args)... };
		const V *pointers[sizeof...(Args)];
		for (size_t i = 0; i < sizeof...(Args); i++) {
			pointers[i] = &values[i];
		}
		return emit_signalp(p_signal, pointers, int(sizeof...(Args)));
	}
}

template <class... Args>
void Object::call_deferred(const StringName &p_method, const Args &...p_args) {
	if constexpr (sizeof...(Args) == 0) {
		call_deferredp(p_method, nullptr, 0);
	} else {
		// `Variant` is complete wherever arguments are passed.
		using V = std::conditional_t<sizeof...(Args) == 0, void, Variant>;
		const V values[sizeof...(Args)] = { V(p_args)... };
		const V *pointers[sizeof...(Args)];
		for (size_t i = 0; i < sizeof...(Args); i++) {
			pointers[i] = &values[i];
		}
		call_deferredp(p_method, pointers, int(sizeof...(Args)));
	}
}

/// Typed form of `ObjectDB::get_instance`.
template <class T>
T *ObjectDB::get_instance(ObjectID p_id) {
	return Object::cast_to<T>(get_instance(p_id));
}

/// Declares an engine class `m_class` deriving from `m_inherits`: its static
/// name and class token, its one-time registration (parent first; its
/// `_bind_methods` only when it declares one) and the overrides of the
/// property and notification chains, which call the class's own hooks only
/// when it declares them. Put it first in the class body; hooks must be
/// protected or public.
#define ORMCLASS(m_class, m_inherits)                                                                                     \
private:                                                                                                                \
	friend struct ClassGlue<m_class, m_inherits>;                                                                     \
	using _Glue = ClassGlue<m_class, m_inherits>;                                                                     \
                                                                                                                        \
public:                                                                                                                 \
	using self_type = m_class;                                                                                        \
	using super_type = m_inherits;                                                                                    \
	static const StringName &get_class_static() {                                                                     \
		static StringName _class_name_slot;                                                                         \
		return StringName::get_static_slot(&_class_name_slot, #m_class, sizeof(#m_class) - 1);                     \
	}                                                                                                               \
	static const StringName &get_parent_class_static() { return m_inherits::get_class_static(); }                     \
	static void *get_class_ptr_static() {                                                                             \
		static int _class_token;                                                                                    \
		return &_class_token;                                                                                       \
	}                                                                                                               \
	static constexpr void (*_get_bind_methods_fn())() { return &m_class::_bind_methods; }                             \
	static void initialize_class() { _Glue::initialize_class(); }                                                     \
	bool is_class(const String &p_class) const override {                                                             \
		return p_class == get_class_static() || m_inherits::is_class(p_class);                                      \
	}                                                                                                               \
	bool is_class_ptr(void *p_ptr) const override { return p_ptr == get_class_ptr_static() || m_inherits::is_class_ptr(p_ptr); } \
                                                                                                                        \
protected:                                                                                                              \
	void _initialize_classv() override { initialize_class(); }                                                        \
	const StringName *_get_class_namev() const override { return &get_class_static(); }                               \
	bool _setv(const StringName &p_name, const Variant &p_value) override {                                           \
		return _Glue::set(this, p_name, p_value) || m_inherits::_setv(p_name, p_value);                             \
	}                                                                                                               \
	bool _getv(const StringName &p_name, Variant &r_ret) const override {                                             \
		return _Glue::get(this, p_name, r_ret) || m_inherits::_getv(p_name, r_ret);                                 \
	}                                                                                                               \
	void _get_property_listv(List<PropertyInfo> *p_list, bool p_reversed) const override {          \
		if (!p_reversed) {                                                                                          \
			m_inherits::_get_property_listv(p_list, p_reversed);                                                    \
		}                                                                                                           \
		_Glue::property_list(this, p_list, p_reversed);                                                             \
		if (p_reversed) {                                                                                           \
			m_inherits::_get_property_listv(p_list, p_reversed);                                                    \
		}                                                                                                           \
	}                                                                                                               \
	void _validate_propertyv(PropertyInfo &p_property) const override {                                               \
		m_inherits::_validate_propertyv(p_property);                                                                \
		_Glue::validate_property(this, p_property);                                                                 \
	}                                                                                                               \
	bool _property_can_revertv(const StringName &p_name) const override {                                             \
		return _Glue::can_revert(this, p_name) || m_inherits::_property_can_revertv(p_name);                        \
	}                                                                                                               \
	bool _property_get_revertv(const StringName &p_name, Variant &r_property) const override {                        \
		return _Glue::get_revert(this, p_name, r_property) || m_inherits::_property_get_revertv(p_name, r_property); \
	}                                                                                                               \
	void _notification_forwardv(int p_what) override {                                                                \
		m_inherits::_notification_forwardv(p_what);                                                                 \
		_Glue::notification(this, p_what);                                                                          \
	}                                                                                                               \
	void _notification_backwardv(int p_what) override {                                                               \
		_Glue::notification(this, p_what);                                                                          \
		m_inherits::_notification_backwardv(p_what);                                                                \
	}                                                                                                               \
                                                                                                                        \
private:
