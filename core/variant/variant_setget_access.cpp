// Indexed and keyed access: the two per-type tables, their lookups, the
// `Variant` entry points over them, and reading or writing through a
// `Variant` index.

#include "core/error/error_macros.h"
#include "core/variant/variant_setget.h"

namespace {

// Zeroed (every record invalid) until start-up registration; read-only after.
Variant::IndexedAccessInfo indexed_access[Variant::VARIANT_MAX];
Variant::KeyedAccessInfo keyed_access[Variant::VARIANT_MAX];

/// A float index truncated toward zero; NaN and values outside the 64-bit
/// range give the lowest integer (always out of bounds).
int64_t index_from_float(double p_value) {
	if (!(p_value >= -9223372036854775808.0 && p_value < 9223372036854775808.0)) {
		return INT64_MIN;
	}
	return static_cast<int64_t>(p_value);
}

} // namespace

void variant_set_indexed_access(Variant::Type p_type, const Variant::IndexedAccessInfo &p_info) {
	indexed_access[p_type] = p_info;
}

void variant_set_keyed_access(Variant::Type p_type, const Variant::KeyedAccessInfo &p_info) {
	keyed_access[p_type] = p_info;
}

void register_indexed_accessors() {
	register_indexed_accessors_generated();
}

// ---------------------------------------------------------------------------
// Indexed lookups.
// ---------------------------------------------------------------------------

bool Variant::has_indexing(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return indexed_access[p_type].valid;
}

Variant::Type Variant::get_indexed_element_type(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	return indexed_access[p_type].element_type;
}

uint32_t Variant::get_indexed_element_usage(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, 0);
	return indexed_access[p_type].element_usage;
}

Variant::ValidatedIndexedSetter Variant::get_member_validated_indexed_setter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_access[p_type].validated_setter;
}

Variant::ValidatedIndexedGetter Variant::get_member_validated_indexed_getter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_access[p_type].validated_getter;
}

Variant::PtrIndexedSetter Variant::get_member_ptr_indexed_setter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_access[p_type].ptr_setter;
}

Variant::PtrIndexedGetter Variant::get_member_ptr_indexed_getter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_access[p_type].ptr_getter;
}

void Variant::set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_oob) {
	if (uint32_t(type) >= uint32_t(VARIANT_MAX) || !indexed_access[type].valid) {
		r_valid = false;
		r_oob = false;
		return;
	}
	indexed_access[type].setter(this, p_index, &p_value, &r_valid, &r_oob);
}

Variant Variant::get_indexed(int64_t p_index, bool &r_valid, bool &r_oob) const {
	Variant result;
	if (uint32_t(type) >= uint32_t(VARIANT_MAX) || !indexed_access[type].valid) {
		r_valid = false;
		r_oob = false;
		return result;
	}
	r_oob = false;
	indexed_access[type].getter(this, p_index, &result, &r_oob);
	r_valid = !r_oob;
	return result;
}

uint64_t Variant::get_indexed_size() const {
	if (uint32_t(type) >= uint32_t(VARIANT_MAX) || !indexed_access[type].valid) {
		return 0;
	}
	return indexed_access[type].size_func(this);
}

// ---------------------------------------------------------------------------
// Keyed lookups.
// ---------------------------------------------------------------------------

bool Variant::is_keyed(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return keyed_access[p_type].valid;
}

Variant::ValidatedKeyedSetter Variant::get_member_validated_keyed_setter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return keyed_access[p_type].validated_setter;
}

Variant::ValidatedKeyedGetter Variant::get_member_validated_keyed_getter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return keyed_access[p_type].validated_getter;
}

Variant::ValidatedKeyedChecker Variant::get_member_validated_keyed_checker(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return keyed_access[p_type].validated_checker;
}

Variant::PtrKeyedSetter Variant::get_member_ptr_keyed_setter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return keyed_access[p_type].ptr_setter;
}

Variant::PtrKeyedGetter Variant::get_member_ptr_keyed_getter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return keyed_access[p_type].ptr_getter;
}

Variant::PtrKeyedChecker Variant::get_member_ptr_keyed_checker(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return keyed_access[p_type].ptr_checker;
}

void Variant::set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid) {
	if (uint32_t(type) >= uint32_t(VARIANT_MAX) || !keyed_access[type].valid) {
		r_valid = false;
		return;
	}
	keyed_access[type].validated_setter(this, &p_key, &p_value, &r_valid);
}

Variant Variant::get_keyed(const Variant &p_key, bool &r_valid) const {
	Variant result;
	if (uint32_t(type) >= uint32_t(VARIANT_MAX) || !keyed_access[type].valid) {
		r_valid = false;
		return result;
	}
	keyed_access[type].validated_getter(this, &p_key, &result, &r_valid);
	return result;
}

bool Variant::has_key(const Variant &p_key, bool &r_valid) const {
	if (uint32_t(type) >= uint32_t(VARIANT_MAX) || !keyed_access[type].valid) {
		r_valid = false;
		return false;
	}
	return keyed_access[type].validated_checker(this, &p_key, &r_valid);
}

// ---------------------------------------------------------------------------
// Access through a `Variant` index.
// ---------------------------------------------------------------------------

void Variant::set(const Variant &p_index, const Variant &p_value, bool *r_valid) {
	bool valid = false;
	if (type == DICTIONARY || type == OBJECT) {
		set_keyed(p_index, p_value, valid);
	} else if (p_index.type == STRING_NAME) {
		set_named(VariantTraits<StringName>::get(p_index), p_value, valid);
	} else if (p_index.type == STRING) {
		set_named(StringName(VariantTraits<String>::get(p_index)), p_value, valid);
	} else if (p_index.type == INT || p_index.type == FLOAT) {
		const int64_t index = p_index.type == INT ? VariantTraits<int64_t>::get(p_index) : index_from_float(VariantTraits<double>::get(p_index));
		bool oob = false;
		set_indexed(index, p_value, valid, oob);
		valid = valid && !oob;
	}
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
}

Variant Variant::get(const Variant &p_index, bool *r_valid) const {
	Variant result;
	bool valid = false;
	if (type == DICTIONARY || type == OBJECT) {
		if (keyed_access[type].valid) {
			keyed_access[type].validated_getter(this, &p_index, &result, &valid);
		}
	} else if (p_index.type == STRING_NAME) {
		result = get_named(VariantTraits<StringName>::get(p_index), valid);
	} else if (p_index.type == STRING) {
		result = get_named(StringName(VariantTraits<String>::get(p_index)), valid);
	} else if (p_index.type == INT || p_index.type == FLOAT) {
		const int64_t index = p_index.type == INT ? VariantTraits<int64_t>::get(p_index) : index_from_float(VariantTraits<double>::get(p_index));
		if (uint32_t(type) < uint32_t(VARIANT_MAX) && indexed_access[type].valid) {
			bool oob = false;
			indexed_access[type].getter(this, index, &result, &oob);
			valid = !oob;
		}
	}
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
	return result;
}
