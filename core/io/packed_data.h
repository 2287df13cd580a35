#pragma once

// The pack registry: one process-wide table of every file the mounted
// resource packs provide under "res://", and the interface of the readers
// that mount packs into it.
//
// A pack is offered to the registry by path; each registered `PackSource`
// in turn decides whether it reads that pack and, if so, registers every
// file the pack holds with `add_path`. The registry keeps one record per
// file (which pack, where its bytes are, which source opens it) under the
// MD5 of the file's simplified path, and a tree of directory nodes for the
// pack directory view.

#include "core/io/file_access.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/vector.h"

#include <cstdint>

class PackSource;

/// The key of a registered file: the MD5 digest of its path, simplified and
/// without "res://", as two little-endian 64-bit halves.
struct PathMD5 {
	uint64_t a = 0; ///< Digest bytes 0 to 7.
	uint64_t b = 0; ///< Digest bytes 8 to 15.

	bool operator==(const PathMD5 &p_other) const { return a == p_other.a && b == p_other.b; }
	bool operator!=(const PathMD5 &p_other) const { return !(*this == p_other); }

	/// The key of a 16-byte digest.
	static PathMD5 from_digest(const uint8_t *p_digest);
};

/// Hash of a key for the file table: MurmurHash3 of the low 32 bits of each
/// half (the digest is already uniform; the upper bits add nothing).
struct PathMD5Hasher {
	static _FORCE_INLINE_ uint32_t hash(const PathMD5 &p_key) {
		uint32_t h = hash_murmur3_one_32(uint32_t(p_key.a), HASH_MURMUR3_SEED);
		h = hash_murmur3_one_32(uint32_t(p_key.b), h);
		return hash_fmix32(h);
	}
};

/// The record of one registered file.
struct PackedFile {
	String pack; ///< Path of the pack that provided it (the scanned directory for the directory source).
	uint64_t offset = 0; ///< Absolute position of its bytes in the pack file (1 for ZIP entries, 0 for directory files).
	uint64_t size = 0; ///< Size in bytes (for an encrypted entry: the decrypted size).
	uint8_t md5[16] = {}; ///< The MD5 the pack declares for the data (zero when the source has none).
	PackSource *src = nullptr; ///< The source that opens it; owned by the registry.
	bool encrypted = false; ///< Stored as an encrypted block.
	bool external = false; ///< Stored beside the pack, in a file of its own named by its path.
};

/// One node of the registry's directory tree. Nodes are never removed while
/// the registry lives, so pointers into the tree stay valid.
struct PackedDir {
	PackedDir *parent = nullptr; ///< Null for the root; not owned.
	String name; ///< One path segment; empty for the root.
	HashMap<String, PackedDir *> subdirs; ///< Children by name, owned, in creation order.
	HashSet<String> files; ///< Names of the files registered directly here, in insertion order.
};

/// The interface of a pack reader. The registry owns its sources.
///
/// Contract of `get_file`: the accessor reads the archive that the record
/// names (`PackedFile::pack`), never a second table of its own, so that what
/// the registry reports and what is read cannot disagree.
class PackSource {
public:
	/// Recognises the pack at `p_path` (starting at `p_offset` inside the file)
	/// and registers each of its files with `PackedData::add_path`, passing
	/// `p_replace_files` on. False when the path is not a pack this source
	/// reads, or when reading it failed; a refused pack registers nothing.
	virtual bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) = 0;
	/// An accessor that reads the registered file `p_file`, asked for as `p_path`.
	virtual Ref<FileAccess> get_file(const String &p_path, PackedFile *p_file) = 0;
	virtual ~PackSource() {}
};

/// The registry of every file the mounted packs provide. One instance per
/// process, created at start-up before any pack is mounted.
///
/// Thread rules: no lock. It is written only while packs are mounted (start-up
/// or the project loader); every other use (opening, existence tests,
/// directory browsing, from any thread) only reads it.
class PackedData {
public:
	/// Opens the magic-less encrypted block that starts at the base file's
	/// position (`p_write` false: reads and decrypts it; true: encrypts what is
	/// written and stores it at close). Installed by the encrypted-file
	/// container; null when the build has none.
	typedef Ref<FileAccess> (*EncryptedBlockOpener)(const Ref<FileAccess> &p_base, const Vector<uint8_t> &p_key, bool p_write, Error *r_error);

private:
	static PackedData *singleton;
	static EncryptedBlockOpener encrypted_block_opener;

