// The script-facing registration of the network classes: method tables,
// default arguments, constants, the pending-connections property and the
// DTLS interfaces without a TLS back end.

#include "core/io/dtls_server.h"
#include "core/io/packet_peer_dtls.h"
#include "core/io/packet_peer_udp.h"
#include "core/io/register_network_types.h"
#include "core/io/udp_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

namespace {

class NetworkClasses : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_packet_peer_types();
		register_network_types();
		register_network_types(); // Idempotent.
	}
};

struct MethodCase {
	const char *class_name;
	const char *method;
	int arguments;
	/// Default values, last argument last.
	std::vector<Variant> defaults;
};

TEST_F(NetworkClasses, MethodsAndDefaults) {
	const MethodCase cases[] = {
		{ "PacketPeerUDP", "bind", 3, { String("*"), 65536 } },
		{ "PacketPeerUDP", "close", 0, {} },
		{ "PacketPeerUDP", "wait", 0, {} },
		{ "PacketPeerUDP", "is_bound", 0, {} },
		{ "PacketPeerUDP", "connect_to_host", 2, {} },
		{ "PacketPeerUDP", "is_socket_connected", 0, {} },
		{ "PacketPeerUDP", "get_packet_ip", 0, {} },
		{ "PacketPeerUDP", "get_packet_port", 0, {} },
		{ "PacketPeerUDP", "get_local_port", 0, {} },
		{ "PacketPeerUDP", "set_dest_address", 2, {} },
		{ "PacketPeerUDP", "set_broadcast_enabled", 1, {} },
		{ "PacketPeerUDP", "join_multicast_group", 2, {} },
		{ "PacketPeerUDP", "leave_multicast_group", 2, {} },
		{ "UDPServer", "listen", 2, { String("*") } },
		{ "UDPServer", "poll", 0, {} },
		{ "UDPServer", "is_connection_available", 0, {} },
		{ "UDPServer", "get_local_port", 0, {} },
		{ "UDPServer", "is_listening", 0, {} },
		{ "UDPServer", "take_connection", 0, {} },
		{ "UDPServer", "stop", 0, {} },
		{ "UDPServer", "set_max_pending_connections", 1, {} },
		{ "UDPServer", "get_max_pending_connections", 0, {} },
		{ "PacketPeerDTLS", "poll", 0, {} },
		{ "PacketPeerDTLS", "connect_to_peer", 3, { Variant() } },
		{ "PacketPeerDTLS", "get_status", 0, {} },
		{ "PacketPeerDTLS", "disconnect_from_peer", 0, {} },
		{ "DTLSServer", "setup", 1, {} },
		{ "DTLSServer", "take_connection", 1, {} },
		{ "IP", "resolve_hostname", 2, { int64_t(IP::TYPE_ANY) } },
		{ "IP", "resolve_hostname_addresses", 2, { int64_t(IP::TYPE_ANY) } },
		{ "IP", "resolve_hostname_queue_item", 2, { int64_t(IP::TYPE_ANY) } },
		{ "IP", "clear_cache", 1, { String() } },
	};
	for (const MethodCase &c : cases) {
		MethodBind *bind = ClassDB::get_method(c.class_name, c.method);
		ASSERT_NE(bind, nullptr) << c.class_name << "." << c.method;
		EXPECT_EQ(bind->get_argument_count(), c.arguments) << c.method;
		ASSERT_EQ(bind->get_default_argument_count(), int(c.defaults.size())) << c.method;
		for (size_t i = 0; i < c.defaults.size(); i++) {
			const Variant &actual = bind->get_default_arguments()[int(i)];
			EXPECT_EQ(actual.get_type(), c.defaults[i].get_type()) << c.method;
			EXPECT_EQ(actual.stringify(), c.defaults[i].stringify()) << c.method;
		}
	}

	// Addresses reach scripts as text.
	EXPECT_EQ(ClassDB::get_method("IP", "resolve_hostname")->get_return_info().type, Variant::STRING);
	EXPECT_EQ(ClassDB::get_method("PacketPeerUDP", "connect_to_host")->get_argument_info(0).type, Variant::STRING);
	const PropertyInfo status = ClassDB::get_method("PacketPeerDTLS", "get_status")->get_return_info();
	EXPECT_EQ(String(status.class_name), String("PacketPeerDTLS.Status"));
	EXPECT_TRUE(status.usage & PROPERTY_USAGE_CLASS_IS_ENUM);
}

