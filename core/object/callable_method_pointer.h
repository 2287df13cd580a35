#pragma once

// Callables made from C++ member functions (and plain functions). They need
// no registered method name, compare and hash by the object and the member
// itself (signal connections are looked up by callable), and check that the
// object is still alive before every call. `callable_mp(this, &Class::method)`
// is how engine code makes them.

#include "core/error/error_macros.h"
#include "core/object/bind_arg.h"
#include "core/object/object.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

/// The comparison, ordering and hash of callables identified by a run of raw
/// 32-bit words (object pointer, object id, member-function pointer). Two
/// callables with the same words are the same callable.
class CallableCustomMethodPointerBase : public CallableCustom {
	const uint32_t *compare_words = nullptr;
	uint32_t compare_word_count = 0;
	uint32_t hash_value = 0;

	static bool _equal_func(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _less_func(const CallableCustom *p_a, const CallableCustom *p_b);

protected:
	/// Points the identity at `p_word_count` words at `p_words` (owned by the
	/// derived object) and hashes them.
	void setup_hash(const uint32_t *p_words, uint32_t p_word_count);

public:
	/// The seed of the identity hash.
	static constexpr uint32_t HASH_SEED = 0x7F07C65;
	/// MurmurHash3 block steps over the words (no tail, no finaliser).
	static uint32_t hash_words(const uint32_t *p_words, uint32_t p_word_count);

	uint32_t hash() const override { return hash_value; }
	/// Method-pointer callables have no text (no registered name).
	String get_as_text() const override;
	CompareEqualFunc get_compare_equal_func() const override { return &_equal_func; }
	CompareLessFunc get_compare_less_func() const override { return &_less_func; }
	int get_bound_arguments_count() const override { return 0; }
	void get_bound_arguments(Vector<Variant> &r_arguments) const override;
	int get_unbound_arguments_count() const override { return 0; }
};

namespace callable_mp_detail {

/// Reports a call with the wrong number of arguments (the member is never
/// called with arguments it would read past).
bool check_argument_count(int p_given, int p_expected, Callable::CallError &r_call_error);
/// Reports a call on an object that no longer exists.
void report_freed_instance(uint64_t p_object_id);

/// Calls `p_function` with the arguments converted to the parameter types.
template <class R, class F, class... P, size_t... I>
void call_with_variants(F &&p_function, const Variant **p_arguments, Variant &r_return_value, std::index_sequence<I...>) {
	if constexpr (std::is_void_v<R>) {
		p_function(BindArg<std::remove_cvref_t<P>>::from_variant(*p_arguments[I])...);
		r_return_value = Variant();
	} else {
		r_return_value = BindArg<std::remove_cvref_t<R>>::to_variant(p_function(BindArg<std::remove_cvref_t<P>>::from_variant(*p_arguments[I])...));
	}
}

} // namespace callable_mp_detail

/// A callable of member `M` (of type `R (T::*)(P...)`, possibly const) on one
/// instance of `T`. Immutable after creation.
template <class T, class M, class R, class... P>
class CallableCustomMethodPointer : public CallableCustomMethodPointerBase {
	/// The identity: exactly these bytes are compared and hashed.
	struct Data {
		T *instance;
		uint64_t object_id;
		M method;
	} data;
	static_assert(sizeof(Data) % sizeof(uint32_t) == 0, "The identity is a whole number of 32-bit words.");

public:
	CallableCustomMethodPointer(T *p_instance, M p_method) {
		// Zero first: padding bytes take part in the comparison.
		std::memset(static_cast<void *>(&data), 0, sizeof(Data));
		data.instance = p_instance;
		data.object_id = uint64_t(p_instance->get_instance_id());
		data.method = p_method;
		setup_hash(reinterpret_cast<const uint32_t *>(&data), sizeof(Data) / sizeof(uint32_t));
	}

