#include "core/version.h"
#include "main/main.h"

#include <cstring>

std::string build_version_string(const char *p_full_build, const char *p_hash) {
	std::string text = p_full_build;
	if (p_hash != nullptr && p_hash[0] != '\0') {
		text += '.';
		text.append(p_hash, strnlen(p_hash, 9));
	}
	return text;
}

std::string build_version_string() {
	return build_version_string(ORMEL_VERSION_FULL_BUILD, ORMEL_VERSION_HASH);
}
