// Resource duplication: shallow, deep with a sub-resource mode, and the
// copy for one scene instance. One resource reached several times during
// one copy operation is copied once: every step of the operation shares the
// thread's active remap table, and a copy is recorded as soon as it exists
// (before its properties are filled), so cycles back to a resource being
// copied land on its copy.

#include "core/io/resource.h"

#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/object/script.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_container_support.h"

namespace {

/// The table every step of the running copy operation shares (per thread).
thread_local ResourceDuplicateRemap *active_remap = nullptr;
/// The table `duplicate_variant` made at a nested container level; it lives
/// until the outermost container duplication ends.
thread_local ResourceDuplicateRemap *container_owned_remap = nullptr;

/// Makes no table active for its lifetime (code run by constructors,
/// setters and getters starts copy operations of its own), then restores.
class HiddenRemap {
	ResourceDuplicateRemap *saved;

public:
	HiddenRemap() :
			saved(active_remap) { active_remap = nullptr; }
	~HiddenRemap() { active_remap = saved; }
	HiddenRemap(const HiddenRemap &) = delete;
	HiddenRemap &operator=(const HiddenRemap &) = delete;
};

/// Makes `p_remap` active unless one already is; restores on exit.
class ScopedRemap {
	bool installed = false;

public:
	explicit ScopedRemap(ResourceDuplicateRemap *p_remap) {
		if (active_remap == nullptr) {
			active_remap = p_remap;
			installed = true;
		}
	}
	~ScopedRemap() {
		if (installed) {
			active_remap = nullptr;
		}
	}
	ScopedRemap(const ScopedRemap &) = delete;
	ScopedRemap &operator=(const ScopedRemap &) = delete;
};

bool is_script(const Object *p_object) {
	return Object::cast_to<Script>(p_object) != nullptr || p_object->is_class("Script");
}

/// A copy of a packed array in a new buffer (writing through a fresh handle
/// forces copy-on-write to separate it).
template <class T>
Variant separate_packed(const Variant &p_value) {
	T copy = T(p_value);
	if (copy.size() > 0) {
		copy.ptrw();
	}
	return Variant(copy);
}

Variant copy_packed(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::PACKED_BYTE_ARRAY:
			return separate_packed<PackedByteArray>(p_value);
		case Variant::PACKED_INT32_ARRAY:
			return separate_packed<PackedInt32Array>(p_value);
		case Variant::PACKED_INT64_ARRAY:
			return separate_packed<PackedInt64Array>(p_value);
		case Variant::PACKED_FLOAT32_ARRAY:
			return separate_packed<PackedFloat32Array>(p_value);
		case Variant::PACKED_FLOAT64_ARRAY:
			return separate_packed<PackedFloat64Array>(p_value);
		case Variant::PACKED_STRING_ARRAY:
			return separate_packed<PackedStringArray>(p_value);
		case Variant::PACKED_VECTOR2_ARRAY:
			return separate_packed<PackedVector2Array>(p_value);
		case Variant::PACKED_VECTOR3_ARRAY:
			return separate_packed<PackedVector3Array>(p_value);
		case Variant::PACKED_COLOR_ARRAY:
			return separate_packed<PackedColorArray>(p_value);
		case Variant::PACKED_VECTOR4_ARRAY:
			return separate_packed<PackedVector4Array>(p_value);
		default:
			return p_value;
	}
}

/// The object-value step of `Variant` duplication inside arrays and
/// dictionaries, and the clean-up at the end of the outermost one.
Variant duplicate_object_in_container(const Variant &p_value, bool p_deep, int p_mode, int p_recursion_count) {
	return Resource::duplicate_variant(p_value, p_deep, p_mode, p_recursion_count);
}

void container_duplication_finished() {
	if (container_owned_remap != nullptr) {
		if (active_remap == container_owned_remap) {
			active_remap = nullptr;
		}
		memdelete(container_owned_remap);
		container_owned_remap = nullptr;
	}
}

