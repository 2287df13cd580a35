#pragma once

// A chain of X.509 certificates.

#include "core/error/error_list.h"
#include "core/io/resource.h"
#include "core/string/ustring.h"

#include <cstdint>

/// A certificate-chain resource, loadable from and savable to files and
/// text. Abstract: the crypto back end supplies the implementation.
class X509Certificate : public Resource {
	ORMCLASS(X509Certificate, Resource);

protected:
	static void _bind_methods();

public:
	/// The back end's creation function, or null without a back end.
	/// Written at module start-up and cleared at shut-down (main thread).
	static X509Certificate *(*creator)(bool p_notify_postinitialize);

	/// A new certificate object from the back end, or null (silently)
	/// without one. Also the class database's creation function.
	static X509Certificate *create(bool p_notify_postinitialize = true);

	/// Appends the certificates of a file (PEM blocks or one DER certificate).
	virtual Error load(const String &p_path) = 0;
	/// Appends the certificates of a memory buffer (PEM text must include
	/// its terminating zero in `p_length`). Engine use only.
	virtual Error load_from_memory(const uint8_t *p_buffer, int p_length) = 0;
	/// Writes every certificate of the chain as PEM, in chain order.
	virtual Error save(const String &p_path) = 0;
	/// The chain as PEM text; empty when it holds nothing or on failure.
	virtual String save_to_string() = 0;
	/// Appends the certificates of PEM text.
	virtual Error load_from_string(const String &p_string) = 0;

	X509Certificate() = default;
	~X509Certificate() override = default;
};
