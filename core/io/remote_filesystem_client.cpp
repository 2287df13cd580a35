#include "core/io/remote_filesystem_client.h"

#include "core/error/error_macros.h"
#include "core/io/compression.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/ip.h"
#include "core/io/stream_peer_tcp.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

#include <algorithm>

namespace {

const char *const FILES_DIRECTORY = "remote_filesystem_files";
const char *const CACHE_FILE = "remote_filesystem.cache";
const uint8_t MAGIC[4] = { 'Q', 'R', 'F', 'S' };
/// File contents are read in pieces of this size, so that memory grows
/// with what actually arrives rather than with what the server announces.
constexpr int CONTENT_READ_PIECE = 1 << 20;

Error read_bytes(StreamPeerTCP &p_peer, uint8_t *p_buffer, int p_bytes) {
	return p_peer.get_data(p_buffer, p_bytes);
}

template <class T>
Error read_le(StreamPeerTCP &p_peer, T &r_value) {
	uint8_t bytes[sizeof(T)];
	const Error err = read_bytes(p_peer, bytes, int(sizeof(T)));
	r_value = 0;
	if (err != OK) {
		return err;
	}
	for (int i = int(sizeof(T)) - 1; i >= 0; i--) {
		r_value = T(r_value << 8) | T(bytes[i]);
	}
	return OK;
}

bool is_connected(StreamPeerTCP &p_peer) {
	return p_peer.get_status() == StreamPeerTCP::STATUS_CONNECTED;
}

} // namespace

bool RemoteFilesystemClient::is_safe_relative_path(const String &p_path) {
	if (p_path.is_empty() || p_path.is_absolute_path()) {
		return false;
	}
	const Vector<String> components = p_path.replace("\\", "/").split("/");
	for (const String &component : components) {
		if (component == "..") {
			return false;
		}
	}
	return true;
}

Vector<String> RemoteFilesystemClient::get_platform_tags() {
	Vector<String> tags;
	tags.push_back(OS::get_singleton() != nullptr ? OS::get_singleton()->get_platform_tag() : String("linuxbsd"));
	// This platform prefers the desktop texture compression formats.
	tags.push_back("bptc");
	tags.push_back("s3tc");
	return tags;
}

String RemoteFilesystemClient::_get_cache_path() const {
	return cache_path.path_join(FILES_DIRECTORY);
}

Vector<RemoteFilesystemClient::FileCache> RemoteFilesystemClient::_load_cache_file() {
	Vector<FileCache> entries;
	Ref<FileAccess> f = FileAccess::open(cache_path.path_join(CACHE_FILE), FileAccess::READ);
	if (f.is_null()) {
		return entries;
	}
	if (f->get_line().to_int() != 1) {
		return entries;
	}
	const String files_directory = _get_cache_path();
	while (!f->eof_reached()) {
		const Vector<String> parts = f->get_line().split("::");
		if (parts.size() != 3) {
			break;
		}
		FileCache entry;
		entry.path = parts[0];
		entry.server_modified_time = uint64_t(parts[1].to_int());
		entry.modified_time = uint64_t(parts[2].to_int());
		if (!is_safe_relative_path(entry.path)) {
			// The index names a file outside the cache: ignore the entry and
			// leave that file alone.
			continue;
		}
		const String full_path = files_directory.path_join(entry.path);
		if (!FileAccess::exists(full_path)) {
			continue;
		}
		if (FileAccess::get_modified_time(full_path) == entry.modified_time) {
			entries.push_back(entry);
		} else {
			// Changed locally: delete it so that it is fetched again.
			DirAccess::remove_absolute(full_path);
		}
	}
	return entries;
}

Error RemoteFilesystemClient::_store_file(const String &p_path, const Vector<uint8_t> &p_content, uint64_t &r_modified_time) {
	ERR_FAIL_COND_V_MSG(!is_safe_relative_path(p_path), ERR_FILE_BAD_PATH, vformat("Refusing to store a remote file outside the cache: '%s'.", p_path));
	const String full_path = _get_cache_path().path_join(p_path);
	const String directory = full_path.get_base_dir();
	if (!validated_directories.has(directory)) {
		DirAccess::make_dir_recursive_absolute(directory);
		validated_directories.insert(directory);
	}

	Ref<FileAccess> f = FileAccess::open(full_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_FILE_CANT_OPEN, vformat("Unable to open file for writing to remote filesystem cache: '%s'.", p_path));
	f->store_buffer(p_content.ptr(), uint64_t(p_content.size()));
	const Error err = f->get_error();
	if (err != OK) {
		f->close();
		return err;
	}
	f->close();
	r_modified_time = FileAccess::get_modified_time(full_path);
	return OK;
}

