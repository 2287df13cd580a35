#include "core/io/resource_uid.h"

#include "core/crypto/crypto_core.h"
#include "core/io/file_access.h"
#include "core/io/resource_loader_hooks.h"
#include "core/math/random_pcg.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/os/memory.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char UID_PREFIX[] = "uid://";
constexpr int UID_PREFIX_LENGTH = 6;
constexpr char INVALID_TEXT[] = "uid://<invalid>";
constexpr uint64_t ID_MASK = 0x7FFFFFFFFFFFFFFFULL;
/// Digit values 0..24 are 'a'..'y', 25..33 are '0'..'8'.
constexpr char DIGITS[] = "abcdefghijklmnopqrstuvwxy012345678";
constexpr uint32_t BASE = 34;
/// Bytes of an entry before its path: identifier (i64) and path length (u32).
constexpr uint64_t ENTRY_HEADER_SIZE = 12;

/// djb2 over the code points (64-bit); the empty text gives 5381.
uint64_t hash64(const String &p_text) {
	uint64_t h = 5381;
	for (int i = 0; i < p_text.length(); i++) {
		h = h * 33 + uint64_t(uint32_t(p_text[i]));
	}
	return h;
}

uint32_t read_u32_le(const uint8_t *p) {
	return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t read_u64_le(const uint8_t *p) {
	return uint64_t(read_u32_le(p)) | (uint64_t(read_u32_le(p + 4)) << 32);
}

void append_u32_le(Vector<uint8_t> &r_out, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_out.push_back(uint8_t(p_value >> (8 * i)));
	}
}

void append_u64_le(Vector<uint8_t> &r_out, uint64_t p_value) {
	append_u32_le(r_out, uint32_t(p_value));
	append_u32_le(r_out, uint32_t(p_value >> 32));
}

} // namespace

ResourceLoaderHooks &resource_loader_hooks();

ResourceUIDProjectHooks &resource_uid_project_hooks() {
	static ResourceUIDProjectHooks hooks;
	return hooks;
}

/// The cryptographic generator behind `create_id`.
struct ResourceUID::RandomSource {
	CryptoCore::Drbg drbg;
};

ResourceUID *ResourceUID::singleton = nullptr;

ResourceUID::ResourceUID() {
	ERR_FAIL_COND(singleton != nullptr);
	singleton = this;
}

ResourceUID::~ResourceUID() {
	if (singleton == this) {
		singleton = nullptr;
	}
	if (random != nullptr) {
		memdelete(random);
	}
}

// Text form -----------------------------------------------------------------

String ResourceUID::id_to_text_static(ID p_id) {
	if (p_id < 0) {
		return INVALID_TEXT;
	}
	char digits[16];
	int count = 0;
	uint64_t value = uint64_t(p_id);
	do {
		digits[count++] = DIGITS[value % BASE];
		value /= BASE;
	} while (value != 0);
	char text[UID_PREFIX_LENGTH + 16 + 1];
	memcpy(text, UID_PREFIX, UID_PREFIX_LENGTH);
	for (int i = 0; i < count; i++) {
		text[UID_PREFIX_LENGTH + i] = digits[count - 1 - i];
	}
	text[UID_PREFIX_LENGTH + count] = 0;
	return String(text);
}

ResourceUID::ID ResourceUID::text_to_id_static(const String &p_text) {
	if (!p_text.begins_with(UID_PREFIX) || p_text == INVALID_TEXT) {
		return INVALID_ID;
	}
	uint64_t value = 0;
	for (int i = UID_PREFIX_LENGTH; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		uint64_t digit;
		if (c >= 'a' && c <= 'z') {
			digit = uint64_t(c - 'a');
		} else if (c >= '0' && c <= '9') {
			digit = uint64_t(c - '0') + 25;
		} else {
			return INVALID_ID;
		}
		// Unsigned arithmetic wraps; only the low 63 bits are kept.
		value = value * BASE + digit;
	}
	return ID(value & ID_MASK);
}

// Identifier creation -------------------------------------------------------

ResourceUID::ID ResourceUID::create_id() {
	{
		MutexLock lock(mutex);
		if (random == nullptr) {
			random = memnew(RandomSource);
			// A seeding failure leaves the generator unusable; the draw below reports it.
			random->drbg.init();
		}
	}
	for (;;) {
		MutexLock lock(mutex);
		uint64_t value = ~uint64_t(0);
		const Error err = random->drbg.get_random_bytes(reinterpret_cast<uint8_t *>(&value), sizeof(value));
		ERR_FAIL_COND_V(err != OK, INVALID_ID);
		const ID id = ID(value & ID_MASK);
		if (!unique_ids.has(id)) {
			return id;
		}
	}
}

