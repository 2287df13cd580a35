#pragma once

// Named-member rules and the slot template that turns one rule into the six
// accessor forms. A rule says how one member of one type is read and
// written (`get`/`set` on the C++ values); `MemberSlot<Rule>` adds the value
// conversions of each form. The table of members (type, name, member type,
// rule) lives in core/variant/tables/named_members.tsv and is turned into
// registrations by scripts/generate_variant_members.py.

#include "core/variant/variant_setget.h"

#include <cmath>

/// Component `I` reached through the type's `operator[]`: vector axes,
/// quaternion and colour components, Transform2D and Projection columns.
template <class B, class M, int I>
struct MemberComponentRule {
	using Base = B;
	using Member = M;
	static M get(const B &p_base) { return p_base[I]; }
	static void set(B &p_base, const M &p_value) { p_base[I] = p_value; }
};

/// Axis `I` of a plane's normal.
template <int I>
struct MemberPlaneNormalAxisRule {
	using Base = Plane;
	using Member = real_t;
	static real_t get(const Plane &p_base) { return p_base.normal[I]; }
	static void set(Plane &p_base, real_t p_value) { p_base.normal[I] = p_value; }
};

struct MemberPlaneDistanceRule {
	using Base = Plane;
	using Member = real_t;
	static real_t get(const Plane &p_base) { return p_base.d; }
	static void set(Plane &p_base, real_t p_value) { p_base.d = p_value; }
};

struct MemberPlaneNormalRule {
	using Base = Plane;
	using Member = Vector3;
	static Vector3 get(const Plane &p_base) { return p_base.normal; }
	static void set(Plane &p_base, const Vector3 &p_value) { p_base.normal = p_value; }
};

/// The position of a Rect2, Rect2i or AABB; the size is kept, so the end moves.
template <class B, class V>
struct MemberBoxPositionRule {
	using Base = B;
	using Member = V;
	static V get(const B &p_base) { return p_base.position; }
	static void set(B &p_base, const V &p_value) { p_base.position = p_value; }
};

template <class B, class V>
struct MemberBoxSizeRule {
	using Base = B;
	using Member = V;
	static V get(const B &p_base) { return p_base.size; }
	static void set(B &p_base, const V &p_value) { p_base.size = p_value; }
};

/// The end corner (position + size); writing it moves only the size. The
/// integer rectangles wrap (their vector arithmetic does).
template <class B, class V>
struct MemberBoxEndRule {
	using Base = B;
	using Member = V;
	static V get(const B &p_base) { return p_base.position + p_base.size; }
	static void set(B &p_base, const V &p_value) { p_base.size = p_value - p_base.position; }
};

/// Column `I` of a Basis, which stores rows: gathered from and scattered
/// to element `I` of each row.
template <int I>
struct MemberBasisColumnRule {
	using Base = Basis;
	using Member = Vector3;
	static Vector3 get(const Basis &p_base) { return Vector3(p_base.rows[0][I], p_base.rows[1][I], p_base.rows[2][I]); }
	static void set(Basis &p_base, const Vector3 &p_value) {
		p_base.rows[0][I] = p_value.x;
		p_base.rows[1][I] = p_value.y;
		p_base.rows[2][I] = p_value.z;
	}
};

struct MemberTransformBasisRule {
	using Base = Transform3D;
	using Member = Basis;
	static const Basis &get(const Transform3D &p_base) { return p_base.basis; }
	static void set(Transform3D &p_base, const Basis &p_value) { p_base.basis = p_value; }
};

struct MemberTransformOriginRule {
	using Base = Transform3D;
	using Member = Vector3;
	static Vector3 get(const Transform3D &p_base) { return p_base.origin; }
	static void set(Transform3D &p_base, const Vector3 &p_value) { p_base.origin = p_value; }
};

/// Channel `I` of a colour in 8 bits: round(c × 255) with halves away from
/// zero, clamped to 0..255; written back as n / 255 after clamping n.
template <int I>
struct MemberColor8Rule {
	using Base = Color;
	using Member = int32_t;
	static int32_t get(const Color &p_base) {
		const float x = std::round(p_base[I] * 255.0f);
		if (!(x > 0.0f)) {
			return 0; // Below zero, and NaN (which has no 8-bit form).
		}
		return x > 255.0f ? 255 : static_cast<int32_t>(x);
	}
	static void set(Color &p_base, int32_t p_value) {
		const int32_t n = p_value < 0 ? 0 : (p_value > 255 ? 255 : p_value);
		p_base[I] = static_cast<float>(n) / 255.0f;
	}
};

