// Reading binary resource files: header, tables, records and tagged values.
// Every count and length read from the file is checked against the bytes
// that remain before anything is reserved or read, so a damaged or hostile
// file fails with ERR_FILE_CORRUPT instead of over-reading or allocating
// without bound.

#include "core/io/file_access_compressed.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_format_binary.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_format_binary_layout.h"
#include "core/io/resource_loader_state.h"
#include "core/io/resource_uid.h"
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/class_db.h"
#include "core/string/node_path.h"
#include "core/string/vformat.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"

#include <cstring>

using namespace binary_resource;

namespace {

/// Reverses the byte order of `p_count` elements of `p_size` bytes each.
void swap_elements(uint8_t *p_data, uint64_t p_count, uint32_t p_size) {
	for (uint64_t i = 0; i < p_count; i++) {
		uint8_t *e = p_data + i * p_size;
		for (uint32_t a = 0, b = p_size - 1; a < b; a++, b--) {
			const uint8_t t = e[a];
			e[a] = e[b];
			e[b] = t;
		}
	}
}

/// Makes a path stored relative to the file's directory a project path.
String resolve_relative(const String &p_local_path, const String &p_path) {
	if (p_path.find("://") == -1 && p_path.is_relative_path()) {
		return ResourceLoader::localize_path(p_local_path.get_base_dir().path_join(p_path));
	}
	return p_path;
}

} // namespace

#define NEED(m_bytes)                                   \
	if (unlikely(remaining() < uint64_t(m_bytes))) {    \
		return ERR_FILE_CORRUPT;                        \
	}

uint64_t BinaryResourceReader::remaining() const {
	if (f.is_null()) {
		return 0;
	}
	const uint64_t position = f->get_position();
	return position >= stream_length ? 0 : stream_length - position;
}

String BinaryResourceReader::get_unicode_string(bool *r_ok) {
	if (remaining() < 4) {
		if (r_ok) {
			*r_ok = false;
		}
		f->get_32();
		return String();
	}
	const uint32_t length = f->get_32();
	if (length == 0) {
		return String();
	}
	if (length > remaining()) {
		if (r_ok) {
			*r_ok = false;
		}
		f->seek_end();
		return String();
	}
	if (string_buffer.size() < int64_t(length)) {
		string_buffer.resize(length);
	}
	uint8_t *data = string_buffer.ptrw();
	const int64_t got = f->get_buffer(data, length);
	if (got != int64_t(length)) {
		if (r_ok) {
			*r_ok = false;
		}
		return String();
	}
	const void *zero = memchr(data, 0, length);
	const int text_length = zero != nullptr ? int(static_cast<const uint8_t *>(zero) - data) : int(length);
	String s;
	s.parse_utf8(reinterpret_cast<const char *>(data), text_length);
	return s;
}

StringName BinaryResourceReader::get_string_reference(bool *r_ok) {
	if (remaining() < 4) {
		if (r_ok) {
			*r_ok = false;
		}
		return StringName();
	}
	const uint32_t id = f->get_32();
	if (id & 0x80000000) {
		const uint32_t length = id & 0x7FFFFFFF;
		if (length == 0) {
			return StringName();
		}
		if (length > remaining()) {
			if (r_ok) {
				*r_ok = false;
			}
			f->seek_end();
			return StringName();
		}
		if (string_buffer.size() < int64_t(length)) {
			string_buffer.resize(length);
		}
		uint8_t *data = string_buffer.ptrw();
		f->get_buffer(data, length);
		const void *zero = memchr(data, 0, length);
		const int text_length = zero != nullptr ? int(static_cast<const uint8_t *>(zero) - data) : int(length);
		String s;
		s.parse_utf8(reinterpret_cast<const char *>(data), text_length);
		return StringName(s);
	}
	// An index past the table cannot name anything: the file is corrupt.
	if (id >= uint32_t(string_table.size())) {
		if (r_ok) {
			*r_ok = false;
		}
		return StringName();
	}
	return string_table[id];
}

void BinaryResourceReader::read_reals(float *r_dest, uint32_t p_count) {
	if (!using_real64 && !f->is_big_endian()) {
		f->get_buffer(reinterpret_cast<uint8_t *>(r_dest), uint64_t(p_count) * sizeof(float));
		return;
	}
	for (uint32_t i = 0; i < p_count; i++) {
		r_dest[i] = f->get_real();
	}
}