ResourceUID::ID ResourceUID::create_id_for_path(const String &p_path) {
	const ResourceUIDProjectHooks &project = resource_uid_project_hooks();
	const String project_name = project.get_project_name != nullptr ? project.get_project_name() : String();
	const String digest = FileAccess::get_md5(p_path);
	const uint64_t seed = hash64(project_name) * hash64(p_path) * hash64(digest);
	PCG32 pcg;
	pcg.seed(seed, RandomPCG::DEFAULT_INC);
	for (;;) {
		const uint64_t lo = pcg.next();
		const uint64_t hi = pcg.next();
		const ID id = ID(((hi << 32) | lo) & ID_MASK);
		MutexLock lock(mutex);
		if (!unique_ids.has(id)) {
			return id;
		}
	}
}

// Table ---------------------------------------------------------------------

bool ResourceUID::has_id(ID p_id) const {
	MutexLock lock(mutex);
	return unique_ids.has(p_id);
}

void ResourceUID::add_id(ID p_id, const String &p_path) {
	MutexLock lock(mutex);
	ERR_FAIL_COND(unique_ids.has(p_id));
	PathRecord record;
	record.cs = p_path.utf8();
	record.from_cache_file = false;
	unique_ids.insert(p_id, record);
	changed = true;
}

void ResourceUID::set_id(ID p_id, const String &p_path) {
	MutexLock lock(mutex);
	ERR_FAIL_COND(!unique_ids.has(p_id));
	PathRecord &record = unique_ids[p_id];
	const CharString cs = p_path.utf8();
	const int length = cs.length();
	const bool same = length == record.cs.length() && (length == 0 || memcmp(cs.get_data(), record.cs.get_data(), size_t(length)) == 0);
	if (!same) {
		record.cs = cs;
		record.from_cache_file = false;
		changed = true;
	}
}

String ResourceUID::get_id_path(ID p_id) const {
	ERR_FAIL_COND_V_MSG(p_id == INVALID_ID, String(), "Invalid UID.");
	MutexLock lock(mutex);
	const PathRecord *cache = unique_ids.getptr(p_id);
	ERR_FAIL_COND_V_MSG(!cache, String(), "Unrecognized UID: \"" + id_to_text(p_id) + "\".");
	return String::utf8(cache->cs.get_data(), cache->cs.length());
}

void ResourceUID::remove_id(ID p_id) {
	MutexLock lock(mutex);
	ERR_FAIL_COND(!unique_ids.has(p_id));
	unique_ids.erase(p_id);
}

bool ResourceUID::has_changed() const {
	MutexLock lock(mutex);
	return changed;
}

uint32_t ResourceUID::get_cached_entry_count() const {
	MutexLock lock(mutex);
	return cached_entry_count;
}

int ResourceUID::get_id_count() const {
	MutexLock lock(mutex);
	return int(unique_ids.size());
}

void ResourceUID::clear() {
	MutexLock lock(mutex);
	unique_ids.clear();
	cached_entry_count = 0;
	changed = false;
}

// Static path operations ----------------------------------------------------

String ResourceUID::uid_to_path(const String &p_uid) {
	ERR_FAIL_NULL_V(singleton, String());
	return singleton->get_id_path(text_to_id_static(p_uid));
}

String ResourceUID::path_to_uid(const String &p_path) {
	// The local resource path: a UID's path, a localised absolute path, or
	// a relative path under "res://".
	String local;
	const ID own = text_to_id_static(p_path);
	if (own != INVALID_ID) {
		local = singleton != nullptr ? singleton->get_id_path(own) : String();
	} else if (p_path.begins_with("/") || p_path.begins_with("\\") || p_path.find(":/") != -1 || p_path.find(":\\") != -1) {
		const ResourceUIDProjectHooks &project = resource_uid_project_hooks();
		local = project.localize_path != nullptr ? project.localize_path(p_path) : p_path;
	} else {
		local = ("res://" + p_path).simplify_path();
	}
	const ResourceLoaderHooks &hooks = resource_loader_hooks();
	if (hooks.get_resource_uid != nullptr) {
		const ID id = hooks.get_resource_uid(local);
		if (id != INVALID_ID) {
			return id_to_text_static(id);
		}
	}
	return p_path;
}

String ResourceUID::ensure_path(const String &p_uid_or_path) {
	if (p_uid_or_path.begins_with(UID_PREFIX)) {
		return uid_to_path(p_uid_or_path);
	}
	return p_uid_or_path;
}

// Cache file ----------------------------------------------------------------

