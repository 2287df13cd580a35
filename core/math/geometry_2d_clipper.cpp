// Polygon boolean operations and offsetting of `Geometry2D`.
//
// The geometry is done by the Clipper library (Debian's polyclipping, an
// integer-coordinate library). This file is the only place that knows it:
// engine polygons are scaled to 64-bit integer grids, clipped or offset, and
// scaled back. Boolean operations use a grid of 2^17 steps per unit (so every
// result coordinate is a multiple of 2^-17 before narrowing to float);
// offsetting uses 10^5 steps per unit with an arc tolerance of 0.25 units.

#include "core/math/geometry_2d.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <exception>

namespace {

constexpr double BOOLEAN_SCALE = 131072.0; // 2^17
constexpr double BOOLEAN_INV_SCALE = 1.0 / 131072.0;
constexpr double OFFSET_SCALE = 100000.0; // 10^5
constexpr double OFFSET_MITER_LIMIT = 2.0;
constexpr double OFFSET_ARC_TOLERANCE = 0.25 * OFFSET_SCALE; // In grid units.

/// Largest magnitude the library accepts; beyond it a path is refused and the result is empty.
constexpr double MAX_GRID = 4.6e18;

bool to_path(const Vector<Vector2> &p_points, double p_scale, ClipperLib::Path &r_path) {
	r_path.clear();
	r_path.reserve(size_t(p_points.size()));
	for (const Vector2 &p : p_points) {
		// Float to double is exact; the scaled value is rounded to the nearest grid step (halves away from zero).
		const double x = std::round(double(p.x) * p_scale);
		const double y = std::round(double(p.y) * p_scale);
		if (!(std::fabs(x) < MAX_GRID) || !(std::fabs(y) < MAX_GRID)) {
			return false; // NaN, infinity or out of range.
		}
		r_path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(x), ClipperLib::cInt(y)));
	}
	return true;
}

Vector<Vector<Vector2>> from_paths(const ClipperLib::Paths &p_paths, double p_inv_scale) {
	Vector<Vector<Vector2>> result;
	for (const ClipperLib::Path &path : p_paths) {
		Vector<Vector2> polygon;
		polygon.resize(int64_t(path.size()));
		Vector2 *w = polygon.ptrw();
		for (size_t i = 0; i < path.size(); i++) {
			w[i] = Vector2(float(double(path[i].X) * p_inv_scale), float(double(path[i].Y) * p_inv_scale));
		}
		result.push_back(polygon);
	}
	return result;
}

} // namespace

Vector<Vector<Vector2>> Geometry2D::polygon_boolean_operation(PolyBooleanOperation p_operation, const Vector<Vector2> &p_polygon_a,
		const Vector<Vector2> &p_polygon_b, bool p_is_a_open) {
	ClipperLib::ClipType op = ClipperLib::ctUnion;
	switch (p_operation) {
		case OPERATION_DIFFERENCE:
			op = ClipperLib::ctDifference;
			break;
		case OPERATION_INTERSECTION:
			op = ClipperLib::ctIntersection;
			break;
		case OPERATION_XOR:
			op = ClipperLib::ctXor;
			break;
		default:
			op = ClipperLib::ctUnion;
			break;
	}

	ClipperLib::Path path_a, path_b;
	if (!to_path(p_polygon_a, BOOLEAN_SCALE, path_a) || !to_path(p_polygon_b, BOOLEAN_SCALE, path_b)) {
		return Vector<Vector<Vector2>>();
	}

	ClipperLib::Paths solution;
	try {
		ClipperLib::Clipper clipper;
		clipper.PreserveCollinear(false);
		clipper.ReverseSolution(false);
		clipper.AddPath(path_a, ClipperLib::ptSubject, !p_is_a_open);
		clipper.AddPath(path_b, ClipperLib::ptClip, true);
		if (p_is_a_open) {
			// Only the clipped pieces of the polyline are wanted; closed results in the tree are dropped.
			ClipperLib::PolyTree tree;
			if (!clipper.Execute(op, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd)) {
				return Vector<Vector<Vector2>>();
			}
			ClipperLib::OpenPathsFromPolyTree(tree, solution);
		} else if (!clipper.Execute(op, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd)) {
			return Vector<Vector<Vector2>>();
		}
	} catch (const std::exception &) {
		return Vector<Vector<Vector2>>(); // The library refuses the input (e.g. coordinates out of its range).
	}
	return from_paths(solution, BOOLEAN_INV_SCALE);
}

Vector<Vector<Vector2>> Geometry2D::offset_polygon_path(const Vector<Vector2> &p_path, PolyJoinType p_join_type,
		PolyEndType p_end_type, real_t p_delta) {
	ClipperLib::JoinType join = ClipperLib::jtSquare;
	switch (p_join_type) {
		case JOIN_ROUND:
			join = ClipperLib::jtRound;
			break;
		case JOIN_MITER:
			join = ClipperLib::jtMiter;
			break;
		default:
			join = ClipperLib::jtSquare;
			break;
	}
	ClipperLib::EndType end = ClipperLib::etClosedPolygon;
	switch (p_end_type) {
		case END_JOINED:
			end = ClipperLib::etClosedLine;
			break;
		case END_BUTT:
			end = ClipperLib::etOpenButt;
			break;
		case END_SQUARE:
			end = ClipperLib::etOpenSquare;
			break;
		case END_ROUND:
			end = ClipperLib::etOpenRound;
			break;
		default:
			end = ClipperLib::etClosedPolygon;
			break;
	}

	ClipperLib::Path path;
	if (!to_path(p_path, OFFSET_SCALE, path)) {
		return Vector<Vector<Vector2>>();
	}
	ClipperLib::Paths solution;
	try {
		ClipperLib::ClipperOffset offset(OFFSET_MITER_LIMIT, OFFSET_ARC_TOLERANCE);
		offset.AddPath(path, join, end);
		offset.Execute(solution, double(p_delta) * OFFSET_SCALE);
	} catch (const std::exception &) {
		return Vector<Vector<Vector2>>();
	}
	return from_paths(solution, 1.0 / OFFSET_SCALE);
}
