// Writing binary resource files: the walk over a resource's values, the
// tables, the records with their patched offsets, and the UID rewrite.

#include "core/io/dir_access.h"
#include "core/io/file_access_compressed.h"
#include "core/io/missing_resource.h"
#include "core/io/resource_format_binary.h"
#include "core/io/resource_format_binary_rewrite.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_format_binary_layout.h"
#include "core/io/resource_uid.h"
#include "core/math/random_pcg.h"
#include "core/object/class_db.h"
#include "core/object/script.h"
#include "core/string/vformat.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"

#include <cstring>

using namespace binary_resource;

namespace {

/// The resource a value holds, or null.
Ref<Resource> resource_of(const Variant &p_value) {
	if (p_value.get_type() != Variant::OBJECT) {
		return Ref<Resource>();
	}
	return Ref<Resource>(Object::cast_to<Resource>(p_value.get_validated_object()));
}

/// The class name written in a record: a missing resource stands for its original class.
String record_class_of(const Ref<Resource> &p_resource) {
	const MissingResource *missing = Object::cast_to<MissingResource>(p_resource.ptr());
	if (missing != nullptr) {
		return missing->get_original_class();
	}
	return p_resource->get_class();
}

/// Whether the value is a float that survives a trip through single precision.
bool fits_f32(double p_value) {
	return double(float(p_value)) == p_value;
}

/// The front end's temporary file for `p_target` has this marker before the extension.
constexpr const char *FRONT_END_TEMP_MARKER = ".saving~";

/// The path a file written to `p_path` finally gets: the front end hands the
/// saver a temporary name beside the target, which it renames afterwards.
String logical_target_of(const String &p_path) {
	const String extension = p_path.get_extension();
	const String stem = extension.is_empty() ? p_path : p_path.left(p_path.length() - extension.length() - 1);
	if (!stem.ends_with(FRONT_END_TEMP_MARKER)) {
		return String();
	}
	const String target_stem = stem.left(stem.length() - int(strlen(FRONT_END_TEMP_MARKER)));
	return extension.is_empty() ? target_stem : target_stem + "." + extension;
}

} // namespace

bool BinaryResourceWriter::NonPersistentKey::operator<(const NonPersistentKey &p_other) const {
	if (base.ptr() != p_other.base.ptr()) {
		return base.ptr() < p_other.base.ptr();
	}
	return property < p_other.property;
}

void BinaryResourceWriter::save_unicode_string(const Ref<FileAccess> &p_file, const String &p_string) {
	const CharString utf8 = p_string.utf8();
	p_file->store_32(uint32_t(utf8.length() + 1));
	p_file->store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length() + 1));
}

int BinaryResourceWriter::get_string_index(const StringName &p_name) {
	if (const int *index = string_map.getptr(p_name)) {
		return *index;
	}
	const int index = strings.size();
	string_map[p_name] = index;
	strings.push_back(p_name);
	return index;
}

String BinaryResourceWriter::_generate_id() {
	// Seeded from the target path, so saving the same content to the same
	// path gives the same identifiers every time.
	static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxy012345678";
	PCG32 pcg;
	pcg.seed(id_state, RandomPCG::DEFAULT_INC);
	uint32_t value = pcg.next();
	id_state = id_state * 6364136223846793005ULL + 1442695040888963407ULL;
	char32_t text[6];
	for (int i = 0; i < 5; i++) {
		text[i] = char32_t(ALPHABET[value % 34]);
		value /= 34;
	}
	text[5] = 0;
	return String(text);
}