String ResourceUID::get_cache_file() {
	const ResourceUIDProjectHooks &project = resource_uid_project_hooks();
	const String data_dir = project.get_project_data_dir_name != nullptr ? project.get_project_data_dir_name() : String(".ormel");
	return "res://" + data_dir + "/" + CACHE_FILE_NAME;
}

Error ResourceUID::load_from_buffer(const uint8_t *p_data, uint64_t p_size, bool p_reset) {
	MutexLock lock(mutex);
	if (p_reset) {
		unique_ids.clear();
	}
	// Every count and length is checked against the bytes left, so a corrupt
	// file stops the load instead of asking for a huge buffer.
	ERR_FAIL_COND_V_MSG(p_size < 4, ERR_FILE_CORRUPT, "UID cache too short for its entry count.");
	const uint32_t entry_count = read_u32_le(p_data);
	uint64_t pos = 4;
	for (uint32_t i = 0; i < entry_count; i++) {
		const uint64_t left = p_size - pos;
		ERR_FAIL_COND_V_MSG(left < ENTRY_HEADER_SIZE, ERR_FILE_CORRUPT, "UID cache ends inside an entry header.");
		const ID id = ID(read_u64_le(p_data + pos));
		const uint32_t len = read_u32_le(p_data + pos + 8);
		pos += ENTRY_HEADER_SIZE;
		const uint64_t rl = std::min(uint64_t(len), p_size - pos);
		ERR_FAIL_COND_V(rl != len, ERR_FILE_CORRUPT);
		PathRecord c;
		ERR_FAIL_COND_V(c.cs.resize(int(len) + 1) != OK, ERR_FILE_CORRUPT);
		ERR_FAIL_COND_V(uint64_t(c.cs.size()) != uint64_t(len) + 1, ERR_FILE_CORRUPT);
		char *w = c.cs.ptrw();
		if (len > 0) {
			memcpy(w, p_data + pos, len);
		}
		w[len] = 0;
		pos += len;
		c.from_cache_file = true;
		unique_ids[id] = c;
	}
	cached_entry_count = entry_count;
	changed = false;
	return OK;
}

Error ResourceUID::load_from_file(const String &p_path, bool p_reset) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return OK;
	}
	const Vector<uint8_t> bytes = f->get_buffer(int64_t(f->get_length()));
	f.unref();
	return load_from_buffer(bytes.ptr(), uint64_t(bytes.size()), p_reset);
}

void ResourceUID::load_from_cache(bool p_reset) {
	load_from_file(get_cache_file(), p_reset);
}

Vector<uint8_t> ResourceUID::save_to_buffer() const {
	MutexLock lock(mutex);
	Vector<uint8_t> out;
	append_u32_le(out, uint32_t(unique_ids.size()));
	for (const KeyValue<ID, PathRecord> &entry : unique_ids) {
		append_u64_le(out, uint64_t(entry.key));
		const uint32_t len = uint32_t(entry.value.cs.length());
		append_u32_le(out, len);
		const char *data = entry.value.cs.get_data();
		for (uint32_t i = 0; i < len; i++) {
			out.push_back(uint8_t(data[i]));
		}
	}
	return out;
}

Error ResourceUID::save_to_file(const String &p_path) const {
	Error err = OK;
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V(f.is_null(), err != OK ? err : ERR_CANT_OPEN);
	const Vector<uint8_t> bytes = save_to_buffer();
	ERR_FAIL_COND_V(!f->store_buffer(bytes), ERR_FILE_CANT_WRITE);
	return OK;
}

// Registration --------------------------------------------------------------

void ResourceUID::_bind_methods() {
	ClassDB::bind_method("id_to_text", &ResourceUID::id_to_text);
	ClassDB::bind_method("text_to_id", &ResourceUID::text_to_id);
	ClassDB::bind_method("create_id", &ResourceUID::create_id);
	ClassDB::bind_method("create_id_for_path", &ResourceUID::create_id_for_path);
	ClassDB::bind_method("has_id", &ResourceUID::has_id);
	ClassDB::bind_method("add_id", &ResourceUID::add_id);
	ClassDB::bind_method("set_id", &ResourceUID::set_id);
	ClassDB::bind_method("get_id_path", &ResourceUID::get_id_path);
	ClassDB::bind_method("remove_id", &ResourceUID::remove_id);
	ClassDB::bind_static_method(get_class_static(), "uid_to_path", &ResourceUID::uid_to_path);
	ClassDB::bind_static_method(get_class_static(), "path_to_uid", &ResourceUID::path_to_uid);
	ClassDB::bind_static_method(get_class_static(), "ensure_path", &ResourceUID::ensure_path);
	BIND_CONSTANT(INVALID_ID);
}
