#include "core/math/color.h"
#include "core/string/ustring.h"

#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string std_str(const String &p_str) {
	return std::string(p_str.utf8().get_data());
}

void expect_color(const Color &p_actual, const Color &p_expected) {
	EXPECT_EQ(p_actual.r, p_expected.r);
	EXPECT_EQ(p_actual.g, p_expected.g);
	EXPECT_EQ(p_actual.b, p_expected.b);
	EXPECT_EQ(p_actual.a, p_expected.a);
}

TEST(ColorText, ToHtml) {
	struct Case {
		Color color;
		bool alpha;
		const char *text;
	};
	const Case cases[] = {
		{ Color(1, 0.5f, 0, 1), false, "ff8000" },
		{ Color(1, 0.5f, 0, 1), true, "ff8000ff" },
		{ Color(2.0f, -1.0f, 0.5f / 255.0f, 0), true, "ff000100" }, // Saturates; 0.5 rounds up.
		{ Color(0.2f, 0.4f, 0.6f, 0.8f), true, "336699cc" },
		{ Color(), true, "000000ff" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(std_str(c.color.to_html(c.alpha)), c.text);
	}
}

TEST(ColorText, HtmlParsesAllForms) {
	struct Case {
		const char *code;
		Color expected;
	};
	const Case cases[] = {
		{ "#FF000080", Color(1, 0, 0, 128.0f / 255.0f) },
		{ "f00", Color(1, 0, 0, 1) },
		{ "#ABCD", Color(10.0f / 15.0f, 11.0f / 15.0f, 12.0f / 15.0f, 13.0f / 15.0f) },
		{ "336699", Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1) },
		{ "#aBcDeF01", Color(0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1 / 255.0f) },
	};
	for (const Case &c : cases) {
		ErrorCapture capture;
		expect_color(Color::html(c.code), c.expected);
		EXPECT_TRUE(capture.reports.empty()) << c.code;
	}
}

TEST(ColorText, HtmlRoundTripsToHtml) {
	const Color colors[] = { Color(1, 0.5f, 0, 1), Color(0.2f, 0.4f, 0.6f, 0.8f), Color(0, 0, 0, 0), Color(1, 1, 1, 1) };
	for (const Color &c : colors) {
		const String text = c.to_html(true);
		EXPECT_EQ(std_str(Color::html(text).to_html(true)), std_str(text));
		EXPECT_EQ(Color::html("#" + text).to_rgba32(), c.to_rgba32());
	}
}

TEST(ColorText, HtmlReportsBadCodes) {
	struct Case {
		const char *code;
		const char *condition; // nullptr: no report at all.
	};
	const Case cases[] = {
		{ "", nullptr },
		{ "#", "Method/function failed. Returning: Color()" },
		{ "12345", "Method/function failed. Returning: Color()" },
		{ "#GG0000", "Condition \"r < 0.0f\" is true. Returning: Color()" },
		{ "#1G0000", "Condition \"r < 0.0f\" is true. Returning: Color()" },
		{ "#00GG00", "Condition \"g < 0.0f\" is true. Returning: Color()" },
		{ "#0000G0", "Condition \"b < 0.0f\" is true. Returning: Color()" },
		{ "#000000zz", "Condition \"a < 0.0f\" is true. Returning: Color()" },
		{ "00z", "Condition \"b < 0.0f\" is true. Returning: Color()" },
	};
	for (const Case &c : cases) {
		ErrorCapture capture;
		expect_color(Color::html(c.code), Color());
		if (c.condition == nullptr) {
			EXPECT_TRUE(capture.reports.empty()) << c.code;
			continue;
		}
		ASSERT_EQ(capture.reports.size(), 1u) << c.code;
		EXPECT_EQ(capture.reports[0].function, "html");
		EXPECT_EQ(capture.reports[0].error, c.condition);
		EXPECT_EQ(capture.reports[0].message, std::string("Invalid color code: ") + c.code + ".");
	}
}

TEST(ColorText, HtmlIsValid) {
	struct Case {
		String code;
		bool valid;
	};
	const Case cases[] = {
		{ "#123", true },
		{ "123", true },
		{ "#1234", true },
		{ "#123456", true },
		{ "#12345678", true },
		{ "AbCdEf", true },
		{ "", false },
		{ "#", false },
		{ "#12", false },
		{ "#12345", false },
		{ "#1234567", false },
		{ "#123456789", false },
		{ "#12345g", false },
		{ "##123", false },
		// A non-ASCII character whose low byte is a digit ('1' + 0x100) is not a digit.
		{ String(U"12\u0131"), false },
		{ String(U"#12\u00e9456"), false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Color::html_is_valid(c.code), c.valid) << std_str(c.code);
		EXPECT_EQ(c.code.is_valid_html_color(), c.valid) << std_str(c.code);
	}
}

