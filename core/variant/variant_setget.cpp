// Named members: the per-type lists, their lookups, and reading and writing
// a member of any value by name.

#include "core/variant/variant_setget.h"

#include "core/error/error_macros.h"
#include "core/object/object.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_bound_method_hook.h"

VariantBoundMethodReader variant_bound_method_reader = nullptr;

namespace {

// Position i of both lists of a type describes the same member. Written
// during start-up and shut-down only.
LocalVector<StringName> member_names[Variant::VARIANT_MAX];
LocalVector<Variant::MemberEntry> member_entries[Variant::VARIANT_MAX];

/// The member's entry, or null. A walk over at most 14 interned names,
/// compared by identity.
const Variant::MemberEntry *find_member(Variant::Type p_type, const StringName &p_member) {
	const LocalVector<StringName> &names = member_names[p_type];
	for (uint32_t i = 0; i < names.size(); i++) {
		if (names[i] == p_member) {
			return &member_entries[p_type][i];
		}
	}
	return nullptr;
}

} // namespace

void variant_add_member(Variant::Type p_type, const char *p_name, const Variant::MemberEntry &p_entry) {
	member_entries[p_type].push_back(p_entry);
	member_names[p_type].push_back(StringName(p_name));
}

void register_named_members() {
	register_named_members_generated();
}

void unregister_named_members() {
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		member_entries[t].clear();
		member_names[t].clear();
	}
}

bool Variant::has_member(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return find_member(p_type, p_member) != nullptr;
}

Variant::Type Variant::get_member_type(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	const MemberEntry *e = find_member(p_type, p_member);
	return e != nullptr ? e->type : NIL;
}

Vector<StringName> Variant::get_member_list(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Vector<StringName>());
	Vector<StringName> list;
	for (const StringName &name : member_names[p_type]) {
		list.push_back(name);
	}
	return list;
}

int Variant::get_member_count(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, 0);
	return int(member_names[p_type].size());
}

Variant::ValidatedSetter Variant::get_member_validated_setter(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberEntry *e = find_member(p_type, p_member);
	return e != nullptr ? e->validated_setter : nullptr;
}

Variant::ValidatedGetter Variant::get_member_validated_getter(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberEntry *e = find_member(p_type, p_member);
	return e != nullptr ? e->validated_getter : nullptr;
}

Variant::PtrSetter Variant::get_member_ptr_setter(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberEntry *e = find_member(p_type, p_member);
	return e != nullptr ? e->ptr_setter : nullptr;
}

Variant::PtrGetter Variant::get_member_ptr_getter(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberEntry *e = find_member(p_type, p_member);
	return e != nullptr ? e->ptr_getter : nullptr;
}

void Variant::set_named(const StringName &p_member, const Variant &p_value, bool &r_valid) {
	if (uint32_t(type) < uint32_t(VARIANT_MAX) && !member_names[type].is_empty()) {
		const MemberEntry *e = find_member(type, p_member);
		if (e == nullptr) {
			r_valid = false;
			return;
		}
		e->setter(this, &p_value, r_valid);
		return;
	}
	if (type == OBJECT) {
		Object *obj = get_validated_object();
		if (obj == nullptr) {
			r_valid = false;
			return;
		}
		obj->set(p_member, p_value, &r_valid);
		return;
	}
	if (type == DICTIONARY) {
		r_valid = VariantTraits<Dictionary>::get(*this).set(Variant(p_member), p_value);
		return;
	}
	r_valid = false;
}

namespace {

/// The built-in method step's own check of the type number (a `Variant`
/// with a damaged type field must not index the method tables).
bool builtin_method_type_ok(Variant::Type p_type) {
	if (unlikely(uint32_t(p_type) >= uint32_t(Variant::VARIANT_MAX))) {
		report_index_error("has_builtin_method", __FILE__, __LINE__, p_type, Variant::VARIANT_MAX, "p_type", "Variant::VARIANT_MAX");
		return false;
	}
	return true;
}

} // namespace

Variant Variant::get_named(const StringName &p_member, bool &r_valid) const {
	if (uint32_t(type) < uint32_t(VARIANT_MAX)) {
		const MemberEntry *e = find_member(type, p_member);
		if (e != nullptr) {
			Variant result;
			e->getter(this, &result);
			r_valid = true;
			return result;
		}
	}
	if (type == OBJECT) {
		Object *obj = get_validated_object();
		if (obj == nullptr) {
			r_valid = false;
			return Variant(String("Instance base is null."));
		}
		return obj->get(p_member, &r_valid);
	}
	if (type == DICTIONARY) {
		const Variant *found = VariantTraits<Dictionary>::get(*this).getptr(Variant(p_member));
		if (found != nullptr) {
			r_valid = true;
			return *found;
		}
		// A dictionary never yields a method callable.
		r_valid = false;
		return Variant();
	}
	if (builtin_method_type_ok(type) && variant_bound_method_reader != nullptr) {
		Variant callable;
		if (variant_bound_method_reader(*this, p_member, callable)) {
			r_valid = true;
			return callable;
		}
	}
	r_valid = false;
	return Variant();
}
