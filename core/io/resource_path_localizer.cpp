#include "core/io/resource_path_localizer.h"

#include "core/io/file_access.h"

String localize_resource_path(const String &p_path) {
	if (p_path.begins_with("res://")) {
		return "res://" + p_path.substr(6).simplify_path();
	}
	if (p_path.find("://") != -1) {
		return p_path;
	}
	const String root = FileAccess::get_resource_path().replace("\\", "/").simplify_path();
	const String path = p_path.replace("\\", "/").simplify_path();
	if (!root.is_empty() && path.begins_with(root + "/")) {
		return "res://" + path.substr(root.length() + 1);
	}
	return p_path;
}
