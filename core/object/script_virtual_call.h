#pragma once

// Virtual-call wrappers of the script extension classes. An engine operation
// of `ScriptExtension` or `ScriptLanguageExtension` is answered by the
// object's script when it defines the method, else by the native extension
// class of the object, whose implementation is looked up once per object and
// kept in a cache word; when neither answers, a required operation reports
// once per process and the caller falls back to the empty result.
//
// A wrapper carries its virtual's fixed signature. The signature's hash tells
// an extension which version of the method the engine calls; the types below
// say how each argument and result crosses to a script (as a `Variant`) and
// to an extension (as a pointer to a temporary in native form).

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/object/script_override.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <utility>

class Script;
class ScriptLanguage;

/// A cache word: 0 until looked up, then the extension's answer (function
/// or call data) or `SCRIPT_VIRTUAL_ABSENT`.
using ScriptVirtualCache = uintptr_t;
inline constexpr ScriptVirtualCache SCRIPT_VIRTUAL_ABSENT = ~ScriptVirtualCache(0);

/// Signature flags of the wrappers.
enum ScriptVirtualFlags : uint32_t {
	SCRIPT_VIRTUAL_OPTIONAL_CONST = METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, // 12
	SCRIPT_VIRTUAL_REQUIRED = METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, // 136
	SCRIPT_VIRTUAL_REQUIRED_CONST = METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, // 140
	SCRIPT_VIRTUAL_OPTIONAL = METHOD_FLAG_VIRTUAL, // 8
};

/// A raw pointer to records of a named native structure, as extensions see
/// it (an `int` holding the address for scripts).
template <class T>
struct ScriptVirtualPointer {
	T *pointer = nullptr;
};

// Type rules ------------------------------------------------------------------
// `info()`: the description in the signature. `to_variant`: the value a
// script receives. `Slot`: the native form an extension reads or writes;
// `to_slot`/`from_slot` convert to and from it. `from_variant`: a script's
// answer converted to the engine type.

template <class T>
struct ScriptVirtualType;

template <class T, Variant::Type TYPE>
struct ScriptVirtualPlainType {
	using Slot = T;
	static PropertyInfo info() { return PropertyInfo(TYPE, String()); }
	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static T from_variant(const Variant &p_value) { return T(p_value); }
	static Slot to_slot(const T &p_value) { return p_value; }
	static T from_slot(const Slot &p_slot) { return p_slot; }
};

template <>
struct ScriptVirtualType<StringName> : ScriptVirtualPlainType<StringName, Variant::STRING_NAME> {};
template <>
struct ScriptVirtualType<String> : ScriptVirtualPlainType<String, Variant::STRING> {};
template <>
struct ScriptVirtualType<Dictionary> : ScriptVirtualPlainType<Dictionary, Variant::DICTIONARY> {};
template <>
struct ScriptVirtualType<Array> : ScriptVirtualPlainType<Array, Variant::ARRAY> {};
template <>
struct ScriptVirtualType<PackedStringArray> : ScriptVirtualPlainType<PackedStringArray, Variant::PACKED_STRING_ARRAY> {};

template <>
struct ScriptVirtualType<Variant> {
	using Slot = Variant;
	static PropertyInfo info() { return PropertyInfo(Variant::NIL, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT); }
	static Variant to_variant(const Variant &p_value) { return p_value; }
	static Variant from_variant(const Variant &p_value) { return p_value; }
	static Slot to_slot(const Variant &p_value) { return p_value; }
	static Variant from_slot(const Slot &p_slot) { return p_slot; }
};

template <>
struct ScriptVirtualType<bool> {
	/// One byte; any non-zero value is true.
	using Slot = uint8_t;
	static PropertyInfo info() { return PropertyInfo(Variant::BOOL, String()); }
	static Variant to_variant(bool p_value) { return Variant(p_value); }
	static bool from_variant(const Variant &p_value) { return p_value.booleanize(); }
	static Slot to_slot(bool p_value) { return p_value ? 1 : 0; }
	static bool from_slot(Slot p_slot) { return p_slot != 0; }
};

template <>
struct ScriptVirtualType<int32_t> {
	/// Integers cross as 64 bits; a result keeps its low 32 bits.
	using Slot = int64_t;
	static PropertyInfo info() { return PropertyInfo(Variant::INT, String()); }
	static Variant to_variant(int32_t p_value) { return Variant(int64_t(p_value)); }
	static int32_t from_variant(const Variant &p_value) { return int32_t(p_value); }
	static Slot to_slot(int32_t p_value) { return p_value; }
	static int32_t from_slot(Slot p_slot) { return int32_t(uint32_t(uint64_t(p_slot))); }
};

