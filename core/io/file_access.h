#pragma once

// The engine's one interface to an open file.
//
// Every byte read or written through a path goes through a `FileAccess`
// back end: the Unix file accessor for files on disk, the memory accessor
// for buffers, and (later) the pack, ZIP, compressed and encrypted
// accessors. Back ends supply raw byte transfer, positioning and error
// state; this base class builds every typed read and write on top of them,
// so the engine's byte layouts are fixed in one place.

#include "core/error/error_list.h"
#include "core/object/bind_arg.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>

/// An open (or openable) file. Abstract: only back ends are created, always
/// held through `Ref<FileAccess>`; the last reference closes the file.
///
/// Thread rules: one accessor is used by one thread at a time. The class-wide
/// factory table, resource path and hooks are written during single-threaded
/// start-up only. The last script-level open error is kept per thread.
class FileAccess : public RefCounted {
	ORMCLASS(FileAccess, RefCounted);

public:
	/// The kind of path an accessor serves; picks the back end and the path mapping.
	enum AccessType : int32_t {
		ACCESS_RESOURCES = 0, ///< "res://" and "uid://" paths, mapped to the resource path.
		ACCESS_USERDATA = 1, ///< "user://" paths, mapped to the OS user data directory.
		ACCESS_FILESYSTEM = 2, ///< Native paths, unchanged.
		ACCESS_PIPE = 3, ///< "pipe://" named pipes.
		ACCESS_MAX = 4,
	};

	/// Open modes. Bit 1 reads, bit 2 writes.
	enum ModeFlags : int32_t {
		READ = 1, ///< Open an existing file for reading.
		WRITE = 2, ///< Create or truncate, write only.
		READ_WRITE = 3, ///< Open an existing file for reading and writing.
		WRITE_READ = 7, ///< Create or truncate, then read and write.
		SKIP_PACK = 16, ///< Front-end flag: never look in the mounted packs.
	};

	/// Compression of the compressed container; same values as `Compression::Mode`.
	enum CompressionMode : int32_t {
		COMPRESSION_FASTLZ = 0,
		COMPRESSION_DEFLATE = 1,
		COMPRESSION_ZSTD = 2,
		COMPRESSION_GZIP = 3,
		COMPRESSION_BROTLI = 4,
	};

	/// The classic Unix mode bits.
	enum UnixPermissionFlags : int32_t {
		UNIX_EXECUTE_OTHER = 0x001,
		UNIX_WRITE_OTHER = 0x002,
		UNIX_READ_OTHER = 0x004,
		UNIX_EXECUTE_GROUP = 0x008,
		UNIX_WRITE_GROUP = 0x010,
		UNIX_READ_GROUP = 0x020,
		UNIX_EXECUTE_OWNER = 0x040,
		UNIX_WRITE_OWNER = 0x080,
		UNIX_READ_OWNER = 0x100,
		UNIX_RESTRICTED_DELETE = 0x200,
		UNIX_SET_GROUP_ID = 0x400,
		UNIX_SET_USER_ID = 0x800,
	};

	/// Creator of a back end for one access kind.
	typedef Ref<FileAccess> (*CreateFunc)();

	/// What the pack registry offers the front end once packs are mounted.
	/// Every member may be null; a null `has_path` means no registry exists.
	struct PackHooks {
		/// An accessor on the packed file `p_path` (as passed to `open`), or null on a miss.
		Ref<FileAccess> (*try_open_path)(const String &p_path) = nullptr;
		/// Whether the packs hold the file `p_path` (simplified, "res://" stripped by the registry).
		bool (*has_path)(const String &p_path) = nullptr;
		/// Whether `p_path` is a directory of the packs.
		bool (*has_directory)(const String &p_path) = nullptr;
		/// Size of a packed file from the pack table; -1 for a directory or a record without data.
		int64_t (*get_size)(const String &p_path) = nullptr;
	};