Variant BinaryResourceWriter::_get_property_default(const StringName &p_class, const StringName &p_property) {
	bool valid = false;
	const Variant stored = ClassDB::get_property_default(p_class, p_property, &valid);
	if (valid) {
		return stored;
	}
	Ref<RefCounted> *instance = default_instances.getptr(p_class);
	if (instance == nullptr) {
		Ref<RefCounted> fresh;
		if (ClassDB::can_instantiate(p_class)) {
			Object *object = ClassDB::instantiate(p_class);
			RefCounted *counted = Object::cast_to<RefCounted>(object);
			if (counted != nullptr) {
				fresh = Ref<RefCounted>(counted);
			} else if (object != nullptr) {
				memdelete(object);
			}
		}
		default_instances.insert(p_class, fresh);
		instance = default_instances.getptr(p_class);
	}
	if (instance->is_null()) {
		return Variant();
	}
	return (*instance)->get(p_property, &valid);
}

void BinaryResourceWriter::_find_resources(const Variant &p_value, bool p_main) {
	switch (p_value.get_type()) {
		case Variant::NODE_PATH: {
			const NodePath np = p_value;
			for (int i = 0; i < np.get_name_count(); i++) {
				get_string_index(np.get_name(i));
			}
			for (int i = 0; i < np.get_subname_count(); i++) {
				get_string_index(np.get_subname(i));
			}
		} break;
		case Variant::OBJECT: {
			const Ref<Resource> res = resource_of(p_value);
			if (res.is_null() || external_resources.has(res) || bool(res->get_meta("_skip_save_", false))) {
				return;
			}
			if (!p_main && !bundle_resources && !res->is_built_in()) {
				if (res->get_path() == path) {
					ERR_PRINT(vformat("Circular reference to resource being saved found: '%s' will be null next time it's loaded.", local_path));
					return;
				}
				const int index = external_resources.size();
				external_resources[res] = index;
				return;
			}
			if (resource_set.has(res)) {
				return;
			}
			resource_set.insert(res);
			List<PropertyInfo> properties;
			res->get_property_list(&properties);
			for (const PropertyInfo &property : properties) {
				if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
					continue;
				}
				const Variant value = res->get(property.name);
				if (property.usage & PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT) {
					non_persistent_map[NonPersistentKey{ res, property.name }] = value;
					const Ref<Resource> sub = resource_of(value);
					if (sub.is_valid()) {
						resource_set.insert(sub);
						saved_resources.push_back(sub);
					} else {
						_find_resources(value);
					}
				} else {
					_find_resources(value);
				}
			}
			saved_resources.push_back(res);
		} break;
		case Variant::ARRAY: {
			if (find_depth >= BinaryResourceReader::MAX_NESTING) {
				return; // Reported by the writer, which writes Nil there.
			}
			find_depth++;
			const Array a = p_value;
			_find_resources(a.get_typed_script());
			for (int i = 0; i < a.size(); i++) {
				_find_resources(a[i]);
			}
			find_depth--;
		} break;
		case Variant::DICTIONARY: {
			if (find_depth >= BinaryResourceReader::MAX_NESTING) {
				return;
			}
			find_depth++;
			const Dictionary d = p_value;
			_find_resources(d.get_typed_key_script());
			_find_resources(d.get_typed_value_script());
			const Array keys = d.keys();
			for (int i = 0; i < keys.size(); i++) {
				_find_resources(keys[i]);
				_find_resources(d[keys[i]]);
			}
			find_depth--;
		} break;
		default:
			break;
	}
}

