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
	install_builtin_method_hooks();
	Variant::register_constructors();
	register_named_members();
	register_indexed_accessors();
	register_keyed_accessors();
	register_ptr_destructors();
	Variant::register_utility_functions();
	VariantConstants::register_builtin_constants();
}

void unregister_variant_tables() {
	if (!tables_registered) {
		return;
	}
	tables_registered = false;
	VariantConstants::unregister_builtin_constants();
	Variant::unregister_utility_functions();
	unregister_named_members();
	Variant::unregister_constructors();
	Variant::unregister_builtin_methods();
	Variant::unregister_operators();
}
