#pragma once

// The constructor registry: for every `Variant` type, the ordered list of its
// constructors. Each record carries the three forms of one constructor
// (generic, validated, pointer), its declared argument types and its
// argument names. The registry is filled once at start-up and only read
// afterwards (see `Variant::construct` and the lookups next to it).
//
// This header is for the registration code and for callers that walk the
// records themselves; everything else goes through the `Variant` lookups.

#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

/// The declared type of one argument of a constructor, by argument index.
/// Meaningful below the argument count; beyond it most constructors answer
/// `NIL` and a few their last declared type.
typedef Variant::Type (*VariantConstructorArgumentType)(int32_t p_argument);

/// One registered constructor. Plain record; the functions are static code
/// and own nothing.
struct VariantConstructorRecord {
	/// Dynamic form: used by `Variant::construct` after the match.
	Variant::GenericConstructor construct = nullptr;
	/// Form for arguments of exactly the declared types.
	Variant::ValidatedConstructor validated_construct = nullptr;
	/// Form on bare values in raw storage.
	Variant::PtrConstructor ptr_construct = nullptr;
	/// The declared argument types (`NIL` accepts any value).
	VariantConstructorArgumentType get_argument_type = nullptr;
	/// Number of arguments, 0 to 7.
	int32_t argument_count = 0;
	/// One name per argument, in order (shares the registration's buffer).
	Vector<String> arg_names;
};

/// The records of one type, in index order (read-only after start-up).
const LocalVector<VariantConstructorRecord> &variant_constructors_of(Variant::Type p_type);

/// Appends `p_record` to the list of `p_type`, unless the number of names
/// differs from the record's argument count: that is reported (with the
/// type's name) and nothing is registered. Start-up only.
void add_constructor(Variant::Type p_type, const VariantConstructorRecord &p_record, const Vector<String> &arg_names);

/// Registers the constructor class `C` (see variant_construct_slot.h) under
/// the given argument names.
template <class C>
void add_constructor(const Vector<String> &arg_names) {
	VariantConstructorRecord record;
	record.construct = &C::construct;
	record.validated_construct = &C::validated_construct;
	record.ptr_construct = &C::ptr_construct;
	record.get_argument_type = &C::get_argument_type;
	record.argument_count = C::get_argument_count();
	add_constructor(C::get_base_type(), record, arg_names);
}