/// Installs the two container hooks when the resource base is linked in.
struct ContainerHooksInstaller {
	ContainerHooksInstaller() {
		variant_object_duplicate_hook = &duplicate_object_in_container;
		variant_duplicate_finished_hook = &container_duplication_finished;
	}
} container_hooks_installer;

} // namespace

Ref<Resource> ResourceDuplicateRemap::get(const Resource *p_source) const {
	const Entry *entry = entries.getptr(p_source);
	return entry != nullptr ? entry->copy : Ref<Resource>();
}

void ResourceDuplicateRemap::set(const Ref<Resource> &p_source, const Ref<Resource> &p_copy) {
	Entry entry;
	entry.source = p_source;
	entry.copy = p_copy;
	entries.insert(p_source.ptr(), entry);
}

Variant Resource::_duplicate_value(const Variant &p_value, const DuplicateParams &p_params, uint32_t p_usage) {
	switch (p_value.get_type()) {
		case Variant::DICTIONARY: {
			if (!p_params.deep) {
				return p_value;
			}
			const Dictionary source = p_value;
			Dictionary copy;
			copy.set_typed(source.get_typed_key_rule(), source.get_typed_value_rule());
			const Array keys = source.keys();
			for (int64_t i = 0; i < keys.size(); i++) {
				const Variant &key = keys[i];
				copy.set(_duplicate_value(key, p_params, 0), _duplicate_value(source.get_valid(key), p_params, 0));
			}
			return Variant(copy);
		}
		case Variant::ARRAY: {
			if (!p_params.deep) {
				return p_value;
			}
			const Array source = p_value;
			Array copy;
			copy.set_typed(source.get_typed_builtin(), source.get_typed_class_name(), source.get_typed_script());
			copy.resize(source.size());
			for (int64_t i = 0; i < source.size(); i++) {
				copy.set(i, _duplicate_value(source[i], p_params, 0));
			}
			return Variant(copy);
		}
		case Variant::OBJECT:
			break;
		default:
			return p_params.deep ? copy_packed(p_value) : p_value;
	}

	Object *object = p_value.get_validated_object();
	Resource *resource = Object::cast_to<Resource>(object);
	if (resource == nullptr) {
		return p_value;
	}

	bool copy;
	if (p_usage & PROPERTY_USAGE_ALWAYS_DUPLICATE) {
		copy = true;
	} else if (p_usage & PROPERTY_USAGE_NEVER_DUPLICATE) {
		copy = false;
	} else if (p_params.local_scene != nullptr) {
		copy = resource->is_local_to_scene();
	} else if (p_params.subres_mode == DEEP_DUPLICATE_INTERNAL && p_params.deep) {
		copy = resource->is_built_in() && !is_script(resource);
	} else if (p_params.subres_mode == DEEP_DUPLICATE_ALL && p_params.deep) {
		copy = !is_script(resource);
	} else {
		copy = false;
	}
	if (!copy) {
		return p_value;
	}

	ERR_FAIL_NULL_V(active_remap, p_value);
	Ref<Resource> existing = active_remap->get(resource);
	if (existing.is_valid()) {
		return Variant(existing.ptr());
	}
	Ref<Resource> made = p_params.local_scene != nullptr
			? resource->duplicate_for_local_scene(p_params.local_scene, *active_remap)
			: resource->_duplicate(p_params);
	if (made.is_valid()) {
		active_remap->set(Ref<Resource>(resource), made);
	}
	return Variant(made.ptr());
}

