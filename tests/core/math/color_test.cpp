#include "core/math/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(Color, PackingWrapsPerChannel) {
	const Color c(1, 0.5f, 0, 1);
	EXPECT_EQ(c.to_rgba32(), 0xFF8000FFu);
	EXPECT_EQ(c.to_argb32(), 0xFFFF8000u);
	EXPECT_EQ(c.to_abgr32(), 0xFF0080FFu);
	EXPECT_EQ(Color(1, 0, 0, 1).to_rgba64(), 0xFFFF00000000FFFFull);
	EXPECT_EQ(Color(1, 0, 0, 1).to_argb64(), 0xFFFFFFFF00000000ull);
	EXPECT_EQ(Color(1, 0, 0, 1).to_abgr64(), 0xFFFF00000000FFFFull);
	EXPECT_EQ(Color(2.0f, 0, 0, 0).to_rgba32() >> 24, 0xFEu); // 510 & 255.
	EXPECT_EQ(Color(1.5f, 0, 0, 0).to_rgba32() >> 24, 127u); // 383 & 255.
	EXPECT_EQ(Color(-0.1f, 0, 0, 0).to_rgba32() >> 24, 230u);
	// Out of the int32 range and NaN are defined (saturate, NaN as 0).
	EXPECT_EQ(Color(NaN, 1e30f, 0, 0).to_rgba32(), 0x00FF0000u);
}

TEST(Color, ClampInvertApprox) {
	const Color c = Color(-1, 2, 0.5f, NaN).clamp(Color(0, 0, 0, 0), Color(1, 1, 1, 1));
	EXPECT_EQ(c.r, 0.0f);
	EXPECT_EQ(c.g, 1.0f);
	EXPECT_EQ(c.b, 0.5f);
	EXPECT_TRUE(std::isnan(c.a));
	EXPECT_TRUE(Color(0.2f, 0.4f, 0.6f, 0.8f).inverted().is_equal_approx(Color(0.8f, 0.6f, 0.4f, 0.8f)));
	EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.8f).inverted().a, 0.8f);
	EXPECT_TRUE(Color(NaN, 0, 0, 1).is_same(Color(NaN, 0, 0, 1)));
	EXPECT_FALSE(Color(0, 0, 0, 1).is_same(Color(0, 0, 0, 0.5f)));
}

TEST(Color, Hsv) {
	struct Case {
		Color c;
		float h;
	} cases[] = {
		{ Color(1, 0, 0), 0 }, { Color(0, 1, 0), 1.0f / 3.0f }, { Color(0, 0, 1), 2.0f / 3.0f }, { Color(1, 0, 1), 5.0f / 6.0f }, { Color(0.4f, 0.4f, 0.4f), 0 },
	};
	for (const Case &c : cases) {
		EXPECT_NEAR(c.c.get_h(), c.h, 1e-6);
	}
	EXPECT_EQ(Color(0.5f, 0.25f, 0).get_s(), 1.0f);
	EXPECT_EQ(Color(0, 0, 0).get_s(), 0.0f);
	EXPECT_EQ(Color(0.2f, 0.7f, 0.1f).get_v(), 0.7f);

	EXPECT_EQ(Color::from_hsv(1.0f, 1, 1, 1), Color(1, 0, 0, 1));
	EXPECT_TRUE(Color::from_hsv(-0.1f, 1, 1, 1).is_equal_approx(Color::from_hsv(0.9f, 1, 1, 1)));
	// The hue is wrapped first, so every negative hue names its positive twin.
	EXPECT_TRUE(Color::from_hsv(-0.3f, 1, 1, 1).is_equal_approx(Color::from_hsv(0.7f, 1, 1, 1)));
	EXPECT_EQ(Color::from_hsv(NaN, 0, 0.5f, 1), Color(0.5f, 0.5f, 0.5f, 1));
	// Round trip.
	const Color c(0.3f, 0.6f, 0.9f, 0.4f);
	EXPECT_TRUE(Color::from_hsv(c.get_h(), c.get_s(), c.get_v(), c.a).is_equal_approx(c));
}

TEST(Color, Okhsl) {
	EXPECT_EQ(Color::from_ok_hsl(0.3f, 0.7f, 1, 1), Color(1, 1, 1, 1));
	EXPECT_EQ(Color::from_ok_hsl(0.3f, 0.7f, 0, 1.5f), Color(0, 0, 0, 1));
	EXPECT_EQ(Color(0, 0, 0).get_ok_hsl_s(), 0.0f);
	EXPECT_EQ(Color(0, 0, 0).get_ok_hsl_h(), 0.0f);
	EXPECT_NEAR(Color(1, 1, 1).get_ok_hsl_l(), 1.0f, 1e-5);
	// Round trips through the colour space.
	const Color samples[] = { Color(0.8f, 0.3f, 0.2f), Color(0.1f, 0.6f, 0.4f), Color(0.3f, 0.35f, 0.9f) };
	for (const Color &c : samples) {
		const Color back = Color::from_ok_hsl(c.get_ok_hsl_h(), c.get_ok_hsl_s(), c.get_ok_hsl_l(), c.a);
		EXPECT_NEAR(back.r, c.r, 2e-3);
		EXPECT_NEAR(back.g, c.g, 2e-3);
		EXPECT_NEAR(back.b, c.b, 2e-3);
	}
	// Pure sRGB red has the Okhsl hue of about 29 degrees and full saturation.
	EXPECT_NEAR(Color(1, 0, 0).get_ok_hsl_h() * 360.0f, 29.2f, 0.5f);
	EXPECT_NEAR(Color(1, 0, 0).get_ok_hsl_s(), 1.0f, 2e-3);
}

TEST(Color, Rgbe9995) {
	EXPECT_EQ(Color::from_rgbe9995(0), Color(0, 0, 0, 1));
	const uint32_t ones = (24u << 27) | (1u << 18) | (1u << 9) | 1u;
	EXPECT_EQ(Color::from_rgbe9995(ones), Color(1, 1, 1, 1));
	const uint32_t mixed = (15u << 27) | (256u << 9) | 511u;
	EXPECT_EQ(Color::from_rgbe9995(mixed), Color(511.0f / 512.0f, 0.5f, 0, 1));
}

} // namespace
