#include "core/io/register_network_types.h"

#include "core/io/dtls_server.h"
#include "core/io/ip.h"
#include "core/io/packet_peer_dtls.h"
#include "core/io/packet_peer_udp.h"
#include "core/io/register_tcp_http_types.h"
#include "core/io/udp_server.h"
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

template <class T>
void register_custom_instance_once() {
	if (!ClassDB::class_exists(T::get_class_static())) {
		ClassDB::register_custom_instance_class<T>();
	}
}

} // namespace

void register_network_types() {
	// One instance, made by the platform factory: scripts reach it, never create it.
	register_abstract_once<IP>();
	register_once<PacketPeerUDP>();
	register_once<UDPServer>();
	// Made by the TLS back end's creation function (null without one).
	register_custom_instance_once<PacketPeerDTLS>();
	register_custom_instance_once<DTLSServer>();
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
