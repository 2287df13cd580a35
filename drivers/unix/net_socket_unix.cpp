#include "drivers/unix/net_socket_unix.h"

#include "core/error/error_macros.h"
#include "core/string/print_string.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

String error_number_text(int p_number) {
	return String::num_int64(p_number);
}

} // namespace

NetSocket *NetSocketUnix::_create_instance() {
	return memnew(NetSocketUnix);
}

NetSocketUnix::NetSocketUnix(int p_sock, IP::Type p_ip_type, bool p_is_stream) :
		_sock(p_sock), _ip_type(p_ip_type), _is_stream(p_is_stream) {}

NetSocketUnix::~NetSocketUnix() {
	close();
}

size_t NetSocketUnix::_set_addr_storage(struct sockaddr_storage *p_addr, const IPAddress &p_ip, uint16_t p_port, IP::Type p_ip_type) {
	memset(p_addr, 0, sizeof(struct sockaddr_storage));
	if (p_ip_type == IP::TYPE_IPV6 || p_ip_type == IP::TYPE_ANY) {
		ERR_FAIL_COND_V(!p_ip.is_wildcard() && p_ip_type == IP::TYPE_IPV6 && p_ip.is_ipv4(), 0);
		struct sockaddr_in6 *addr6 = reinterpret_cast<struct sockaddr_in6 *>(p_addr);
		addr6->sin6_family = AF_INET6;
		addr6->sin6_port = htons(p_port);
		if (p_ip.is_valid()) {
			memcpy(&addr6->sin6_addr.s6_addr, p_ip.get_ipv6(), 16);
		} else {
			addr6->sin6_addr = in6addr_any;
		}
		return sizeof(struct sockaddr_in6);
	}
	// IPv4 (and an unset type).
	ERR_FAIL_COND_V(!p_ip.is_wildcard() && !p_ip.is_ipv4(), 0);
	struct sockaddr_in *addr4 = reinterpret_cast<struct sockaddr_in *>(p_addr);
	addr4->sin_family = AF_INET;
	addr4->sin_port = htons(p_port);
	if (p_ip.is_valid()) {
		memcpy(&addr4->sin_addr.s_addr, p_ip.get_ipv4(), 4);
	} else {
		addr4->sin_addr.s_addr = INADDR_ANY;
	}
	return sizeof(struct sockaddr_in);
}

void NetSocketUnix::_set_ip_port(struct sockaddr_storage *p_addr, IPAddress *r_ip, uint16_t *r_port) {
	if (p_addr->ss_family == AF_INET) {
		const struct sockaddr_in *addr4 = reinterpret_cast<const struct sockaddr_in *>(p_addr);
		if (r_ip != nullptr) {
			r_ip->set_ipv4(reinterpret_cast<const uint8_t *>(&addr4->sin_addr.s_addr));
		}
		if (r_port != nullptr) {
			*r_port = ntohs(addr4->sin_port);
		}
	} else if (p_addr->ss_family == AF_INET6) {
		const struct sockaddr_in6 *addr6 = reinterpret_cast<const struct sockaddr_in6 *>(p_addr);
		if (r_ip != nullptr) {
			r_ip->set_ipv6(addr6->sin6_addr.s6_addr);
		}
		if (r_port != nullptr) {
			*r_port = ntohs(addr6->sin6_port);
		}
	}
}

NetSocketUnix::SocketError NetSocketUnix::_get_socket_error() {
	const int number = errno;
	switch (number) {
		case EAGAIN:
			return SOCKET_ERROR_WOULD_BLOCK;
		case EISCONN:
			return SOCKET_ERROR_IS_CONNECTED;
		case EINPROGRESS:
		case EALREADY:
			return SOCKET_ERROR_IN_PROGRESS;
		case EADDRINUSE:
		case EINVAL:
		case EADDRNOTAVAIL:
			return SOCKET_ERROR_ADDRESS_UNUSABLE;
		case EACCES:
			return SOCKET_ERROR_UNAUTHORIZED;
		case ENOBUFS:
			return SOCKET_ERROR_BUFFER_TOO_SMALL;
		default:
			print_verbose("Socket error: " + error_number_text(number) + ".");
			return SOCKET_ERROR_OTHER;
	}
}

Error NetSocketUnix::_data_path_error() {
	switch (_get_socket_error()) {
		case SOCKET_ERROR_WOULD_BLOCK:
			return ERR_BUSY;
		case SOCKET_ERROR_BUFFER_TOO_SMALL:
			return ERR_OUT_OF_MEMORY;
		default:
			return FAILED;
	}
}