	/// Alive when the object database still has the object.
	bool is_valid() const override { return ObjectDB::get_instance(ObjectID(data.object_id)) != nullptr; }
	/// The object's id while it lives, else the null id.
	ObjectID get_object() const override {
		if (ObjectDB::get_instance(ObjectID(data.object_id)) == nullptr) {
			return ObjectID();
		}
		return data.instance->get_instance_id();
	}
	int get_argument_count(bool &r_is_valid) const override {
		r_is_valid = true;
		return int(sizeof...(P));
	}
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const override {
		if (ObjectDB::get_instance(ObjectID(data.object_id)) == nullptr) {
			callable_mp_detail::report_freed_instance(data.object_id);
			r_call_error.error = Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL;
			return;
		}
		if (!callable_mp_detail::check_argument_count(p_argcount, int(sizeof...(P)), r_call_error)) {
			return;
		}
		r_call_error.error = Callable::CallError::CALL_OK;
		T *instance = data.instance;
		const M method = data.method;
		auto invoke = [instance, method](auto &&...p_values) -> R { return (instance->*method)(static_cast<decltype(p_values) &&>(p_values)...); };
		callable_mp_detail::call_with_variants<R, decltype(invoke) &, P...>(invoke, p_arguments, r_return_value, std::index_sequence_for<P...>());
	}
};

/// A callable of a plain function `R (*)(P...)`. It names no object and is
/// always valid, so deferred calls of it run whatever has been freed.
template <class R, class... P>
class CallableCustomStaticMethodPointer : public CallableCustomMethodPointerBase {
	struct Data {
		R (*function)(P...);
	} data;
	static_assert(sizeof(Data) % sizeof(uint32_t) == 0, "The identity is a whole number of 32-bit words.");

public:
	explicit CallableCustomStaticMethodPointer(R (*p_function)(P...)) {
		std::memset(static_cast<void *>(&data), 0, sizeof(Data));
		data.function = p_function;
		setup_hash(reinterpret_cast<const uint32_t *>(&data), sizeof(Data) / sizeof(uint32_t));
	}

	bool is_valid() const override { return true; }
	ObjectID get_object() const override { return ObjectID(); }
	int get_argument_count(bool &r_is_valid) const override {
		r_is_valid = true;
		return int(sizeof...(P));
	}
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const override {
		if (!callable_mp_detail::check_argument_count(p_argcount, int(sizeof...(P)), r_call_error)) {
			return;
		}
		r_call_error.error = Callable::CallError::CALL_OK;
		auto function = data.function;
		auto invoke = [function](auto &&...p_values) -> R { return function(static_cast<decltype(p_values) &&>(p_values)...); };
		callable_mp_detail::call_with_variants<R, decltype(invoke) &, P...>(invoke, p_arguments, r_return_value, std::index_sequence_for<P...>());
	}
};

template <class T, class R, class... P>
Callable Callable::from_method_pointer(std::type_identity_t<T> *p_instance, R (T::*p_method)(P...)) {
	using Custom = CallableCustomMethodPointer<T, R (T::*)(P...), R, P...>;
	Custom *custom = memnew(Custom(p_instance, p_method));
	return Callable(custom);
}

template <class T, class R, class... P>
Callable Callable::from_method_pointer(std::type_identity_t<T> *p_instance, R (T::*p_method)(P...) const) {
	using Custom = CallableCustomMethodPointer<T, R (T::*)(P...) const, R, P...>;
	Custom *custom = memnew(Custom(p_instance, p_method));
	return Callable(custom);
}

template <class R, class... P>
Callable Callable::from_function_pointer(R (*p_function)(P...)) {
	using Custom = CallableCustomStaticMethodPointer<R, P...>;
	Custom *custom = memnew(Custom(p_function));
	return Callable(custom);
}

/// A callable of member `m_method` on `m_instance`: `callable_mp(this, &Node::_update)`.
#define callable_mp(m_instance, m_method) Callable::from_method_pointer(m_instance, m_method)
/// A callable of a plain or static member function.
#define callable_mp_static(m_function) Callable::from_function_pointer(m_function)
