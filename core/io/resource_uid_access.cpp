#include "core/io/resource_uid_access.h"

ResourceUIDAccess &resource_uid_access() {
	static ResourceUIDAccess access;
	return access;
}

int64_t resource_uid_text_to_id(const String &p_text) {
	const ResourceUIDAccess &access = resource_uid_access();
	return access.text_to_id != nullptr ? access.text_to_id(p_text) : ResourceUIDConstants::INVALID_ID;
}

String resource_uid_get_id_path(int64_t p_id) {
	const ResourceUIDAccess &access = resource_uid_access();
	return access.get_id_path != nullptr ? access.get_id_path(p_id) : String();
}
