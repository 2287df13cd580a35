#pragma once

// Start-up registration of the TCP peers, the TCP server and the HTTP client.

/// Registers `StreamPeerTCP`, `TCPServer` and `HTTPClient` (created by name
/// as an `HTTPClientTCP`), installs the HTTP client implementation and
/// defines the TCP connect time-limit setting when project settings exist.
/// Idempotent; main thread, start-up.
void register_tcp_http_types();