Error RemoteFilesystemClient::_remove_file(const String &p_path) {
	ERR_FAIL_COND_V_MSG(!is_safe_relative_path(p_path), ERR_FILE_BAD_PATH, vformat("Refusing to remove a file outside the cache: '%s'.", p_path));
	return DirAccess::remove_absolute(_get_cache_path().path_join(p_path));
}

Error RemoteFilesystemClient::_store_cache_file(const Vector<FileCache> &p_cache) {
	const String full_path = cache_path.path_join(CACHE_FILE);
	const String directory = full_path.get_base_dir();
	const Error err = DirAccess::make_dir_recursive_absolute(directory);
	ERR_FAIL_COND_V_MSG(err != OK && err != ERR_ALREADY_EXISTS, err, vformat("Unable to create base directory to store cache file: '%s'.", directory));

	Ref<FileAccess> f = FileAccess::open(full_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_FILE_CANT_OPEN, vformat("Unable to open the remote cache file for writing: '%s'.", full_path));
	f->store_line("1");
	for (const FileCache &entry : p_cache) {
		f->store_line(entry.path + "::" + String::num_int64(int64_t(entry.server_modified_time)) + "::" + String::num_int64(int64_t(entry.modified_time)));
	}
	return OK;
}

Error RemoteFilesystemClient::synchronize_with_server(const String &p_host, int p_port, const String &p_password, String &r_cache_path) {
	const Error err = _synchronize_with_server(p_host, p_port, p_password, r_cache_path);
	validated_directories.clear();
	cache_path = String();
	return err;
}

