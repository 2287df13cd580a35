// The binary resource format loader: loads, header-only queries, dependency
// listing and the in-place renaming of dependency paths.

#include "core/io/dir_access.h"
#include "core/io/file_access_compressed.h"
#include "core/io/resource_format_binary.h"
#include "core/io/resource_format_binary_rewrite.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_format_binary_layout.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/string/vformat.h"
#include "core/templates/sort_array.h"

#include <cstring>

using namespace binary_resource;

namespace {

/// Reads a string written with a length prefix; false when it runs past the end.
bool read_string(const Ref<FileAccess> &p_file, String &r_string) {
	const uint64_t length = p_file->get_length();
	const uint32_t size = p_file->get_32();
	if (p_file->get_position() + size > length) {
		return false;
	}
	if (size == 0) {
		r_string = String();
		return true;
	}
	Vector<uint8_t> bytes;
	bytes.resize(size);
	p_file->get_buffer(bytes.ptrw(), size);
	const void *zero = memchr(bytes.ptr(), 0, size);
	const int text_length = zero != nullptr ? int(static_cast<const uint8_t *>(zero) - bytes.ptr()) : int(size);
	r_string = String();
	r_string.parse_utf8(reinterpret_cast<const char *>(bytes.ptr()), text_length);
	return true;
}

/// Copies one length-prefixed string from `p_from` to `p_to`; false when cut.
bool copy_string(const Ref<FileAccess> &p_from, const Ref<FileAccess> &p_to) {
	String s;
	if (!read_string(p_from, s)) {
		return false;
	}
	BinaryResourceWriter::save_unicode_string(p_to, s);
	return true;
}

/// Opens the header of `p_path` and returns the stream positioned after the
/// version words (null when the file is not a readable binary resource).
Ref<FileAccess> open_header(const String &p_path) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return f;
	}
	uint8_t magic[4] = {};
	f->get_buffer(magic, 4);
	if (memcmp(magic, "RSCC", 4) == 0) {
		Ref<FileAccessCompressed> fac;
		fac.instantiate();
		if (fac->open_after_magic(f) != OK) {
			return Ref<FileAccess>();
		}
		f = fac;
	} else if (memcmp(magic, "RSRC", 4) != 0) {
		return Ref<FileAccess>();
	}
	const uint32_t big_endian = f->get_32();
	f->get_32();
	f->set_big_endian(big_endian != 0);
	const uint32_t major = f->get_32();
	f->get_32();
	const uint32_t format = f->get_32();
	if (format > FORMAT_VERSION || major > ENGINE_MAJOR || f->eof_reached()) {
		return Ref<FileAccess>();
	}
	return f;
}

void sorted_lower(List<String> &p_in, List<String> *p_out) {
	p_in.sort();
	for (const String &e : p_in) {
		p_out->push_back(e.to_lower());
	}
}

} // namespace

void ResourceFormatLoaderBinary::map_cache_mode(CacheMode p_mode, CacheMode *r_own, CacheMode *r_external) {
	switch (p_mode) {
		case CACHE_MODE_IGNORE:
			*r_own = CACHE_MODE_IGNORE;
			*r_external = CACHE_MODE_REUSE;
			break;
		case CACHE_MODE_REUSE:
			*r_own = CACHE_MODE_REUSE;
			*r_external = CACHE_MODE_REUSE;
			break;
		case CACHE_MODE_REPLACE:
			*r_own = CACHE_MODE_REPLACE;
			*r_external = CACHE_MODE_REUSE;
			break;
		case CACHE_MODE_IGNORE_DEEP:
			*r_own = CACHE_MODE_IGNORE;
			*r_external = CACHE_MODE_IGNORE_DEEP;
			break;
		case CACHE_MODE_REPLACE_DEEP:
			*r_own = CACHE_MODE_REPLACE;
			*r_external = CACHE_MODE_REPLACE_DEEP;
			break;
		default:
			*r_own = CACHE_MODE_REUSE;
			*r_external = CACHE_MODE_REUSE;
			break;
	}
}

Ref<Resource> ResourceFormatLoaderBinary::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	if (r_error) {
		*r_error = ERR_CANT_OPEN;
	}
	Error err = OK;
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ, &err);
	ERR_FAIL_COND_V_MSG(err != OK || f.is_null(), Ref<Resource>(), vformat("Cannot open file '%s'.", p_path));

	BinaryResourceReader loader;
	map_cache_mode(p_cache_mode, &loader.cache_mode, &loader.external_cache_mode);
	loader.use_sub_threads = p_use_sub_threads;
	loader.progress = r_progress;
	loader.local_path = ResourceLoader::localize_path(p_original_path.is_empty() ? p_path : p_original_path);
	loader.open(f);
	if (loader.error != OK) {
		if (r_error) {
			*r_error = loader.error;
		}
		return Ref<Resource>();
	}
	err = loader.load();
	if (r_error) {
		*r_error = err;
	}
	if (err != OK) {
		return Ref<Resource>();
	}
	return loader.resource;
}

