#pragma once

// Version record of the engine build.
//
// The numbers, status and build name are fixed here; the source revision
// hash and the build time are written at build time from the checked-out
// commit (see cmake/write_version.cmake).

/// Major, minor and patch numbers of this engine version.
inline constexpr int ORMEL_VERSION_MAJOR = 0;
inline constexpr int ORMEL_VERSION_MINOR = 1;
inline constexpr int ORMEL_VERSION_PATCH = 0;

/// Release status word ("dev", "beta", "rc", "stable").
inline constexpr const char *ORMEL_VERSION_STATUS = "dev";

/// Name of the build flavour.
inline constexpr const char *ORMEL_VERSION_BUILD = "custom_build";

/// Full build name: major.minor.patch.status.build.
inline constexpr const char *ORMEL_VERSION_FULL_BUILD = "0.1.0.dev.custom_build";

/// Engine name as shown in the start-up header.
inline constexpr const char *ORMEL_VERSION_NAME = "Ormel Engine";

/// The project's web address, shown in the start-up header.
inline constexpr const char *ORMEL_VERSION_WEBSITE = "https://ormel.dev";

/// Source revision hash: 40 lower-case hexadecimal digits, or empty when the
/// build was made outside a git checkout. Defined in the generated source.
extern const char *const ORMEL_VERSION_HASH;

/// Build time: the commit time of the source revision, in seconds since
/// 1970-01-01 UTC (0 when unknown). Defined in the generated source.
extern const long long ORMEL_VERSION_TIMESTAMP;
