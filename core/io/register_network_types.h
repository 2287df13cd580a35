#pragma once

// Start-up and shut-down of the network classes: sockets, the host-name
// resolver, and the peers and servers built on them.

/// Registers the script-facing network classes (idempotent): `IP`, the UDP
/// peer and server, and the DTLS interfaces. Needs `PacketPeer` registered.
void register_network_types();
/// Creates the `IP` resolver singleton through the platform factory, when
/// the OS layer registered one and no singleton exists yet.
void create_network_singletons();
/// Destroys what `create_network_singletons` created (joins the resolver thread).
void unregister_network_types();
