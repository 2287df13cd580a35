#include "core/object/script_virtual_call.h"

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/object_extension.h"

int ScriptVirtualTable::add(ScriptVirtualBase *p_virtual) {
	CRASH_COND(count >= CAPACITY);
	entries[count] = p_virtual;
	return count++;
}

void ScriptVirtualTable::bind(const StringName &p_class) const {
	for (int i = 0; i < count; i++) {
		ClassDB::add_virtual_method(p_class, entries[i]->get_method_info());
	}
}

const StringName &ScriptVirtualBase::get_name() {
	// Static: the name lives to the end of the process and is no leak.
	std::call_once(name_once, [this]() { interned_name = StringName(name_text, true); });
	return interned_name;
}

void ScriptVirtualBase::_look_up(const Object *p_self, ScriptVirtualCache &r_cache) {
	const ObjectExtension *extension = p_self->_get_extension();
	const StringName &name = get_name();
	const uint32_t hash = get_hash();
	r_cache = 0;
	if (extension->lookup_virtual_data_hashed != nullptr && extension->dispatch_virtual != nullptr) {
		r_cache = reinterpret_cast<ScriptVirtualCache>(extension->lookup_virtual_data_hashed(extension->class_userdata, name, hash));
	} else if (extension->lookup_virtual_hashed != nullptr) {
		r_cache = reinterpret_cast<ScriptVirtualCache>(extension->lookup_virtual_hashed(extension->class_userdata, name, hash));
	} else if (ClassDB::get_virtual_method_compatibility_hashes(class_name, name).is_empty()) {
		// The by-name lookups cannot tell signatures apart: they are asked
		// only while the virtual never had another signature.
		if (extension->lookup_virtual_data != nullptr && extension->dispatch_virtual != nullptr) {
			r_cache = reinterpret_cast<ScriptVirtualCache>(extension->lookup_virtual_data(extension->class_userdata, name));
		} else if (extension->get_virtual != nullptr) {
			r_cache = reinterpret_cast<ScriptVirtualCache>(extension->get_virtual(extension->class_userdata, name));
		}
	}
	if (r_cache == 0) {
		r_cache = SCRIPT_VIRTUAL_ABSENT;
	}
}

void ScriptVirtualBase::_dispatch(Object *p_self, ScriptVirtualCache p_cache, const void *const *p_args, void *r_ret) {
	const ObjectExtension *extension = p_self->_get_extension();
	if (extension->dispatch_virtual != nullptr) {
		extension->dispatch_virtual(p_self->_get_extension_instance(), get_name(), reinterpret_cast<void *>(p_cache), p_args, r_ret);
	} else {
		reinterpret_cast<ExtensionVirtualCall>(p_cache)(p_self->_get_extension_instance(), p_args, r_ret);
	}
}

void ScriptVirtualBase::_missing(const Object *p_self) {
	if (!is_required() || reported) {
		return;
	}
	reported = true;
	const String function = String("_qxvirtual_") + name_text + "_call";
	report_error(function.utf8().get_data(), "core/object/script_language_extension", __LINE__,
			String("Required virtual method ") + String(p_self->get_class_name()) + "::" + name_text + " must be overridden before calling.");
}
