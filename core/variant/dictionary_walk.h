#pragma once

// An in-order walk over a dictionary's entries without lookups.
//
// Serialisers visit every entry of large dictionaries. `Dictionary::next`
// and `getptr` must hash each key again to find its successor or its value;
// walking the stored order directly costs nothing per entry.

class Dictionary;
class Variant;

/// Visitor of `dictionary_for_each_entry`: returns false to stop the walk.
using DictionaryEntryVisitor = bool (*)(void *p_context, const Variant &p_key, const Variant &p_value);

/// Calls `p_visit` for every entry of `p_dictionary` in insertion order,
/// until it returns false; returns false when the walk was stopped. The
/// dictionary must not change during the walk.
bool dictionary_for_each_entry(const Dictionary &p_dictionary, DictionaryEntryVisitor p_visit, void *p_context);