void ResourceFormatLoaderBinary::get_recognized_extensions(List<String> *p_extensions) const {
	List<String> extensions;
	ClassDB::get_resource_base_extensions(&extensions);
	sorted_lower(extensions, p_extensions);
}

void ResourceFormatLoaderBinary::get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const {
	if (p_type.is_empty()) {
		get_recognized_extensions(p_extensions);
		return;
	}
	if (p_type == "QXExtension") {
		return;
	}
	List<String> related;
	ClassDB::get_extensions_for_type(p_type, &related);
	sorted_lower(related, p_extensions);
}

String ResourceFormatLoaderBinary::get_resource_type(const String &p_path) const {
	Ref<FileAccess> f = open_header(p_path);
	if (f.is_null()) {
		return String();
	}
	String type;
	if (!read_string(f, type)) {
		return String();
	}
	// A file saved before its class was renamed answers the current name.
	return String(ClassDB::resolve_renamed_class(type));
}

String ResourceFormatLoaderBinary::get_resource_script_class(const String &p_path) const {
	Ref<FileAccess> f = open_header(p_path);
	if (f.is_null()) {
		return String();
	}
	String type;
	if (!read_string(f, type)) {
		return String();
	}
	f->get_64();
	const uint32_t flags = f->get_32();
	f->get_64();
	if (!(flags & FLAG_HAS_SCRIPT_CLASS) || f->eof_reached()) {
		return String();
	}
	String script_class;
	if (!read_string(f, script_class)) {
		return String();
	}
	return script_class;
}

int64_t ResourceFormatLoaderBinary::get_resource_uid(const String &p_path) const {
	const String extension = p_path.get_extension().to_lower();
	if (!ClassDB::is_resource_extension(extension)) {
		return ResourceUID::INVALID_ID;
	}
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return ResourceUID::INVALID_ID;
	}
	BinaryResourceReader loader;
	loader.local_path = ResourceLoader::localize_path(p_path);
	loader.open(f, true);
	if (loader.error != OK) {
		return ResourceUID::INVALID_ID;
	}
	return loader.uid;
}

void ResourceFormatLoaderBinary::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) const {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND_MSG(f.is_null(), vformat("Cannot open file '%s'.", p_path));
	BinaryResourceReader loader;
	loader.local_path = ResourceLoader::localize_path(p_path);
	loader.open(f, false, true);
	if (loader.error != OK) {
		return;
	}
	for (const BinaryResourceReader::ExtResource &entry : loader.external_resources) {
		const bool has_uid = entry.uid != ResourceUID::INVALID_ID;
		String dependency = has_uid ? ResourceUID::id_to_text_static(entry.uid) : entry.path;
		const String fallback = has_uid ? entry.path : String();
		if (p_add_types) {
			if (!entry.type.is_empty()) {
				dependency += "::" + entry.type;
			}
			if (!fallback.is_empty()) {
				dependency += "::" + fallback;
			}
		} else if (!fallback.is_empty()) {
			dependency += "::::" + fallback;
		}
		p_dependencies->push_back(dependency);
	}
}

void ResourceFormatLoaderBinary::get_classes_used(const String &p_path, HashSet<StringName> *r_classes) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND_MSG(f.is_null(), vformat("Cannot open file '%s'.", p_path));
	BinaryResourceReader loader;
	loader.local_path = ResourceLoader::localize_path(p_path);
	loader.open(f, false, true);
	if (loader.error != OK) {
		return;
	}
	for (const BinaryResourceReader::IntResource &entry : loader.internal_resources) {
		if (entry.offset >= loader.f->get_length()) {
			continue;
		}
		loader.f->seek(entry.offset);
		bool ok = true;
		const String type = loader.get_unicode_string(&ok);
		if (!ok || loader.f->get_error() != OK || type.is_empty()) {
			continue;
		}
		// A record of a renamed class instantiates the current class.
		const StringName class_name = ClassDB::resolve_renamed_class(type);
		if (ClassDB::class_exists(class_name)) {
			r_classes->insert(class_name);
		}
	}
	// The nodes of a packed scene are listed by the scene system, which this
	// build does not carry; a scene's own record type is reported above.
}

