#include "core/io/ip_address.h"
#include "core/io/ip_address_bind_arg.h"

#include "core/variant/variant.h"
#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ParseCase {
	const char *text;
	/// Text form after parsing.
	const char *printed;
	bool valid;
	bool wildcard;
	bool ipv4;
	/// A report expected while parsing ("" for none).
	const char *report;
};

const ParseCase PARSE_CASES[] = {
	{ "*", "*", false, true, false, "" },
	{ "127.0.0.1", "127.0.0.1", true, false, true, "" },
	{ "1.2.3", "", false, false, false, "Invalid IP address." },
	{ "", "", false, false, false, "Invalid IP address." },
	{ "1.2.3.4.5", "", false, false, false, "Invalid IP address." },
	{ "localhost", "", false, false, false, "Invalid IP address." },
	{ "::", "0:0:0:0:0:0:0:0", true, false, false, "" },
	{ "::1", "0:0:0:0:0:0:0:1", true, false, false, "" },
	{ "1::", "1:0:0:0:0:0:0:0", true, false, false, "" },
	{ "::ffff:10.0.0.1", "10.0.0.1", true, false, true, "" },
	{ "1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304", true, false, false, "" },
	{ "12345::", "1234:0:0:0:0:0:0:0", true, false, false, "" },
	{ "fe80::ABCD:1", "fe80:0:0:0:0:0:abcd:1", true, false, false, "" },
	{ "2001:db8:0:0:1:0:0:ff", "2001:db8:0:0:1:0:0:ff", true, false, false, "" },
	{ "1:g::", "0:0:0:0:0:0:0:0", true, false, false, "Invalid character in IPv6 address: 1:g::." },
	{ "1.2.3.300", "1.2.3.44", true, false, true, "" },
	{ "1.2.3.-1", "1.2.3.255", true, false, true, "" },
	{ "1..2.3", "1.0.2.3", true, false, true, "" },
	// An IPv4 tail of three slices: reported, those bytes stay zero.
	{ "::1.2.3", "0:0:0:0:0:0:0:0", true, false, false, "Invalid IP address string: 1.2.3." },
	// A '.' inside a group that is not the tail: that group stays zero.
	{ "1.2:3::", "0:3:0:0:0:0:0:0", true, false, false, "Invalid character in IPv6 address: 1.2:3::." },
	// More than eight groups, a second gap, or a tail after seven groups
	// would write past the sixteen bytes: refused, all zero.
	{ "1:2:3:4:5:6:7:8:9", "0:0:0:0:0:0:0:0", true, false, false, "Invalid IPv6 address (too many groups or gaps): 1:2:3:4:5:6:7:8:9." },
	{ "1::2::3", "0:0:0:0:0:0:0:0", true, false, false, "Invalid IPv6 address (too many groups or gaps): 1::2::3." },
	{ ":::", "0:0:0:0:0:0:0:0", true, false, false, "Invalid IPv6 address (too many groups or gaps): :::." },
	{ "1:2:3:4:5:6:7:1.2.3.4", "0:0:0:0:0:0:0:0", true, false, false, "Invalid IPv6 address (too many groups or gaps): 1:2:3:4:5:6:7:1.2.3.4." },
	{ "1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8", true, false, false, "" },
	{ "1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0", true, false, false, "" },
};

class IPAddressParse : public testing::TestWithParam<ParseCase> {};

TEST_P(IPAddressParse, ParsesAndPrints) {
	const ParseCase &c = GetParam();
	ErrorCapture capture;
	const IPAddress ip{ String(c.text) };
	EXPECT_EQ(ip.is_valid(), c.valid);
	EXPECT_EQ(ip.is_wildcard(), c.wildcard);
	EXPECT_EQ(ip.is_ipv4(), c.ipv4);
	EXPECT_EQ(String(ip), String(c.printed));
	if (c.report[0] == '\0') {
		EXPECT_TRUE(capture.reports.empty());
	} else {
		EXPECT_TRUE(capture.has(c.report)) << (capture.reports.empty() ? "" : capture.reports[0].error + " / " + capture.reports[0].message);
	}
}

