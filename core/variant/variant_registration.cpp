#include "core/variant/variant_registration.h"

#include "core/variant/variant.h"

void register_variant_tables() {
	Variant::register_operators();
}

void unregister_variant_tables() {
	Variant::unregister_operators();
}