Error RemoteFilesystemClient::_synchronize_with_server(const String &p_host, int p_port, const String &p_password, String &r_cache_path) {
	{
		// Files would otherwise land in whatever directory the process is in.
		Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
		const Error err = dir->change_dir(r_cache_path);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Unable to open the remote filesystem cache directory: '%s'.", r_cache_path));
		cache_path = dir->get_current_dir();
	}

	IPAddress ip;
	if (p_host.is_valid_ip_address()) {
		ip = IPAddress(p_host);
	} else if (IP::get_singleton() != nullptr) {
		ip = IP::get_singleton()->resolve_hostname(p_host);
	}
	ERR_FAIL_COND_V_MSG(!ip.is_valid(), ERR_INVALID_PARAMETER, vformat("Unable to resolve remote filesystem server hostname: '%s'.", p_host));

	print_verbose(vformat("Remote Filesystem: Connecting to host %s, port %d.", String(ip), p_port));
	Ref<StreamPeerTCP> peer;
	peer.instantiate();
	Error err = peer->connect_to_host(ip, p_port);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Unable to open connection to remote file server (%s, port %d) failed.", String(ip), p_port));
	while (peer->get_status() == StreamPeerTCP::STATUS_CONNECTING) {
		peer->poll();
		OS::get_singleton()->delay_usec(100);
	}
	if (peer->get_status() != StreamPeerTCP::STATUS_CONNECTED) {
		ERR_PRINT(vformat("Connection to remote file server (%s, port %d) failed.", String(ip), p_port));
		return ERR_CANT_CONNECT;
	}

	print_verbose("Remote Filesystem: Connection OK.");
	print_verbose("Remote Filesystem: Sending header");
	peer->put_data(MAGIC, 4);
	peer->put_u32(PROTOCOL_VERSION);

	print_verbose("Remote Filesystem: Sending password");
	uint8_t password[PASSWORD_LENGTH] = {};
	for (int i = 0; i < PASSWORD_LENGTH && i < p_password.length(); i++) {
		password[i] = uint8_t(p_password[i] & 0xFF);
	}
	peer->put_data(password, PASSWORD_LENGTH);

	print_verbose("Remote Filesystem: Tags.");
	const Vector<String> tags = get_platform_tags();
	peer->put_u32(uint32_t(tags.size()));
	for (const String &tag : tags) {
		peer->put_utf8_string(tag);
	}

	print_verbose("Remote Filesystem: Sending file list");
	const Vector<FileCache> cached = _load_cache_file();
	if (cached.is_empty()) {
		peer->put_u32(0);
	} else {
		String list;
		for (const FileCache &entry : cached) {
			list += entry.path + "::" + String::num_int64(int64_t(entry.server_modified_time)) + "\n";
		}
		const CharString utf8 = list.utf8();
		Vector<uint8_t> compressed;
		compressed.resize(int(Compression::get_max_compressed_buffer_size(utf8.length(), Compression::MODE_ZSTD)));
		const int64_t compressed_size = Compression::compress(compressed.ptrw(), reinterpret_cast<const uint8_t *>(utf8.get_data()), utf8.length(), Compression::MODE_ZSTD);
		ERR_FAIL_COND_V(compressed_size < 0, ERR_CANT_CREATE);
		peer->put_u32(uint32_t(utf8.length()));
		peer->put_u32(uint32_t(compressed_size));
		peer->put_data(compressed.ptr(), int(compressed_size));
	}

	peer->poll();
	if (!is_connected(*peer)) {
		ERR_PRINT("Remote filesystem server disconnected after sending header.");
		return ERR_CONNECTION_ERROR;
	}
	uint32_t file_count = 0;
	err = read_le(*peer, file_count);
	if (err != OK || !is_connected(*peer)) {
		ERR_PRINT("Remote filesystem server disconnected while waiting for file list");
		return ERR_CONNECTION_ERROR;
	}

	Vector<FileCache> pending;
	HashSet<String> pending_paths;
	for (uint32_t i = 0; i < file_count; i++) {
		uint32_t path_bytes = 0;
		err = read_le(*peer, path_bytes);
		String path;
		if (err == OK && path_bytes > 0 && path_bytes <= MAX_PATH_BYTES) {
			Vector<uint8_t> utf8;
			utf8.resize(int(path_bytes));
			err = read_bytes(*peer, utf8.ptrw(), int(path_bytes));
			if (err == OK) {
				path.append_utf8(reinterpret_cast<const char *>(utf8.ptr()), int(path_bytes));
			}
		}
		if (err != OK && !is_connected(*peer)) {
			ERR_PRINT("Remote filesystem server disconnected while waiting for file info.");
			return ERR_CONNECTION_ERROR;
		}
		if (!is_safe_relative_path(path)) {
			// Empty, too long, absolute or climbing out of the cache.
			ERR_PRINT("Invalid file name received from remote filesystem.");
			return ERR_CONNECTION_ERROR;
		}
		FileCache entry;
		entry.path = path;
		err = read_le(*peer, entry.server_modified_time);
		if (err != OK || !is_connected(*peer)) {
			ERR_PRINT("Remote filesystem server disconnected while waiting for file info.");
			return ERR_CONNECTION_ERROR;
		}
		pending.push_back(entry);
		pending_paths.insert(path);
	}

	Vector<FileCache> new_cache;
	bool failed = false;
	for (const FileCache &entry : pending) {
		if (entry.server_modified_time == 0 || failed) {
			_remove_file(entry.path);
			continue;
		}
		uint64_t size = 0;
		err = read_le(*peer, size);
		Vector<uint8_t> content;
		if (err == OK && size > uint64_t(INT32_MAX)) {
			err = ERR_OUT_OF_MEMORY;
		}
		while (err == OK && uint64_t(content.size()) < size) {
			const int offset = content.size();
			const int piece = int(std::min<uint64_t>(CONTENT_READ_PIECE, size - uint64_t(offset)));
			content.resize(offset + piece);
			err = read_bytes(*peer, content.ptrw() + offset, piece);
		}
		if (err != OK) {
			ERR_PRINT(vformat("Error retrieving file from remote filesystem: '%s'.", entry.path));
			_remove_file(entry.path);
			failed = true;
			continue;
		}
		if (!is_connected(*peer)) {
			_remove_file(entry.path);
			failed = true;
			continue;
		}
		FileCache stored = entry;
		if (_store_file(entry.path, content, stored.modified_time) != OK) {
			failed = true;
			continue;
		}
		new_cache.push_back(stored);
	}

	print_verbose("Remote Filesystem: Updating the cache file.");
	for (const FileCache &entry : cached) {
		if (!pending_paths.has(entry.path)) {
			new_cache.push_back(entry);
		}
	}
	err = _store_cache_file(new_cache);
	ERR_FAIL_COND_V_MSG(err != OK, ERR_FILE_CANT_OPEN, "Error writing the remote filesystem file cache.");

	print_verbose("Remote Filesystem: Update success.");
	r_cache_path = _get_cache_path();
	return OK;
}
