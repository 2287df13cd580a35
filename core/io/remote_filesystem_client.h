#pragma once

// Mirrors a project served by a remote file server into a local cache.

#include "core/error/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

#include <cstdint>

class StreamPeerTCP;

/// Keeps a local copy of a project that a remote file server serves over
/// TCP ("--remote-fs"). The cache directory holds the mirrored files under
/// "remote_filesystem_files" and an index, "remote_filesystem.cache", that
/// remembers for each file the server's and the local modification time,
/// so that the next run asks the server only for what changed.
///
/// Paths come from the server (and from the index on disk): only relative
/// paths that stay inside the cache are accepted (`is_safe_relative_path`).
///
/// Used once, at start-up, on the main thread; it blocks on the network.
class RemoteFilesystemClient {
public:
	/// One mirrored file.
	struct FileCache {
		/// Relative to the project root, directories separated by "/".
		String path;
		/// The server's modification time when the file was fetched.
		uint64_t server_modified_time = 0;
		/// The local copy's modification time right after it was written.
		uint64_t modified_time = 0;
	};

	/// Port of the remote file server when the address names none.
	static constexpr int DEFAULT_PORT = 6010;
	/// Version of the exchange the client speaks.
	static constexpr uint32_t PROTOCOL_VERSION = 1;
	/// Bytes of the password field.
	static constexpr int PASSWORD_LENGTH = 32;
	/// Longest path the client accepts from the server, in UTF-8 bytes.
	static constexpr uint32_t MAX_PATH_BYTES = 4096;

	/// True when `p_path` is relative and cannot leave the directory it is
	/// joined to: not empty, not absolute (no leading "/" or "\", no
	/// ":/" or ":\"), and no ".." component ("/" and "\" both separate).
	static bool is_safe_relative_path(const String &p_path);

protected:
	/// The cache root, absolute.
	String cache_path;
	/// Directories created during this run, so each is created once.
	HashSet<String> validated_directories;

	virtual bool _is_configured() const { return !cache_path.is_empty(); }
	/// The index's entries whose mirrored file is still as written; files
	/// changed locally are deleted so that they are fetched again.
	virtual Vector<FileCache> _load_cache_file();
	/// Writes one mirrored file; `r_modified_time` is its local time after writing.
	virtual Error _store_file(const String &p_path, const Vector<uint8_t> &p_content, uint64_t &r_modified_time);
	/// Deletes one mirrored file.
	virtual Error _remove_file(const String &p_path);
	/// Writes the index.
	virtual Error _store_cache_file(const Vector<FileCache> &p_cache);
	/// The whole exchange with the server (see `synchronize_with_server`).
	virtual Error _synchronize_with_server(const String &p_host, int p_port, const String &p_password, String &r_cache_path);
	/// The directory of mirrored files: what the project path becomes.
	virtual String _get_cache_path() const;

public:
	/// The tags sent to the server: the platform identifier and the
	/// preferred texture compression formats.
	static Vector<String> get_platform_tags();

	/// Connects to the server at `p_host` (a name or an address) and
	/// `p_port`, sends the password and the list of cached files, stores
	/// what the server sends and rewrites the index. `r_cache_path` is the
	/// cache directory on entry and the project directory on success
	/// (unchanged on failure). Files that fail to arrive are left out of
	/// the cache; the call still succeeds.
	Error synchronize_with_server(const String &p_host, int p_port, const String &p_password, String &r_cache_path);

	virtual ~RemoteFilesystemClient() = default;
};