void BinaryResourceWriter::write_variant(const Ref<FileAccess> &p_file, const Variant &p_value, const ResourceIndexMap &p_resource_map,
		const ResourceIndexMap &p_external_resources, const HashMap<StringName, int> &p_string_map) {
	const Ref<FileAccess> &f = p_file;
	const Variant::Type type = p_value.get_type();
	if ((type == Variant::ARRAY || type == Variant::DICTIONARY) && write_depth >= BinaryResourceReader::MAX_NESTING) {
		// Deeper than any reader accepts (or a container that holds itself).
		ERR_PRINT("Array or dictionary nested too deeply to save (does it contain itself?); Nil is written instead.");
		f->store_32(TAG_NIL);
		return;
	}
	auto reals = [&](std::initializer_list<real_t> p_values) {
		for (real_t v : p_values) {
			f->store_real(v);
		}
	};
	switch (p_value.get_type()) {
		case Variant::NIL:
			f->store_32(TAG_NIL);
			break;
		case Variant::BOOL:
			f->store_32(TAG_BOOL);
			f->store_32(bool(p_value) ? 1 : 0);
			break;
		case Variant::INT: {
			const int64_t v = p_value;
			if (v >= INT32_MIN && v <= INT32_MAX) {
				f->store_32(TAG_INT);
				f->store_32(uint32_t(int32_t(v)));
			} else {
				f->store_32(TAG_INT64);
				f->store_64(uint64_t(v));
			}
		} break;
		case Variant::FLOAT: {
			const double d = p_value;
			if (fits_f32(d)) {
				f->store_32(TAG_FLOAT);
				f->store_real(float(d));
			} else {
				f->store_32(TAG_DOUBLE);
				f->store_double(d);
			}
		} break;
		case Variant::STRING:
			f->store_32(TAG_STRING);
			save_unicode_string(f, p_value);
			break;
		case Variant::STRING_NAME:
			f->store_32(TAG_STRING_NAME);
			save_unicode_string(f, String(StringName(p_value)));
			break;
		case Variant::VECTOR2: {
			const Vector2 v = p_value;
			f->store_32(TAG_VECTOR2);
			reals({ v.x, v.y });
		} break;
		case Variant::VECTOR2I: {
			const Vector2i v = p_value;
			f->store_32(TAG_VECTOR2I);
			f->store_32(uint32_t(v.x));
			f->store_32(uint32_t(v.y));
		} break;
		case Variant::RECT2: {
			const Rect2 v = p_value;
			f->store_32(TAG_RECT2);
			reals({ v.position.x, v.position.y, v.size.x, v.size.y });
		} break;
		case Variant::RECT2I: {
			const Rect2i v = p_value;
			f->store_32(TAG_RECT2I);
			for (int32_t c : { v.position.x, v.position.y, v.size.x, v.size.y }) {
				f->store_32(uint32_t(c));
			}
		} break;
		case Variant::VECTOR3: {
			const Vector3 v = p_value;
			f->store_32(TAG_VECTOR3);
			reals({ v.x, v.y, v.z });
		} break;
		case Variant::VECTOR3I: {
			const Vector3i v = p_value;
			f->store_32(TAG_VECTOR3I);
			for (int32_t c : { v.x, v.y, v.z }) {
				f->store_32(uint32_t(c));
			}
		} break;
		case Variant::VECTOR4: {
			const Vector4 v = p_value;
			f->store_32(TAG_VECTOR4);
			reals({ v.x, v.y, v.z, v.w });
		} break;
		case Variant::VECTOR4I: {
			const Vector4i v = p_value;
			f->store_32(TAG_VECTOR4I);
			for (int32_t c : { v.x, v.y, v.z, v.w }) {
				f->store_32(uint32_t(c));
			}
		} break;
		case Variant::PLANE: {
			const Plane v = p_value;
			f->store_32(TAG_PLANE);
			reals({ v.normal.x, v.normal.y, v.normal.z, v.d });
		} break;
		case Variant::QUATERNION: {
			const Quaternion v = p_value;
			f->store_32(TAG_QUATERNION);
			reals({ v.x, v.y, v.z, v.w });
		} break;
		case Variant::AABB: {
			const ::AABB v = p_value;
			f->store_32(TAG_AABB);
			reals({ v.position.x, v.position.y, v.position.z, v.size.x, v.size.y, v.size.z });
		} break;
		case Variant::TRANSFORM2D: {
			const Transform2D v = p_value;
			f->store_32(TAG_TRANSFORM2D);
			reals({ v.columns[0].x, v.columns[0].y, v.columns[1].x, v.columns[1].y, v.columns[2].x, v.columns[2].y });
		} break;
		case Variant::BASIS: {
			const Basis v = p_value;
			f->store_32(TAG_BASIS);
			for (int r = 0; r < 3; r++) {
				reals({ v.rows[r].x, v.rows[r].y, v.rows[r].z });
			}
		} break;
		case Variant::TRANSFORM3D: {
			const Transform3D v = p_value;
			f->store_32(TAG_TRANSFORM3D);
			for (int r = 0; r < 3; r++) {
				reals({ v.basis.rows[r].x, v.basis.rows[r].y, v.basis.rows[r].z });
			}
			reals({ v.origin.x, v.origin.y, v.origin.z });
		} break;
		case Variant::PROJECTION: {
			const Projection v = p_value;
			f->store_32(TAG_PROJECTION);
			for (int c = 0; c < 4; c++) {
				reals({ v.columns[c].x, v.columns[c].y, v.columns[c].z, v.columns[c].w });
			}
		} break;
		case Variant::COLOR: {
			const Color v = p_value;
			f->store_32(TAG_COLOR);
			f->store_float(v.r);
			f->store_float(v.g);
			f->store_float(v.b);
			f->store_float(v.a);
		} break;
		case Variant::NODE_PATH: {
			const NodePath np = p_value;
			f->store_32(TAG_NODE_PATH);
			f->store_16(uint16_t(np.get_name_count()));
			f->store_16(uint16_t(np.get_subname_count() | (np.is_absolute() ? 0x8000 : 0)));
			auto component = [&](const StringName &p_name) {
				if (const int *index = p_string_map.getptr(p_name)) {
					f->store_32(uint32_t(*index));
				} else {
					const CharString utf8 = String(p_name).utf8();
					f->store_32(uint32_t(utf8.length() + 1) | 0x80000000);
					f->store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length() + 1));
				}
			};
			for (int i = 0; i < np.get_name_count(); i++) {
				component(np.get_name(i));
			}
			for (int i = 0; i < np.get_subname_count(); i++) {
				component(np.get_subname(i));
			}
		} break;
		case Variant::RID: {
			const ::RID rid = p_value;
			f->store_32(TAG_RID);
			ERR_PRINT("Can't save RIDs.");
			f->store_32(uint32_t(rid.get_id()));
		} break;
		case Variant::OBJECT: {
			f->store_32(TAG_OBJECT);
			const Ref<Resource> res = resource_of(p_value);
			if (res.is_null() || bool(res->get_meta("_skip_save_", false))) {
				f->store_32(OBJECT_EMPTY);
				break;
			}
			if (const int *internal = p_resource_map.getptr(res)) {
				f->store_32(OBJECT_INTERNAL_RESOURCE);
				f->store_32(uint32_t(*internal));
			} else if (const int *external = res->is_built_in() ? nullptr : p_external_resources.getptr(res)) {
				f->store_32(OBJECT_EXTERNAL_RESOURCE_INDEX);
				f->store_32(uint32_t(*external));
			} else {
				// Never an index of an unrelated entry: a resource in neither
				// table (not walked, or the file itself) is written as empty.
				f->store_32(OBJECT_EMPTY);
				ERR_PRINT("Resource was not pre cached for the resource section, most likely due to circular reference.");
			}
		} break;
		case Variant::CALLABLE:
			f->store_32(TAG_CALLABLE);
			ERR_PRINT("Can't save Callables.");
			break;
		case Variant::SIGNAL:
			f->store_32(TAG_SIGNAL);
			ERR_PRINT("Can't save Signals.");
			break;
		case Variant::DICTIONARY: {
			const Dictionary d = p_value;
			f->store_32(TAG_DICTIONARY);
			f->store_32(uint32_t(d.size()));
			const Array keys = d.keys();
			write_depth++;
			for (int i = 0; i < keys.size(); i++) {
				write_variant(f, keys[i], p_resource_map, p_external_resources, p_string_map);
				write_variant(f, d[keys[i]], p_resource_map, p_external_resources, p_string_map);
			}
			write_depth--;
		} break;
		case Variant::ARRAY: {
			const Array a = p_value;
			f->store_32(TAG_ARRAY);
			f->store_32(uint32_t(a.size()));
			write_depth++;
			for (int i = 0; i < a.size(); i++) {
				write_variant(f, a[i], p_resource_map, p_external_resources, p_string_map);
			}
			write_depth--;
		} break;
		case Variant::PACKED_BYTE_ARRAY: {
			const PackedByteArray a = p_value;
			f->store_32(TAG_PACKED_BYTE_ARRAY);
			const uint32_t n = uint32_t(a.size());
			f->store_32(n);
			f->store_buffer(a.ptr(), n);
			for (uint32_t pad = (4 - n % 4) % 4; pad > 0; pad--) {
				f->store_8(0);
			}
		} break;
		case Variant::PACKED_INT32_ARRAY: {
			const PackedInt32Array a = p_value;
			f->store_32(TAG_PACKED_INT32_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (int32_t v : a) {
				f->store_32(uint32_t(v));
			}
		} break;
		case Variant::PACKED_INT64_ARRAY: {
			const PackedInt64Array a = p_value;
			f->store_32(TAG_PACKED_INT64_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (int64_t v : a) {
				f->store_64(uint64_t(v));
			}
		} break;
		case Variant::PACKED_FLOAT32_ARRAY: {
			const PackedFloat32Array a = p_value;
			f->store_32(TAG_PACKED_FLOAT32_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (float v : a) {
				f->store_float(v);
			}
		} break;
		case Variant::PACKED_FLOAT64_ARRAY: {
			const PackedFloat64Array a = p_value;
			f->store_32(TAG_PACKED_FLOAT64_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (double v : a) {
				f->store_double(v);
			}
		} break;
		case Variant::PACKED_STRING_ARRAY: {
			const PackedStringArray a = p_value;
			f->store_32(TAG_PACKED_STRING_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (const String &s : a) {
				save_unicode_string(f, s);
			}
		} break;
		case Variant::PACKED_VECTOR2_ARRAY: {
			const PackedVector2Array a = p_value;
			f->store_32(TAG_PACKED_VECTOR2_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (const Vector2 &v : a) {
				reals({ v.x, v.y });
			}
		} break;
		case Variant::PACKED_VECTOR3_ARRAY: {
			const PackedVector3Array a = p_value;
			f->store_32(TAG_PACKED_VECTOR3_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (const Vector3 &v : a) {
				reals({ v.x, v.y, v.z });
			}
		} break;
		case Variant::PACKED_COLOR_ARRAY: {
			const PackedColorArray a = p_value;
			f->store_32(TAG_PACKED_COLOR_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (const Color &c : a) {
				f->store_float(c.r);
				f->store_float(c.g);
				f->store_float(c.b);
				f->store_float(c.a);
			}
		} break;
		case Variant::PACKED_VECTOR4_ARRAY: {
			const PackedVector4Array a = p_value;
			f->store_32(TAG_PACKED_VECTOR4_ARRAY);
			f->store_32(uint32_t(a.size()));
			for (const Vector4 &v : a) {
				reals({ v.x, v.y, v.z, v.w });
			}
		} break;
		default:
			ERR_FAIL_MSG("Invalid variant.");
	}
}

Error BinaryResourceWriter::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags, const String &p_logical_path) {
	ERR_FAIL_COND_V(p_resource.is_null(), ERR_INVALID_PARAMETER);
	const String file_path = ResourceLoader::localize_path(p_path);
	const String target = p_logical_path.is_empty() ? file_path : ResourceLoader::localize_path(p_logical_path);
	id_state = uint64_t(target.hash());

	Error err = OK;
	Ref<FileAccess> f;
	const bool compress = p_flags & ResourceSaver::FLAG_COMPRESS;
	if (compress) {
		Ref<FileAccessCompressed> fac;
		fac.instantiate();
		fac->configure("RSCC", Compression::MODE_ZSTD);
		err = fac->reopen(file_path, FileAccess::WRITE);
		f = fac;
	} else {
		f = FileAccess::open(file_path, FileAccess::WRITE, &err);
	}
	ERR_FAIL_COND_V_MSG(err != OK || f.is_null(), err != OK ? err : ERR_CANT_CREATE, vformat("Cannot create file '%s'.", file_path));

	relative_paths = p_flags & ResourceSaver::FLAG_RELATIVE_PATHS;
	skip_editor = p_flags & ResourceSaver::FLAG_OMIT_EDITOR_PROPERTIES;
	bundle_resources = p_flags & ResourceSaver::FLAG_BUNDLE_RESOURCES;
	big_endian = p_flags & ResourceSaver::FLAG_SAVE_BIG_ENDIAN;
	takeover_paths = (p_flags & ResourceSaver::FLAG_REPLACE_SUBRESOURCE_PATHS) && target.begins_with("res://");
	local_path = target.get_base_dir();
	path = target;

	_find_resources(Variant(p_resource.ptr()), true);

	if (!compress) {
		f->store_buffer(reinterpret_cast<const uint8_t *>("RSRC"), 4);
	}
	f->store_32(big_endian ? 1 : 0);
	f->store_32(0);
	f->set_big_endian(big_endian);
	f->store_32(ENGINE_MAJOR);
	f->store_32(ENGINE_MINOR);
	f->store_32(FORMAT_VERSION);
	if (f->get_error() != OK && f->get_error() != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}

	save_unicode_string(f, record_class_of(p_resource));
	f->store_64(0);
	String script_class;
	if (!p_resource->is_class("PackedScene")) {
		const Script *script = Object::cast_to<Script>(p_resource->get_script().get_validated_object());
		if (script != nullptr) {
			script_class = script->get_global_name();
		}
	}
	f->store_32(FLAG_NAMED_SCENE_IDS | FLAG_UIDS | (script_class.is_empty() ? 0u : uint32_t(FLAG_HAS_SCRIPT_CLASS)));
	f->store_64(uint64_t(int64_t(ResourceUID::INVALID_ID)));
	if (!script_class.is_empty()) {
		save_unicode_string(f, script_class);
	}
	for (int i = 0; i < RESERVED_FIELDS; i++) {
		f->store_32(0);
	}

	struct Property {
		int name_idx = 0;
		Variant value;
	};
	struct ResourceData {
		String type;
		List<Property> properties;
	};
	List<ResourceData> resources;
	for (const Ref<Resource> &r : saved_resources) {
		const Dictionary missing = r->get_meta("_missing_resources", Dictionary());
		ResourceData &rd = resources.push_back(ResourceData())->get();
		rd.type = record_class_of(r);
		List<PropertyInfo> properties;
		r->get_property_list(&properties);
		for (const PropertyInfo &pi : properties) {
			const String name = pi.name;
			if (skip_editor && name.begins_with("__editor")) {
				continue;
			}
			if (name == "metadata/_missing_resources") {
				continue;
			}
			if (!(pi.usage & PROPERTY_USAGE_STORAGE) && !missing.has(pi.name)) {
				continue;
			}
			Property p;
			p.name_idx = get_string_index(pi.name);
			if (pi.usage & PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT) {
				const RBMap<NonPersistentKey, Variant>::Element *captured = non_persistent_map.find(NonPersistentKey{ r, pi.name });
				p.value = captured != nullptr ? captured->value() : Variant();
			} else {
				p.value = r->get(pi.name);
			}
			if (pi.type == Variant::OBJECT && missing.has(pi.name) && resource_of(p.value).is_null()) {
				p.value = missing[pi.name];
			}
			if (name != "script") {
				const Variant default_value = _get_property_default(r->get_class_name(), pi.name);
				if (default_value.get_type() != Variant::NIL && default_value.get_type() == p.value.get_type() && !(default_value != p.value)) {
					continue;
				}
			}
			rd.properties.push_back(p);
		}
	}

	f->store_32(uint32_t(strings.size()));
	for (const StringName &s : strings) {
		save_unicode_string(f, s);
	}

	Vector<Ref<Resource>> externals;
	externals.resize(external_resources.size());
	for (const KeyValue<Ref<Resource>, int> &e : external_resources) {
		externals.write[e.value] = e.key;
	}
	f->store_32(uint32_t(externals.size()));
	for (const Ref<Resource> &r : externals) {
		save_unicode_string(f, r->get_class());
		String dependency = r->get_path();
		if (relative_paths) {
			dependency = local_path.relative_path_to_file(dependency);
		}
		save_unicode_string(f, dependency);
		f->store_64(uint64_t(int64_t(ResourceUID::INVALID_ID)));
	}

	HashSet<String> used_ids;
	for (const Ref<Resource> &r : saved_resources) {
		if (r->is_built_in() && !r->get_scene_unique_id().is_empty()) {
			if (used_ids.has(r->get_scene_unique_id())) {
				r->set_scene_unique_id("");
			} else {
				used_ids.insert(r->get_scene_unique_id());
			}
		}
	}

	f->store_32(uint32_t(saved_resources.size()));
	ResourceIndexMap resource_map;
	Vector<uint64_t> offset_slots;
	int index = 0;
	for (const Ref<Resource> &r : saved_resources) {
		if (r->is_built_in()) {
			if (r->get_scene_unique_id().is_empty()) {
				String new_id;
				do {
					new_id = r->get_class() + "_" + _generate_id();
				} while (used_ids.has(new_id));
				r->set_scene_unique_id(new_id);
				used_ids.insert(new_id);
			}
			save_unicode_string(f, "local://" + r->get_scene_unique_id());
			if (takeover_paths) {
				r->set_path(target + "::" + r->get_scene_unique_id(), true);
			}
		} else {
			save_unicode_string(f, r->get_path());
		}
		offset_slots.push_back(f->get_position());
		f->store_64(0);
		resource_map[r] = index++;
	}

	Vector<uint64_t> offsets;
	for (const ResourceData &rd : resources) {
		offsets.push_back(f->get_position());
		save_unicode_string(f, rd.type);
		f->store_32(uint32_t(rd.properties.size()));
		for (const Property &p : rd.properties) {
			f->store_32(uint32_t(p.name_idx));
			write_variant(f, p.value, resource_map, external_resources, string_map);
		}
	}
	for (int i = 0; i < offsets.size(); i++) {
		f->seek(offset_slots[i]);
		f->store_64(offsets[i]);
	}
	f->seek_end();
	f->store_buffer(reinterpret_cast<const uint8_t *>("RSRC"), 4);

	if (f->get_error() != OK && f->get_error() != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}
	f->close();
	return OK;
}

Error ResourceFormatSaverBinary::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	// The save front end already writes to a temporary file of its own and
	// renames it; any other caller gets the same guarantee here.
	const String logical = logical_target_of(p_path);
	BinaryResourceWriter writer;
	if (!logical.is_empty()) {
		return writer.save(p_resource, p_path, p_flags, logical);
	}
	const String temporary = ResourceSaver::get_temporary_save_path(p_path);
	Error err = writer.save(p_resource, temporary, p_flags, p_path);
	if (err == OK) {
		err = DirAccess::rename_absolute(temporary, p_path);
		if (err != OK) {
			ERR_PRINT(vformat("Cannot replace '%s' with the newly saved file.", p_path));
		}
	}
	if (err != OK && FileAccess::exists(temporary)) {
		DirAccess::remove_absolute(temporary);
	}
	return err;
}

void ResourceFormatSaverBinary::get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const {
	if (p_resource.is_null()) {
		return;
	}
	const String extension = p_resource->get_resource_extension().to_lower();
	p_extensions->push_back(extension);
	if (extension != "res") {
		p_extensions->push_back("res");
	}
}

Error ResourceFormatSaverBinary::set_uid(const String &p_path, int64_t p_uid) {
	const String local = ResourceLoader::localize_path(p_path);
	Ref<FileAccess> f = FileAccess::open(local, FileAccess::READ);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_CANT_OPEN, vformat("Cannot open file '%s'.", local));
	const String temp_path = local + ".uidren";

	Ref<FileAccess> fw;
	const Error open_err = binary_resource_open_rewrite(local, temp_path, f, fw, false);
	if (open_err != OK) {
		return open_err;
	}
	// A failed rewrite never leaves its partial copy behind.
	auto abandon = [&](Error p_err) {
		fw.unref();
		DirAccess::remove_absolute(temp_path);
		return p_err;
	};

	const BinaryRewriteVersion version = binary_resource_copy_byte_order(f, fw);
	if (version.format == 0) {
		abandon(OK);
		WARN_PRINT(vformat("This file is old, so it does not support UIDs, opening and resaving '%s'.", local));
		return ERR_UNAVAILABLE;
	}
	const Error version_err = binary_resource_accept_version(local, version, fw);
	if (version_err != OK) {
		return abandon(version_err);
	}

	auto copy_string = [&]() -> bool {
		const uint32_t length = f->get_32();
		if (length == 0 || f->get_position() + length > f->get_length()) {
			return false;
		}
		Vector<uint8_t> bytes;
		bytes.resize(length);
		f->get_buffer(bytes.ptrw(), length);
		fw->store_32(length);
		fw->store_buffer(bytes.ptr(), length);
		return true;
	};
	if (!copy_string()) {
		return abandon(ERR_FILE_CORRUPT);
	}
	fw->store_64(f->get_64());
	const uint32_t flags = f->get_32();
	f->get_64();
	fw->store_32(flags | FLAG_UIDS);
	fw->store_64(uint64_t(p_uid));
	if ((flags & FLAG_HAS_SCRIPT_CLASS) && !copy_string()) {
		return abandon(ERR_FILE_CORRUPT);
	}
	if (f->eof_reached()) {
		return abandon(ERR_FILE_CORRUPT);
	}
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
	if (write_error != OK && write_error != ERR_FILE_EOF) {
		return abandon(ERR_CANT_CREATE);
	}
	fw->close();
	fw.unref();
	// One rename replaces the file; there is no moment without it.
	const Error err = DirAccess::rename_absolute(temp_path, local);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot replace '%s' with its rewritten copy.", local));
	return OK;
}

namespace {

Ref<ResourceFormatLoaderBinary> &binary_loader() {
	static Ref<ResourceFormatLoaderBinary> loader;
	return loader;
}

Ref<ResourceFormatSaverBinary> &binary_saver() {
	static Ref<ResourceFormatSaverBinary> saver;
	return saver;
}

} // namespace

void register_binary_resource_types(bool p_install_formats) {
	if (binary_loader().is_valid()) {
		return;
	}
	ClassDB::register_class<ResourceFormatLoaderBinary>();
	ClassDB::register_class<ResourceFormatSaverBinary>();
	ClassDB::add_resource_base_extension("res", "Resource");
	if (!p_install_formats) {
		// The core registration installs the formats itself, in its own order.
		return;
	}
	binary_loader().instantiate();
	binary_saver().instantiate();
	ResourceLoader::add_resource_format_loader(binary_loader());
	ResourceSaver::add_resource_format_saver(binary_saver());
}

void unregister_binary_resource_types() {
	if (binary_loader().is_null()) {
		return;
	}
	ResourceLoader::remove_resource_format_loader(binary_loader());
	ResourceSaver::remove_resource_format_saver(binary_saver());
	binary_loader().unref();
	binary_saver().unref();
}