	/// Openers of the compressed and encrypted containers, installed when
	/// those containers exist. Each returns the container or null, with the
	/// outcome in `r_error`.
	struct ContainerHooks {
		/// Wraps the open file `p_file` in the encrypted container, keyed with
		/// `p_key` (or with the password `p_pass` when `p_use_pass`).
		Ref<FileAccess> (*open_encrypted)(const Ref<FileAccess> &p_file, const Vector<uint8_t> &p_key, const String &p_pass,
				bool p_use_pass, bool p_write, const Vector<uint8_t> &p_iv, Error *r_error) = nullptr;
		/// Opens `p_path` through the compressed container.
		Ref<FileAccess> (*open_compressed)(const String &p_path, int p_mode_flags, CompressionMode p_mode, Error *r_error) = nullptr;
	};

private:
	bool big_endian = false;
	bool real_is_double = false;
	AccessType access_type = ACCESS_FILESYSTEM;
	bool is_temp_file = false;
	bool temp_keep_after_use = false;
	String temp_path;

	static CreateFunc create_func[ACCESS_MAX];
	static thread_local Error last_file_open_error;
	static bool backup_save;
	static String resource_path;
	static PackHooks pack_hooks;
	static ContainerHooks container_hooks;
	static String (*uid_to_path_func)(const String &p_uid);

	// Script-facing forms (file_access_bind.cpp).
	static Ref<FileAccess> _open(const String &p_path, ModeFlags p_mode_flags);
	static Ref<FileAccess> _open_encrypted(const String &p_path, ModeFlags p_mode_flags, const Vector<uint8_t> &p_key, const Vector<uint8_t> &p_iv);
	static Ref<FileAccess> _open_encrypted_with_pass(const String &p_path, ModeFlags p_mode_flags, const String &p_pass);
	static Ref<FileAccess> _open_compressed(const String &p_path, ModeFlags p_mode_flags, CompressionMode p_compress_mode);
	static Ref<FileAccess> _create_temp(int p_mode_flags, const String &p_prefix, const String &p_extension, bool p_keep);
	static Vector<uint8_t> _get_file_as_bytes(const String &p_path);
	static String _get_file_as_string(const String &p_path);
	static Ref<FileAccess> _open_encrypted_compat(const String &p_path, ModeFlags p_mode_flags, const Vector<uint8_t> &p_key);
	void _store_8_compat(uint8_t p_value);
	void _store_16_compat(uint16_t p_value);
	void _store_32_compat(uint32_t p_value);
	void _store_64_compat(uint64_t p_value);
	void _store_half_compat(float p_value);
	void _store_float_compat(float p_value);
	void _store_double_compat(double p_value);
	void _store_real_compat(float p_value);
	void _store_buffer_compat(const Vector<uint8_t> &p_buffer);
	void _store_line_compat(const String &p_line);
	void _store_csv_line_compat(const Vector<String> &p_values, const String &p_delim);
	void _store_string_compat(const String &p_string);
	void _store_pascal_string_compat(const String &p_string);

	/// Runs one path query: the pack answer when the packs hold the path,
	/// else the back end's answer; `p_fail` when no back end exists.
	template <class R, class Q>
	static R _query_path(const String &p_path, R p_pack_result, R p_fail, const char *p_fail_text, Q p_query);

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

	// Per-path queries every back end answers (after `fix_path`).
	virtual uint32_t _get_unix_permissions(const String &p_file) = 0;
	virtual Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) = 0;
	virtual bool _get_hidden_attribute(const String &p_file) = 0;
	virtual Error _set_hidden_attribute(const String &p_file, bool p_hidden) = 0;
	virtual bool _get_read_only_attribute(const String &p_file) = 0;
	virtual Error _set_read_only_attribute(const String &p_file, bool p_ro) = 0;

	/// Maps a virtual path to a native one by the accessor's kind: backslashes
	/// become "/", "res://" maps to the resource path, "user://" to the user
	/// data directory.
	virtual String fix_path(const String &p_path) const;
	/// Opens `p_path` with `p_mode_flags` (no `SKIP_PACK`).
	virtual Error open_internal(const String &p_path, int p_mode_flags) = 0;
	/// Modification time of a file, seconds since the epoch.
	virtual uint64_t _get_modified_time(const String &p_file) = 0;
	/// Access time of a file, seconds since the epoch.
	virtual uint64_t _get_access_time(const String &p_file) = 0;
	/// Size of a file in bytes, -1 when unknown.
	virtual int64_t _get_size(const String &p_file) = 0;
	/// Stores the kind the accessor serves.
	virtual void _set_access_type(AccessType p_access);