Error BinaryResourceReader::_parse_node_path(Variant &r_value) {
	NEED(4);
	const uint32_t name_count = f->get_16();
	uint32_t subname_count = f->get_16();
	const bool absolute = subname_count & 0x8000;
	subname_count &= 0x7FFF;
	if (format_version < 3) {
		subname_count++;
	}
	NEED(uint64_t(name_count + subname_count) * 4);
	Vector<StringName> names;
	Vector<StringName> subnames;
	bool ok = true;
	for (uint32_t i = 0; i < name_count; i++) {
		names.push_back(get_string_reference(&ok));
	}
	for (uint32_t i = 0; i < subname_count; i++) {
		subnames.push_back(get_string_reference(&ok));
	}
	if (!ok) {
		return ERR_FILE_CORRUPT;
	}
	r_value = NodePath(names, subnames, absolute);
	return OK;
}

Error BinaryResourceReader::_parse_object(Variant &r_value) {
	NEED(4);
	const uint32_t kind = f->get_32();
	switch (kind) {
		case OBJECT_EMPTY:
			return OK;
		case OBJECT_EXTERNAL_RESOURCE: {
			bool ok = true;
			const String type = get_unicode_string(&ok);
			String p = get_unicode_string(&ok);
			if (!ok) {
				return ERR_FILE_CORRUPT;
			}
			p = resolve_relative(local_path, p);
			if (const String *remapped = dependency_remaps.getptr(p)) {
				p = *remapped;
			}
			Ref<Resource> res = ResourceLoader::load(p, type, external_cache_mode);
			if (res.is_null()) {
				WARN_PRINT(vformat("Couldn't load resource: %s.", p));
			}
			r_value = Variant(res.ptr());
			return OK;
		}
		case OBJECT_INTERNAL_RESOURCE: {
			NEED(4);
			const uint32_t index = f->get_32();
			String p;
			if (using_named_scene_ids) {
				ERR_FAIL_INDEX_V(int64_t(int32_t(index)), int64_t(internal_resources.size()), ERR_PARSE_ERROR);
				p = internal_resources[int32_t(index)].path;
			} else {
				p = local_path + "::" + String::num_uint64(index);
			}
			if (const Ref<Resource> *cached = subresource_cache.getptr(p)) {
				r_value = Variant(cached->ptr());
			} else {
				WARN_PRINT(vformat("Couldn't load resource (no cache): %s.", p));
				r_value = Variant();
			}
			return OK;
		}
		case OBJECT_EXTERNAL_RESOURCE_INDEX: {
			NEED(4);
			const int32_t index = int32_t(f->get_32());
			if (index < 0 || index >= external_resources.size()) {
				WARN_PRINT("Broken external resource! (index out of size)");
				r_value = Variant();
				return OK;
			}
			ExtResource &entry = external_resources.write[index];
			if (entry.load_token.is_null()) {
				return OK;
			}
			Error err = OK;
			Ref<Resource> res = ResourceLoader::_await_load(*entry.load_token.ptr(), &err);
			if (res.is_valid()) {
				r_value = Variant(res.ptr());
				return OK;
			}
			bool is_draining;
			{
				resource_loader_state::TaskLockGuard guard;
				is_draining = resource_loader_state::draining();
			}
			if (is_draining || !ResourceLoader::get_abort_on_missing_resources()) {
				return OK;
			}
			error = ERR_FILE_MISSING_DEPENDENCIES;
			ERR_PRINT(vformat("Can't load dependency: '%s'.", entry.path));
			return error;
		}
		default:
			ERR_FAIL_V(ERR_FILE_CORRUPT);
	}
}