INSTANTIATE_TEST_SUITE_P(Table, IPAddressParse, testing::ValuesIn(PARSE_CASES));

TEST(IPAddress, LoopbackBytesAreMapped) {
	const IPAddress ip{ String("127.0.0.1") };
	const uint8_t expected[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127, 0, 0, 1 };
	EXPECT_EQ(memcmp(ip.get_ipv6(), expected, 16), 0);
	const uint8_t *v4 = ip.get_ipv4();
	EXPECT_EQ(v4[0], 127);
	EXPECT_EQ(v4[3], 1);
}

TEST(IPAddress, Ipv4OfIpv6AddressIsReportedButReturned) {
	const IPAddress ip{ String("::1") };
	ErrorCapture capture;
	const uint8_t *v4 = ip.get_ipv4();
	EXPECT_EQ(v4, ip.get_ipv6() + 12);
	EXPECT_TRUE(capture.has("IPv4 requested, but current IP is IPv6."));
}

TEST(IPAddress, EqualityNeedsTwoValidAddresses) {
	EXPECT_TRUE(IPAddress(String("10.0.0.1")) == IPAddress(10, 0, 0, 1));
	EXPECT_TRUE(IPAddress(String("::ffff:10.0.0.1")) == IPAddress(10, 0, 0, 1));
	EXPECT_FALSE(IPAddress(String("10.0.0.2")) == IPAddress(10, 0, 0, 1));
	EXPECT_FALSE(IPAddress() == IPAddress());
	EXPECT_FALSE(IPAddress(String("*")) == IPAddress(String("*")));
}

TEST(IPAddress, SettersMakeValidAddresses) {
	IPAddress ip{ String("*") };
	const uint8_t v4[4] = { 192, 168, 1, 2 };
	ip.set_ipv4(v4);
	EXPECT_TRUE(ip.is_valid());
	EXPECT_FALSE(ip.is_wildcard());
	EXPECT_EQ(String(ip), String("192.168.1.2"));
	const uint8_t v6[16] = { 0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34 };
	ip.set_ipv6(v6);
	EXPECT_EQ(String(ip), String("2001:db8:0:0:0:0:0:1234"));
	ip.clear();
	EXPECT_FALSE(ip.is_valid());
	EXPECT_EQ(String(ip), String());
}

TEST(IPAddress, FromVariant) {
	ensure_variant_tables();
	PackedInt32Array ints;
	for (int v : { 192, 168, 0, 1 }) {
		ints.push_back(v);
	}
	EXPECT_EQ(String(ip_address_from_variant(Variant(ints))), String("192.168.0.1"));

	PackedInt32Array wrapped;
	for (int v : { 256, 1, 2, 3 }) {
		wrapped.push_back(v);
	}
	EXPECT_EQ(String(ip_address_from_variant(Variant(wrapped))), String("0.1.2.3"));

	PackedByteArray bytes;
	for (int v : { 10, 0, 0, 7 }) {
		bytes.push_back(uint8_t(v));
	}
	EXPECT_EQ(String(ip_address_from_variant(Variant(bytes))), String("10.0.0.7"));

	PackedFloat64Array floats;
	for (double v : { 1.0, 2.0, 3.0, 4.0 }) {
		floats.push_back(v);
	}
	EXPECT_EQ(String(ip_address_from_variant(Variant(floats))), String("1.2.3.4"));

	EXPECT_EQ(String(ip_address_from_variant(Variant(String("::1")))), String("0:0:0:0:0:0:0:1"));
	// The `Variant` conversion answers the same.
	const IPAddress converted = Variant(ints);
	EXPECT_EQ(String(converted), String("192.168.0.1"));
	EXPECT_TRUE(ip_address_from_variant(Variant(String("*"))).is_wildcard());

	// Three numbers are read as the text "[1, 2, 3]", which is no address.
	PackedInt32Array three;
	for (int v : { 1, 2, 3 }) {
		three.push_back(v);
	}
	ErrorCapture capture;
	EXPECT_FALSE(ip_address_from_variant(Variant(three)).is_valid());
	EXPECT_TRUE(capture.has("Invalid IP address."));
}

} // namespace
