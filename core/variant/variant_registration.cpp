#include "core/variant/variant_registration.h"

#include "core/variant/variant_setget.h"

void register_variant_tables() {
	register_named_members();
	register_indexed_accessors();
	register_keyed_accessors();
	register_ptr_destructors();
}

void unregister_variant_tables() {
	unregister_named_members();
}
