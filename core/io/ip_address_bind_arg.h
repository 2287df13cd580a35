#pragma once

// Method-bind conversion of `IPAddress`: scripts never see the type itself.
// An address argument arrives as a value converted with the `Variant`
// conversion (four numbers, or text parsed as an address); an address
// result reaches scripts as its text form.

#include "core/io/ip_address.h"
#include "core/object/bind_arg.h"

/// A byte, int32, int64, float32 or float64 packed array of exactly four
/// elements is the IPv4 address of their low 8 bits; any other value is
/// parsed from its display text ("*" being the wildcard). Also what
/// `Variant::operator IPAddress` answers.
IPAddress ip_address_from_variant(const Variant &p_value);

template <>
struct BindArg<IPAddress> {
	static constexpr Variant::Type TYPE = Variant::STRING;
	static PropertyInfo info() { return PropertyInfo(TYPE, String()); }
	static IPAddress from_variant(const Variant &p_value) { return ip_address_from_variant(p_value); }
	static IPAddress from_payload(const Variant &p_value) { return IPAddress(VariantTraits<String>::get(p_value)); }
	static IPAddress from_ptr(const void *p_ptr) { return IPAddress(*static_cast<const String *>(p_ptr)); }
	static Variant to_variant(const IPAddress &p_value) { return Variant(String(p_value)); }
	static void to_payload(Variant *r_ret, const IPAddress &p_value) { *r_ret = Variant(String(p_value)); }
	static void to_ptr(void *r_ret, const IPAddress &p_value) { *static_cast<String *>(r_ret) = String(p_value); }
};