TEST_F(NetworkClasses, ConstantsAndProperty) {
	struct ConstantCase {
		const char *class_name;
		const char *name;
		int64_t value;
	};
	const ConstantCase constants[] = {
		{ "PacketPeerDTLS", "STATUS_DISCONNECTED", 0 },
		{ "PacketPeerDTLS", "STATUS_HANDSHAKING", 1 },
		{ "PacketPeerDTLS", "STATUS_CONNECTED", 2 },
		{ "PacketPeerDTLS", "STATUS_ERROR", 3 },
		{ "PacketPeerDTLS", "STATUS_ERROR_HOSTNAME_MISMATCH", 4 },
	};
	for (const ConstantCase &c : constants) {
		bool valid = false;
		EXPECT_EQ(ClassDB::get_integer_constant(c.class_name, c.name, &valid), c.value) << c.name;
		EXPECT_TRUE(valid) << c.name;
		EXPECT_EQ(String(ClassDB::get_integer_constant_enum(c.class_name, c.name)), String("Status"));
	}

	List<PropertyInfo> properties;
	ClassDB::get_property_list("UDPServer", &properties, true);
	bool found = false;
	for (const PropertyInfo &property : properties) {
		if (property.name == "max_pending_connections") {
			found = true;
			EXPECT_EQ(property.type, Variant::INT);
			EXPECT_EQ(property.hint, PROPERTY_HINT_RANGE);
			EXPECT_EQ(property.hint_string, String("0,256,1"));
		}
	}
	EXPECT_TRUE(found);
	EXPECT_TRUE(ClassDB::is_parent_class("PacketPeerUDP", "PacketPeer"));
	EXPECT_TRUE(ClassDB::is_parent_class("PacketPeerDTLS", "PacketPeer"));
}

TEST_F(NetworkClasses, DtlsNeedsATlsBackEnd) {
	EXPECT_FALSE(PacketPeerDTLS::is_available());
	EXPECT_EQ(PacketPeerDTLS::create(), nullptr);
	EXPECT_FALSE(DTLSServer::is_available());
	EXPECT_EQ(DTLSServer::create(), nullptr);
	EXPECT_EQ(ClassDB::instantiate("PacketPeerDTLS"), nullptr);
}

TEST_F(NetworkClasses, PeersWithoutSocketFactoryAnswerUnavailable) {
	NetSocket::set_create_function(nullptr);
	Ref<PacketPeerUDP> peer = memnew(PacketPeerUDP);
	Ref<UDPServer> server = memnew(UDPServer);
	EXPECT_EQ(peer->bind(0), ERR_UNAVAILABLE);
	EXPECT_EQ(peer->connect_to_host(IPAddress(127, 0, 0, 1), 9), ERR_UNAVAILABLE);
	EXPECT_EQ(peer->wait(), ERR_UNAVAILABLE);
	EXPECT_EQ(peer->get_available_packet_count(), -1);
	EXPECT_EQ(peer->join_multicast_group(IPAddress(239, 0, 0, 1), ""), ERR_UNAVAILABLE);
	EXPECT_FALSE(peer->is_bound());
	EXPECT_EQ(server->listen(0), ERR_UNAVAILABLE);
	EXPECT_EQ(server->poll(), ERR_UNAVAILABLE);
	EXPECT_FALSE(server->is_listening());
	EXPECT_EQ(server->get_local_port(), 0);
}

} // namespace