template <>
struct ScriptVirtualType<Error> {
	using Slot = int64_t;
	static PropertyInfo info() { return PropertyInfo(Variant::INT, String()); }
	static Variant to_variant(Error p_value) { return Variant(int64_t(p_value)); }
	static Error from_variant(const Variant &p_value) { return Error(int64_t(p_value)); }
	static Slot to_slot(Error p_value) { return p_value; }
	static Error from_slot(Slot p_slot) { return Error(p_slot); }
};

/// An object argument or result of class `T` (the object pointer for an
/// extension; a result of any other class counts as null).
template <class T>
struct ScriptVirtualObjectType {
	using Slot = Object *;
	static PropertyInfo info() { return PropertyInfo(T::get_class_static()); }
	static Variant to_variant(T *p_value) { return Variant(static_cast<Object *>(p_value)); }
	static T *from_variant(const Variant &p_value) { return Object::cast_to<T>(p_value.get_validated_object()); }
	static Slot to_slot(T *p_value) { return p_value; }
	static T *from_slot(Slot p_slot) { return Object::cast_to<T>(p_slot); }
};

template <>
struct ScriptVirtualType<Object *> : ScriptVirtualObjectType<Object> {};
template <>
struct ScriptVirtualType<ScriptLanguage *> : ScriptVirtualObjectType<ScriptLanguage> {};

/// A counted object of class `T` held through a reference.
template <class T>
struct ScriptVirtualType<Ref<T>> {
	using Slot = Object *;
	static PropertyInfo info() { return PropertyInfo(T::get_class_static()); }
	static Variant to_variant(const Ref<T> &p_value) { return Variant(static_cast<Object *>(p_value.ptr())); }
	static Ref<T> from_variant(const Variant &p_value) { return Ref<T>(Object::cast_to<T>(p_value.get_validated_object())); }
	static Slot to_slot(const Ref<T> &p_value) { return p_value.ptr(); }
	static Ref<T> from_slot(Slot p_slot) { return Ref<T>(Object::cast_to<T>(p_slot)); }
};

/// An array typed to `T`; an answer typed otherwise is converted.
template <class T>
struct ScriptVirtualType<TypedArray<T>> {
	using Slot = Array;
	static PropertyInfo info() {
		return PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, Variant::get_type_name(TypedArray<T>::ELEMENT_TYPE));
	}
	static Variant to_variant(const TypedArray<T> &p_value) { return Variant(p_value); }
	static TypedArray<T> from_variant(const Variant &p_value) { return TypedArray<T>(Array(p_value)); }
	static Slot to_slot(const TypedArray<T> &p_value) { return p_value; }
	static TypedArray<T> from_slot(const Slot &p_slot) { return TypedArray<T>(p_slot); }
};

/// The name of the native structure behind a raw pointer.
template <class T>
struct ScriptVirtualPointee;
template <>
struct ScriptVirtualPointee<void> {
	static const char *name() { return "void"; }
};

template <class T>
struct ScriptVirtualType<ScriptVirtualPointer<T>> {
	using Slot = void *;
	static PropertyInfo info() { return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_POINTER, ScriptVirtualPointee<T>::name()); }
	static Variant to_variant(ScriptVirtualPointer<T> p_value) { return Variant(int64_t(reinterpret_cast<uintptr_t>(p_value.pointer))); }
	static ScriptVirtualPointer<T> from_variant(const Variant &p_value) {
		return { reinterpret_cast<T *>(uintptr_t(uint64_t(p_value))) };
	}
	static Slot to_slot(ScriptVirtualPointer<T> p_value) { return const_cast<std::remove_const_t<T> *>(p_value.pointer); }
	static ScriptVirtualPointer<T> from_slot(Slot p_slot) { return { static_cast<T *>(p_slot) }; }
};

// The wrapper -----------------------------------------------------------------

class ScriptVirtualBase;

/// The wrappers of one class, in declaration order. A wrapper's position is
/// the index of its cache word in the objects of that class.
class ScriptVirtualTable {
	static constexpr int CAPACITY = 64;
	ScriptVirtualBase *entries[CAPACITY] = {};
	int count = 0;

public:
	/// Appends a wrapper and answers its index.
	int add(ScriptVirtualBase *p_virtual);
	int size() const { return count; }
	ScriptVirtualBase *get(int p_index) const { return entries[p_index]; }
	/// Declares every wrapper's virtual in the class database under `p_class`.
	void bind(const StringName &p_class) const;
};

