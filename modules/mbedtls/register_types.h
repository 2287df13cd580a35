#pragma once

// Start-up and shut-down of the Mbed TLS module.

/// Installs the Mbed TLS back ends as the creators of `Crypto`,
/// `X509Certificate`, `CryptoKey` and `HMACContext`, and the default
/// certificate loader. Nothing is installed when the library's PSA crypto
/// layer fails to start (reported). Idempotent; main thread.
void initialize_mbedtls_module();

/// Removes what `initialize_mbedtls_module` installed and frees the
/// default CA store. Main thread, after every user of the back ends is gone.
void uninitialize_mbedtls_module();
