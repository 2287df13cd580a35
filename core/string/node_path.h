#pragma once

// Paths to nodes in the scene tree, parsed once into interned names.

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <atomic>

/// A path to a node, relative or absolute (leading "/"), optionally followed
/// after the first ":" by the sub-names of a property inside that node:
/// 'Sprite/Child:position:x' has the names 'Sprite', 'Child' and the
/// sub-names 'position', 'x'.
///
/// One pointer to a shared, reference-counted record, or null for the empty
/// path. Copies share the record, so copying costs one atomic increment and
/// comparing compares interned names, never text. A record is never changed
/// once built (only its caches are filled), so paths may be copied, read and
/// compared on any thread; one object is used by one thread at a time.
class NodePath {
	struct Data {
		/// Holders of the record; a count that reached 0 is never raised again.
		std::atomic<uint32_t> refcount{ 1 };
		/// Node names, in order from the start of the path.
		Vector<StringName> path;
		/// Property sub-names that followed the first ":".
		Vector<StringName> subpath;
		/// Cache of the names joined with "/"; valid once `concatenated_path_ready`.
		StringName concatenated_path;
		/// Cache of the sub-names joined with ":"; valid once `concatenated_subpath_ready`.
		StringName concatenated_subpath;
		/// The text began with "/".
		bool absolute = false;
		/// `hash_cache` holds the hash. Concurrent first requests compute the
		/// same value, so relaxed atomics suffice.
		std::atomic<bool> hash_cache_valid{ false };
		std::atomic<uint32_t> hash_cache{ 0 };
		std::atomic<bool> concatenated_path_ready{ false };
		std::atomic<bool> concatenated_subpath_ready{ false };

		bool take_reference();
	};

	Data *data = nullptr;

	void _release();
	void _copy_from(const NodePath &p_other);
	static StringName _join(const Vector<StringName> &p_names, char32_t p_separator);

public:
	/// The empty path.
	NodePath() = default;
	/// Parses text: see the class description. A sub-name part with an empty
	/// piece other than a trailing one (as in 'a::b') is reported as
	/// "Invalid NodePath '<text>'." and gives the empty path. "." and ".." are
	/// kept as ordinary names.
	NodePath(const String &p_text);
	/// Parses 8-bit (Latin-1) text as `NodePath(const String &)`.
	NodePath(const char *p_text) :
			NodePath(String(p_text)) {}
	/// A path from names. The empty path when `p_names` is empty and the path is not absolute.
	NodePath(const Vector<StringName> &p_names, bool p_absolute);
	/// A path from names and sub-names. The empty path when both lists are
	/// empty and the path is not absolute.
	NodePath(const Vector<StringName> &p_names, const Vector<StringName> &p_subnames, bool p_absolute);

	/// Shares `p_other`'s record.
	NodePath(const NodePath &p_other) { _copy_from(p_other); }
	NodePath(NodePath &&p_other) noexcept : data(p_other.data) { p_other.data = nullptr; }
	/// Releases the held record, then shares `p_other`'s. Self-assignment does nothing.
	NodePath &operator=(const NodePath &p_other);
	NodePath &operator=(NodePath &&p_other) noexcept;
	~NodePath() { _release(); }

	/// True for the empty path.
	bool is_empty() const { return data == nullptr; }
	/// True when the path starts at the root ("/"); false for the empty path.
	bool is_absolute() const { return data != nullptr && data->absolute; }
	/// Number of node names (0 for the empty path).
	int get_name_count() const { return data != nullptr ? int(data->path.size()) : 0; }
	/// Number of sub-names (0 for the empty path).
	int get_subname_count() const { return data != nullptr ? int(data->subpath.size()) : 0; }
	/// Names plus sub-names.
	int get_total_name_count() const { return get_name_count() + get_subname_count(); }
	/// The name at `p_idx`; the empty path or an index out of range is reported and gives the empty name.
	StringName get_name(int p_idx) const;
	/// The sub-name at `p_idx`; reported and empty as `get_name`.
	StringName get_subname(int p_idx) const;
	/// The node names (a shared copy).
	Vector<StringName> get_names() const;
	/// The sub-names (a shared copy).
	Vector<StringName> get_subnames() const;

	/// The names joined with "/", computed once per record; the empty path reports and gives the empty name.
	StringName get_concatenated_names() const;
	/// The sub-names joined with ":", computed once per record; the empty path reports and gives the empty name.
	StringName get_concatenated_subnames() const;

	/// The path from this absolute path to the absolute path `p_target`: one
	/// ".." per own name after the common prefix, then the target's remaining
	/// names ("." when none), with the target's sub-names; never absolute.
	/// Either path not absolute is reported and gives the empty path.
	NodePath rel_path_to(const NodePath &p_target) const;
	/// The property form: a path with names becomes a relative path without
	/// names whose sub-names are the names joined with "/", then its own
	/// sub-names. A path without names is returned unchanged.
	NodePath get_as_property_path() const;
	/// Elements `p_begin` (inclusive) to `p_end` (exclusive) of the sequence
	/// names-then-sub-names; negative bounds count from the end. Absolute when
	/// this path is and the slice starts at 0.
	NodePath slice(int p_begin, int p_end = INT32_MAX) const;

	/// Cleans up the names: "." names go, and a ".." name cancels the
	/// ordinary name before it; a list emptied that way becomes ".". Leading
	/// ".." names stay. Sub-names are untouched. Other copies of the path
	/// keep the old names.
	void normalize_names();
	/// A copy with normalized names (see `normalize_names`); this path is unchanged.
	NodePath normalized() const;
	/// Same as `normalize_names`.
	void simplify() { normalize_names(); }
	/// Same as `normalized`.
	NodePath simplified() const { return normalized(); }

	/// 0 for the empty path; else the absolute flag (0 or 1) XOR the hash of
	/// every name, then of every sub-name. Order-blind. Cached in the record.
	uint32_t hash() const;

	/// Text form: "/" when absolute, names joined with "/", each sub-name
	/// after a ":". The empty path gives the empty String.
	operator String() const;

	/// Same absolute flag, names and sub-names (by identity); caches play no part.
	bool operator==(const NodePath &p_other) const;
	bool operator!=(const NodePath &p_other) const { return !(*this == p_other); }

	/// Reference count of the shared record (0 for the empty path); a snapshot, for diagnostics and tests.
	uint32_t get_reference_count() const { return data != nullptr ? data->refcount.load() : 0; }
};
