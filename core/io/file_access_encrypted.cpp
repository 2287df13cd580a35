#include "core/io/file_access_encrypted.h"

#include "core/crypto/crypto_core.h"
#include "core/os/mutex.h"
#include "core/string/vformat.h"

#include <mbedtls/aes.h>
#include <mbedtls/md5.h>
#include <mbedtls/platform_util.h>

#include <cstring>

namespace {

constexpr int DIGEST_SIZE = 16;

// The random generator of IVs, shared by every encrypted file of the process
// and created by the first writer that needs one. A generator that cannot be
// seeded is dropped so that a later writer tries again.
struct IvGenerator {
	BinaryMutex mutex;
	CryptoCore::Drbg *drbg = nullptr;
};

IvGenerator &iv_generator() {
	static IvGenerator generator;
	return generator;
}

// Fills `r_iv` with random bytes; FAILED when no generator can be seeded.
Error draw_iv(uint8_t *r_iv, size_t p_size) {
	IvGenerator &generator = iv_generator();
	MutexLock lock(generator.mutex);
	if (generator.drbg == nullptr) {
		generator.drbg = memnew(CryptoCore::Drbg);
		if (generator.drbg->init() != OK) {
			memdelete(generator.drbg);
			generator.drbg = nullptr;
			ERR_FAIL_V_MSG(FAILED, "Failed to initialize random number generator.");
		}
	}
	const Error err = generator.drbg->get_random_bytes(r_iv, p_size);
	ERR_FAIL_COND_V(err != OK, err);
	return OK;
}

} // namespace

void FileAccessEncrypted::release_shared_random_generator() {
	IvGenerator &generator = iv_generator();
	MutexLock lock(generator.mutex);
	if (generator.drbg != nullptr) {
		memdelete(generator.drbg);
		generator.drbg = nullptr;
	}
}

bool FileAccessEncrypted::has_shared_random_generator() {
	IvGenerator &generator = iv_generator();
	MutexLock lock(generator.mutex);
	return generator.drbg != nullptr;
}

namespace {

// Encrypts (or decrypts) `p_data` in place with AES-256-CFB128, starting
// from `r_iv`, which advances as the feedback register. The key schedule is
// wiped before returning.
bool crypt_cfb(const uint8_t *p_key, uint8_t *r_iv, uint8_t *p_data, size_t p_size, bool p_encrypt) {
	mbedtls_aes_context ctx;
	mbedtls_aes_init(&ctx);
	bool ok = mbedtls_aes_setkey_enc(&ctx, p_key, 256) == 0;
	if (ok && p_size > 0) {
		size_t iv_offset = 0;
		ok = mbedtls_aes_crypt_cfb128(&ctx, p_encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT, p_size, &iv_offset, r_iv,
					 p_data, p_data) == 0;
	}
	mbedtls_aes_free(&ctx); // Zeroes the key schedule.
	return ok;
}

uint64_t padded_size(uint64_t p_size) {
	return (p_size + 15) & ~uint64_t(15);
}

} // namespace

void FileAccessEncrypted::_wipe_key() {
	if (!key.is_empty()) {
		mbedtls_platform_zeroize(key.ptrw(), size_t(key.size()));
	}
	key.clear();
}

Error FileAccessEncrypted::_fail_open(Error p_error) {
	_wipe_key();
	if (!data.is_empty()) {
		mbedtls_platform_zeroize(data.ptrw(), size_t(data.size()));
	}
	data.clear();
	iv.clear();
	file.unref();
	writing = false;
	pos = 0;
	return p_error;
}