Error BinaryResourceReader::_parse_packed(uint32_t p_tag, Variant &r_value) {
	NEED(4);
	const uint32_t n = f->get_32();
	const uint64_t real_size = using_real64 ? 8 : 4;
	switch (p_tag) {
		case TAG_PACKED_BYTE_ARRAY: {
			const uint64_t padded = (uint64_t(n) + 3) & ~uint64_t(3);
			NEED(n);
			PackedByteArray array;
			array.resize(n);
			f->get_buffer(array.ptrw(), n);
			if (padded > n) {
				// Padding may be cut off at the very end of a stream.
				const uint64_t pad = padded - n;
				f->seek(f->get_position() + (remaining() < pad ? remaining() : pad));
			}
			r_value = array;
			return OK;
		}
		case TAG_PACKED_STRING_ARRAY: {
			NEED(uint64_t(n) * 4);
			PackedStringArray array;
			array.resize(n);
			bool ok = true;
			String *w = array.ptrw();
			for (uint32_t i = 0; i < n && ok; i++) {
				w[i] = get_unicode_string(&ok);
			}
			if (!ok) {
				return ERR_FILE_CORRUPT;
			}
			r_value = array;
			return OK;
		}
		default:
			break;
	}

	// Numeric arrays: one block read, then the elements are put in host
	// (little-endian) order when the file is big-endian.
	auto read_block = [&](auto &array, uint32_t p_components, uint32_t p_size) -> Error {
		const uint64_t bytes = uint64_t(n) * p_components * p_size;
		NEED(bytes);
		array.resize(n);
		uint8_t *w = reinterpret_cast<uint8_t *>(array.ptrw());
		f->get_buffer(w, bytes);
		if (f->is_big_endian()) {
			swap_elements(w, uint64_t(n) * p_components, p_size);
		}
		r_value = array;
		return OK;
	};
	// Vector arrays of reals: narrowed element by element when reals are 64-bit.
	auto read_real_block = [&](auto &array, uint32_t p_components) -> Error {
		NEED(uint64_t(n) * p_components * real_size);
		array.resize(n);
		read_reals(reinterpret_cast<float *>(array.ptrw()), n * p_components);
		r_value = array;
		return OK;
	};
	switch (p_tag) {
		case TAG_PACKED_INT32_ARRAY: {
			PackedInt32Array a;
			return read_block(a, 1, 4);
		}
		case TAG_PACKED_INT64_ARRAY: {
			PackedInt64Array a;
			return read_block(a, 1, 8);
		}
		case TAG_PACKED_FLOAT32_ARRAY: {
			PackedFloat32Array a;
			return read_block(a, 1, 4);
		}
		case TAG_PACKED_FLOAT64_ARRAY: {
			PackedFloat64Array a;
			return read_block(a, 1, 8);
		}
		case TAG_PACKED_COLOR_ARRAY: {
			PackedColorArray a;
			return read_block(a, 4, 4);
		}
		case TAG_PACKED_VECTOR2_ARRAY: {
			PackedVector2Array a;
			return read_real_block(a, 2);
		}
		case TAG_PACKED_VECTOR3_ARRAY: {
			PackedVector3Array a;
			return read_real_block(a, 3);
		}
		case TAG_PACKED_VECTOR4_ARRAY: {
			PackedVector4Array a;
			return read_real_block(a, 4);
		}
		default:
			ERR_FAIL_V(ERR_FILE_CORRUPT);
	}
}