Error ResourceFormatLoaderBinary::rename_dependencies(const String &p_path, const HashMap<String, String> &p_renames) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_CANT_OPEN, vformat("Cannot open file '%s'.", p_path));
	const String dir = p_path.get_base_dir();
	const String temp_path = p_path + ".depren";

	Ref<FileAccess> fw;
	const Error open_err = binary_resource_open_rewrite(p_path, temp_path, f, fw, true);
	if (open_err != OK) {
		return open_err;
	}

	auto abandon = [&](Error p_err) {
		fw.unref();
		DirAccess::remove_absolute(temp_path);
		return p_err;
	};

	const BinaryRewriteVersion version = binary_resource_copy_byte_order(f, fw);
	if (version.format == 0) {
		fw.unref();
		DirAccess::remove_absolute(temp_path);
		WARN_PRINT(vformat("This file is old, so it can't refactor dependencies, opening and resaving '%s'.", p_path));
		Ref<FileAccess> again = FileAccess::open(p_path, FileAccess::READ);
		ERR_FAIL_COND_V_MSG(again.is_null(), ERR_FILE_CANT_OPEN, vformat("Cannot open file '%s'.", p_path));
		BinaryResourceReader loader;
		loader.local_path = ResourceLoader::localize_path(p_path);
		for (const KeyValue<String, String> &e : p_renames) {
			loader.dependency_remaps[e.key] = e.value;
		}
		loader.open(again);
		if (loader.error != OK || loader.load() != OK) {
			return ERR_FILE_CORRUPT;
		}
		ERR_FAIL_COND_V(loader.resource.is_null(), ERR_FILE_CORRUPT);
		Ref<ResourceFormatSaverBinary> saver;
		saver.instantiate();
		return saver->save(loader.resource, p_path);
	}
	const Error version_err = binary_resource_accept_version(p_path, version, fw);
	if (version_err != OK) {
		return abandon(version_err);
	}
	if (!copy_string(f, fw)) {
		return abandon(ERR_FILE_CORRUPT);
	}
	const uint64_t md_at = fw->get_position();
	const uint64_t md_ofs = f->get_64();
	fw->store_64(0);
	const uint32_t flags = f->get_32();
	fw->store_32(flags);
	fw->store_64(f->get_64());
	if ((flags & FLAG_HAS_SCRIPT_CLASS) && !copy_string(f, fw)) {
		return abandon(ERR_FILE_CORRUPT);
	}
	for (int i = 0; i < RESERVED_FIELDS; i++) {
		fw->store_32(0);
		f->get_32();
	}

	auto count_of = [&](uint32_t p_min_entry) -> int64_t {
		const uint32_t n = f->get_32();
		if (f->eof_reached() || f->get_position() + uint64_t(n) * p_min_entry > f->get_length()) {
			return -1;
		}
		return n;
	};

	const int64_t string_count = count_of(4);
	if (string_count < 0) {
		return abandon(ERR_FILE_CORRUPT);
	}
	fw->store_32(uint32_t(string_count));
	for (int64_t i = 0; i < string_count; i++) {
		if (!copy_string(f, fw)) {
			return abandon(ERR_FILE_CORRUPT);
		}
	}

	const int64_t ext_count = count_of(8);
	if (ext_count < 0) {
		return abandon(ERR_FILE_CORRUPT);
	}
	fw->store_32(uint32_t(ext_count));
	for (int64_t i = 0; i < ext_count; i++) {
		String type;
		String path;
		if (!read_string(f, type) || !read_string(f, path)) {
			return abandon(ERR_FILE_CORRUPT);
		}
		if (flags & FLAG_UIDS) {
			const int64_t id = int64_t(f->get_64());
			ResourceUID *uids = ResourceUID::get_singleton();
			if (id != ResourceUID::INVALID_ID && uids != nullptr && uids->has_id(id)) {
				path = uids->get_id_path(id);
			}
		}
		bool relative = false;
		if (!path.begins_with("res://")) {
			path = dir.path_join(path).simplify_path();
			relative = true;
		}
		if (const String *renamed = p_renames.getptr(path)) {
			path = *renamed;
		}
		if (relative) {
			path = dir.relative_path_to_file(path);
		}
		BinaryResourceWriter::save_unicode_string(fw, type);
		BinaryResourceWriter::save_unicode_string(fw, path);
		if (flags & FLAG_UIDS) {
			fw->store_64(uint64_t(int64_t(ResourceUID::INVALID_ID)));
		}
	}

	const int64_t size_diff = int64_t(fw->get_position()) - int64_t(f->get_position());

	const int64_t int_count = count_of(12);
	if (int_count < 0) {
		return abandon(ERR_FILE_CORRUPT);
	}
	fw->store_32(uint32_t(int_count));
	for (int64_t i = 0; i < int_count; i++) {
		if (!copy_string(f, fw)) {
			return abandon(ERR_FILE_CORRUPT);
		}
		fw->store_64(uint64_t(int64_t(f->get_64()) + size_diff));
	}

	// The records and the end marker follow unchanged.
	uint8_t block[4096];
	for (;;) {
		const int64_t got = f->get_buffer(block, sizeof(block));
		if (got <= 0) {
			break;
		}
		fw->store_buffer(block, uint64_t(got));
		if (got < int64_t(sizeof(block))) {
			break;
		}
	}
	f.unref();

	const Error write_error = fw->get_error();
	fw->seek(md_at);
	fw->store_64(md_ofs != 0 ? uint64_t(int64_t(md_ofs) + size_diff) : 0);
	if (write_error != OK && write_error != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}
	fw.unref();

	if (FileAccess::exists(temp_path)) {
		Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_RESOURCES);
		// A rename over the file replaces it in one step.
		const Error err = da->rename(temp_path, p_path);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot replace '%s' with its renamed copy.", p_path));
	}
	return OK;
}
