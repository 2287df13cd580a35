#pragma once

// One IPv4 or IPv6 address, or the wildcard that stands for any address
// when binding. Every address is kept in IPv6 form (IPv4 addresses in the
// IPv4-mapped form ::ffff:a.b.c.d) so that sockets, peers and the resolver
// deal with one representation.

#include "core/string/ustring.h"

#include <cstdint>

/// An address value: sixteen bytes in network order plus a valid and a
/// wildcard flag. Plain value type; no thread rules of its own.
struct IPAddress {
private:
	/// The address bytes in network order (also eight big-endian 16-bit groups).
	uint8_t field8[16] = {};
	/// The bytes hold a parsed or received address.
	bool valid = false;
	/// The address stands for any address (never valid at the same time).
	bool wildcard = false;

	void _parse_ipv6(const String &p_string);

public:
	/// Parses dotted IPv4 text from `p_start` into the four bytes at `r_dest`.
	/// Each of the four dot-separated slices gives its integer value reduced
	/// to the low 8 bits (no range check); any other slice count is reported
	/// and writes nothing.
	static void _parse_ipv4(const String &p_string, int p_start, uint8_t *r_dest);

	/// Equal when both are valid and their sixteen bytes are equal: an
	/// address that is not valid (the wildcard included) equals nothing.
	bool operator==(const IPAddress &p_other) const;
	bool operator!=(const IPAddress &p_other) const { return !(*this == p_other); }

	/// Back to the empty form: sixteen zero bytes, both flags clear.
	void clear();
	bool is_wildcard() const { return wildcard; }
	bool is_valid() const { return valid; }
	/// Whether the bytes have the IPv4-mapped shape (flags are not looked at).
	bool is_ipv4() const;
	/// The four IPv4 bytes (12 to 15); reported, but still returned, when
	/// the address is not IPv4.
	const uint8_t *get_ipv4() const;
	/// Makes this the valid IPv4 address of the four bytes at `p_ip`.
	void set_ipv4(const uint8_t *p_ip);
	/// The sixteen address bytes.
	const uint8_t *get_ipv6() const { return field8; }
	/// Makes this the valid IPv6 address of the sixteen bytes at `p_ip`.
	void set_ipv6(const uint8_t *p_ip);

	/// "*" for the wildcard, "" when neither valid nor wildcard, dotted
	/// decimal for IPv4, else eight lower-case hexadecimal groups joined by
	/// ":" with no shortening of zero groups.
	operator String() const;

	/// The empty address.
	IPAddress() = default;
	/// Parses address text: "*" is the wildcard; a text with ':' is IPv6;
	/// four dot-separated slices are IPv4; anything else is reported and
	/// gives the empty address. Explicit, so text never becomes an address
	/// by accident and a `Variant` converts through its own conversion.
	explicit IPAddress(const String &p_string);
	/// The valid IPv4 address a.b.c.d (each the low 8 bits of its argument).
	IPAddress(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d);
};
