#pragma once

// Registers the Unix socket and resolver back ends. The OS layer calls it
// while it starts, before any peer is made.

namespace UnixNetwork {

/// Makes `NetSocketUnix` the factory of `NetSocket::create` and `IPUnix`
/// the factory of `IP::create`. Idempotent.
void register_defaults();

} // namespace UnixNetwork
