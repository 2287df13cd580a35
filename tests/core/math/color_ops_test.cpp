#include "core/math/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ColorOps, LightenDarkenLuminance) {
	const Color c(0.2f, 0.4f, 0.6f, 0.5f);
	EXPECT_TRUE(c.lightened(0.5f).is_equal_approx(Color(0.6f, 0.7f, 0.8f, 0.5f)));
	EXPECT_TRUE(c.darkened(0.5f).is_equal_approx(Color(0.1f, 0.2f, 0.3f, 0.5f)));
	EXPECT_TRUE(c.lightened(2).is_equal_approx(Color(1.8f, 1.6f, 1.4f, 0.5f))); // Not clamped.
	EXPECT_FLOAT_EQ(Color(1, 1, 1).get_luminance(), 1.0f);
	EXPECT_FLOAT_EQ(Color(0, 1, 0).get_luminance(), 0.7152f);
}

TEST(ColorOps, Blend) {
	EXPECT_EQ(Color(1, 0, 0, 1).blend(Color(0, 0, 1, 1)), Color(0, 0, 1, 1));
	EXPECT_EQ(Color(1, 0, 0, 1).blend(Color(0, 0, 1, 0)), Color(1, 0, 0, 1));
	EXPECT_TRUE(Color(1, 0, 0, 1).blend(Color(0, 0, 1, 0.5f)).is_equal_approx(Color(0.5f, 0, 0.5f, 1)));
	EXPECT_EQ(Color(1, 1, 1, 0).blend(Color(1, 1, 1, 0)), Color(0, 0, 0, 0)); // Nothing visible.
}

TEST(ColorOps, SrgbCurves) {
	struct Case {
		float srgb;
		float linear;
	};
	const Case cases[] = { { 0, 0 }, { 1, 1 }, { 0.5f, 0.21404114f }, { 0.04f, 0.04f / 12.92f } };
	for (const Case &c : cases) {
		const Color linear = Color(c.srgb, c.srgb, c.srgb, 0.25f).srgb_to_linear();
		EXPECT_NEAR(linear.r, c.linear, 1e-6f) << c.srgb;
		EXPECT_EQ(linear.a, 0.25f);
		EXPECT_NEAR(Color(c.linear, 0, 0).linear_to_srgb().r, c.srgb, 1e-5f) << c.srgb;
	}
}

TEST(ColorOps, FromIntegers) {
	EXPECT_EQ(Color::hex(0xFF800040), Color(1, 128 / 255.0f, 0, 64 / 255.0f));
	EXPECT_EQ(Color::hex64(0xFFFF00008000FFFFull), Color(1, 0, 32768 / 65535.0f, 1));
	EXPECT_EQ(Color::from_rgba8(255, 0, 510), Color(1, 0, 2, 1));
	for (uint32_t packed : { 0x00000000u, 0x12345678u, 0xFFFFFFFFu, 0x80FF0180u }) {
		EXPECT_EQ(Color::hex(packed).to_rgba32(), packed);
	}
}

} // namespace
