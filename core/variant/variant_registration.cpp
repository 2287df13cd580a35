#include "core/variant/variant_registration.h"

#include "core/variant/variant.h"
#include "core/variant/variant_callable.h"
#include "core/variant/variant_constants.h"
#include "core/variant/variant_setget.h"

namespace {
bool tables_registered = false;
} // namespace

void register_variant_tables() {
	// The tables append; a second registration would duplicate every row.
	if (tables_registered) {
		return;
	}
	tables_registered = true;
	Variant::register_operators();
	Variant::register_builtin_methods();
	// Part of the method step: the hooks route the object-facing built-ins.
	install_builtin_method_hooks();
	VariantConstants::register_builtin_constants();
	register_named_members();
	register_indexed_accessors();
	register_keyed_accessors();
	Variant::register_constructors();
	register_ptr_destructors();
	Variant::register_utility_functions();
}

void unregister_variant_tables() {
	if (!tables_registered) {
		return;
	}
	tables_registered = false;
	// The reverse of registration, for the tables that hold names.
	Variant::unregister_utility_functions();
	Variant::unregister_constructors();
	unregister_named_members();
	VariantConstants::unregister_builtin_constants();
	Variant::unregister_builtin_methods();
	Variant::unregister_operators();
}
