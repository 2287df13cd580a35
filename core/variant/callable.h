#pragma once

// Calls and events as values. A `Callable` names a method on an object (or
// wraps a custom callable); a `Signal` names a signal on an emitter. Both fit
// in place inside a `Variant` payload (16 bytes each).

#include "core/object/object_id.h"
#include "core/string/string_name.h"
#include "core/templates/safe_refcount.h"

#include <cstdint>

class CallableCustom;

/// A method of an object by name (standard form), or a custom callable
/// (empty method name, shared `CallableCustom`). Copies share the custom
/// callable through its atomic reference count. A handle is not synchronised.
class Callable {
	StringName method;
	union {
		uint64_t object = 0;
		CallableCustom *custom;
	};

public:
	/// The null callable: no object, no method.
	Callable() {}
	/// A standard callable: `p_method` on the object with id `p_object`.
	Callable(ObjectID p_object, const StringName &p_method);
	/// A custom callable; takes one reference on `p_custom` (which starts
	/// with none). A null pointer gives the null callable.
	explicit Callable(CallableCustom *p_custom);
	Callable(const Callable &p_other);
	Callable &operator=(const Callable &p_other);
	~Callable();

	/// True for the null callable (no custom callable, no object, no name).
	bool is_null() const { return method.is_empty() && object == 0; }
	/// True when this wraps a custom callable.
	bool is_custom() const { return method.is_empty() && custom != nullptr; }
	/// True for a standard (object + method) callable.
	bool is_standard() const { return !method.is_empty(); }
	/// The method name of a standard callable (empty for custom ones).
	StringName get_method() const { return method; }
	/// The object id of a standard callable; a null id for custom ones.
	ObjectID get_object_id() const;
	/// The custom callable, or null for standard ones.
	CallableCustom *get_custom() const { return is_custom() ? custom : nullptr; }

	/// Hash of the callable (the custom callable's own hash, or the method
	/// name's hash mixed with the object id).
	uint32_t hash() const;
	/// Standard callables: same object and method. Custom: the same custom
	/// callable.
	bool operator==(const Callable &p_other) const;
	bool operator!=(const Callable &p_other) const { return !(*this == p_other); }
};

/// The base of every custom callable: a counted, polymorphic call target.
/// The count starts at 0; each `Callable` holding it takes one reference and
/// the last to drop it deletes it with `memdelete`.
class CallableCustom {
	friend class Callable;
	SafeRefCount ref_count;

public:
	CallableCustom() = default;
	CallableCustom(const CallableCustom &) = delete;
	CallableCustom &operator=(const CallableCustom &) = delete;
	virtual ~CallableCustom() = default;

	/// The hash a `Callable` wrapping this gives.
	virtual uint32_t hash() const = 0;
	/// The text a `Callable` wrapping this prints as.
	virtual String get_as_text() const = 0;
	/// The object this calls into, or a null id.
	virtual ObjectID get_object() const = 0;
	/// Current number of `Callable`s holding this (a snapshot).
	uint32_t get_reference_count() const { return ref_count.get(); }
};

/// A signal of an emitter, by name and emitter id. Plain value.
class Signal {
	StringName name;
	ObjectID object;

public:
	/// The null signal.
	Signal() = default;
	/// The signal `p_name` of the object with id `p_object`.
	Signal(ObjectID p_object, const StringName &p_name) :
			name(p_name), object(p_object) {}

	/// True when there is no emitter and no name.
	bool is_null() const { return object.is_null() && name.is_empty(); }
	/// The signal's name.
	StringName get_name() const { return name; }
	/// The emitter's id.
	ObjectID get_object_id() const { return object; }

	bool operator==(const Signal &p_other) const { return object == p_other.object && name == p_other.name; }
	bool operator!=(const Signal &p_other) const { return !(*this == p_other); }
};
