#pragma once

// The platform socket behind every TCP and UDP endpoint. Peers and servers
// never touch the operating system's sockets directly: they hold one
// `NetSocket` each, made through the factory the OS layer registers.

#include "core/error/error_list.h"
#include "core/io/ip.h"
#include "core/io/ip_address.h"
#include "core/object/ref_counted.h"

/// Abstract non-blocking-capable socket (TCP or UDP, IPv4, IPv6 or dual
/// stack). Operations that would have to wait answer ERR_BUSY when the
/// socket is non-blocking; the caller polls and retries. Takes no locks: a
/// socket is used by one thread at a time, the peer that holds it.
class NetSocket : public RefCounted {
	ORMCLASS(NetSocket, RefCounted);

	static NetSocket *(*_create)();

public:
	/// Socket kind passed to `open`.
	enum Type {
		TYPE_NONE = 0,
		TYPE_TCP = 1,
		TYPE_UDP = 2,
	};

	/// What `poll` waits for.
	enum PollType {
		POLL_TYPE_IN = 0,
		POLL_TYPE_OUT = 1,
		POLL_TYPE_IN_OUT = 2,
	};

	/// A new closed platform socket, or null (reported) when no factory is registered.
	static Ref<NetSocket> create();
	/// Installs the platform factory (the OS layer, at start-up).
	static void set_create_function(NetSocket *(*p_create)()) { _create = p_create; }
	static bool has_create_function() { return _create != nullptr; }

	/// Opens a socket of kind `p_type`; `r_ip_type` may be rewritten to
	/// TYPE_IPV4 when a dual-stack socket cannot be made.
	virtual Error open(Type p_type, IP::Type &r_ip_type) = 0;
	/// The address family a socket bound to `p_bind_address` needs: any
	/// (dual stack) for the wildcard, else the address's own.
	static IP::Type ip_type_for_bind(const IPAddress &p_bind_address) {
		if (!p_bind_address.is_valid()) {
			return IP::TYPE_ANY;
		}
		return p_bind_address.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
	}
	/// Closes the descriptor (if any) and resets the socket to its closed state.
	virtual void close() = 0;
	/// Binds to `p_addr` (valid or wildcard) and port; closes the socket on failure.
	virtual Error bind(IPAddress p_addr, uint16_t p_port) = 0;
	/// Starts listening with `p_max_pending` as backlog; closes on failure.
	virtual Error listen(int p_max_pending) = 0;
	/// OK when connected, ERR_BUSY while a non-blocking connect is pending
	/// (call again once writable), FAILED (socket closed) otherwise.
	virtual Error connect_to_host(IPAddress p_addr, uint16_t p_port) = 0;
	/// Waits up to `p_timeout` milliseconds (negative: no limit) for
	/// readiness; ERR_BUSY when nothing became ready.
	virtual Error poll(PollType p_type, int p_timeout) const = 0;
	/// Reads at most `p_len` bytes; `r_read` gets the raw system result.
	virtual Error recv(uint8_t *p_buffer, int p_len, int &r_read) = 0;
	/// Reads one datagram and its sender; with `p_peek` it stays queued.
	virtual Error recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port, bool p_peek = false) = 0;
	/// Sends at most `p_len` bytes; `r_sent` gets the raw system result.
	virtual Error send(const uint8_t *p_buffer, int p_len, int &r_sent) = 0;
	/// Sends one datagram to `p_ip` and port.
	virtual Error sendto(const uint8_t *p_buffer, int p_len, int &r_sent, IPAddress p_ip, uint16_t p_port) = 0;
	/// Takes a waiting connection: a new non-blocking socket, or null.
	virtual Ref<NetSocket> accept(IPAddress &r_ip, uint16_t &r_port) = 0;

	virtual bool is_open() const = 0;
	/// Bytes waiting to be read, or -1.
	virtual int get_available_bytes() const = 0;
	/// The local address and port; either output may be null.
	virtual Error get_socket_address(IPAddress *r_ip, uint16_t *r_port) const = 0;

	virtual Error set_broadcasting_enabled(bool p_enabled) = 0;
	virtual void set_blocking_enabled(bool p_enabled) = 0;
	virtual void set_ipv6_only_enabled(bool p_enabled) = 0;
	virtual void set_tcp_no_delay_enabled(bool p_enabled) = 0;
	virtual void set_reuse_address_enabled(bool p_enabled) = 0;
	/// Joins the multicast group on the named interface ("" lets the system
	/// choose for IPv6; IPv4 needs an interface with an IPv4 address).
	virtual Error join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) = 0;
	virtual Error leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) = 0;

	/// The local port of an open socket, or 0 when it cannot be read. Every
	/// peer and server class answers its `get_local_port` with this.
	int get_local_port() const;
};