Error FileAccessEncrypted::open_and_parse(const Ref<FileAccess> &p_base, const Vector<uint8_t> &p_key, Mode p_mode,
		bool p_with_magic, const Vector<uint8_t> &p_iv) {
	ERR_FAIL_COND_V_MSG(file.is_valid(), ERR_ALREADY_IN_USE,
			vformat("Can't open file while another file from path '%s' is open.", file->get_path_absolute()));
	ERR_FAIL_COND_V(p_key.size() != KEY_SIZE, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(p_base.is_null(), ERR_INVALID_PARAMETER);

	pos = 0;
	eof_flag = false;
	with_magic = p_with_magic;

	if (p_mode == MODE_WRITE) {
		data.clear();
		writing = true;
		file = p_base;
		key = p_key;
		if (p_iv.is_empty()) {
			iv.resize(IV_SIZE);
			const Error err = draw_iv(iv.ptrw(), IV_SIZE);
			if (err != OK) {
				return _fail_open(err);
			}
		} else {
			if (p_iv.size() != IV_SIZE) {
				_fail_open(ERR_INVALID_PARAMETER);
				ERR_FAIL_COND_V(p_iv.size() != IV_SIZE, ERR_INVALID_PARAMETER);
			}
			iv = p_iv;
		}
		return OK;
	}

	writing = false;
	key = p_key;
	if (with_magic) {
		const uint32_t magic = p_base->get_32();
		if (magic != MAGIC) {
			_fail_open(ERR_FILE_UNRECOGNIZED);
			ERR_FAIL_COND_V(magic != MAGIC, ERR_FILE_UNRECOGNIZED);
		}
	}

	uint8_t stored_digest[DIGEST_SIZE] = {};
	const bool header_read = p_base->get_buffer(stored_digest, DIGEST_SIZE) == DIGEST_SIZE;
	length = p_base->get_64();
	iv.resize(IV_SIZE);
	const bool iv_read = p_base->get_buffer(iv.ptrw(), IV_SIZE) == IV_SIZE;
	base = p_base->get_position();
	const uint64_t file_length = p_base->get_length();
	// Every length from the header is checked against what the file holds
	// before anything is allocated for it.
	const bool short_file = !header_read || !iv_read || base > file_length || length > file_length - base;
	if (short_file) {
		_fail_open(ERR_FILE_CORRUPT);
		ERR_FAIL_COND_V(p_base->get_length() < base + length, ERR_FILE_CORRUPT);
		return ERR_FILE_CORRUPT;
	}

	const uint64_t ds = padded_size(length);
	data.resize(int64_t(ds));
	const int64_t blen = ds > 0 ? p_base->get_buffer(data.ptrw(), ds) : 0;
	if (blen != int64_t(ds)) {
		_fail_open(ERR_FILE_CORRUPT);
		ERR_FAIL_COND_V(blen != int64_t(ds), ERR_FILE_CORRUPT);
	}

	if (!crypt_cfb(key.ptr(), iv.ptrw(), data.ptrw(), size_t(ds), false)) {
		return _fail_open(ERR_BUG);
	}
	data.resize(int64_t(length));

	uint8_t digest[DIGEST_SIZE] = {};
	if (mbedtls_md5_ret(data.ptr(), size_t(data.size()), digest) != 0) {
		_fail_open(ERR_BUG);
		ERR_FAIL_V(ERR_BUG);
	}
	if (memcmp(digest, stored_digest, DIGEST_SIZE) != 0) {
		_fail_open(ERR_FILE_CORRUPT);
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT,
				"The MD5 sum of the decrypted file does not match the expected value. It could be that the file is corrupt, or that the provided decryption key is invalid.");
	}

	file = p_base;
	// Reading is over: the key is not needed any more.
	_wipe_key();
	return OK;
}

Error FileAccessEncrypted::open_and_parse_password(const Ref<FileAccess> &p_base, const String &p_key, Mode p_mode) {
	const String cs = p_key.md5_text();
	ERR_FAIL_COND_V(cs.length() != KEY_SIZE, ERR_INVALID_PARAMETER);
	Vector<uint8_t> key_bytes;
	key_bytes.resize(KEY_SIZE);
	for (int i = 0; i < KEY_SIZE; i++) {
		key_bytes.write[i] = uint8_t(cs[i]);
	}
	const Error err = open_and_parse(p_base, key_bytes, p_mode, true);
	mbedtls_platform_zeroize(key_bytes.ptrw(), KEY_SIZE);
	return err;
}

void FileAccessEncrypted::_close() {
	if (file.is_null()) {
		return;
	}
	if (writing) {
		const uint64_t padded = padded_size(uint64_t(data.size()));
		uint8_t digest[DIGEST_SIZE] = {};
		if (mbedtls_md5_ret(data.ptr(), size_t(data.size()), digest) != 0) {
			ERR_PRINT("Condition \"CryptoCore::md5(data.ptr(), data.size(), hash) != OK\" is true.");
		} else {
			Vector<uint8_t> padded_data;
			padded_data.resize(int64_t(padded));
			uint8_t *out = padded_data.ptrw();
			if (padded > 0) {
				memset(out, 0, padded);
				memcpy(out, data.ptr(), size_t(data.size()));
			}
			if (with_magic) {
				file->store_32(MAGIC);
			}
			file->store_buffer(digest, DIGEST_SIZE);
			file->store_64(uint64_t(data.size()));
			file->store_buffer(iv.ptr(), IV_SIZE);
			if (crypt_cfb(key.ptr(), iv.ptrw(), out, size_t(padded), true)) {
				file->store_buffer(out, padded);
			} else {
				ERR_PRINT("FileAccessEncrypted: Error encrypting data.");
			}
		}
		if (!data.is_empty()) {
			mbedtls_platform_zeroize(data.ptrw(), size_t(data.size()));
		}
		data.clear();
		writing = false;
	}
	_wipe_key();
	file.unref();
}

