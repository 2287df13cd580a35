#include "core/io/register_network_types.h"

#include "core/io/ip.h"
#include "core/io/register_tcp_http_types.h"
#include "core/object/class_db.h"

namespace {

/// The resolver made here, deleted by `unregister_network_types`.
IP *owned_ip = nullptr;

template <class T>
void register_abstract_once() {
	if (!ClassDB::class_exists(T::get_class_static())) {
		ClassDB::register_abstract_class<T>();
	}
}

template <class T>
void register_once() {
	if (!ClassDB::class_exists(T::get_class_static())) {
		ClassDB::register_class<T>();
	}
}

} // namespace

void register_network_types() {
	// One instance, made by the platform factory: scripts reach it, never create it.
	register_abstract_once<IP>();
	register_tcp_http_types();
}

void create_network_singletons() {
	if (IP::get_singleton() == nullptr && IP::has_create_function()) {
		owned_ip = IP::create();
	}
}

void unregister_network_types() {
	if (owned_ip != nullptr) {
		memdelete(owned_ip);
		owned_ip = nullptr;
	}
}
