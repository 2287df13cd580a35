#pragma once

// Interned names the core compares against on hot paths (signal names,
// iteration hooks, member names of the math types), built once so that no
// caller interns them per use.

#include "core/string/string_name.h"

/// The common-name table. One instance per process, created by core
/// registration after the interned-name table is configured and freed
/// before it is cleaned up; reach it through `get_singleton()` (or the
/// `CoreNames_` shorthand) only in between.
class CoreNames {
public:
	/// Creates the process-wide table (once).
	static void create();
	/// Frees the table and clears the process-wide pointer.
	static void free();
	/// The table, or null outside registration.
	static CoreNames *get_singleton() { return singleton; }

	// Object and script hooks.
	const StringName free_ = "free"; // "free" is a C library name.
	const StringName changed = "changed";
	const StringName script = "script";
	const StringName script_changed = "script_changed";
	const StringName _iter_init = "_iter_init";
	const StringName _iter_next = "_iter_next";
	const StringName _iter_get = "_iter_get";
	const StringName get_rid = "get_rid";
	const StringName _to_string = "_to_string";
	const StringName _custom_features = "_custom_features";
	// Members of the math types.
	const StringName x = "x";
	const StringName y = "y";
	const StringName z = "z";
	const StringName w = "w";
	const StringName r = "r";
	const StringName g = "g";
	const StringName b = "b";
	const StringName a = "a";
	const StringName position = "position";
	const StringName size = "size";
	const StringName end = "end";
	const StringName basis = "basis";
	const StringName origin = "origin";
	const StringName normal = "normal";
	const StringName d = "d";
	const StringName h = "h";
	const StringName s = "s";
	const StringName v = "v";
	const StringName r8 = "r8";
	const StringName g8 = "g8";
	const StringName b8 = "b8";
	const StringName a8 = "a8";
	// Callable and notification names.
	const StringName call = "call";
	const StringName call_deferred = "call_deferred";
	const StringName bind = "bind";
	const StringName notification = "notification";
	const StringName property_list_changed = "property_list_changed";

	/// Number of names in the table.
	static constexpr int NAME_COUNT = 37;

private:
	CoreNames() = default;
	static CoreNames *singleton;
};

/// Shorthand for the common-name table.
#define CoreNames_ CoreNames::get_singleton()
