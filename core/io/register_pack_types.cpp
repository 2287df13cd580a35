#include "core/io/register_pack_types.h"

#include "core/io/pck_packer.h"
#include "core/object/class_db.h"

void register_pack_types() {
	ClassDB::register_class<PCKPacker>();
}

void unregister_pack_types() {
}
