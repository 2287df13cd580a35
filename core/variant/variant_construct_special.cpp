// The constructor rules whose forms do more than convert and store: Nil,
// Object, Callable and Signal from an object and a name, and the typed
// containers.

#include "core/variant/variant_construct_rules.h"

using variant_construct::refuse_argument;

namespace {

/// The object id held by an argument that is Nil (id 0) or an Object.
ObjectID held_object_id(const Variant &p_arg) {
	return p_arg.get_type() == Variant::OBJECT ? VariantTraits<VariantObject>::get(p_arg).id : ObjectID();
}

/// The object-and-name constructors take Nil or an Object first, then a
/// StringName or a String.
bool check_object_and_name(const Variant **p_args, Callable::CallError &r_error) {
	const Variant::Type object_type = p_args[0]->get_type();
	if (object_type != Variant::NIL && object_type != Variant::OBJECT) {
		refuse_argument(r_error, 0, Variant::OBJECT);
		return false;
	}
	const Variant::Type name_type = p_args[1]->get_type();
	if (name_type != Variant::STRING_NAME && name_type != Variant::STRING) {
		refuse_argument(r_error, 1, Variant::STRING_NAME);
		return false;
	}
	return true;
}

/// `p_arg` holds exactly `p_type`, else the refusal of argument `p_index`.
bool check_exact(const Variant **p_args, int p_index, Variant::Type p_type, Callable::CallError &r_error) {
	if (p_args[p_index]->get_type() != p_type) {
		refuse_argument(r_error, p_index, p_type);
		return false;
	}
	return true;
}

} // namespace

// Nil. ---------------------------------------------------------------------------

void CtorNilDefault::ptr(void *, const void **) {
	ERR_FAIL_MSG("Cannot ptrcall nil constructor");
}

void CtorNilFrom::generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
	if (p_args[0]->get_type() != Variant::NIL) {
		refuse_argument(r_error, 0, Variant::NIL);
		return;
	}
	r_error.error = Callable::CallError::CALL_OK;
	r_base.clear();
}

// Object. --------------------------------------------------------------------------

void CtorObjectFromObject::generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
	const Variant &from = *p_args[0];
	switch (from.get_type()) {
		case Variant::NIL:
			variant_construct::store_result(r_base, VariantObject());
			break;
		case Variant::OBJECT:
			// Plain assignment: takes a reference on a counted object and is
			// right when the result is the argument itself.
			r_base = from;
			break;
		default:
			refuse_argument(r_error, 0, Variant::OBJECT);
			r_base.clear();
			return;
	}
	r_error.error = Callable::CallError::CALL_OK;
}

void CtorObjectFromObject::validated(Variant *r_base, const Variant **p_args) {
	*r_base = *p_args[0];
}

void CtorObjectFromObject::ptr(void *r_base, const void **p_args) {
	*static_cast<Object **>(r_base) = p_args[0] == nullptr ? nullptr : *static_cast<Object *const *>(p_args[0]);
}

void CtorObjectFromNil::generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
	if (p_args[0]->get_type() != Variant::NIL) {
		refuse_argument(r_error, 0, Variant::NIL);
	}
	// The null object either way; success leaves the call error alone.
	variant_construct::store_result(r_base, VariantObject());
}

// Callable and Signal from an object and a name. -------------------------------------

void CtorCallableObjectMethod::generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
	if (!check_object_and_name(p_args, r_error)) {
		return;
	}
	variant_construct::store_result(r_base, Callable(held_object_id(*p_args[0]), p_args[1]->operator StringName()));
}

void CtorCallableObjectMethod::validated(Variant *r_base, const Variant **p_args) {
	variant_construct::store_result(*r_base, Callable(held_object_id(*p_args[0]), VariantTraits<StringName>::get(*p_args[1])));
}

void CtorCallableObjectMethod::ptr(void *r_base, const void **p_args) {
	const Object *object = p_args[0] == nullptr ? nullptr : *static_cast<Object *const *>(p_args[0]);
	// The object form reports an empty name first, then a null object, and
	// leaves the null callable for either.
	new (r_base) Callable(object, *static_cast<const StringName *>(p_args[1]));
}

void CtorSignalObjectName::generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
	if (!check_object_and_name(p_args, r_error)) {
		return;
	}
	variant_construct::store_result(r_base, Signal(held_object_id(*p_args[0]), p_args[1]->operator StringName()));
}

void CtorSignalObjectName::validated(Variant *r_base, const Variant **p_args) {
	variant_construct::store_result(*r_base, Signal(held_object_id(*p_args[0]), VariantTraits<StringName>::get(*p_args[1])));
}

void CtorSignalObjectName::ptr(void *r_base, const void **p_args) {
	const Object *object = p_args[0] == nullptr ? nullptr : *static_cast<Object *const *>(p_args[0]);
	// A null object is reported by the signal itself and leaves the null
	// signal, as for a callable: a name without its emitter names nothing.
	new (r_base) Signal(object, *static_cast<const StringName *>(p_args[1]));
}

// Typed containers. ---------------------------------------------------------------------

Array CtorTypedArray::build(const Array &p_base, int64_t p_type, const StringName &p_class_name, const Variant &p_script) {
	return Array(p_base, static_cast<uint32_t>(p_type), p_class_name, p_script);
}

bool CtorTypedArray::check(const Variant **p_args, Callable::CallError &r_error) {
	if (!check_exact(p_args, 0, Variant::ARRAY, r_error) || !check_exact(p_args, 1, Variant::INT, r_error)) {
		return false;
	}
	const Variant::Type class_name_type = p_args[2]->get_type();
	if (class_name_type != Variant::STRING && class_name_type != Variant::STRING_NAME) {
		refuse_argument(r_error, 2, Variant::STRING_NAME);
		return false;
	}
	return true;
}

Dictionary CtorTypedDictionary::build(const Dictionary &p_base, int64_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
		int64_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) {
	return Dictionary(p_base, static_cast<uint32_t>(p_key_type), p_key_class_name, p_key_script,
			static_cast<uint32_t>(p_value_type), p_value_class_name, p_value_script);
}

bool CtorTypedDictionary::check(const Variant **p_args, Callable::CallError &r_error) {
	return check_exact(p_args, 0, Variant::DICTIONARY, r_error) && check_exact(p_args, 1, Variant::INT, r_error) &&
			check_exact(p_args, 2, Variant::STRING_NAME, r_error) && check_exact(p_args, 4, Variant::INT, r_error) &&
			check_exact(p_args, 5, Variant::STRING_NAME, r_error);
}
