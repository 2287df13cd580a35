// Script interface of the `IP` singleton: every address reaches scripts as
// its text form.

#include "core/io/ip.h"
#include "core/io/ip_address_bind_arg.h"
#include "core/object/bind_arg_typed_array.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/variant/dictionary.h"

PackedStringArray IP::_bnd_get_local_addresses() const {
	List<IPAddress> addresses;
	get_local_addresses(&addresses);
	PackedStringArray texts;
	for (const IPAddress &address : addresses) {
		texts.push_back(String(address));
	}
	return texts;
}

TypedArray<Dictionary> IP::_bnd_get_local_interfaces() const {
	TypedArray<Dictionary> result;
	HashMap<String, InterfaceInfo> interfaces;
	get_local_interfaces(&interfaces);
	for (const KeyValue<String, InterfaceInfo> &entry : interfaces) {
		const InterfaceInfo &info = entry.value;
		Dictionary record;
		record["name"] = info.name;
		record["friendly"] = info.friendly_name;
		record["index"] = info.index;
		Array addresses;
		for (const IPAddress &address : info.addresses) {
			addresses.push_front(String(address));
		}
		record["addresses"] = addresses;
		result.push_front(record);
	}
	return result;
}

void IP::_bind_methods() {
	ClassDB::bind_method("resolve_hostname", &IP::resolve_hostname, TYPE_ANY);
	ClassDB::bind_method("resolve_hostname_addresses", &IP::resolve_hostname_addresses, TYPE_ANY);
	ClassDB::bind_method("resolve_hostname_queue_item", &IP::resolve_hostname_queue_item, TYPE_ANY);
	ClassDB::bind_method("get_resolve_item_status", &IP::get_resolve_item_status);
	ClassDB::bind_method("get_resolve_item_address", &IP::get_resolve_item_address);
	ClassDB::bind_method("get_resolve_item_addresses", &IP::get_resolve_item_addresses);
	ClassDB::bind_method("erase_resolve_item", &IP::erase_resolve_item);
	ClassDB::bind_method("get_local_addresses", &IP::_bnd_get_local_addresses);
	ClassDB::bind_method("get_local_interfaces", &IP::_bnd_get_local_interfaces);
	ClassDB::bind_method("clear_cache", &IP::clear_cache, String());

	BIND_ENUM_CONSTANT(RESOLVER_STATUS_NONE);
	BIND_ENUM_CONSTANT(RESOLVER_STATUS_WAITING);
	BIND_ENUM_CONSTANT(RESOLVER_STATUS_DONE);
	BIND_ENUM_CONSTANT(RESOLVER_STATUS_ERROR);

	BIND_CONSTANT(RESOLVER_MAX_QUERIES);
	BIND_CONSTANT(RESOLVER_INVALID_ID);

	BIND_ENUM_CONSTANT(TYPE_NONE);
	BIND_ENUM_CONSTANT(TYPE_IPV4);
	BIND_ENUM_CONSTANT(TYPE_IPV6);
	BIND_ENUM_CONSTANT(TYPE_ANY);
}
