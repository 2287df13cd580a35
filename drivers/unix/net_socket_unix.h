#pragma once

// The BSD-socket implementation of `NetSocket`.

#include "core/io/net_socket.h"

#include <sys/socket.h>

/// One BSD socket descriptor. Written for non-blocking use; IPv4, IPv6 and
/// dual stack (IPv4 peers seen as IPv4-mapped addresses). One thread at a time.
class NetSocketUnix : public NetSocket {
	ORMCLASS(NetSocketUnix, NetSocket);

public:
	/// Classes of `errno` values after a failed system call.
	enum SocketError {
		SOCKET_ERROR_WOULD_BLOCK = 0,
		SOCKET_ERROR_IS_CONNECTED = 1,
		SOCKET_ERROR_IN_PROGRESS = 2,
		SOCKET_ERROR_ADDRESS_UNUSABLE = 3,
		SOCKET_ERROR_UNAUTHORIZED = 4,
		SOCKET_ERROR_BUFFER_TOO_SMALL = 5,
		SOCKET_ERROR_OTHER = 6,
	};

private:
	/// The descriptor; -1 when closed.
	int _sock = -1;
	/// The family the socket was opened for; TYPE_NONE when closed.
	IP::Type _ip_type = IP::TYPE_NONE;
	/// True for a TCP socket.
	bool _is_stream = false;

	/// Classifies the current `errno` (prints it when verbose and unknown).
	static SocketError _get_socket_error();
	/// Maps a failed data-path call: would block → ERR_BUSY, no buffers →
	/// ERR_OUT_OF_MEMORY, anything else → FAILED.
	static Error _data_path_error();
	/// Whether `p_ip` may be used with this socket (bind also takes the wildcard).
	bool _can_use_ip(const IPAddress &p_ip, bool p_for_bind) const;
	Error _change_multicast_group(const IPAddress &p_ip, const String &p_if_name, bool p_add);
	static void _set_close_exec_enabled(int p_fd);

	NetSocketUnix(int p_sock, IP::Type p_ip_type, bool p_is_stream);

public:
	/// Fills a zeroed `sockaddr_storage` for `p_ip` and port in the family of
	/// `p_ip_type`; the length to pass to the system, or 0 (reported) when
	/// the address does not fit the family.
	static size_t _set_addr_storage(struct sockaddr_storage *p_addr, const IPAddress &p_ip, uint16_t p_port, IP::Type p_ip_type);
	/// Reads an IPv4 or IPv6 address and port; other families write nothing.
	static void _set_ip_port(struct sockaddr_storage *p_addr, IPAddress *r_ip, uint16_t *r_port);

	/// The factory installed into `NetSocket::create`.
	static NetSocket *_create_instance();

	Error open(Type p_type, IP::Type &r_ip_type) override;
	void close() override;
	Error bind(IPAddress p_addr, uint16_t p_port) override;
	Error listen(int p_max_pending) override;
	Error connect_to_host(IPAddress p_addr, uint16_t p_port) override;
	Error poll(PollType p_type, int p_timeout) const override;
	Error recv(uint8_t *p_buffer, int p_len, int &r_read) override;
	Error recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port, bool p_peek = false) override;
	Error send(const uint8_t *p_buffer, int p_len, int &r_sent) override;
	Error sendto(const uint8_t *p_buffer, int p_len, int &r_sent, IPAddress p_ip, uint16_t p_port) override;
	Ref<NetSocket> accept(IPAddress &r_ip, uint16_t &r_port) override;

	bool is_open() const override { return _sock != -1; }
	int get_available_bytes() const override;
	Error get_socket_address(IPAddress *r_ip, uint16_t *r_port) const override;

	Error set_broadcasting_enabled(bool p_enabled) override;
	void set_blocking_enabled(bool p_enabled) override;
	void set_ipv6_only_enabled(bool p_enabled) override;
	void set_tcp_no_delay_enabled(bool p_enabled) override;
	void set_reuse_address_enabled(bool p_enabled) override;
	Error join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) override;
	Error leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) override;

	NetSocketUnix() = default;
	~NetSocketUnix() override;
};
