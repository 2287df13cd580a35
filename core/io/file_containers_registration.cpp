#include "core/io/file_containers_registration.h"

#include "core/io/file_access_compressed.h"
#include "core/io/file_access_encrypted.h"

namespace {

Ref<FileAccess> open_encrypted_container(const Ref<FileAccess> &p_file, const Vector<uint8_t> &p_key, const String &p_pass,
		bool p_use_pass, bool p_write, const Vector<uint8_t> &p_iv, Error *r_error) {
	Ref<FileAccessEncrypted> encrypted(memnew(FileAccessEncrypted));
	const FileAccessEncrypted::Mode mode = p_write ? FileAccessEncrypted::MODE_WRITE : FileAccessEncrypted::MODE_READ;
	const Error err = p_use_pass ? encrypted->open_and_parse_password(p_file, p_pass, mode)
								 : encrypted->open_and_parse(p_file, p_key, mode, true, p_iv);
	if (r_error != nullptr) {
		*r_error = err;
	}
	return err == OK ? Ref<FileAccess>(encrypted) : Ref<FileAccess>();
}

Ref<FileAccess> open_compressed_container(const String &p_path, int p_mode_flags, FileAccess::CompressionMode p_mode, Error *r_error) {
	Ref<FileAccessCompressed> compressed(memnew(FileAccessCompressed));
	compressed->configure(FileAccessCompressed::SCRIPT_MAGIC, Compression::Mode(p_mode));
	const Error err = compressed->reopen(p_path, p_mode_flags);
	if (r_error != nullptr) {
		*r_error = err;
	}
	return err == OK ? Ref<FileAccess>(compressed) : Ref<FileAccess>();
}

} // namespace

void register_file_container_types() {
	FileAccess::ContainerHooks hooks;
	hooks.open_encrypted = &open_encrypted_container;
	hooks.open_compressed = &open_compressed_container;
	FileAccess::set_container_hooks(hooks);
}

void unregister_file_container_types() {
	FileAccess::set_container_hooks(FileAccess::ContainerHooks());
}
