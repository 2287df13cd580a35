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

} // namespace

void register_network_types() {
	// One instance, made by the platform factory: scripts reach it, never create it.
	ClassDB::register_abstract_class<IP>();
	ClassDB::register_class<PacketPeerUDP>();
	ClassDB::register_class<UDPServer>();
	// Made by the TLS back end's creation function (null without one).
	ClassDB::register_custom_instance_class<PacketPeerDTLS>();
	ClassDB::register_custom_instance_class<DTLSServer>();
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
