#pragma once

// Class registration of the core's crypto classes.

/// Registers `HashingContext`, `AESContext`, `HMACContext`, `Crypto`,
/// `CryptoKey`, `X509Certificate` and `TLSOptions` with the class database
/// (with their parents). The four back-end interfaces are created through
/// their factories, so they yield null until a back end is installed;
/// `TLSOptions` is abstract for scripts. Idempotent; main thread, start-up.
void register_core_crypto_types();
