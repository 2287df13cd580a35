// The class registry's two side tables: resource base extensions (which file
// extension holds resources of which base class) and native structures
// (plain records exchanged with native extensions). Both are filled during
// start-up and read afterwards; they share the registry lock.

#include "core/object/class_db.h"

#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

namespace {

/// A declared native structure.
struct NativeStruct {
	String code;
	uint64_t size = 0;
};

/// The side tables, created on first use and freed by `ClassDB::cleanup`.
struct Extras {
	/// Extension → base class, in mapping order.
	HashMap<StringName, StringName> resource_base_extensions;
	/// Name → structure, in declaration order.
	HashMap<StringName, NativeStruct> native_structs;
};

Extras *extras = nullptr;

Extras &ext() {
	if (extras == nullptr) {
		extras = memnew(Extras);
	}
	return *extras;
}

} // namespace

void ClassDB::add_resource_base_extension(const StringName &p_extension, const StringName &p_class) {
	Lock lock(Lock::STATE_WRITE);
	if (ext().resource_base_extensions.has(p_extension)) {
		return;
	}
	ext().resource_base_extensions[p_extension] = p_class;
}

void ClassDB::get_resource_base_extensions(List<String> *p_extensions) {
	Lock lock(Lock::STATE_READ);
	if (extras == nullptr) {
		return;
	}
	for (const KeyValue<StringName, StringName> &E : extras->resource_base_extensions) {
		p_extensions->push_back(E.key);
	}
}

void ClassDB::get_extensions_for_type(const StringName &p_class, List<String> *p_extensions) {
	Lock lock(Lock::STATE_READ);
	if (extras == nullptr) {
		return;
	}
	for (const KeyValue<StringName, StringName> &E : extras->resource_base_extensions) {
		if (is_parent_class(p_class, E.value) || is_parent_class(E.value, p_class)) {
			p_extensions->push_back(E.key);
		}
	}
}

bool ClassDB::is_resource_extension(const StringName &p_extension) {
	Lock lock(Lock::STATE_READ);
	return extras != nullptr && extras->resource_base_extensions.has(p_extension);
}

StringName ClassDB::get_resource_base_extension_class(const StringName &p_extension) {
	Lock lock(Lock::STATE_READ);
	if (extras == nullptr) {
		return StringName();
	}
	const StringName *base = extras->resource_base_extensions.getptr(p_extension);
	return base ? *base : StringName();
}

void ClassDB::_add_resource_base_extension_of(const StringName &p_class) {
	// By name, so that the registry needs no resource headers. Not cached:
	// registration is rare and the names must not outlive the name table.
	const StringName translation_class("Translation");
	const StringName resource_class("Resource");
	if (is_parent_class(p_class, translation_class)) {
		add_resource_base_extension("translation", translation_class);
	} else if (is_parent_class(p_class, resource_class)) {
		add_resource_base_extension("res", resource_class);
	}
}

void ClassDB::register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_size) {
	Lock lock(Lock::STATE_WRITE);
	NativeStruct &record = ext().native_structs[p_name];
	record.code = p_code;
	record.size = p_size;
}

void ClassDB::get_native_struct_list(List<StringName> *p_names) {
	Lock lock(Lock::STATE_READ);
	if (extras == nullptr) {
		return;
	}
	for (const KeyValue<StringName, NativeStruct> &E : extras->native_structs) {
		p_names->push_back(E.key);
	}
}

String ClassDB::get_native_struct_code(const StringName &p_name) {
	Lock lock(Lock::STATE_READ);
	const NativeStruct *record = extras ? extras->native_structs.getptr(p_name) : nullptr;
	return record ? record->code : String();
}

uint64_t ClassDB::get_native_struct_size(const StringName &p_name) {
	Lock lock(Lock::STATE_READ);
	const NativeStruct *record = extras ? extras->native_structs.getptr(p_name) : nullptr;
	return record ? record->size : 0;
}

void ClassDB::_cleanup_extras() {
	Lock lock(Lock::STATE_WRITE);
	if (extras != nullptr) {
		memdelete(extras);
		extras = nullptr;
	}
}
