#pragma once

// The Unix half of the host-name service: lookups with getaddrinfo and the
// interface list with getifaddrs.

#include "core/io/ip.h"

/// `IP` over the C library's resolver. Keeps no state, so its two
/// operations may run on the resolver thread and the caller's thread at once.
class IPUnix : public IP {
	ORMCLASS(IPUnix, IP);

protected:
	void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type = TYPE_ANY) const override;

public:
	void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const override;

	/// The factory installed into `IP::create`.
	static IP *_create_instance();

	IPUnix() = default;
	/// Ends the resolver thread while this object is whole (the thread calls
	/// `_resolve_hostname`).
	~IPUnix() override;
};