Ref<Resource> Resource::_duplicate(const DuplicateParams &p_params) const {
	ERR_FAIL_COND_V_MSG(p_params.local_scene != nullptr && p_params.subres_mode != RESOURCE_DEEP_DUPLICATE_MAX, Ref<Resource>(),
			"Duplication for local-to-scene can't specify a deep duplicate mode.");
	ResourceDuplicateRemap *remap = active_remap;
	ERR_FAIL_NULL_V(remap, Ref<Resource>());

	List<PropertyInfo> properties;
	Ref<Resource> r;
	{
		HiddenRemap hidden;
		get_property_list(&properties);
		r.assign_cast(ClassDB::instantiate(get_class_name()));
	}
	ERR_FAIL_COND_V(r.is_null(), Ref<Resource>());

	remap->set(Ref<Resource>(const_cast<Resource *>(this)), r);
	if (p_params.local_scene != nullptr) {
		r->local_scene = p_params.local_scene;
	}
	{
		HiddenRemap hidden;
		r->set_script(get_script());
	}

	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE) || property.name == "script") {
			continue;
		}
		Variant value;
		{
			HiddenRemap hidden;
			value = get(property.name);
		}
		const Variant copied = _duplicate_value(value, p_params, property.usage);
		{
			HiddenRemap hidden;
			r->set(property.name, copied);
		}
	}
	return r;
}

Ref<Resource> Resource::duplicate(bool p_deep) const {
	ResourceDuplicateRemap own;
	ScopedRemap scope(&own);
	DuplicateParams params;
	params.deep = p_deep;
	params.subres_mode = DEEP_DUPLICATE_INTERNAL;
	return _duplicate(params);
}

Ref<Resource> Resource::duplicate_deep(DeepDuplicateMode p_mode) const {
	const int p_deep_subresources_mode = int(p_mode);
	ERR_FAIL_INDEX_V(p_deep_subresources_mode, RESOURCE_DEEP_DUPLICATE_MAX, Ref<Resource>());
	ResourceDuplicateRemap own;
	ScopedRemap scope(&own);
	DuplicateParams params;
	params.deep = true;
	params.subres_mode = p_mode;
	return _duplicate(params);
}

Ref<Resource> Resource::duplicate_for_local_scene(Node *p_for_scene, ResourceDuplicateRemap &p_remap) const {
	ResourceDuplicateRemap *saved = active_remap;
	active_remap = &p_remap;
	DuplicateParams params;
	params.deep = true;
	params.subres_mode = RESOURCE_DEEP_DUPLICATE_MAX;
	params.local_scene = p_for_scene;
	Ref<Resource> copy = _duplicate(params);
	active_remap = saved;
	return copy;
}

Variant Resource::duplicate_variant(const Variant &p_value, bool p_deep, int p_deep_subresources_mode, int p_recursion_count) {
	switch (p_value.get_type()) {
		case Variant::OBJECT: {
			if (p_deep_subresources_mode == DEEP_DUPLICATE_NONE && p_recursion_count > 0) {
				return p_value;
			}
			Resource *resource = Object::cast_to<Resource>(p_value.get_validated_object());
			if (resource == nullptr) {
				return p_value;
			}
			if (p_recursion_count == 0) {
				Ref<Resource> copy = p_deep ? resource->duplicate_deep(DeepDuplicateMode(p_deep_subresources_mode)) : resource->duplicate(false);
				return Variant(copy.ptr());
			}
			if (active_remap == nullptr) {
				if (container_owned_remap == nullptr) {
					container_owned_remap = memnew(ResourceDuplicateRemap);
				}
				active_remap = container_owned_remap;
			} else {
				Ref<Resource> existing = active_remap->get(resource);
				if (existing.is_valid()) {
					return Variant(existing.ptr());
				}
			}
			// A mode out of range would index past the valid modes; refuse it
			// as the entry points do.
			ERR_FAIL_INDEX_V(p_deep_subresources_mode, RESOURCE_DEEP_DUPLICATE_MAX, Variant());
			DuplicateParams params;
			params.deep = p_deep;
			params.subres_mode = DeepDuplicateMode(p_deep_subresources_mode);
			Ref<Resource> copy = resource->_duplicate(params);
			return Variant(copy.ptr());
		}
		case Variant::DICTIONARY:
			return Variant(Dictionary(p_value).recursive_duplicate(p_deep, p_deep_subresources_mode, p_recursion_count));
		case Variant::ARRAY:
			return Variant(Array(p_value).recursive_duplicate(p_deep, p_deep_subresources_mode, p_recursion_count));
		default:
			return copy_packed(p_value);
	}
}
