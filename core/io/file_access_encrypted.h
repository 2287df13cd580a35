#pragma once

// A file whose content is stored encrypted with AES-256 in CFB-128 mode.
//
// Layout, from the position of the underlying file at opening (integers
// little-endian unless that file is set to big-endian):
//   ["QXEC" as the uint32 0x43455851, only with the magic]
//   MD5 of the plaintext (16) | plaintext length L (uint64) | IV (16) |
//   ciphertext: the plaintext zero-padded to a multiple of 16, encrypted.

#include "core/io/file_access.h"
#include "core/templates/vector.h"

#include <cstdint>

/// A `FileAccess` over an encrypted container held in another, already open
/// file. Reading decrypts and checks the whole content at opening; writing
/// collects everything in memory and encrypts it into the underlying file
/// at close.
///
/// This is obfuscation with an integrity check, not authenticated
/// encryption: the MD5 digest detects accidental damage and a wrong key, but
/// there is no MAC, so anyone can forge a file that passes the check, and CFB
/// without authentication lets bits of the plaintext be flipped at will. Do
/// not rely on it against a deliberate attacker.
///
/// The key is wiped from memory when an open fails and when the accessor is
/// closed; the decrypted content of a read file stays readable after close
/// until the accessor is reopened or destroyed. One thread at a time; the
/// shared generator of IVs is created once, under its own lock.
class FileAccessEncrypted : public FileAccess {
	ORMCLASS(FileAccessEncrypted, FileAccess);

public:
	/// Direction of `open_and_parse`; any value but `MODE_WRITE` reads.
	enum Mode : int32_t {
		MODE_READ = 0,
		MODE_WRITE = 1,
		MODE_MAX = 2,
	};

	/// The magic as the uint32 written through the underlying file ("QXEC").
	static constexpr uint32_t MAGIC = 0x43455851;
	/// Bytes of an AES-256 key.
	static constexpr int KEY_SIZE = 32;
	/// Bytes of the IV and of the cipher block.
	static constexpr int IV_SIZE = 16;

private:
	Vector<uint8_t> iv; ///< 16 bytes while open; advanced in place as the CFB register.
	Vector<uint8_t> key; ///< 32 bytes while open; wiped and emptied on close.
	bool writing = false;
	Ref<FileAccess> file; ///< The underlying file; null while closed.
	uint64_t base = 0; ///< Position in `file` where the ciphertext starts (reading).
	uint64_t length = 0; ///< Plaintext length read from the header.
	Vector<uint8_t> data; ///< The whole plaintext.
	mutable uint64_t pos = 0;
	mutable bool eof_flag = false;
	bool with_magic = true;

	/// Zeroes and empties `key`.
	void _wipe_key();
	/// Encrypts and writes the content when writing, then releases the file
	/// and wipes the key.
	void _close();
	/// Ends a failed open: key wiped, content dropped, file released.
	Error _fail_open(Error p_error);

protected:
	static void _bind_methods() {}

	uint32_t _get_unix_permissions(const String &p_file) override;
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override;
	bool _get_hidden_attribute(const String &p_file) override;
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override;
	bool _get_read_only_attribute(const String &p_file) override;
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override;
	/// Does nothing: the container opens only over another file, through
	/// `open_and_parse`.
	Error open_internal(const String &p_path, int p_mode_flags) override { return OK; }
	uint64_t _get_modified_time(const String &p_file) override;
	uint64_t _get_access_time(const String &p_file) override;
	int64_t _get_size(const String &p_file) override;

public:
	using FileAccess::get_buffer;
	using FileAccess::store_buffer;

	/// Opens the container over the open file `p_base` with a 32-byte key.
	/// Writing: `p_iv` empty draws a random IV, else it must be 16 bytes.
	/// Reading: the header is read from `p_base`'s position, the content
	/// decrypted and its digest checked (`ERR_FILE_CORRUPT` on a mismatch,
	/// a wrong key included; `ERR_FILE_UNRECOGNIZED` for a missing magic).
	/// `p_with_magic` false is the bare form used inside packs.
	Error open_and_parse(const Ref<FileAccess> &p_base, const Vector<uint8_t> &p_key, Mode p_mode, bool p_with_magic = true,
			const Vector<uint8_t> &p_iv = Vector<uint8_t>());
	/// `open_and_parse` with the magic and the key derived from a password:
	/// the 32 lower-case hexadecimal characters of the MD5 of its UTF-8 bytes.
	Error open_and_parse_password(const Ref<FileAccess> &p_base, const String &p_key, Mode p_mode);

	// The random generator of IVs is shared by every writer of the process
	// and created on first use; the core's teardown releases it.
	/// Destroys the shared generator (its state is wiped) when it exists.
	/// Shut-down, after every encrypted file is closed.
	static void release_shared_random_generator();
	/// Whether the shared generator exists.
	static bool has_shared_random_generator();

	bool is_open() const override { return file.is_valid(); }
	String get_path() const override;
	String get_path_absolute() const override;

	/// Positions past the end are clamped to it.
	void seek(uint64_t p_position) override;
	/// `seek(length + p_position)` in unsigned arithmetic: clamped to the end.
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override { return pos; }
	uint64_t get_length() const override { return uint64_t(data.size()); }
	bool eof_reached() const override { return eof_flag; }

	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override { return eof_flag ? ERR_FILE_EOF : OK; }
	/// Not supported.
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	/// Writes nothing: the content goes out at close. Refused while reading.
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override { _close(); }
	/// Whether the path can be opened for reading.
	bool file_exists(const String &p_name) override;

	FileAccessEncrypted() = default;
	~FileAccessEncrypted() override;
};
