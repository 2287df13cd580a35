#pragma once

// Calls and events as values. A `Callable` names a method on an object (the
// standard form) or carries a custom callable object that decides for itself
// what a call does (the custom form); a `Signal` names a signal on an
// emitter. Both are two machine words and fit in place inside a `Variant`.

#include "core/error/error_list.h"
#include "core/object/object_id.h"
#include "core/string/string_name.h"
#include "core/templates/safe_refcount.h"

#include <cstdint>
#include <type_traits>

class Array;
class CallableCustom;
class Object;
class Variant;
template <class T>
class Vector;

/// `T`, made dependent on a parameter pack so that templates here can name
/// `Variant` before it is complete (variant.h includes this header first).
template <class T, class...>
struct callable_dependent {
	using type = T;
};

/// The outcome of a dynamic call: a kind, the offending argument and what
/// was expected (a count for the count kinds, a `Variant::Type` for a bad
/// argument). Three signed 32-bit integers.
struct CallableCallError {
	enum Error : int32_t {
		CALL_OK = 0,
		CALL_ERROR_NO_METHOD = 1,
		CALL_ERROR_BAD_ARGUMENT = 2,
		CALL_ERROR_TOO_MANY_ARGS = 3,
		CALL_ERROR_TOO_FEW_ARGS = 4,
		CALL_ERROR_NULL_INSTANCE = 5,
		CALL_ERROR_NOT_CONST = 6,
		// Longer spellings used by the method binds.
		CALL_ERROR_INVALID_METHOD = CALL_ERROR_NO_METHOD,
		CALL_ERROR_INVALID_ARGUMENT = CALL_ERROR_BAD_ARGUMENT,
		CALL_ERROR_TOO_MANY_ARGUMENTS = CALL_ERROR_TOO_MANY_ARGS,
		CALL_ERROR_TOO_FEW_ARGUMENTS = CALL_ERROR_TOO_FEW_ARGS,
		CALL_ERROR_INSTANCE_IS_NULL = CALL_ERROR_NULL_INSTANCE,
		CALL_ERROR_METHOD_NOT_CONST = CALL_ERROR_NOT_CONST,
	};
	Error error = CALL_OK;
	/// Index of the offending argument (bad-argument kind).
	int32_t argument = 0;
	/// Expected argument count, or expected `Variant::Type`.
	int32_t expected = 0;
};

/// A pending call as a value: null, standard (object id + method name) or
/// custom (a shared `CallableCustom`). Copies share the custom callable
/// through its atomic count, so copying and releasing is safe on any thread;
/// one handle is not synchronised. A standard callable never keeps its
/// target alive: every use looks the object up again by id.
class Callable {
	StringName method;
	union {
		uint64_t object = 0;
		CallableCustom *custom;
	};

	void _release();

public:
	using CallError = CallableCallError;

	/// The null callable.
	Callable() {}
	/// Standard form on `p_object`'s id. An empty name is refused first,
	/// then a null object; a refusal reports and leaves the null callable.
	Callable(const Object *p_object, const StringName &p_method);
	/// Standard form on an object id (not checked for being alive). An empty
	/// name reports and leaves the null callable.
	Callable(ObjectID p_object, const StringName &p_method);
	/// Custom form: adopts a freshly made custom callable (taking over its
	/// initial reference). A custom callable already adopted by another
	/// `Callable` is refused with a report (null result); null gives null.
	explicit Callable(CallableCustom *p_custom);
	Callable(const Callable &p_other);
	Callable &operator=(const Callable &p_other);
	~Callable();

	/// A callable from any value: nil gives the standard form on id 0, an
	/// object the standard form on its id. Other values have no built-in
	/// method callables in this build: reported, null.
	static Callable create(const Variant &p_variant, const StringName &p_method);

	// Forms and parts.

	/// No custom callable, no object, no name.
	bool is_null() const { return method.is_empty() && object == 0; }
	/// A custom callable is held.
	bool is_custom() const { return method.is_empty() && custom != nullptr; }
	/// Object id and method name.
	bool is_standard() const { return !method.is_empty(); }
	/// Callable now: a valid custom callable, or a live object that has the
	/// method.
	bool is_valid() const;
	/// The method name (a custom callable's own answer in the custom form).
	StringName get_method() const;
	/// The target object's id (a custom callable answers for itself).
	ObjectID get_object_id() const;
	/// The live target object, or null.
	Object *get_object() const;
	/// The custom callable; other forms report and give null.
	CallableCustom *get_custom() const;
	/// What connections are compared by: a wrapper's wrapped callable, else
	/// this callable itself.
	const Callable *get_base_comparator() const;
	/// The argument count the target takes (after bindings); `r_valid`
	/// false when unknown.
	int get_argument_count(bool *r_valid = nullptr) const;
	/// Number of values bound by wrappers that reach the target.
	int get_bound_arguments_count() const;
	/// Number of trailing caller arguments that wrappers drop.
	int get_unbound_arguments_count() const;
	/// Copies of the bound values that reach the target, in order.
	Array get_bound_arguments() const;
	/// As `get_bound_arguments`, into a vector.
	void get_bound_arguments_ref(Vector<Variant> &r_arguments) const;