bool NetSocketUnix::_can_use_ip(const IPAddress &p_ip, bool p_for_bind) const {
	if (p_for_bind && !(p_ip.is_valid() || p_ip.is_wildcard())) {
		return false;
	}
	if (!p_for_bind && !p_ip.is_valid()) {
		return false;
	}
	// A dual-stack socket takes both families; the wildcard fits any socket.
	const IP::Type type = p_ip.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
	return !(_ip_type != IP::TYPE_ANY && !p_ip.is_wildcard() && _ip_type != type);
}

void NetSocketUnix::_set_close_exec_enabled(int p_fd) {
	// Child processes must not inherit sockets.
	const int flags = fcntl(p_fd, F_GETFD, 0);
	if (flags != -1) {
		fcntl(p_fd, F_SETFD, flags | FD_CLOEXEC);
	}
}

Error NetSocketUnix::open(Type p_sock_type, IP::Type &ip_type) {
	ERR_FAIL_COND_V(is_open(), ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V(ip_type > IP::TYPE_ANY || ip_type < IP::TYPE_NONE, ERR_INVALID_PARAMETER);

	int family = ip_type == IP::TYPE_IPV4 ? AF_INET : AF_INET6;
	const int protocol = p_sock_type == TYPE_TCP ? IPPROTO_TCP : IPPROTO_UDP;
	const int type = p_sock_type == TYPE_TCP ? SOCK_STREAM : SOCK_DGRAM;
	_sock = socket(family, type, protocol);

	if (_sock == -1 && ip_type == IP::TYPE_ANY) {
		// No IPv6 on this system: the caller learns it holds an IPv4 socket.
		ip_type = IP::TYPE_IPV4;
		family = AF_INET;
		_sock = socket(family, type, protocol);
	}

	ERR_FAIL_COND_V(_sock == -1, FAILED);
	_ip_type = ip_type;

	if (family == AF_INET6) {
		// Dual stack only when any family was asked for.
		set_ipv6_only_enabled(ip_type != IP::TYPE_ANY);
	}
	if (protocol == IPPROTO_UDP) {
		// Broadcasting starts off whatever the system default.
		set_broadcasting_enabled(false);
	}
	_is_stream = p_sock_type == TYPE_TCP;
	_set_close_exec_enabled(_sock);
	return OK;
}

void NetSocketUnix::close() {
	if (_sock != -1) {
		::close(_sock);
	}
	_sock = -1;
	_ip_type = IP::TYPE_NONE;
	_is_stream = false;
}

Error NetSocketUnix::bind(IPAddress p_addr, uint16_t p_port) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(!_can_use_ip(p_addr, true), ERR_INVALID_PARAMETER);

	struct sockaddr_storage addr;
	const size_t addr_size = _set_addr_storage(&addr, p_addr, p_port, _ip_type);
	if (::bind(_sock, reinterpret_cast<struct sockaddr *>(&addr), socklen_t(addr_size)) != 0) {
		const SocketError err = _get_socket_error();
		print_verbose("Failed to bind socket. Error: " + error_number_text(err) + ".");
		close();
		return ERR_UNAVAILABLE;
	}
	return OK;
}

Error NetSocketUnix::listen(int p_max_pending) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	if (::listen(_sock, p_max_pending) != 0) {
		_get_socket_error();
		print_verbose("Failed to listen from socket.");
		close();
		return FAILED;
	}
	return OK;
}

Error NetSocketUnix::connect_to_host(IPAddress p_host, uint16_t p_port) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(!_can_use_ip(p_host, false), ERR_INVALID_PARAMETER);

	struct sockaddr_storage addr;
	const size_t addr_size = _set_addr_storage(&addr, p_host, p_port, _ip_type);
	if (::connect(_sock, reinterpret_cast<struct sockaddr *>(&addr), socklen_t(addr_size)) != 0) {
		switch (_get_socket_error()) {
			case SOCKET_ERROR_IS_CONNECTED:
				// An earlier non-blocking connect has completed.
				return OK;
			case SOCKET_ERROR_WOULD_BLOCK:
			case SOCKET_ERROR_IN_PROGRESS:
				return ERR_BUSY;
			default:
				print_verbose("Connection to remote host failed.");
				close();
				return FAILED;
		}
	}
	return OK;
}

