// The table of resource file extensions.

#include "core/io/resource_extension_table.h"

#include "core/os/mutex.h"
#include "core/templates/rb_map.h"

namespace {

struct ExtensionTable {
	Mutex lock;
	RBMap<String, StringName> classes;
};

ExtensionTable &table() {
	static ExtensionTable instance;
	return instance;
}

} // namespace

void ResourceExtensionTable::add(const String &p_extension, const StringName &p_class) {
	MutexLock lock(table().lock);
	table().classes[p_extension] = p_class;
}

void ResourceExtensionTable::remove(const String &p_extension) {
	MutexLock lock(table().lock);
	table().classes.erase(p_extension);
}

bool ResourceExtensionTable::has(const String &p_extension) {
	MutexLock lock(table().lock);
	return table().classes.has(p_extension);
}

void ResourceExtensionTable::get_all(List<String> *r_extensions, List<StringName> *r_classes) {
	MutexLock lock(table().lock);
	for (const KeyValue<String, StringName> &entry : table().classes) {
		r_extensions->push_back(entry.key);
		r_classes->push_back(entry.value);
	}
}
