#pragma once

// Shared helpers of the member-access tests.

#include "core/variant/variant_setget.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

/// Same type and same value (NaN components match).
inline bool same_value(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && p_a.equals_for_hash(p_b, 0, true);
}

/// The address of the raw value a `Variant` holds (its payload value, its
/// pool slot or its packed vector); null for NIL.
inline void *raw_of(Variant &p_value) {
	return variant_visit_type(p_value.get_type(), [&]<class T>() -> void * {
		if constexpr (std::is_void_v<T> || std::is_same_v<T, VariantNil>) {
			return nullptr;
		} else {
			return &VariantTraits<T>::get(p_value);
		}
	});
}

/// A default value of `p_type` (for results the validated forms write into).
inline Variant value_of_type(Variant::Type p_type) {
	Variant v;
	variant_visit_type(p_type, [&]<class T>() {
		if constexpr (!std::is_void_v<T> && !std::is_same_v<T, VariantNil> && !std::is_same_v<T, VariantObject>) {
			variant_make<T>(v);
		}
	});
	return v;
}