Error BinaryResourceReader::parse_variant(Variant &r_value, int p_depth) {
	NEED(4);
	const uint32_t tag = f->get_32();
	const uint64_t rs = using_real64 ? 8 : 4;
	float reals[16];
	auto reals_of = [&](uint32_t p_count) -> bool {
		if (remaining() < p_count * rs) {
			return false;
		}
		read_reals(reals, p_count);
		return true;
	};
	switch (tag) {
		case TAG_NIL:
			r_value = Variant();
			return OK;
		case TAG_BOOL:
			NEED(4);
			r_value = f->get_32() != 0;
			return OK;
		case TAG_INT:
			NEED(4);
			r_value = int64_t(int32_t(f->get_32()));
			return OK;
		case TAG_INT64:
			NEED(8);
			r_value = int64_t(f->get_64());
			return OK;
		case TAG_RID:
			NEED(4);
			r_value = int64_t(f->get_32());
			return OK;
		case TAG_FLOAT:
			NEED(rs);
			r_value = double(f->get_real());
			return OK;
		case TAG_DOUBLE:
			NEED(8);
			r_value = f->get_double();
			return OK;
		case TAG_STRING:
		case TAG_STRING_NAME: {
			bool ok = true;
			const String s = get_unicode_string(&ok);
			if (!ok) {
				return ERR_FILE_CORRUPT;
			}
			r_value = tag == TAG_STRING ? Variant(s) : Variant(StringName(s));
			return OK;
		}
		case TAG_VECTOR2:
			if (!reals_of(2)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Vector2(reals[0], reals[1]);
			return OK;
		case TAG_RECT2:
			if (!reals_of(4)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Rect2(reals[0], reals[1], reals[2], reals[3]);
			return OK;
		case TAG_VECTOR3:
			if (!reals_of(3)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Vector3(reals[0], reals[1], reals[2]);
			return OK;
		case TAG_VECTOR4:
			if (!reals_of(4)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Vector4(reals[0], reals[1], reals[2], reals[3]);
			return OK;
		case TAG_PLANE:
			if (!reals_of(4)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Plane(Vector3(reals[0], reals[1], reals[2]), reals[3]);
			return OK;
		case TAG_QUATERNION:
			if (!reals_of(4)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Quaternion(reals[0], reals[1], reals[2], reals[3]);
			return OK;
		case TAG_AABB:
			if (!reals_of(6)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = AABB(Vector3(reals[0], reals[1], reals[2]), Vector3(reals[3], reals[4], reals[5]));
			return OK;
		case TAG_BASIS:
			if (!reals_of(9)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Basis(reals[0], reals[1], reals[2], reals[3], reals[4], reals[5], reals[6], reals[7], reals[8]);
			return OK;
		case TAG_TRANSFORM3D:
			if (!reals_of(12)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Transform3D(Basis(reals[0], reals[1], reals[2], reals[3], reals[4], reals[5], reals[6], reals[7], reals[8]),
					Vector3(reals[9], reals[10], reals[11]));
			return OK;
		case TAG_TRANSFORM2D:
			if (!reals_of(6)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Transform2D(Vector2(reals[0], reals[1]), Vector2(reals[2], reals[3]), Vector2(reals[4], reals[5]));
			return OK;
		case TAG_PROJECTION:
			if (!reals_of(16)) {
				return ERR_FILE_CORRUPT;
			}
			r_value = Projection(Vector4(reals[0], reals[1], reals[2], reals[3]), Vector4(reals[4], reals[5], reals[6], reals[7]),
					Vector4(reals[8], reals[9], reals[10], reals[11]), Vector4(reals[12], reals[13], reals[14], reals[15]));
			return OK;
		case TAG_COLOR: {
			NEED(16);
			const float r = f->get_float();
			const float g = f->get_float();
			const float b = f->get_float();
			const float a = f->get_float();
			r_value = Color(r, g, b, a);
			return OK;
		}
		case TAG_VECTOR2I: {
			NEED(8);
			const int32_t x = int32_t(f->get_32());
			const int32_t y = int32_t(f->get_32());
			r_value = Vector2i(x, y);
			return OK;
		}
		case TAG_RECT2I: {
			NEED(16);
			int32_t v[4];
			for (int32_t &c : v) {
				c = int32_t(f->get_32());
			}
			r_value = Rect2i(v[0], v[1], v[2], v[3]);
			return OK;
		}
		case TAG_VECTOR3I: {
			NEED(12);
			int32_t v[3];
			for (int32_t &c : v) {
				c = int32_t(f->get_32());
			}
			r_value = Vector3i(v[0], v[1], v[2]);
			return OK;
		}
		case TAG_VECTOR4I: {
			NEED(16);
			int32_t v[4];
			for (int32_t &c : v) {
				c = int32_t(f->get_32());
			}
			r_value = Vector4i(v[0], v[1], v[2], v[3]);
			return OK;
		}
		case TAG_NODE_PATH:
			return _parse_node_path(r_value);
		case TAG_OBJECT:
			return _parse_object(r_value);
		case TAG_CALLABLE:
			r_value = Callable();
			return OK;
		case TAG_SIGNAL:
			r_value = Signal();
			return OK;
		case TAG_DICTIONARY: {
			NEED(4);
			const uint32_t count = f->get_32() & 0x7FFFFFFF;
			// A pair takes at least two tags; deeper than the limit is refused.
			NEED(uint64_t(count) * 8);
			ERR_FAIL_COND_V_MSG(p_depth >= MAX_NESTING, ERR_FILE_CORRUPT, "Binary resource value nested too deeply.");
			Dictionary d;
			for (uint32_t i = 0; i < count; i++) {
				Variant key;
				Variant value;
				Error err = parse_variant(key, p_depth + 1);
				ERR_FAIL_COND_V_MSG(err, ERR_FILE_CORRUPT, "Error when trying to parse Variant.");
				err = parse_variant(value, p_depth + 1);
				ERR_FAIL_COND_V_MSG(err, ERR_FILE_CORRUPT, "Error when trying to parse Variant.");
				d[key] = value;
			}
			r_value = d;
			return OK;
		}
		case TAG_ARRAY: {
			NEED(4);
			const uint32_t count = f->get_32() & 0x7FFFFFFF;
			NEED(uint64_t(count) * 4);
			ERR_FAIL_COND_V_MSG(p_depth >= MAX_NESTING, ERR_FILE_CORRUPT, "Binary resource value nested too deeply.");
			Array a;
			a.resize(count);
			for (uint32_t i = 0; i < count; i++) {
				Variant element;
				const Error err = parse_variant(element, p_depth + 1);
				ERR_FAIL_COND_V_MSG(err, ERR_FILE_CORRUPT, "Error when trying to parse Variant.");
				a[i] = element;
			}
			r_value = a;
			return OK;
		}
		case TAG_PACKED_BYTE_ARRAY:
		case TAG_PACKED_INT32_ARRAY:
		case TAG_PACKED_FLOAT32_ARRAY:
		case TAG_PACKED_STRING_ARRAY:
		case TAG_PACKED_VECTOR3_ARRAY:
		case TAG_PACKED_COLOR_ARRAY:
		case TAG_PACKED_VECTOR2_ARRAY:
		case TAG_PACKED_INT64_ARRAY:
		case TAG_PACKED_FLOAT64_ARRAY:
		case TAG_PACKED_VECTOR4_ARRAY:
			return _parse_packed(tag, r_value);
		default:
			ERR_FAIL_V(ERR_FILE_CORRUPT);
	}
}

void BinaryResourceReader::open(const Ref<FileAccess> &p_file, bool p_no_resources, bool p_keep_uid_paths) {
	error = OK;
	f = p_file;
	uint8_t header[4] = {};
	f->get_buffer(header, 4);
	if (memcmp(header, "RSCC", 4) == 0) {
		Ref<FileAccessCompressed> fac;
		fac.instantiate();
		const Error err = fac->open_after_magic(f);
		if (err != OK) {
			f.unref();
			error = err;
			ERR_FAIL_MSG(vformat("Failed to open binary resource file: '%s'.", local_path));
		}
		f = fac;
	} else if (memcmp(header, "RSRC", 4) != 0) {
		error = ERR_FILE_UNRECOGNIZED;
		f.unref();
		ERR_FAIL_MSG(vformat("Unrecognized binary resource file: '%s'.", local_path));
	}

	stream_length = f->get_length();
	// A header that cannot even hold its fixed words is damaged.
	if (remaining() < 20) {
		error = ERR_FILE_CORRUPT;
		f.unref();
		ERR_FAIL_MSG(vformat("Premature end of file (EOF): '%s'.", local_path));
	}
	const uint32_t big_endian_word = f->get_32();
	f->get_32(); // The real64 word: the width of reals comes from the flags.
	f->set_big_endian(big_endian_word != 0);
	const uint32_t major = f->get_32();
	const uint32_t minor = f->get_32();
	format_version = f->get_32();
	if (format_version > FORMAT_VERSION || major > ENGINE_MAJOR) {
		f.unref();
		ERR_FAIL_MSG(vformat("File '%s' can't be loaded, as it uses a format version (%d) or engine version (%d.%d) which are not supported by your engine version (%s).",
				local_path, format_version, major, minor, ENGINE_VERSION_TEXT));
	}

	bool ok = true;
	auto fail_corrupt = [&]() {
		error = ERR_FILE_CORRUPT;
		f.unref();
		ERR_PRINT(vformat("Premature end of file (EOF): '%s'.", local_path));
	};

	resource_type = get_unicode_string(&ok);
	if (!ok || remaining() < 8 + 4 + 8) {
		fail_corrupt();
		return;
	}
	f->get_64(); // Metadata offset: no reader follows it.
	const uint32_t flags = f->get_32();
	using_named_scene_ids = flags & FLAG_NAMED_SCENE_IDS;
	using_uids = flags & FLAG_UIDS;
	using_real64 = flags & FLAG_REAL_T_IS_DOUBLE;
	f->set_real_is_double(using_real64);
	const int64_t stored_uid = int64_t(f->get_64());
	uid = using_uids ? stored_uid : int64_t(ResourceUID::INVALID_ID);
	if (flags & FLAG_HAS_SCRIPT_CLASS) {
		script_class = get_unicode_string(&ok);
	}
	if (!ok || remaining() < RESERVED_FIELDS * 4) {
		fail_corrupt();
		return;
	}
	for (int i = 0; i < RESERVED_FIELDS; i++) {
		f->get_32();
	}
	if (p_no_resources) {
		return;
	}

	// Each table entry takes at least four bytes, which bounds every count.
	if (remaining() < 4) {
		fail_corrupt();
		return;
	}
	const uint32_t string_count = f->get_32();
	if (uint64_t(string_count) * 4 > remaining()) {
		fail_corrupt();
		return;
	}
	string_table.resize(string_count);
	for (uint32_t i = 0; i < string_count && ok; i++) {
		string_table.write[i] = StringName(get_unicode_string(&ok));
	}

	const uint32_t ext_count = ok && remaining() >= 4 ? f->get_32() : 0;
	if (!ok || uint64_t(ext_count) * 8 > remaining()) {
		fail_corrupt();
		return;
	}
	for (uint32_t i = 0; i < ext_count && ok; i++) {
		ExtResource entry;
		entry.type = get_unicode_string(&ok);
		entry.path = get_unicode_string(&ok);
		if (using_uids) {
			if (remaining() < 8) {
				ok = false;
				break;
			}
			entry.uid = int64_t(f->get_64());
			if (!p_keep_uid_paths && entry.uid != ResourceUID::INVALID_ID) {
				ResourceUID *uids = ResourceUID::get_singleton();
				if (uids != nullptr && uids->has_id(entry.uid)) {
					entry.path = uids->get_id_path(entry.uid);
				} else {
					WARN_PRINT(vformat("'%s': In external resource #%d, invalid UID: '%s' - using text path instead: '%s'.",
							local_path, i, ResourceUID::id_to_text_static(entry.uid), entry.path));
				}
			}
		}
		external_resources.push_back(entry);
	}

	const uint32_t int_count = ok && remaining() >= 4 ? f->get_32() : 0;
	if (!ok || uint64_t(int_count) * 12 > remaining()) {
		fail_corrupt();
		return;
	}
	for (uint32_t i = 0; i < int_count && ok; i++) {
		IntResource entry;
		entry.path = get_unicode_string(&ok);
		if (remaining() < 8) {
			ok = false;
			break;
		}
		entry.offset = f->get_64();
		internal_resources.push_back(entry);
	}
	if (!ok || f->eof_reached()) {
		fail_corrupt();
	}
}

void BinaryResourceReader::_restore_container_type(Resource *p_resource, const StringName &p_name, Variant &r_value) {
	if (r_value.get_type() != Variant::ARRAY && r_value.get_type() != Variant::DICTIONARY) {
		return;
	}
	bool valid = false;
	const Variant current = p_resource->get(p_name, &valid);
	if (!valid || current.get_type() != r_value.get_type()) {
		return;
	}
	if (r_value.get_type() == Variant::ARRAY) {
		const Array have = current;
		const Array read = r_value;
		if (!have.is_same_typed(read)) {
			r_value = Array(read, have.get_typed_builtin(), have.get_typed_class_name(), have.get_typed_script());
		}
	} else {
		const Dictionary have = current;
		const Dictionary read = r_value;
		if (!have.is_same_typed(read)) {
			Dictionary typed;
			typed.set_typed(have.get_typed_key_rule(), have.get_typed_value_rule());
			typed.assign(read);
			r_value = typed;
		}
	}
}

Error BinaryResourceReader::load() {
	for (int i = 0; i < external_resources.size(); i++) {
		ExtResource &entry = external_resources.write[i];
		String p = entry.path;
		if (const String *remapped = dependency_remaps.getptr(p)) {
			p = *remapped;
		}
		if (p.find("://") == -1 && p.is_relative_path()) {
			p = ResourceLoader::localize_path(local_path.get_base_dir().path_join(entry.path));
		}
		entry.path = p;
		entry.load_token = ResourceLoader::_load_start(p, entry.type,
				use_sub_threads ? ResourceLoader::LOAD_ON_POOL_DISTRIBUTED : ResourceLoader::LOAD_ON_CALLER, external_cache_mode, false);
		if (entry.load_token.is_null() && ResourceLoader::get_abort_on_missing_resources()) {
			error = ERR_FILE_MISSING_DEPENDENCIES;
			ERR_FAIL_V_MSG(error, vformat("Can't load dependency: '%s'.", p));
		}
	}

	const int count = internal_resources.size();
	for (int i = 0; i < count; i++) {
		const bool main = i == count - 1;
		String path;
		String id;
		if (!main) {
			path = internal_resources[i].path;
			if (path.begins_with("local://")) {
				id = path.substr(8);
				path = local_path + "::" + id;
				internal_resources.write[i].path = path;
			}
			if (cache_mode == ResourceFormatLoader::CACHE_MODE_REUSE && ResourceCache::has(path)) {
				Ref<Resource> cached = ResourceCache::get_ref(path);
				if (cached.is_valid()) {
					error = OK;
					subresource_cache[path] = cached;
					continue;
				}
			}
		} else if (cache_mode != ResourceFormatLoader::CACHE_MODE_IGNORE && !ResourceCache::has(local_path)) {
			path = local_path;
		}

		const uint64_t offset = internal_resources[i].offset;
		if (offset >= stream_length) {
			error = ERR_FILE_CORRUPT;
			ERR_FAIL_V_MSG(error, vformat("'%s': Resource record offset out of the file.", local_path));
		}
		f->seek(offset);
		bool ok = true;
		const String t = get_unicode_string(&ok);
		if (!ok) {
			error = ERR_FILE_CORRUPT;
			ERR_FAIL_V(error);
		}

		Ref<Resource> r;
		if (main) {
			r = ResourceLoader::get_ref_override(local_path);
		}
		bool fill_existing = r.is_valid();
		bool keep_path = false;
		if (!fill_existing && cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE && ResourceCache::has(path)) {
			Ref<Resource> cached = ResourceCache::get_ref(path);
			if (cached.is_valid() && cached->get_class() == t) {
				cached->reset_state();
				r = cached;
				fill_existing = true;
				keep_path = true;
			}
		}
		if (!fill_existing) {
			Object *obj = ClassDB::instantiate(t);
			if (obj == nullptr) {
				error = ERR_FILE_CORRUPT;
				ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("'%s': Resource of unrecognized type in file: '%s'.", local_path, t));
			}
			Resource *res = Object::cast_to<Resource>(obj);
			if (res == nullptr) {
				const String class_name = obj->get_class();
				// Not ref-counted through a Ref yet: delete directly.
				memdelete(obj);
				error = ERR_FILE_CORRUPT;
				ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("'%s': Resource type in resource field not a resource, type is: %s.", local_path, class_name));
			}
			r = Ref<Resource>(res);
		}
		if (!keep_path) {
			if (!path.is_empty()) {
				if (cache_mode == ResourceFormatLoader::CACHE_MODE_IGNORE) {
					r->set_path_cache(path);
				} else {
					r->set_path(path, cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE);
				}
			}
			r->set_scene_unique_id(id);
		}
		if (!main) {
			subresource_cache[path] = r;
		}

		if (remaining() < 4) {
			error = ERR_FILE_CORRUPT;
			ERR_FAIL_V(error);
		}
		const uint32_t property_count = f->get_32();
		// A property takes at least a name reference and a tag.
		if (uint64_t(property_count) * 8 > remaining()) {
			error = ERR_FILE_CORRUPT;
			ERR_FAIL_V(error);
		}
		for (uint32_t j = 0; j < property_count; j++) {
			const StringName name = get_string_reference(&ok);
			if (!ok || name == StringName()) {
				error = ERR_FILE_CORRUPT;
				ERR_FAIL_V(ERR_FILE_CORRUPT);
			}
			Variant value;
			error = parse_variant(value);
			if (error != OK) {
				return error;
			}
			_restore_container_type(r.ptr(), name, value);
			r->set(name, value);
		}
		if (progress != nullptr) {
			*progress = float(i + 1) / float(count);
		}
		loaded_resources.push_back(r);
		if (main) {
			f.unref();
			resource = r;
			ResourceCache::set_translation_remapped(r.ptr(), translation_remapped);
			error = OK;
			return OK;
		}
	}
	return ERR_FILE_EOF;
}