Error NetSocketUnix::poll(PollType p_type, int p_timeout) const {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);

	struct pollfd pfd = {};
	pfd.fd = _sock;
	switch (p_type) {
		case POLL_TYPE_OUT:
			pfd.events = POLLOUT;
			break;
		case POLL_TYPE_IN_OUT:
			pfd.events = POLLOUT | POLLIN;
			break;
		case POLL_TYPE_IN:
		default:
			pfd.events = POLLIN;
			break;
	}

	const int ret = ::poll(&pfd, 1, p_timeout);
	if (ret < 0 || (pfd.revents & POLLERR)) {
		_get_socket_error();
		print_verbose("Error when polling socket.");
		return FAILED;
	}
	if (ret == 0) {
		return ERR_BUSY;
	}
	return OK;
}

Error NetSocketUnix::recv(uint8_t *p_buffer, int p_len, int &r_read) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	r_read = int(::recv(_sock, p_buffer, size_t(p_len), 0));
	if (r_read < 0) {
		return _data_path_error();
	}
	return OK;
}

Error NetSocketUnix::recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port, bool p_peek) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);

	struct sockaddr_storage from;
	socklen_t from_size = sizeof(from);
	memset(&from, 0, sizeof(from));
	r_read = int(::recvfrom(_sock, p_buffer, size_t(p_len), p_peek ? MSG_PEEK : 0, reinterpret_cast<struct sockaddr *>(&from), &from_size));
	if (r_read < 0) {
		return _data_path_error();
	}
	if (from.ss_family != AF_INET && from.ss_family != AF_INET6) {
		ERR_FAIL_V(FAILED);
	}
	_set_ip_port(&from, &r_ip, &r_port);
	return OK;
}

Error NetSocketUnix::send(const uint8_t *p_buffer, int p_len, int &r_sent) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	// A stream whose peer has gone fails with an error instead of SIGPIPE.
	const int flags = _is_stream ? MSG_NOSIGNAL : 0;
	r_sent = int(::send(_sock, p_buffer, size_t(p_len), flags));
	if (r_sent < 0) {
		return _data_path_error();
	}
	return OK;
}

Error NetSocketUnix::sendto(const uint8_t *p_buffer, int p_len, int &r_sent, IPAddress p_ip, uint16_t p_port) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	struct sockaddr_storage addr;
	// A family mismatch is reported by the builder; its length 0 then makes
	// the system refuse the send.
	const size_t addr_size = _set_addr_storage(&addr, p_ip, p_port, _ip_type);
	r_sent = int(::sendto(_sock, p_buffer, size_t(p_len), 0, reinterpret_cast<struct sockaddr *>(&addr), socklen_t(addr_size)));
	if (r_sent < 0) {
		return _data_path_error();
	}
	return OK;
}

Ref<NetSocket> NetSocketUnix::accept(IPAddress &r_ip, uint16_t &r_port) {
	Ref<NetSocket> out;
	ERR_FAIL_COND_V(!is_open(), out);

	struct sockaddr_storage their_addr;
	socklen_t size = sizeof(their_addr);
	memset(&their_addr, 0, sizeof(their_addr));
	const int fd = ::accept(_sock, reinterpret_cast<struct sockaddr *>(&their_addr), &size);
	if (fd == -1) {
		_get_socket_error();
		print_verbose("Error when accepting socket connection.");
		return out;
	}

	_set_ip_port(&their_addr, &r_ip, &r_port);
	NetSocketUnix *accepted = memnew(NetSocketUnix(fd, _ip_type, _is_stream));
	_set_close_exec_enabled(fd);
	// Accepted sockets are always non-blocking, whatever the listener is.
	accepted->set_blocking_enabled(false);
	out = Ref<NetSocket>(accepted);
	return out;
}

int NetSocketUnix::get_available_bytes() const {
	ERR_FAIL_COND_V(!is_open(), -1);
	int len = 0;
	if (ioctl(_sock, FIONREAD, &len) != 0) {
		_get_socket_error();
		print_verbose("Error when checking available bytes on socket.");
		return -1;
	}
	return len;
}

Error NetSocketUnix::get_socket_address(IPAddress *r_ip, uint16_t *r_port) const {
	ERR_FAIL_COND_V(!is_open(), FAILED);
	struct sockaddr_storage saddr;
	socklen_t len = sizeof(saddr);
	memset(&saddr, 0, sizeof(saddr));
	if (getsockname(_sock, reinterpret_cast<struct sockaddr *>(&saddr), &len) != 0) {
		_get_socket_error();
		print_verbose("Error when reading local socket address.");
		return FAILED;
	}
	_set_ip_port(&saddr, r_ip, r_port);
	return OK;
}

