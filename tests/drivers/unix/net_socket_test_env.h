#pragma once

// Test helpers for the Unix socket back end: factories registered once, and
// sockets opened and bound to loopback on a port the system picks.

#include "core/io/net_socket.h"
#include "core/string/name_table_environment.h"
#include "drivers/unix/network_registration.h"

#include <gtest/gtest.h>

/// Registers the Unix socket and resolver factories (idempotent).
inline void ensure_unix_network() {
	UnixNetwork::register_defaults();
}

/// A new socket of `p_type` opened for `p_ip_type`, or null (test failure).
inline Ref<NetSocket> open_socket(NetSocket::Type p_type, IP::Type p_ip_type) {
	ensure_unix_network();
	Ref<NetSocket> sock = NetSocket::create();
	EXPECT_TRUE(sock.is_valid());
	if (sock.is_null()) {
		return sock;
	}
	IP::Type ip_type = p_ip_type;
	EXPECT_EQ(sock->open(p_type, ip_type), OK);
	return sock;
}

/// Opens and binds a socket to `p_address` with a port the system picks;
/// `r_port` gets that port.
inline Ref<NetSocket> bound_socket(NetSocket::Type p_type, IP::Type p_ip_type, const char *p_address, uint16_t &r_port) {
	Ref<NetSocket> sock = open_socket(p_type, p_ip_type);
	if (sock.is_null()) {
		return sock;
	}
	EXPECT_EQ(sock->bind(IPAddress(String(p_address)), 0), OK);
	r_port = uint16_t(sock->get_local_port());
	EXPECT_NE(r_port, 0);
	return sock;
}

/// Whether the IPv6 loopback address can be bound here (CI may lack it).
inline bool ipv6_loopback_available() {
	ensure_unix_network();
	Ref<NetSocket> sock = NetSocket::create();
	IP::Type type = IP::TYPE_IPV6;
	if (sock->open(NetSocket::TYPE_UDP, type) != OK) {
		return false;
	}
	return sock->bind(IPAddress(String("::1")), 0) == OK;
}

/// Generous bound for a wait on loopback traffic, in milliseconds: only a
/// broken run ever reaches it.
constexpr int LOOPBACK_WAIT_MSEC = 20000;
