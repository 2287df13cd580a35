#include "drivers/unix/network_registration.h"

#include "drivers/unix/ip_unix.h"
#include "drivers/unix/net_socket_unix.h"

namespace UnixNetwork {

void register_defaults() {
	NetSocket::set_create_function(&NetSocketUnix::_create_instance);
	IP::set_create_function(&IPUnix::_create_instance);
}

} // namespace UnixNetwork
