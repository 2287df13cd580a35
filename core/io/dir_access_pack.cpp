// The pack directory view: lookups in the registry's tree and listing snapshots.

#include "core/io/dir_access_pack.h"

DirAccessPack::DirAccessPack() {
	PackedData *registry = PackedData::get_singleton();
	current = registry != nullptr ? registry->get_root() : nullptr;
}

PackedDir *DirAccessPack::_find_dir(const String &p_path) const {
	if (current == nullptr) {
		return nullptr;
	}
	String nd = p_path.replace("\\", "/");
	// Tested before simplification, which keeps a lone "..".
	if (p_path == "..") {
		return current->parent;
	}
	bool absolute = false;
	if (nd.begins_with("res://")) {
		nd = nd.substr(6);
		absolute = true;
	}
	nd = nd.simplify_path();
	if (nd.is_empty()) {
		nd = ".";
	}
	if (nd.begins_with("/")) {
		nd = nd.substr(1);
		absolute = true;
	}

	PackedDir *node = current;
	if (absolute) {
		while (node->parent != nullptr) {
			node = node->parent;
		}
	}
	for (const String &piece : nd.split("/")) {
		if (piece == "." || piece.is_empty()) {
			continue;
		}
		if (piece == "..") {
			if (node->parent != nullptr) {
				node = node->parent;
			}
			continue;
		}
		PackedDir *const *child = node->subdirs.getptr(piece);
		if (child == nullptr) {
			return nullptr;
		}
		node = *child;
	}
	return node;
}

Error DirAccessPack::list_dir_begin() {
	list_dirs.clear();
	list_files.clear();
	if (current == nullptr) {
		return OK;
	}
	for (const KeyValue<String, PackedDir *> &child : current->subdirs) {
		list_dirs.push_back(child.key);
	}
	for (const String &name : current->files) {
		list_files.push_back(name);
	}
	return OK;
}

String DirAccessPack::get_next() {
	if (list_dirs.front() != nullptr) {
		cdir = true;
		const String name = list_dirs.front()->get();
		list_dirs.pop_front();
		return name;
	}
	if (list_files.front() != nullptr) {
		cdir = false;
		const String name = list_files.front()->get();
		list_files.pop_front();
		return name;
	}
	return String();
}

void DirAccessPack::list_dir_end() {
	list_dirs.clear();
	list_files.clear();
}

Error DirAccessPack::change_dir(String p_dir) {
	PackedDir *found = _find_dir(p_dir);
	if (found == nullptr) {
		return ERR_INVALID_PARAMETER;
	}
	current = found;
	return OK;
}

String DirAccessPack::get_current_dir(bool p_include_drive) const {
	String path;
	for (const PackedDir *node = current; node != nullptr && node->parent != nullptr; node = node->parent) {
		path = path.is_empty() ? node->name : node->name + "/" + path;
	}
	return "res://" + path;
}

bool DirAccessPack::file_exists(String p_file) {
	const String file = p_file.replace("\\", "/");
	const PackedDir *dir = _find_dir(file.get_base_dir());
	return dir != nullptr && dir->files.has(file.get_file());
}

bool DirAccessPack::dir_exists(String p_dir) {
	return _find_dir(p_dir) != nullptr;
}