	HashMap<PathMD5, PackedFile, PathMD5Hasher> files;
	Vector<PackSource *> sources;
	PackedDir *root = nullptr;

	static void _free_dir(PackedDir *p_dir);
	/// The node of directory path `p_dir` ("a/b"), created along the way when
	/// `p_create`; null when it does not exist and is not created.
	PackedDir *_walk(const String &p_dir, bool p_create);

public:
	/// Sets the static pointer, creates the root, and registers the reader of
	/// the engine's pack format as the first source.
	PackedData();
	/// Clears the static pointer, deletes the sources in registration order,
	/// then the tree and the table.
	~PackedData();
	PackedData(const PackedData &) = delete;
	PackedData &operator=(const PackedData &) = delete;

	/// The registry, or null before it exists.
	static PackedData *get_singleton() { return singleton; }

	/// The key of `p_path`: MD5 of the path simplified, then stripped of one
	/// leading "res://". `r_relative` receives that stripped text when given.
	static PathMD5 path_key(const String &p_path, String *r_relative = nullptr);
	/// Whether a pack may register `p_relative` (a path already simplified and
	/// stripped of "res://"): not empty, not absolute, no ":" anywhere, not
	/// leading out of the tree with "..". Anything else could read or shadow
	/// files outside the pack's tree.
	static bool is_safe_relative_path(const String &p_relative);

	/// Appends a source; the registry owns it from then on.
	void add_pack_source(PackSource *p_source);
	/// Offers the pack to the sources in registration order; true when one accepted it.
	bool add_pack(const String &p_path, bool p_replace_files, uint64_t p_offset);

	/// Registers one file. A path already registered keeps its record unless
	/// `p_replace_files`, in which case the record is overwritten and the tree
	/// is left alone. A path that `is_safe_relative_path` refuses is reported
	/// and not registered (false).
	bool add_path(const String &p_pack_path, const String &p_path, uint64_t p_offset, uint64_t p_size, const uint8_t *p_md5,
			PackSource *p_source, bool p_replace_files, bool p_encrypted, bool p_external);
	/// Unregisters one file; its directory nodes stay. Unknown paths change nothing.
	void remove_path(const String &p_path);

	/// Whether the table holds the path's key.
	bool has_path(const String &p_path) const;
	/// Whether the tree holds the directory `p_path` ("res://" and the empty path are the root).
	bool has_directory(const String &p_path) const;
	/// The record of a path, or null. Valid until the next registration.
	const PackedFile *get_file_record(const String &p_path) const;
	/// An accessor from the source of the path's record, or null when the path is not registered.
	Ref<FileAccess> try_open_path(const String &p_path);
	/// Number of registered files.
	int get_file_count() const { return files.size(); }

	/// The node of "res://"; read by the pack directory view.
	PackedDir *get_root() const { return root; }

	/// Makes `FileAccess` look in this registry first (open, exists, queries).
	/// Safe to call again; `uninstall_file_access_hooks` undoes it.
	static void install_file_access_hooks();
	static void uninstall_file_access_hooks();

	/// Installs (or, with null, removes) the opener of encrypted pack blocks.
	static void set_encrypted_block_opener(EncryptedBlockOpener p_opener) { encrypted_block_opener = p_opener; }
	static EncryptedBlockOpener get_encrypted_block_opener() { return encrypted_block_opener; }
	/// The 32-byte key of every encrypted pack block this build reads (a build
	/// setting, ORMEL_PACK_KEY_HEX; zeros by default).
	static Vector<uint8_t> get_pack_key();
	/// The same key as 64 lower-case hexadecimal digits (the pack writer's default key).
	static const char *get_pack_key_hex();
};

/// The project directory itself as a pack source, so a project run from a
/// directory can be overlaid by packs. Only "res://" at offset 0 is taken.
class PackedSourceDirectory : public PackSource {
	void add_directory(const String &p_path, bool p_replace_files);

public:
	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	/// A new accessor for the path opened for reading, returned whether or not
	/// the open succeeded (the record is not used).
	Ref<FileAccess> get_file(const String &p_path, PackedFile *p_file) override;
};
