#pragma once

// Fixture of the Mbed TLS module tests: the crypto classes registered and
// the module's back ends installed for each test (and removed after it).

#include "core/crypto/crypto.h"
#include "core/crypto/crypto_test_helpers.h"
#include "drivers/unix/file_access_registration.h"
#include "modules/mbedtls/register_types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

class MbedTLSTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_crypto_types();
		initialize_mbedtls_module();
	}
	void TearDown() override { uninitialize_mbedtls_module(); }

	/// A new service object from the installed back end.
	static Ref<Crypto> make_crypto() { return Ref<Crypto>(Crypto::create(true)); }

	/// A 1024-bit RSA key made once per test process (key generation is slow).
	/// The key outlives the module's installation; its library state does not
	/// depend on it.
	static Ref<CryptoKey> shared_rsa_key() {
		static Ref<CryptoKey> key;
		if (key.is_null()) {
			key = make_crypto()->generate_rsa(1024);
		}
		return key;
	}
};

/// A fresh temporary directory, removed with its files at the end of scope.
class TempDir {
public:
	std::string path;
	TempDir() {
		UnixFileAccess::register_defaults(); // keys and certificates go through FileAccess
		char name[] = "/tmp/ormel_crypto_XXXXXX";
		path = mkdtemp(name);
	}
	~TempDir() {
		const std::string command = "rm -rf '" + path + "'";
		(void)std::system(command.c_str());
	}
	String file(const char *p_name) const { return String((path + "/" + p_name).c_str()); }
};
