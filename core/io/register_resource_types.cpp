#include "core/io/register_resource_types.h"

#include "core/io/missing_resource.h"
#include "core/io/packed_data_container.h"
#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"

namespace {
/// The singleton this registration made (null when one existed already).
ResourceUID *owned_uid = nullptr;
} // namespace

void register_resource_types() {
	ClassDB::register_class<Resource>();
	ClassDB::register_class<MissingResource>();
	ClassDB::register_class<PackedDataContainer>();
	ClassDB::register_class<PackedDataContainerRef>();
	ClassDB::register_class<ResourceUID>();
	if (ResourceUID::get_singleton() == nullptr) {
		owned_uid = memnew(ResourceUID);
	}
}

void unregister_resource_types() {
	if (owned_uid != nullptr) {
		memdelete(owned_uid);
		owned_uid = nullptr;
	}
	ResourceCache::clear();
}