Error NetSocketUnix::set_broadcasting_enabled(bool p_enabled) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	// IPv6 has no broadcast.
	if (_ip_type == IP::TYPE_IPV6) {
		return ERR_UNAVAILABLE;
	}
	const int value = p_enabled ? 1 : 0;
	if (setsockopt(_sock, SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) != 0) {
		WARN_PRINT("Unable to change broadcast setting.");
		return FAILED;
	}
	return OK;
}

void NetSocketUnix::set_blocking_enabled(bool p_enabled) {
	ERR_FAIL_COND(!is_open());
	int flags = fcntl(_sock, F_GETFL, 0);
	if (p_enabled) {
		flags &= ~O_NONBLOCK;
	} else {
		flags |= O_NONBLOCK;
	}
	if (fcntl(_sock, F_SETFL, flags) != 0) {
		WARN_PRINT("Unable to change non-block mode.");
	}
}

void NetSocketUnix::set_ipv6_only_enabled(bool p_enabled) {
	ERR_FAIL_COND(!is_open());
	// Only an IPv6 socket has the option.
	ERR_FAIL_COND(_ip_type == IP::TYPE_IPV4);
	const int value = p_enabled ? 1 : 0;
	if (setsockopt(_sock, IPPROTO_IPV6, IPV6_V6ONLY, &value, sizeof(value)) != 0) {
		WARN_PRINT("Unable to change IPv4 address mapping over IPv6 option.");
	}
}

void NetSocketUnix::set_tcp_no_delay_enabled(bool p_enabled) {
	ERR_FAIL_COND(!is_open());
	ERR_FAIL_COND(!_is_stream);
	const int value = p_enabled ? 1 : 0;
	if (setsockopt(_sock, IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value)) != 0) {
		WARN_PRINT("Unable to set TCP no delay option.");
	}
}

void NetSocketUnix::set_reuse_address_enabled(bool p_enabled) {
	ERR_FAIL_COND(!is_open());
	const int value = p_enabled ? 1 : 0;
	if (setsockopt(_sock, SOL_SOCKET, SO_REUSEADDR, &value, sizeof(value)) != 0) {
		WARN_PRINT("Unable to set socket REUSEADDR option.");
	}
}

Error NetSocketUnix::_change_multicast_group(const IPAddress &p_ip, const String &p_if_name, bool p_add) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(!_can_use_ip(p_ip, false), ERR_INVALID_PARAMETER);

	// A dual-stack socket joins IPv4 groups at the IPv4 level.
	const IP::Type type = (_ip_type == IP::TYPE_ANY && p_ip.is_ipv4()) ? IP::TYPE_IPV4 : _ip_type;
	const int level = type == IP::TYPE_IPV4 ? IPPROTO_IP : IPPROTO_IPV6;

	IPAddress if_ip;
	uint32_t if_v6id = 0;
	// Without the resolver singleton no interface is known: index 0 lets
	// the system choose for IPv6, IPv4 is refused below.
	if (IP::get_singleton() != nullptr) {
		HashMap<String, IP::InterfaceInfo> interfaces;
		IP::get_singleton()->get_local_interfaces(&interfaces);
		for (const KeyValue<String, IP::InterfaceInfo> &entry : interfaces) {
			if (entry.value.name != p_if_name) {
				continue;
			}
			if_v6id = uint32_t(entry.value.index.to_int());
			if (type == IP::TYPE_IPV6) {
				break;
			}
			for (const IPAddress &address : entry.value.addresses) {
				if (address.is_ipv4()) {
					if_ip = address;
					break;
				}
			}
			break;
		}
	}

	int ret = -1;
	if (level == IPPROTO_IP) {
		ERR_FAIL_COND_V(!if_ip.is_valid(), ERR_INVALID_PARAMETER);
		struct ip_mreq greq;
		memcpy(&greq.imr_multiaddr, p_ip.get_ipv4(), 4);
		memcpy(&greq.imr_interface, if_ip.get_ipv4(), 4);
		ret = setsockopt(_sock, level, p_add ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &greq, sizeof(greq));
	} else {
		struct ipv6_mreq greq;
		memcpy(&greq.ipv6mr_multiaddr, p_ip.get_ipv6(), 16);
		greq.ipv6mr_interface = if_v6id;
		ret = setsockopt(_sock, level, p_add ? IPV6_ADD_MEMBERSHIP : IPV6_DROP_MEMBERSHIP, &greq, sizeof(greq));
	}
	ERR_FAIL_COND_V(ret != 0, FAILED);
	return OK;
}

Error NetSocketUnix::join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	return _change_multicast_group(p_multi_address, p_if_name, true);
}

Error NetSocketUnix::leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	return _change_multicast_group(p_multi_address, p_if_name, false);
}
