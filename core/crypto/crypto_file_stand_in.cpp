#include "core/crypto/crypto_file_stand_in.h"

#include <cstdio>

Error crypto_read_whole_file(const String &p_path, PackedByteArray &r_bytes) {
	const CharString path = p_path.utf8();
	FILE *file = std::fopen(path.get_data(), "rb");
	if (file == nullptr) {
		return ERR_FILE_CANT_OPEN;
	}
	Error err = OK;
	if (std::fseek(file, 0, SEEK_END) != 0) {
		err = ERR_FILE_CANT_READ;
	}
	const long length = err == OK ? std::ftell(file) : -1;
	if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
		err = ERR_FILE_CANT_READ; // a directory or a stream without a length
	}
	if (err == OK) {
		r_bytes.resize(int64_t(length));
		if (length > 0 && std::fread(r_bytes.ptrw(), 1, size_t(length), file) != size_t(length)) {
			err = ERR_FILE_CANT_READ;
		}
	}
	std::fclose(file);
	return err;
}

CryptoFileWriter::CryptoFileWriter(const String &p_path) {
	const CharString path = p_path.utf8();
	file = std::fopen(path.get_data(), "wb");
}

CryptoFileWriter::~CryptoFileWriter() {
	close();
}

void CryptoFileWriter::store(const uint8_t *p_bytes, size_t p_size) {
	if (file == nullptr || p_size == 0) {
		return;
	}
	if (std::fwrite(p_bytes, 1, p_size, static_cast<FILE *>(file)) != p_size) {
		failed = true;
	}
}

Error CryptoFileWriter::close() {
	if (file == nullptr) {
		return failed ? ERR_FILE_CANT_WRITE : OK;
	}
	if (std::fclose(static_cast<FILE *>(file)) != 0) {
		failed = true;
	}
	file = nullptr;
	return failed ? ERR_FILE_CANT_WRITE : OK;
}

Error crypto_write_whole_file(const String &p_path, const uint8_t *p_bytes, size_t p_size) {
	CryptoFileWriter writer(p_path);
	if (!writer.is_open()) {
		return ERR_FILE_CANT_OPEN;
	}
	writer.store(p_bytes, p_size);
	return writer.close();
}
