#pragma once

// The element rule of typed arrays and the key and value rules of typed
// dictionaries: which values may enter a container, with the few automatic
// conversions (name <-> text, int -> float) and the refusal messages.

#include "core/string/string_name.h"
#include "core/variant/variant.h"

/// One typing rule. `type` NIL means untyped (everything passes). For
/// `OBJECT`, `class_name` (empty: any class) and `script` (nil: any script)
/// narrow what is accepted. Plain value; not synchronised.
struct ContainerTypeValidate {
	/// The value type required; NIL for none.
	Variant::Type type = Variant::NIL;
	/// Only with `OBJECT`: the class objects must be or inherit.
	StringName class_name;
	/// Only with a class name: an `OBJECT` value holding the script objects'
	/// scripts must be or inherit (nil for any). Holding it as a value keeps
	/// a reference-counted script alive as long as the rule.
	Variant script;
	/// The word naming the container in messages ("container", "TypedArray",
	/// "TypedDictionary.Key", "TypedDictionary.Value"). Static text.
	const char *where = "container";

	/// True when the rule accepts `r_value`, converting it in place where
	/// the rule allows; a refusal reports (naming `p_operation`) and leaves
	/// the value as it was.
	bool validate(Variant &r_value, const char *p_operation = "use") const;
	/// The object part of `validate` for an `OBJECT` value: its class and
	/// script ancestry. The object is found through its id, so a freed object
	/// is refused without being touched.
	bool validate_object(const Variant &p_value, const char *p_operation = "use") const;
	/// True when every value `p_other` accepts is also accepted here, so
	/// values can move from such a container without validation.
	bool can_share_from(const ContainerTypeValidate &p_other) const;

	/// Same type, class name and script object (the context word is ignored).
	bool operator==(const ContainerTypeValidate &p_other) const;
	bool operator!=(const ContainerTypeValidate &p_other) const { return !(*this == p_other); }
};

/// The rule of a container as a record (what the typing queries return).
struct ContainerTypeInfo {
	Variant::Type type = Variant::NIL;
	StringName class_name;
	/// The script as an `OBJECT` value (nil when there is none).
	Variant script;
};

/// The object held by an `OBJECT` value, if still alive (looked up by id,
/// never through the stored pointer); null for a null or freed object.
Object *container_value_object(const Variant &p_value);
