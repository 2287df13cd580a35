// Whole-file saves through a temporary file and a rename.

#include "core/io/safe_file_write.h"

#include "core/error/error_macros.h"
#include "core/io/dir_access.h"
#include "core/os/ticks.h"
#include "core/string/vformat.h"

#include <atomic>

namespace {

/// A name beside `p_path` that no other save of this process uses at the same time.
String temp_path_for(const String &p_path) {
	static std::atomic<uint32_t> counter{ 0 };
	const uint32_t serial = counter.fetch_add(1, std::memory_order_relaxed);
	return p_path + ".tmp-" + String::num_uint64(get_ticks_usec()) + "-" + String::num_uint64(serial);
}

} // namespace

Error SafeFileWrite::begin(const String &p_path) {
	target_path = p_path;
	temp_path = temp_path_for(p_path);
	write_failed = false;
	Error err = OK;
	file = FileAccess::open(temp_path, FileAccess::WRITE, &err);
	if (file.is_null()) {
		temp_path = String();
		return err != OK ? err : ERR_FILE_CANT_OPEN;
	}
	return OK;
}

void SafeFileWrite::write_bytes(const Vector<uint8_t> &p_data) {
	if (p_data.is_empty()) {
		return;
	}
	note_write(file->store_buffer(p_data.ptr(), uint64_t(p_data.size())));
}

Error SafeFileWrite::commit(int64_t p_expected_size) {
	ERR_FAIL_COND_V(file.is_null(), ERR_UNCONFIGURED);
	file->flush();
	if (file->get_error() != OK && file->get_error() != ERR_FILE_EOF) {
		write_failed = true;
	}
	file->close();
	file.unref();
	// The buffered C library may only meet a full disk when it closes; the
	// size of the closed file is what really reached it.
	if (!write_failed && p_expected_size >= 0 && FileAccess::get_size(temp_path) != p_expected_size) {
		write_failed = true;
	}
	if (write_failed) {
		ERR_PRINT(vformat("Couldn't write '%s': the old file is kept.", target_path));
		return ERR_FILE_CANT_WRITE;
	}
	const Error err = DirAccess::rename_absolute(temp_path, target_path);
	if (err != OK) {
		ERR_PRINT(vformat("Couldn't replace '%s' with its new content.", target_path));
		return err;
	}
	temp_path = String();
	return OK;
}

SafeFileWrite::~SafeFileWrite() {
	file.unref();
	if (!temp_path.is_empty() && FileAccess::exists(temp_path)) {
		DirAccess::remove_absolute(temp_path);
	}
}

Error SafeFileWrite::save_bytes(const String &p_path, const Vector<uint8_t> &p_data) {
	SafeFileWrite writer;
	const Error err = writer.begin(p_path);
	if (err != OK) {
		return err;
	}
	writer.write_bytes(p_data);
	return writer.commit(p_data.size());
}