/// What every wrapper shares, whatever its signature. One per virtual for
/// the whole process.
class ScriptVirtualBase {
	int index;
	const char *name_text;
	const char *class_name;
	uint32_t flags;
	MethodInfo (*describe)(const char *, uint32_t);
	std::once_flag name_once;
	StringName interned_name;
	/// Set by the first "Required virtual method" report; never cleared.
	bool reported = false;

protected:
	ScriptVirtualBase(ScriptVirtualTable &p_table, const char *p_name, const char *p_class, uint32_t p_flags, MethodInfo (*p_describe)(const char *, uint32_t)) :
			name_text(p_name), class_name(p_class), flags(p_flags), describe(p_describe) { index = p_table.add(this); }

	/// Looks the object's extension implementation up when the cache word is
	/// 0, and stores the answer (or the absent marker) in it.
	void _look_up(const Object *p_self, ScriptVirtualCache &r_cache);
	/// Calls the extension implementation found in the cache word.
	void _dispatch(Object *p_self, ScriptVirtualCache p_cache, const void *const *p_args, void *r_ret);
	/// Nothing answered: reports once when the virtual is required.
	void _missing(const Object *p_self);

public:
	/// The virtual's name, interned on first use.
	const StringName &get_name();
	const char *get_name_text() const { return name_text; }
	/// The index of this virtual's cache word.
	int get_index() const { return index; }
	bool is_required() const { return (flags & METHOD_FLAG_VIRTUAL_REQUIRED) != 0; }
	/// The virtual's description (name, result, arguments, flags).
	MethodInfo get_method_info() const { return describe(name_text, flags); }
	/// The 32-bit hash of the description an extension is looked up by.
	uint32_t get_hash() const { return get_method_info().compatibility_hash(); }
};

/// A wrapper with result `R` (void for none) and arguments `A...`.
template <class R, class... A>
class ScriptVirtual : public ScriptVirtualBase {
	static MethodInfo _describe(const char *p_name, uint32_t p_flags) {
		MethodInfo info;
		info.name = p_name;
		if constexpr (!std::is_void_v<R>) {
			info.return_val = ScriptVirtualType<R>::info();
		}
		(info.arguments.push_back(ScriptVirtualType<A>::info()), ...);
		info.flags = p_flags;
		return info;
	}

	template <size_t... I>
	void _dispatch_with(Object *p_self, ScriptVirtualCache p_cache, std::index_sequence<I...>, void *r_ret, const A &...p_args) {
		std::tuple<typename ScriptVirtualType<A>::Slot...> slots{ ScriptVirtualType<A>::to_slot(p_args)... };
		const void *pointers[sizeof...(A) + 1] = { static_cast<const void *>(&std::get<I>(slots))..., nullptr };
		(void)slots;
		_dispatch(p_self, p_cache, sizeof...(A) > 0 ? pointers : nullptr, r_ret);
	}

public:
	/// `p_class`: the class whose earlier-signature hashes apply.
	ScriptVirtual(ScriptVirtualTable &p_table, const char *p_name, const char *p_class, uint32_t p_flags) :
			ScriptVirtualBase(p_table, p_name, p_class, p_flags, &_describe) {}

	/// Runs the wrapper on an object whose cache words are `p_caches`. True
	/// when the script or the extension answered (with the answer in
	/// `*r_ret` for a result); false after the one-time report, with
	/// `*r_ret` untouched.
	bool call(const Object *p_self, ScriptVirtualCache *p_caches, R *r_ret, const A &...p_args) {
		Object *self = const_cast<Object *>(p_self);
		ScriptVirtualCache &r_cache = p_caches[get_index()];
		const StringName &name = get_name();
		if (self->get_script_instance() != nullptr) {
			const Variant values[sizeof...(A) + 1] = { ScriptVirtualType<A>::to_variant(p_args)..., Variant() };
			const Variant *value_pointers[sizeof...(A) + 1];
			for (size_t i = 0; i < sizeof...(A) + 1; i++) {
				value_pointers[i] = &values[i];
			}
			Variant answer;
			if (call_script_override(self, name, value_pointers, int(sizeof...(A)), answer)) {
				if constexpr (!std::is_void_v<R>) {
					*r_ret = ScriptVirtualType<R>::from_variant(answer);
				}
				return true;
			}
		}
		if (self->_get_extension() != nullptr) {
			if (r_cache == 0) {
				_look_up(self, r_cache);
			}
			if (r_cache != SCRIPT_VIRTUAL_ABSENT) {
				if constexpr (std::is_void_v<R>) {
					_dispatch_with(self, r_cache, std::index_sequence_for<A...>(), nullptr, p_args...);
				} else {
					typename ScriptVirtualType<R>::Slot slot{};
					_dispatch_with(self, r_cache, std::index_sequence_for<A...>(), &slot, p_args...);
					*r_ret = ScriptVirtualType<R>::from_slot(slot);
				}
				return true;
			}
		}
		_missing(self);
		return false;
	}
};
