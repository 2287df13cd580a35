// The pack registry: keys, the file table, the directory tree, the sources,
// and the hooks through which `FileAccess` consults it.

#include "core/io/packed_data.h"

#include "core/error/error_macros.h"
#include "core/io/dir_access.h"
#include "core/io/pack_source_qxpc.h"
#include "core/string/vformat.h"

#include <cstring>

PackedData *PackedData::singleton = nullptr;
PackedData::EncryptedBlockOpener PackedData::encrypted_block_opener = nullptr;

PathMD5 PathMD5::from_digest(const uint8_t *p_digest) {
	PathMD5 key;
	for (int i = 7; i >= 0; i--) {
		key.a = (key.a << 8) | p_digest[i];
		key.b = (key.b << 8) | p_digest[8 + i];
	}
	return key;
}

PackedData::PackedData() {
	singleton = this;
	root = memnew(PackedDir);
	add_pack_source(memnew(PackedSourcePCK));
}

PackedData::~PackedData() {
	if (singleton == this) {
		singleton = nullptr;
	}
	for (PackSource *source : sources) {
		memdelete(source);
	}
	_free_dir(root);
}

void PackedData::_free_dir(PackedDir *p_dir) {
	for (KeyValue<String, PackedDir *> &child : p_dir->subdirs) {
		_free_dir(child.value);
	}
	memdelete(p_dir);
}

PathMD5 PackedData::path_key(const String &p_path, String *r_relative) {
	String relative = p_path.simplify_path();
	if (relative.begins_with("res://")) {
		relative = relative.substr(6);
	}
	const Vector<uint8_t> digest = relative.md5_buffer();
	if (r_relative != nullptr) {
		*r_relative = relative;
	}
	return PathMD5::from_digest(digest.ptr());
}

bool PackedData::is_safe_relative_path(const String &p_relative) {
	// Simplifying keeps a root's own separator, so a path rooted with a
	// backslash still starts with one (and `DirAccessPack` reads it as "/").
	if (p_relative.is_empty() || p_relative.begins_with("/") || p_relative.begins_with("\\") || p_relative.find_char(U':') >= 0) {
		return false;
	}
	return p_relative != ".." && !p_relative.begins_with("../");
}

void PackedData::add_pack_source(PackSource *p_source) {
	ERR_FAIL_NULL(p_source);
	sources.push_back(p_source);
}

bool PackedData::add_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	for (PackSource *source : sources) {
		if (source->try_open_pack(p_path, p_replace_files, p_offset)) {
			return true;
		}
	}
	return false;
}

PackedDir *PackedData::_walk(const String &p_dir, bool p_create) {
	PackedDir *node = root;
	if (p_dir.is_empty()) {
		return node;
	}
	const Vector<String> pieces = p_dir.split("/");
	for (const String &piece : pieces) {
		PackedDir **child = node->subdirs.getptr(piece);
		if (child != nullptr) {
			node = *child;
			continue;
		}
		if (!p_create) {
			return nullptr;
		}
		PackedDir *created = memnew(PackedDir);
		created->parent = node;
		created->name = piece;
		node->subdirs.insert(piece, created);
		node = created;
	}
	return node;
}

bool PackedData::add_path(const String &p_pack_path, const String &p_path, uint64_t p_offset, uint64_t p_size, const uint8_t *p_md5,
		PackSource *p_source, bool p_replace_files, bool p_encrypted, bool p_external) {
	String relative;
	const PathMD5 key = path_key(p_path, &relative);
	ERR_FAIL_COND_V_MSG(!is_safe_relative_path(relative), false, vformat("Pack entry path is outside the pack's tree: '%s'.", p_path));

	PackedFile *existing = files.getptr(key);
	if (existing != nullptr && !p_replace_files) {
		return true;
	}

	PackedFile record;
	record.pack = p_pack_path;
	record.offset = p_offset;
	record.size = p_size;
	if (p_md5 != nullptr) {
		memcpy(record.md5, p_md5, 16);
	}
	record.src = p_source;
	record.encrypted = p_encrypted;
	record.external = p_external;

	if (existing != nullptr) {
		*existing = record;
		return true;
	}
	files.insert(key, record);

	const int slash = relative.rfind_char(U'/');
	PackedDir *dir = _walk(slash < 0 ? String() : relative.substr(0, slash), true);
	const String name = slash < 0 ? relative : relative.substr(slash + 1);
	if (!name.is_empty()) {
		dir->files.insert(name);
	}
	return true;
}

void PackedData::remove_path(const String &p_path) {
	String relative;
	const PathMD5 key = path_key(p_path, &relative);
	if (!files.has(key)) {
		return;
	}
	const int slash = relative.rfind_char(U'/');
	PackedDir *dir = _walk(slash < 0 ? String() : relative.substr(0, slash), false);
	if (dir == nullptr) {
		return;
	}
	dir->files.erase(slash < 0 ? relative : relative.substr(slash + 1));
	files.erase(key);
}