	// Calling.

	/// Calls with `p_argcount` argument pointers; the result goes to
	/// `r_return_value` (nil on failure) and the outcome to `r_call_error`.
	void callp(const Variant **p_arguments, int p_argcount, Variant &r_return_value, CallError &r_call_error) const;
	/// A callable of member `p_method` on `p_instance`, compared and hashed by
	/// both (defined in core/object/callable_method_pointer.h; use `callable_mp`).
	template <class T, class R, class... P>
	static Callable from_method_pointer(std::type_identity_t<T> *p_instance, R (T::*p_method)(P...));
	template <class T, class R, class... P>
	static Callable from_method_pointer(std::type_identity_t<T> *p_instance, R (T::*p_method)(P...) const);
	/// A callable of a plain function (use `callable_mp_static`).
	template <class R, class... P>
	static Callable from_function_pointer(R (*p_function)(P...));

	/// Calls with the array's elements as arguments; drops the outcome.
	Variant callv(const Array &p_arguments) const;
	/// Calls with the given values; drops the outcome.
	template <class... VarArgs>
	auto call(VarArgs... p_args) const;
	/// Queues the call with the given arguments on the calling thread's
	/// message queue (or the main one); nothing runs now.
	void call_deferredp(const Variant **p_arguments, int p_argcount) const;
	/// `call_deferredp` with the given values.
	template <class... VarArgs>
	void call_deferred(VarArgs... p_args) const;
	/// A remote call through the target's "rpc_id"; the target's own call
	/// error is passed on in `r_call_error`.
	Error rpcp(int p_peer_id, const Variant **p_arguments, int p_argcount, CallError &r_call_error) const;

	// Reshaping argument lists.

	/// A callable that appends copies of `p_arguments` to every call (a plain
	/// copy when the array is empty).
	Callable bindv(const Array &p_arguments) const;
	/// A callable that appends copies of the given values to every call.
	template <class... VarArgs>
	Callable bind(VarArgs... p_args) const;
	/// A callable binding the pointed-to values.
	Callable bindp(const Variant **p_arguments, int p_argcount) const;
	/// A callable that drops the last `p_argcount` (at least 1) arguments of
	/// every call; a count below 1 reports and gives a copy.
	Callable unbind(int p_argcount) const;

	// Identity.

	/// The custom callable's hash, or the method name's hash with the object
	/// id mixed in (two 32-bit blocks) and finalised.
	uint32_t hash() const;
	/// Standard and null: same id and same interned name. Custom: the same
	/// custom callable, or equal by their shared equality function.
	bool operator==(const Callable &p_other) const;
	bool operator!=(const Callable &p_other) const { return !(*this == p_other); }
	/// Null < standard < custom; standard by id then name entry; custom by
	/// their ordering function, or its address when they differ.
	bool operator<(const Callable &p_other) const;
	/// "null::null", "null::method", "Class::method", "Class(Script)::method"
	/// or the custom callable's own text.
	operator String() const;

	/// "'Class::method': " + the words for a failed call (or "Call OK").
	static String call_error_text(const Object *p_base, const StringName &p_method, const Variant **p_arguments, int p_argcount, const CallError &p_error);
	/// `call_error_text` for a callable, accounting for the values its
	/// wrappers bind and the arguments they drop.
	static String callable_call_error_text(const Callable &p_callable, const Variant **p_arguments, int p_argcount, const CallError &p_error);
};

/// The base of every custom callable: a counted, polymorphic call target.
/// Made with `memnew` (count 1, not adopted), adopted by exactly one
/// `Callable` and shared by its copies; the last release deletes it with
/// `memdelete`. Immutable after construction by convention, so instances may
/// be shared across threads.
class CallableCustom {
	friend class Callable;
	SafeRefCount ref_count;
	bool referenced = false;

public:
	/// Equality of two custom callables of one kind.
	typedef bool (*CompareEqualFunc)(const CallableCustom *p_a, const CallableCustom *p_b);
	/// Order of two custom callables of one kind: true when `p_a` is first.
	typedef bool (*CompareLessFunc)(const CallableCustom *p_a, const CallableCustom *p_b);