TEST(ColorText, NamedTable) {
	ASSERT_EQ(Color::get_named_color_count(), 146);
	EXPECT_EQ(std_str(Color::get_named_color_name(0)), "ALICE_BLUE");
	EXPECT_EQ(std_str(Color::get_named_color_name(145)), "YELLOW_GREEN");
	expect_color(Color::get_named_color(0), Color(240 / 255.0f, 248 / 255.0f, 1, 1));
	expect_color(Color::get_named_color(145), Color(154 / 255.0f, 205 / 255.0f, 50 / 255.0f, 1));

	struct Case {
		const char *name;
		int r, g, b, a;
	};
	const Case cases[] = {
		{ "TRANSPARENT", 255, 255, 255, 0 },
		{ "GRAY", 190, 190, 190, 255 },
		{ "WEB_GRAY", 128, 128, 128, 255 },
		{ "GREEN", 0, 255, 0, 255 },
		{ "WEB_GREEN", 0, 128, 0, 255 },
		{ "MAROON", 176, 48, 96, 255 },
		{ "PURPLE", 160, 32, 240, 255 },
		{ "REBECCA_PURPLE", 102, 51, 153, 255 },
		{ "DARK_SLATE_GRAY", 47, 79, 79, 255 },
	};
	for (const Case &c : cases) {
		ErrorCapture capture;
		expect_color(Color::named(c.name), Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
		EXPECT_TRUE(capture.reports.empty()) << c.name;
	}

	// Every row is found under its own name, names are unique, and the order
	// is alphabetical word by word (so SEA_GREEN precedes SEASHELL).
	for (int i = 0; i < Color::get_named_color_count(); i++) {
		EXPECT_EQ(Color::find_named_color(Color::get_named_color_name(i)), i);
		EXPECT_EQ(Color::get_named_color(i).a, i == Color::find_named_color("TRANSPARENT") ? 0.0f : 1.0f);
	}
	EXPECT_EQ(Color::find_named_color("SEA_GREEN") + 1, Color::find_named_color("SEASHELL"));

	ErrorCapture capture;
	expect_color(Color::get_named_color(146), Color());
	expect_color(Color::get_named_color(-1), Color());
	EXPECT_TRUE(Color::get_named_color_name(146).is_empty());
	EXPECT_EQ(capture.reports.size(), 3u);
}

TEST(ColorText, FindNamedColorNormalises) {
	struct Case {
		String name;
		int index;
	};
	const Case cases[] = {
		{ "alice blue", 0 },
		{ "Alice-Blue", 0 },
		{ "alice_blue", 0 },
		{ "ALICEBLUE", 0 },
		{ "a.l'i-c e_blue", 0 },
		{ "Web Gray", Color::find_named_color("WEB_GRAY") },
		{ "dark-slate gray", Color::find_named_color("DARK_SLATE_GRAY") },
		{ "ALICE BLUE 2", -1 },
		{ "", -1 },
		{ "nocolour", -1 },
		{ String(U"r\u00e9d"), -1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Color::find_named_color(c.name), c.index) << std_str(c.name);
	}
	EXPECT_NE(Color::find_named_color("WEB_GRAY"), -1);
}

TEST(ColorText, NamedAndFromString) {
	const Color fallback(0.25f, 0.5f, 0.75f, 0.5f);
	{
		ErrorCapture capture;
		expect_color(Color::from_string("dark-slate gray", fallback), Color::named("DARK_SLATE_GRAY"));
		expect_color(Color::from_string("#f00", fallback), Color(1, 0, 0, 1));
		expect_color(Color::from_string("nonsense", fallback), fallback);
		expect_color(Color::from_string("#12345", fallback), fallback);
		expect_color(Color::named("nonsense", fallback), fallback);
		EXPECT_TRUE(capture.reports.empty());
	}
	{
		ErrorCapture capture;
		expect_color(Color::named("nonsense"), Color());
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].function, "named");
		EXPECT_EQ(capture.reports[0].error, "Method/function failed. Returning: Color()");
		EXPECT_EQ(capture.reports[0].message, "Invalid color name: nonsense.");
	}
}

TEST(ColorText, StringConstructors) {
	ErrorCapture capture;
	expect_color(Color(String("#ff000080")), Color(1, 0, 0, 128.0f / 255.0f));
	expect_color(Color(String("red")), Color(1, 0, 0, 1));
	expect_color(Color(String("#ff000080"), 0.25f), Color(1, 0, 0, 0.25f));
	expect_color(Color(String("transparent"), 0.5f), Color(1, 1, 1, 0.5f));
	EXPECT_TRUE(capture.reports.empty());

	// An unknown name reports from `named`; the alpha form still applies its alpha.
	expect_color(Color(String("#12345")), Color());
	expect_color(Color(String("nonsense"), 0.5f), Color(0, 0, 0, 0.5f));
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[0].function, "named");
	EXPECT_EQ(capture.reports[0].message, "Invalid color name: #12345.");
	EXPECT_EQ(capture.reports[1].message, "Invalid color name: nonsense.");
}

} // namespace
