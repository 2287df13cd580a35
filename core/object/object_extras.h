#pragma once

// The per-object state that most objects never use, kept out of `Object`
// itself so that the common object stays small and object.h needs no
// `Variant`: the attached script value and the metadata store. Allocated on
// first use, freed by the object's destructor.

#include "core/templates/hash_map.h"
#include "core/variant/variant.h"

/// Script value and metadata of one object. Owned by the object.
struct ObjectExtras {
	/// The attached script value (nil when none).
	Variant script;
	/// Metadata values, insertion-ordered.
	HashMap<StringName, Variant> metadata;
	/// "metadata/" + name → the stored value in `metadata` (values never move).
	HashMap<StringName, Variant *> metadata_properties;
};
