#include "core/variant/variant_object_services.h"

VariantObjectServices &variant_object_services() {
	static VariantObjectServices services;
	return services;
}

Object *variant_object_lookup(ObjectID p_id) {
	if (p_id.is_null()) {
		return nullptr;
	}
	const VariantObjectServices &services = variant_object_services();
	return services.get_instance != nullptr ? services.get_instance(p_id) : ObjectValue::get_instance(p_id);
}
