#pragma once

// Bulk building of a dictionary by readers (decoders, parsers) that learn
// the entry count up front and own the keys and values they decoded.
//
// A table grown one entry at a time rehashes at every step of its size
// ladder, and `set` copies its key and value on the way in. Kept beside
// `Dictionary` rather than in it, like the entry walk, as only readers need it.

#include <cstdint>

class Dictionary;
class Variant;

/// Sizes the table of `p_dictionary` for `p_count` entries in all, so that
/// adding them does not grow and rehash it step by step. Never shrinks a
/// dictionary that holds entries (an empty one may get a table smaller than
/// the default, fitted to the count); a count of 0 or less does nothing. The caller bounds `p_count` by what its
/// input can really hold: the table is allocated at once.
void dictionary_reserve(Dictionary &p_dictionary, int64_t p_count);

/// As `Dictionary::set`, but takes the key and the value: the caller's are
/// left in an unspecified state. Same rules: refused (false, with a report)
/// when read-only or when the key or value rule refuses; an existing key
/// keeps its place and takes the new value.
bool dictionary_set_moved(Dictionary &p_dictionary, Variant &&p_key, Variant &&p_value);
