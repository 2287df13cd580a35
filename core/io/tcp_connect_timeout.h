#pragma once

// The TCP connect time limit shared by the stream peer and the server.

#include <cstdint>

/// Name of the project setting that bounds a TCP connect, in whole seconds.
inline constexpr const char *TCP_CONNECT_TIMEOUT_SETTING = "network/limits/tcp/connect_timeout_seconds";
/// The setting's default, in seconds.
inline constexpr int TCP_CONNECT_TIMEOUT_DEFAULT_SECONDS = 30;

/// The connect time limit in milliseconds, read from the project setting at
/// each call (the default when there are no project settings or the
/// setting is not defined).
uint64_t tcp_connect_timeout_msec();

/// Defines the setting (integer, "1,1800,1") when project settings exist
/// and lack it. Idempotent; main thread, start-up.
void define_tcp_connect_timeout_setting();