FileAccessEncrypted::~FileAccessEncrypted() {
	_close();
	if (!data.is_empty()) {
		mbedtls_platform_zeroize(data.ptrw(), size_t(data.size()));
	}
}

void FileAccessEncrypted::seek(uint64_t p_position) {
	const uint64_t size = get_length();
	pos = p_position > size ? size : p_position;
	eof_flag = false;
}

void FileAccessEncrypted::seek_end(int64_t p_position) {
	seek(get_length() + uint64_t(p_position));
}

int64_t FileAccessEncrypted::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_COND_V_MSG(writing, -1, "File has not been opened in read mode.");
	if (p_length == 0) {
		return 0;
	}
	ERR_FAIL_NULL_V(p_dst, -1);
	const uint64_t size = get_length();
	const uint64_t left = pos < size ? size - pos : 0;
	const uint64_t count = p_length < left ? p_length : left;
	if (count > 0) {
		memcpy(p_dst, data.ptr() + pos, size_t(count));
	}
	pos += count;
	if (count < p_length) {
		eof_flag = true;
	}
	return int64_t(count);
}

void FileAccessEncrypted::flush() {
	ERR_FAIL_COND_MSG(!writing, "File has not been opened in write mode.");
	// Nothing to do: the content is encrypted and written at close.
}

bool FileAccessEncrypted::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_COND_V_MSG(!writing, false, "File has not been opened in write mode.");
	if (p_length == 0) {
		return true;
	}
	ERR_FAIL_NULL_V(p_src, false);
	ERR_FAIL_COND_V(p_length > uint64_t(INT64_MAX) - pos, false);
	if (pos + p_length >= get_length()) {
		ERR_FAIL_COND_V(data.resize(int64_t(pos + p_length)) != OK, false);
	}
	memcpy(data.ptrw() + pos, p_src, size_t(p_length));
	pos += p_length;
	return true;
}

String FileAccessEncrypted::get_path() const {
	return file.is_valid() ? file->get_path() : String();
}

String FileAccessEncrypted::get_path_absolute() const {
	return file.is_valid() ? file->get_path_absolute() : String();
}

bool FileAccessEncrypted::file_exists(const String &p_name) {
	return FileAccess::open(p_name, READ).is_valid();
}

uint32_t FileAccessEncrypted::_get_unix_permissions(const String &p_file) {
	return file.is_valid() ? uint32_t(FileAccess::get_unix_permissions(p_file)) : 0;
}

Error FileAccessEncrypted::_set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	return file.is_valid() ? FileAccess::set_unix_permissions(p_file, UnixPermissionFlags(p_permissions)) : FAILED;
}

bool FileAccessEncrypted::_get_hidden_attribute(const String &p_file) {
	return file.is_valid() ? FileAccess::get_hidden_attribute(p_file) : false;
}

Error FileAccessEncrypted::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	return file.is_valid() ? FileAccess::set_hidden_attribute(p_file, p_hidden) : FAILED;
}

bool FileAccessEncrypted::_get_read_only_attribute(const String &p_file) {
	return file.is_valid() ? FileAccess::get_read_only_attribute(p_file) : false;
}

Error FileAccessEncrypted::_set_read_only_attribute(const String &p_file, bool p_ro) {
	return file.is_valid() ? FileAccess::set_read_only_attribute(p_file, p_ro) : FAILED;
}

uint64_t FileAccessEncrypted::_get_modified_time(const String &p_file) {
	return file.is_valid() ? FileAccess::get_modified_time(p_file) : 0;
}

uint64_t FileAccessEncrypted::_get_access_time(const String &p_file) {
	return file.is_valid() ? FileAccess::get_access_time(p_file) : 0;
}

int64_t FileAccessEncrypted::_get_size(const String &p_file) {
	return file.is_valid() ? FileAccess::get_size(p_file) : -1;
}