public:
	FileAccess() = default;
	/// Deletes the temporary file made by `create_temp` unless kept. Back ends
	/// close their file in their own destructor, which runs first.
	~FileAccess() override;

	/// The access kind this accessor was created for.
	AccessType get_access_type() const { return access_type; }

	// Back-end contract --------------------------------------------------

	virtual bool is_open() const = 0;
	/// The path as passed to open.
	virtual String get_path() const = 0;
	/// The absolute native path.
	virtual String get_path_absolute() const = 0;
	/// Moves to byte `p_position` from the start.
	virtual void seek(uint64_t p_position) = 0;
	/// Moves to `p_position` bytes from the end (0: the end; negative: before it).
	virtual void seek_end(int64_t p_position = 0) = 0;
	virtual uint64_t get_position() const = 0;
	virtual uint64_t get_length() const = 0;
	/// True once a read went past the end.
	virtual bool eof_reached() const = 0;

	// Typed reading (file_access_typed.cpp) -------------------------------

	virtual uint8_t get_8() const;
	virtual uint16_t get_16() const;
	virtual uint32_t get_32() const;
	virtual uint64_t get_64() const;
	/// Reads an IEEE binary16 value, converted exactly.
	virtual float get_half() const;
	virtual float get_float() const;
	virtual double get_double() const;
	/// 4 bytes, or 8 bytes narrowed to single precision with `real_is_double`.
	virtual float get_real() const;

	/// Reads up to `p_length` bytes into `p_dst`; the count read, -1 on failure.
	virtual int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const = 0;

	/// One line: bytes up to a line feed or NUL (not kept); carriage returns dropped.
	virtual String get_line() const;
	/// One token: a run of bytes above 32 (space and control bytes separate tokens).
	virtual String get_token() const;
	/// One CSV record, which may span lines inside double quotes.
	virtual Vector<String> get_csv_line(const String &p_delim = ",") const;
	/// `get_length()` bytes from the current position as UTF-8.
	virtual String get_as_utf8_string(bool p_skip_cr = false) const;

	/// Multi-byte numbers are most significant byte first when true.
	virtual void set_big_endian(bool p_big_endian) { big_endian = p_big_endian; }
	bool is_big_endian() const { return big_endian; }
	/// `get_real` reads 64-bit values when true (binary resources set it).
	void set_real_is_double(bool p_real_is_double) { real_is_double = p_real_is_double; }

	/// The error of the last operation.
	virtual Error get_error() const = 0;
	/// Truncates or extends the file to `p_length` bytes.
	virtual Error resize(int64_t p_length) = 0;
	virtual void flush() = 0;

	// Typed writing (file_access_typed.cpp); true when every byte was written.

	virtual bool store_8(uint8_t p_dest);
	virtual bool store_16(uint16_t p_dest);
	virtual bool store_32(uint32_t p_dest);
	virtual bool store_64(uint64_t p_dest);
	/// Writes a binary16 value, truncating (no rounding); NaN keeps all mantissa bits set.
	virtual bool store_half(float p_dest);
	virtual bool store_float(float p_dest);
	virtual bool store_double(double p_dest);
	/// Always 4 bytes.
	virtual bool store_real(float p_real);
	/// The UTF-8 bytes, no terminator.
	virtual bool store_string(const String &p_string);
	/// The UTF-8 bytes, then a line feed.
	virtual bool store_line(const String &p_line);
	/// One CSV record and a line feed; values with quotes, the delimiter or a
	/// line feed are quoted.
	virtual bool store_csv_line(const Vector<String> &p_values, const String &p_delim = ",");
	/// A 32-bit byte count, then the UTF-8 bytes.
	virtual bool store_pascal_string(const String &p_string);
	/// Reads what `store_pascal_string` wrote. A count larger than the bytes
	/// left in the file is refused: empty string, no allocation.
	virtual String get_pascal_string();

	/// Writes `p_length` bytes from `p_src`; true when all were written.
	virtual bool store_buffer(const uint8_t *p_src, uint64_t p_length) = 0;

	virtual void close() = 0;
	/// Whether a file (not a directory) exists at `p_name`.
	virtual bool file_exists(const String &p_name) = 0;
	/// Opens another file on this same accessor.
	virtual Error reopen(const String &p_path, int p_mode_flags);

	/// The whole file as text, wherever the position is; the position is kept.
	String get_as_text(bool p_skip_cr = false) const;
	/// Array form: up to `p_length` bytes from the position (empty on failure).
	Vector<uint8_t> get_buffer(int64_t p_length) const;
	/// Array form: an empty array writes nothing and succeeds.
	bool store_buffer(const Vector<uint8_t> &p_data);

	// Class-level operations -----------------------------------------------

	/// A new, unopened accessor of the back end registered for `p_access`.
	static Ref<FileAccess> create(AccessType p_access);
	/// `create` with the kind chosen from the path's scheme.
	static Ref<FileAccess> create_for_path(const String &p_path);
	/// The kind a path's scheme selects ("res://", "uid://", "user://", "pipe://", else native).
	static AccessType get_access_type_for_path(const String &p_path);
	/// An open accessor, or null with the reason in `r_error` (when given).
	/// Reading opens look in the mounted packs first.
	static Ref<FileAccess> open(const String &p_path, int p_mode_flags, Error *r_error = nullptr);
	/// Whether a file exists at the path, mounted packs included.
	static bool exists(const String &p_name);
	/// Creates and opens a uniquely named file in the temporary directory;
	/// the outcome goes to `get_open_error`.
	static Ref<FileAccess> create_temp(int p_mode_flags, const String &p_prefix = "", const String &p_extension = "", bool p_keep = false);
	/// This thread's outcome of the last script-level open.
	static Error get_open_error();
	/// Registers the creator of a back end for a kind (start-up only).
	static void make_default(AccessType p_access, CreateFunc p_create);
	/// Whether a back end is registered for the kind (none in a process
	/// without an OS layer, such as core-only tools and tests).
	static bool has_back_end(AccessType p_access) { return p_access >= 0 && p_access < ACCESS_MAX && create_func[p_access] != nullptr; }
	template <class T>
	static void make_default(AccessType p_access) {
		make_default(p_access, [] { return Ref<FileAccess>(memnew(T)); });
	}

	/// Writes go to a temporary sibling file renamed over the target on close.
	static void set_backup_save(bool p_enable) { backup_save = p_enable; }
	static bool is_backup_save_enabled() { return backup_save; }

	/// The native folder that "res://" maps to (empty: the working
	/// directory). Set by start-up until the project settings own it.
	static void set_resource_path(const String &p_path);
	static String get_resource_path();

	/// Installs the pack registry's answers (when packs are mounted).
	static void set_pack_hooks(const PackHooks &p_hooks) { pack_hooks = p_hooks; }
	static const PackHooks &get_pack_hooks() { return pack_hooks; }
	/// Installs the compressed and encrypted container openers.
	static void set_container_hooks(const ContainerHooks &p_hooks) { container_hooks = p_hooks; }
	/// The installed container openers (for callers that wrap a file they opened themselves, such as ConfigFile's encrypted saves).
	static const ContainerHooks &get_container_hooks() { return container_hooks; }
	/// Installs the resolver of "uid://" paths (empty result: unknown id).
	static void set_uid_resolver(String (*p_func)(const String &p_uid)) { uid_to_path_func = p_func; }

	// Whole-file operations and path queries (file_access_queries.cpp) ----

	/// The whole file; empty on failure (reported unless `r_error` is given).
	static Vector<uint8_t> get_file_as_bytes(const String &p_path, Error *r_error = nullptr);
	/// The whole file as UTF-8 (carriage returns kept); empty on failure.
	static String get_file_as_string(const String &p_path, Error *r_error = nullptr);
	/// Lower-case hexadecimal MD5 of the file; empty when it cannot be opened.
	static String get_md5(const String &p_file);
	/// Lower-case hexadecimal SHA-256 of the file; empty when it cannot be opened.
	static String get_sha256(const String &p_file);
	static uint64_t get_modified_time(const String &p_file);
	static uint64_t get_access_time(const String &p_file);
	static int64_t get_size(const String &p_file);
	static UnixPermissionFlags get_unix_permissions(const String &p_file);
	static Error set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions);
	static bool get_hidden_attribute(const String &p_file);
	static Error set_hidden_attribute(const String &p_file, bool p_hidden);
	static bool get_read_only_attribute(const String &p_file);
	static Error set_read_only_attribute(const String &p_file, bool p_ro);
};

VARIANT_ENUM_CAST(FileAccess::ModeFlags)
VARIANT_ENUM_CAST(FileAccess::CompressionMode)
VARIANT_BITFIELD_CAST(FileAccess::UnixPermissionFlags)