bool PackedData::has_path(const String &p_path) const {
	return files.has(path_key(p_path));
}

bool PackedData::has_directory(const String &p_path) const {
	String relative = p_path.replace("\\", "/").simplify_path();
	if (relative.begins_with("res://")) {
		relative = relative.substr(6);
	}
	if (relative.is_empty()) {
		return true;
	}
	return const_cast<PackedData *>(this)->_walk(relative, false) != nullptr;
}

const PackedFile *PackedData::get_file_record(const String &p_path) const {
	return files.getptr(path_key(p_path));
}

Ref<FileAccess> PackedData::try_open_path(const String &p_path) {
	PackedFile *record = files.getptr(path_key(p_path));
	if (record == nullptr) {
		return Ref<FileAccess>();
	}
	return record->src->get_file(p_path, record);
}

// File-access hooks ------------------------------------------------------------

namespace {

Ref<FileAccess> hook_try_open_path(const String &p_path) {
	PackedData *registry = PackedData::get_singleton();
	if (registry == nullptr) {
		return Ref<FileAccess>();
	}
	// An accessor whose bytes could not be opened (pack gone, file beside the
	// pack missing) is not handed out as a successful open: the front end
	// then reports the path as it finds it.
	Ref<FileAccess> f = registry->try_open_path(p_path);
	return f.is_valid() && f->is_open() ? f : Ref<FileAccess>();
}

bool hook_has_path(const String &p_path) {
	PackedData *registry = PackedData::get_singleton();
	return registry != nullptr && registry->has_path(p_path);
}

bool hook_has_directory(const String &p_path) {
	PackedData *registry = PackedData::get_singleton();
	// Only resource paths name directories of the packs.
	return registry != nullptr && p_path.begins_with("res://") && registry->has_directory(p_path);
}

int64_t hook_get_size(const String &p_path) {
	PackedData *registry = PackedData::get_singleton();
	const PackedFile *record = registry != nullptr ? registry->get_file_record(p_path) : nullptr;
	return record != nullptr && record->size > 0 ? int64_t(record->size) : -1;
}

} // namespace

void PackedData::install_file_access_hooks() {
	FileAccess::PackHooks hooks;
	hooks.try_open_path = hook_try_open_path;
	hooks.has_path = hook_has_path;
	hooks.has_directory = hook_has_directory;
	hooks.get_size = hook_get_size;
	FileAccess::set_pack_hooks(hooks);
}

void PackedData::uninstall_file_access_hooks() {
	FileAccess::set_pack_hooks(FileAccess::PackHooks());
}

// The build's pack key ------------------------------------------------------

#ifndef ORMEL_PACK_KEY_HEX
// A build without its own key reads and writes encrypted blocks with zeros.
#define ORMEL_PACK_KEY_HEX "0000000000000000000000000000000000000000000000000000000000000000"
#endif

namespace {
constexpr char pack_key_hex[] = ORMEL_PACK_KEY_HEX;
static_assert(sizeof(pack_key_hex) == 65, "the pack key is 64 hexadecimal digits");
} // namespace

const char *PackedData::get_pack_key_hex() {
	return pack_key_hex;
}

Vector<uint8_t> PackedData::get_pack_key() {
	const char *hex = pack_key_hex;
	Vector<uint8_t> key;
	key.resize(32);
	const auto digit = [](char c) -> uint8_t {
		return c >= '0' && c <= '9' ? uint8_t(c - '0') : uint8_t((c | 0x20) - 'a' + 10);
	};
	for (int i = 0; i < 32; i++) {
		key.write[i] = uint8_t(digit(hex[2 * i]) << 4 | digit(hex[2 * i + 1]));
	}
	return key;
}

// Directory source --------------------------------------------------------------

bool PackedSourceDirectory::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	ERR_FAIL_COND_V_MSG(p_offset != 0, false, "Invalid PCK data. Note that loading files with a non-zero offset isn't supported with directories.");
	if (p_path != "res://") {
		return false;
	}
	add_directory(p_path, p_replace_files);
	return true;
}

void PackedSourceDirectory::add_directory(const String &p_path, bool p_replace_files) {
	Ref<DirAccess> da = DirAccess::open(p_path);
	if (da.is_null()) {
		return;
	}
	da->set_include_hidden(true);
	static const uint8_t zero_md5[16] = {};
	for (const String &name : da->get_files()) {
		PackedData::get_singleton()->add_path(p_path, p_path.path_join(name), 0, 0, zero_md5, this, p_replace_files, false, false);
	}
	for (const String &name : da->get_directories()) {
		add_directory(p_path.path_join(name), p_replace_files);
	}
}

Ref<FileAccess> PackedSourceDirectory::get_file(const String &p_path, PackedFile *p_file) {
	Ref<FileAccess> f = FileAccess::create_for_path(p_path);
	if (f.is_valid()) {
		f->reopen(p_path, FileAccess::READ);
	}
	return f;
}
