#pragma once

// The registry's handle on one native method. One subclass per signature
// (not per class) performs the call three ways: with `Variant` arguments and
// defaults (`call`), with arguments already of the exact types
// (`validated_call`) and with raw native values (`ptrcall`). The typed
// subclasses are in method_bind_typed.h; binds are created and filed through
// class_db_bind.h.

#include "core/object/call_error.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

class Object;

/// One bound method. Immutable after registration except `hint_flags`; any
/// thread may call through it. Owned by the class registry once filed.
class MethodBind {
	/// Identifier from a registration-time counter (creation order).
	int32_t method_id = 0;
	/// Method flags (`METHOD_FLAGS_DEFAULT` until `set_method_flags`).
	uint32_t hint_flags = METHOD_FLAGS_DEFAULT;
	StringName name;
	/// The class the method belongs to.
	StringName instance_class;
	/// Defaults of the last parameters, first default first.
	Vector<Variant> default_arguments;
	int32_t default_argument_count = 0;
	int32_t argument_count = 0;

	friend class ClassDB;

protected:
	bool _is_static = false;
	bool _is_const = false;
	bool _returns_value = false;
	bool _returns_raw_object = false;
	/// argument_count + 1 types: the result first, then each parameter.
	Variant::Type *argument_types = nullptr;

	/// The type of parameter `p_index`, or of the result for -1.
	virtual Variant::Type compute_argument_type(int p_index) const = 0;
	/// The description of parameter `p_index`, or of the result for any
	/// index outside the parameters.
	virtual PropertyInfo compute_argument_info(int p_index) const = 0;
	/// `get_argument_type` for an index outside the parameters.
	Variant::Type _argument_type_outside(int p_arg) const;
	/// Fills `argument_count` and `argument_types` (once, at creation).
	void _generate_argument_types(int p_count);

	/// Argument `p_index` as passed, else its default (callers have checked
	/// that every missing argument has one).
	_FORCE_INLINE_ const Variant &_argument_or_default(const Variant **p_args, int p_count, int p_index) const {
		return p_index < p_count ? *p_args[p_index] : default_arguments[default_argument_count - (argument_count - p_index)];
	}

public:
	MethodBind();
	virtual ~MethodBind();
	MethodBind(const MethodBind &) = delete;
	MethodBind &operator=(const MethodBind &) = delete;

	/// Calls with `Variant` arguments; missing trailing arguments take the
	/// defaults. Too few arguments for the defaults to fill gives the
	/// too-few-arguments error (expected = parameters − defaults) and nil.
	virtual Variant call(Object *p_object, const Variant **p_args, int p_arg_count, CallError &r_error) const = 0;
	/// Calls with every argument present and of the exact parameter type;
	/// stores the result into `*r_ret`.
	virtual void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const = 0;
	/// Calls with pointers to native values; stores the native result at `r_ret`.
	virtual void ptrcall(Object *p_object, const void **p_args, void *r_ret) const = 0;
	/// True for the variable-argument binds.
	virtual bool is_vararg() const { return false; }

	int32_t get_method_id() const { return method_id; }
	uint32_t get_hint_flags() const { return hint_flags | (_is_const ? uint32_t(METHOD_FLAG_CONST) : 0u) | (is_vararg() ? uint32_t(METHOD_FLAG_VARARG) : 0u) | (_is_static ? uint32_t(METHOD_FLAG_STATIC) : 0u); }
	uint32_t get_raw_hint_flags() const { return hint_flags; }
	const StringName &get_name() const { return name; }
	const StringName &get_instance_class() const { return instance_class; }
	void set_instance_class(const StringName &p_class) { instance_class = p_class; }
	int get_argument_count() const { return argument_count; }
	int get_default_argument_count() const { return default_argument_count; }
	const Vector<Variant> &get_default_arguments() const { return default_arguments; }
	/// The default of parameter `p_arg` (nil when it has none).
	Variant get_default_argument(int p_arg) const;
	bool has_default_argument(int p_arg) const;
	bool is_static() const { return _is_static; }
	bool is_const() const { return _is_const; }
	bool has_return() const { return _returns_value; }
	bool returns_raw_object() const { return _returns_raw_object; }
	void _set_returns_raw_object(bool p_raw) { _returns_raw_object = p_raw; }
	/// Type of parameter `p_arg`; any index outside the parameters (-1 by
	/// convention) answers the result's type, as `get_argument_info` does.
	/// Vararg binds answer nil past their declared arguments (any value).
	_FORCE_INLINE_ Variant::Type get_argument_type(int p_arg) const {
		if (likely(p_arg >= 0 && p_arg < argument_count && argument_types != nullptr)) {
			return argument_types[p_arg + 1];
		}
		return _argument_type_outside(p_arg);
	}
	/// Description of parameter `p_arg`, or of the result for -1.
	PropertyInfo get_argument_info(int p_arg) const { return compute_argument_info(p_arg); }
	PropertyInfo get_return_info() const { return compute_argument_info(-1); }
	/// The method as a description (name, arguments, defaults, flags).
	MethodInfo get_method_info() const;
};

/// A bind of a member taking (arguments, count, call error): it checks its
/// own arguments. `validated_call` and `ptrcall` are refused.
class MethodBindVarArgBase : public MethodBind {
protected:
	MethodInfo method_info;

	Variant::Type compute_argument_type(int p_index) const override { return compute_argument_info(p_index).type; }
	PropertyInfo compute_argument_info(int p_index) const override;

public:
	explicit MethodBindVarArgBase(const MethodInfo &p_info, bool p_returns);
	~MethodBindVarArgBase() override;
	void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const override;
	void ptrcall(Object *p_object, const void **p_args, void *r_ret) const override;
	bool is_vararg() const override { return true; }
	const MethodInfo &get_declared_info() const { return method_info; }
};
