#pragma once

// One candidate of a script language's code completion, with the ranking
// key the code editor sorts candidates by.

#include "core/io/resource.h"
#include "core/math/color.h"
#include "core/string/ustring.h"
#include "core/templates/pair.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

/// A completion candidate. Plain value; built and used on one thread.
struct CodeCompletionOption {
	/// What the candidate is (values of the language's completion kinds).
	int32_t kind = 0;
	/// The text shown to the user.
	String display;
	/// Segments (start, length) of `display` that matched the typed text, in order.
	Vector<Pair<int, int>> matches;
	/// The `matches` the cached key was computed from. Starts as a list no
	/// real match list equals, so the first computation always runs.
	Vector<Pair<int, int>> last_matches = { { -1, -1 } };
	/// The location code the language gives the candidate (smaller ranks first).
	int32_t location = 0;

	// What the editor inserts and shows beside the candidate, as a language
	// answers them.
	/// The text inserted when the candidate is taken.
	String insert_text;
	/// The colour the candidate is drawn in (opaque black by default).
	Color font_color = Color(0, 0, 0, 1);
	/// The icon drawn beside the candidate (a texture resource), or null.
	Ref<Resource> icon;
	/// The value a completed argument defaults to, when the candidate is one.
	Variant default_value;
	/// The cached ranking key.
	Array characteristics;

	/// Computes (or returns the cached) ranking key for the typed text
	/// `p_base`: [location] for empty typed text, else [segment count,
	/// 0/1 first segment not at the start, letter-case mismatches, location,
	/// first segment start]. The editor orders by it element by element.
	Array compute_option_characteristics(const String &p_base);
	/// The cached key; warns when `matches` changed since it was computed.
	Array get_option_cached_characteristics() const;
};