	CallableCustom() { ref_count.init(); }
	CallableCustom(const CallableCustom &) = delete;
	CallableCustom &operator=(const CallableCustom &) = delete;
	virtual ~CallableCustom() = default;

	/// The hash of a `Callable` holding this.
	virtual uint32_t hash() const = 0;
	/// The text of a `Callable` holding this.
	virtual String get_as_text() const = 0;
	/// This kind's equality; both sides must return the same function.
	virtual CompareEqualFunc get_compare_equal_func() const = 0;
	/// This kind's ordering.
	virtual CompareLessFunc get_compare_less_func() const = 0;
	/// Default: the object `get_object` names is alive.
	virtual bool is_valid() const;
	/// Default: the empty name.
	virtual StringName get_method() const;
	/// The object this calls into, or the null id.
	virtual ObjectID get_object() const = 0;
	/// Runs the call; fills the result and the outcome.
	virtual void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const = 0;
	/// Default: refused (no method, `ERR_UNCONFIGURED`).
	virtual Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount, Callable::CallError &r_call_error) const;
	/// The callable connections are compared by, or null for this one itself.
	virtual const Callable *get_base_comparator() const;
	/// Default: unknown (`r_is_valid` false, 0).
	virtual int get_argument_count(bool &r_is_valid) const;
	/// Default: 0.
	virtual int get_bound_arguments_count() const;
	/// Default: none.
	virtual void get_bound_arguments(Vector<Variant> &r_arguments) const;
	/// Default: 0.
	virtual int get_unbound_arguments_count() const;

	/// Current number of holders (a snapshot).
	uint32_t get_reference_count() const { return ref_count.get(); }
};

/// A signal of an emitter, by name and emitter id. Plain value.
class Signal {
	StringName name;
	ObjectID object;

public:
	/// The null signal.
	Signal() = default;
	/// The signal `p_name` of `p_object`; a null object reports and leaves
	/// the null signal.
	Signal(const Object *p_object, const StringName &p_name);
	/// The signal `p_name` of the object with id `p_object`.
	Signal(ObjectID p_object, const StringName &p_name) :
			name(p_name), object(p_object) {}

	/// No emitter and no name.
	bool is_null() const { return object.is_null() && name.is_empty(); }
	/// The signal's name.
	StringName get_name() const { return name; }
	/// The emitter's id.
	ObjectID get_object_id() const { return object; }
	/// The live emitter, or null.
	Object *get_object() const;
	/// Emits through the emitter; a missing emitter gives `ERR_INVALID_DATA`.
	Error emit(const Variant **p_arguments, int p_argcount) const;

	bool operator==(const Signal &p_other) const { return object == p_other.object && name == p_other.name; }
	bool operator!=(const Signal &p_other) const { return !(*this == p_other); }
	/// By emitter id, then by name entry.
	bool operator<(const Signal &p_other) const;
};

template <class... VarArgs>
auto Callable::call(VarArgs... p_args) const {
	using V = typename callable_dependent<Variant, VarArgs...>::type;
	const V args[sizeof...(p_args) + 1] = { V(p_args)..., V() }; // One extra: no zero-length array.
	const V *argptrs[sizeof...(p_args) + 1];
	for (size_t i = 0; i < sizeof...(p_args); i++) {
		argptrs[i] = &args[i];
	}
	V result;
	CallError error;
	callp(sizeof...(p_args) == 0 ? nullptr : argptrs, int(sizeof...(p_args)), result, error);
	return result;
}

template <class... VarArgs>
void Callable::call_deferred(VarArgs... p_args) const {
	using V = typename callable_dependent<Variant, VarArgs...>::type;
	const V args[sizeof...(p_args) + 1] = { V(p_args)..., V() };
	const V *argptrs[sizeof...(p_args) + 1];
	for (size_t i = 0; i < sizeof...(p_args); i++) {
		argptrs[i] = &args[i];
	}
	call_deferredp(sizeof...(p_args) == 0 ? nullptr : argptrs, int(sizeof...(p_args)));
}

template <class... VarArgs>
Callable Callable::bind(VarArgs... p_args) const {
	using V = typename callable_dependent<Variant, VarArgs...>::type;
	const V args[sizeof...(p_args) + 1] = { V(p_args)..., V() };
	const V *argptrs[sizeof...(p_args) + 1];
	for (size_t i = 0; i < sizeof...(p_args); i++) {
		argptrs[i] = &args[i];
	}
	return bindp(argptrs, int(sizeof...(p_args)));
}
