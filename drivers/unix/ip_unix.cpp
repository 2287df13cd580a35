#include "drivers/unix/ip_unix.h"

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/string/print_string.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

/// The address of an IPv4 or IPv6 socket address (IPv4 stored mapped);
/// the empty address for other families.
IPAddress address_from_sockaddr(const struct sockaddr *p_addr) {
	IPAddress ip;
	if (p_addr->sa_family == AF_INET) {
		const struct sockaddr_in *addr4 = reinterpret_cast<const struct sockaddr_in *>(p_addr);
		ip.set_ipv4(reinterpret_cast<const uint8_t *>(&addr4->sin_addr.s_addr));
	} else if (p_addr->sa_family == AF_INET6) {
		const struct sockaddr_in6 *addr6 = reinterpret_cast<const struct sockaddr_in6 *>(p_addr);
		ip.set_ipv6(addr6->sin6_addr.s6_addr);
	}
	return ip;
}

bool list_has(const List<IPAddress> &p_list, const IPAddress &p_address) {
	for (const IPAddress &address : p_list) {
		if (address == p_address) {
			return true;
		}
	}
	return false;
}

} // namespace

IP *IPUnix::_create_instance() {
	IP *ip = memnew(IPUnix);
	if (!ClassDB::class_exists(IPUnix::get_class_static())) {
		ClassDB::register_abstract_class<IPUnix>();
	}
	return ip;
}

IPUnix::~IPUnix() {
	_stop_resolver();
}

void IPUnix::_resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const {
	struct addrinfo hints;
	memset(&hints, 0, sizeof(hints));
	if (p_type == TYPE_IPV4) {
		hints.ai_family = AF_INET;
	} else if (p_type == TYPE_IPV6) {
		hints.ai_family = AF_INET6;
	} else {
		// Only the families configured on this machine.
		hints.ai_family = AF_UNSPEC;
		hints.ai_flags = AI_ADDRCONFIG;
	}

	struct addrinfo *result = nullptr;
	const CharString name = p_hostname.utf8();
	const int s = getaddrinfo(name.get_data(), nullptr, &hints, &result);
	if (s != 0) {
		print_verbose("getaddrinfo failed! Cannot resolve hostname.");
		return;
	}
	if (result == nullptr || result->ai_addr == nullptr) {
		print_verbose("Invalid response from getaddrinfo.");
		if (result != nullptr) {
			freeaddrinfo(result);
		}
		return;
	}

	// Without a socket type in the hints each address comes once per type.
	for (struct addrinfo *next = result; next != nullptr; next = next->ai_next) {
		if (next->ai_addr == nullptr) {
			continue;
		}
		const IPAddress ip = address_from_sockaddr(next->ai_addr);
		if (!ip.is_valid() || list_has(r_addresses, ip)) {
			continue;
		}
		r_addresses.push_back(ip);
	}
	freeaddrinfo(result);
}

void IPUnix::get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const {
	struct ifaddrs *ifaddr = nullptr;
	if (getifaddrs(&ifaddr) != 0 || ifaddr == nullptr) {
		return;
	}

	for (struct ifaddrs *ifa = ifaddr; ifa != nullptr; ifa = ifa->ifa_next) {
		if (ifa->ifa_addr == nullptr) {
			continue;
		}
		const int family = ifa->ifa_addr->sa_family;
		if (family != AF_INET && family != AF_INET6) {
			continue;
		}

		const String name = String(ifa->ifa_name);
		InterfaceInfo *info = r_interfaces->getptr(name);
		if (info == nullptr) {
			InterfaceInfo fresh;
			fresh.name = name;
			fresh.friendly_name = name;
			fresh.index = String::num_uint64(if_nametoindex(ifa->ifa_name));
			auto E = r_interfaces->insert(name, fresh);
			ERR_CONTINUE(!E);
			info = &E->value;
		}
		info->addresses.push_front(address_from_sockaddr(ifa->ifa_addr));
	}

	freeifaddrs(ifaddr);
}
