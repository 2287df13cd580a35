#include "core/math/rect2.h"
#include "core/math/rect2i.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(Rect2, HasPointEdges) {
	struct Case {
		Vector2 point;
		bool inside;
	};
	const Case cases[] = {
		{ Vector2(0, 0), true }, // Left/top edges are inside.
		{ Vector2(5, 5), true },
		{ Vector2(9.999f, 9.999f), true },
		{ Vector2(10, 5), false }, // Right/bottom edges are outside.
		{ Vector2(5, 10), false },
		{ Vector2(-0.001f, 5), false },
		{ Vector2(5, -0.001f), false },
	};
	const Rect2 rect(0, 0, 10, 10);
	const Rect2i recti(0, 0, 10, 10);
	for (const Case &c : cases) {
		EXPECT_EQ(rect.has_point(c.point), c.inside) << c.point.x << ", " << c.point.y;
		if (c.point == c.point.floor()) {
			EXPECT_EQ(recti.has_point(Vector2i(int(c.point.x), int(c.point.y))), c.inside);
		}
	}
	EXPECT_FALSE(Rect2(0, 0, -4, 6).has_point(Vector2(-2, 1))); // Negative sizes are not normalised.
}

TEST(Rect2, IntersectsAndIntersection) {
	struct Case {
		Rect2 other;
		bool without_borders;
		bool with_borders;
		Rect2 intersection;
	};
	const Rect2 rect(0, 0, 10, 10);
	const Case cases[] = {
		{ Rect2(10, 0, 5, 5), false, true, Rect2() }, // Shares an edge.
		{ Rect2(10, 10, 5, 5), false, true, Rect2() }, // Shares a corner.
		{ Rect2(20, 20, 5, 5), false, false, Rect2() },
		{ Rect2(-5, -5, 10, 10), true, true, Rect2(0, 0, 5, 5) },
		{ Rect2(2, 3, 4, 5), true, true, Rect2(2, 3, 4, 5) },
		{ Rect2(5, -5, 20, 30), true, true, Rect2(5, 0, 5, 10) },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(rect.intersects(c.other), c.without_borders);
		EXPECT_EQ(rect.intersects(c.other, true), c.with_borders);
		EXPECT_EQ(rect.intersection(c.other), c.intersection);
		const Rect2i recti(0, 0, 10, 10);
		const Rect2i otheri(int(c.other.position.x), int(c.other.position.y), int(c.other.size.x), int(c.other.size.y));
		EXPECT_EQ(recti.intersects(otheri), c.without_borders);
		const Rect2i expected(int(c.intersection.position.x), int(c.intersection.position.y), int(c.intersection.size.x),
				int(c.intersection.size.y));
		EXPECT_EQ(recti.intersection(otheri), expected);
	}
}

TEST(Rect2, EnclosesMergeExpandSupport) {
	const Rect2 rect(0, 0, 10, 10);
	EXPECT_TRUE(rect.encloses(Rect2(0, 0, 10, 10)));
	EXPECT_FALSE(rect.encloses(Rect2(5, 5, 6, 1)));
	EXPECT_FALSE(rect.encloses(Rect2(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1)));
	EXPECT_TRUE(Rect2i(0, 0, 10, 10).encloses(Rect2i(0, 0, 10, 10)));
	EXPECT_FALSE(Rect2i(0, 0, 10, 10).encloses(Rect2i(5, 5, 6, 1)));

	EXPECT_EQ(Rect2(0, 0, 2, 2).merge(Rect2(5, -1, 1, 1)), Rect2(0, -1, 6, 3));
	EXPECT_EQ(Rect2i(0, 0, 2, 2).merge(Rect2i(5, 5, 1, 1)), Rect2i(0, 0, 6, 6));
	EXPECT_EQ(Rect2(0, 0, 1, 1).expand(Vector2(5, -2)), Rect2(0, -2, 5, 3));
	EXPECT_EQ(Rect2i(0, 0, 1, 1).expand(Vector2i(5, -2)), Rect2i(0, -2, 5, 3));
	EXPECT_EQ(Rect2(1, 2, 3, 4).get_support(Vector2(1, -1)), Vector2(4, 2));
	EXPECT_EQ(Rect2(1, 2, 3, 4).get_support(Vector2(0, 0)), Vector2(1, 2));
}

TEST(Rect2, GrowAndAbs) {
	const Rect2 rect(0, 0, 10, 10);
	struct Case {
		int side;
		Rect2 expected;
	};
	const Case cases[] = {
		{ SIDE_LEFT, Rect2(-2, 0, 12, 10) },
		{ SIDE_TOP, Rect2(0, -2, 10, 12) },
		{ SIDE_RIGHT, Rect2(0, 0, 12, 10) },
		{ SIDE_BOTTOM, Rect2(0, 0, 10, 12) },
		{ 7, rect },
		{ -1, rect },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(rect.grow_side(c.side, 2), c.expected) << c.side;
		const Rect2i expected(int(c.expected.position.x), int(c.expected.position.y), int(c.expected.size.x), int(c.expected.size.y));
		EXPECT_EQ(Rect2i(0, 0, 10, 10).grow_side(c.side, 2), expected) << c.side;
	}
	EXPECT_EQ(rect.grow(1.5f), Rect2(-1.5f, -1.5f, 13, 13));
	EXPECT_EQ(rect.grow_individual(1, 2, 3, 4), Rect2(-1, -2, 14, 16));
	EXPECT_EQ(Rect2i(0, 0, 10, 10).grow(-1), Rect2i(1, 1, 8, 8));
	EXPECT_EQ(Rect2i(0, 0, 10, 10).grow_individual(1, 2, 3, 4), Rect2i(-1, -2, 14, 16));

	EXPECT_EQ(Rect2(0, 0, -4, 6).abs(), Rect2(-4, 0, 4, 6));
	EXPECT_FALSE(Rect2(0, 0, -4, 6).has_area());
	EXPECT_EQ(Rect2(0, 0, -4, 6).get_area(), -24.0f);
	EXPECT_TRUE(Rect2(0, 0, 1, 1).has_area());
	EXPECT_EQ(Rect2i(3, 3, -4, -5).abs(), Rect2i(-1, -2, 4, 5));
	const int32_t most_negative = std::numeric_limits<int32_t>::min();
	EXPECT_EQ(Rect2i(0, 0, most_negative, 1).abs().size.x, most_negative);
}

TEST(Rect2, Centers) {
	EXPECT_EQ(Rect2i(0, 0, 5, 5).get_center(), Vector2i(2, 2));
	EXPECT_EQ(Rect2i(0, 0, -5, -5).get_center(), Vector2i(-2, -2));
	EXPECT_EQ(Rect2(0, 0, 3, 3).get_center(), Vector2(1.5f, 1.5f));
	EXPECT_FALSE(Rect2i(0, 0, 0, 5).has_area());
}

} // namespace