/// Hue, saturation and value: read with Color's routines, written by
/// rebuilding the colour from the other two current ones (alpha kept).
struct MemberColorHueRule {
	using Base = Color;
	using Member = real_t;
	static float get(const Color &p_base) { return p_base.get_h(); }
	static void set(Color &p_base, float p_value) { p_base.set_h(p_value); }
};
struct MemberColorSaturationRule {
	using Base = Color;
	using Member = real_t;
	static float get(const Color &p_base) { return p_base.get_s(); }
	static void set(Color &p_base, float p_value) { p_base.set_s(p_value); }
};
struct MemberColorValueRule {
	using Base = Color;
	using Member = real_t;
	static float get(const Color &p_base) { return p_base.get_v(); }
	static void set(Color &p_base, float p_value) { p_base.set_v(p_value); }
};

/// Okhsl components. A write rebuilds the colour from the new component and
/// the other two, then clamps every channel, alpha included, to 0..1.
inline void member_color_clamp_channels(Color &r_color) {
	for (int i = 0; i < 4; i++) {
		r_color[i] = r_color[i] < 0.0f ? 0.0f : (r_color[i] > 1.0f ? 1.0f : r_color[i]);
	}
}
struct MemberColorOkHueRule {
	using Base = Color;
	using Member = real_t;
	static float get(const Color &p_base) { return p_base.get_ok_hsl_h(); }
	static void set(Color &p_base, float p_value) {
		p_base.set_ok_hsl_h(p_value);
		member_color_clamp_channels(p_base);
	}
};
struct MemberColorOkSaturationRule {
	using Base = Color;
	using Member = real_t;
	static float get(const Color &p_base) { return p_base.get_ok_hsl_s(); }
	static void set(Color &p_base, float p_value) {
		p_base.set_ok_hsl_s(p_value);
		member_color_clamp_channels(p_base);
	}
};
struct MemberColorOkLightnessRule {
	using Base = Color;
	using Member = real_t;
	static float get(const Color &p_base) { return p_base.get_ok_hsl_l(); }
	static void set(Color &p_base, float p_value) {
		p_base.set_ok_hsl_l(p_value);
		member_color_clamp_channels(p_base);
	}
};

/// The six accessor forms of one member, from its rule.
///
/// Getters compute the member before they touch the result, so the result
/// may be the base itself.
template <class Rule>
struct MemberSlot {
	using Base = typename Rule::Base;
	using M = typename Rule::Member;
	using Value = VariantElementValue<M>;
	using Held = typename Value::Held;

	static void setter(Variant *p_base, const Variant *p_value, bool &r_valid) {
		M converted;
		if (!Value::accept(*p_value, converted)) {
			r_valid = false;
			return;
		}
		Rule::set(variant_ref<Base>(*p_base), converted);
		r_valid = true;
	}
	static void getter(const Variant *p_base, Variant *r_result) {
		const Held value = Value::to_held(Rule::get(variant_ref<Base>(*p_base)));
		variant_make<Held>(*r_result) = value;
	}
	static void validated_setter(Variant *p_base, const Variant *p_value) {
		Rule::set(variant_ref<Base>(*p_base), Value::from_held(variant_ref<Held>(*p_value)));
	}
	static void validated_getter(const Variant *p_base, Variant *r_result) {
		const Held value = Value::to_held(Rule::get(variant_ref<Base>(*p_base)));
		variant_ref<Held>(*r_result) = value;
	}
	static void ptr_setter(void *p_base, const void *p_value) {
		Rule::set(*static_cast<Base *>(p_base), Value::from_held(*static_cast<const Held *>(p_value)));
	}
	static void ptr_getter(const void *p_base, void *r_result) {
		*static_cast<Held *>(r_result) = Value::to_held(Rule::get(*static_cast<const Base *>(p_base)));
	}
	static Variant::MemberEntry entry() {
		Variant::MemberEntry e;
		e.setter = &setter;
		e.getter = &getter;
		e.validated_setter = &validated_setter;
		e.validated_getter = &validated_getter;
		e.ptr_setter = &ptr_setter;
		e.ptr_getter = &ptr_getter;
		e.type = Value::TYPE;
		return e;
	}
};

/// Registers one member (generated code calls this once per table row).
template <class Rule>
void register_member(Variant::Type p_type, const char *p_name) {
	variant_add_member(p_type, p_name, MemberSlot<Rule>::entry());
}
