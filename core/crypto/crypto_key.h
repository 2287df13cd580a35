#pragma once

// A private key (with its public half) or a public key alone.

#include "core/error/error_list.h"
#include "core/io/resource.h"
#include "core/string/ustring.h"

/// A key resource, loadable from and savable to files and text. Abstract:
/// the crypto back end supplies the implementation.
class CryptoKey : public Resource {
	ORMCLASS(CryptoKey, Resource);

protected:
	static void _bind_methods();

public:
	/// The back end's creation function, or null without a back end.
	/// Written at module start-up and cleared at shut-down (main thread).
	static CryptoKey *(*creator)(bool p_notify_postinitialize);

	/// A new key from the back end, or null (silently) without one. Also
	/// the class database's creation function for `CryptoKey`.
	static CryptoKey *create(bool p_notify_postinitialize = true);

	/// Reads a private key (or, `p_public_only`, a public key) from a file.
	virtual Error load(const String &p_path, bool p_public_only = false) = 0;
	/// Writes the key (or only its public half) to a file as PEM text.
	virtual Error save(const String &p_path, bool p_public_only = false) = 0;
	/// The key (or only its public half) as PEM text; empty on failure.
	virtual String save_to_string(bool p_public_only = false) = 0;
	/// Parses a key from text.
	virtual Error load_from_string(const String &p_string_key, bool p_public_only = false) = 0;
	/// True when only the public key is held.
	virtual bool is_public_only() const = 0;

	CryptoKey() = default;
	~CryptoKey() override = default;
};
