#include "core/math/a_star_grid_2d.h"

#include "core/error/error_macros.h"
#include "core/math/a_star_open_list.h"
#include "core/math/math_funcs.h"
#include "core/string/vformat.h"

#include <atomic>
#include <cmath>

// A guard whose "Returning:" text names the value the script-facing form of the
// query returns (a typed array), while this layer returns its plain equivalent.
#define GRID_FAIL_COND_V_MSG(m_cond, m_retval, m_shown_retval, m_msg)                                                               \
	if (unlikely(m_cond)) {                                                                                                      \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Returning: " m_shown_retval, m_msg); \
		return m_retval;                                                                                                         \
	} else                                                                                                                       \
		((void)0)

namespace {

constexpr const char *NOT_INITIALIZED = "Grid is not initialized. Call the update method.";

/// √2 − 1 taken in double precision, then rounded once to single precision.
const real_t OCTILE_FACTOR = real_t(std::sqrt(2.0) - 1.0);

/// The region's cells that also lie in `p_rect`, as [begin, end) in x and y;
/// false when the two do not overlap.
bool intersect_cells(const Rect2i &p_region, const Rect2i &p_rect, Vector2i &r_begin, Vector2i &r_end) {
	const Vector2i region_end = p_region.position + p_region.size;
	const Vector2i rect_end = p_rect.position + p_rect.size;
	if (!(p_rect.position.x < region_end.x && p_region.position.x < rect_end.x && p_rect.position.y < region_end.y &&
				p_region.position.y < rect_end.y)) {
		return false;
	}
	r_begin = p_region.position.max(p_rect.position);
	r_end = region_end.min(rect_end);
	return true;
}

} // namespace

// Geometry ----------------------------------------------------------------------

void AStarGrid2D::set_region(const Rect2i &p_region) {
	ERR_FAIL_COND(p_region.size.x < 0 || p_region.size.y < 0);
	if (p_region != region) {
		region = p_region;
		dirty = true;
	}
}

void AStarGrid2D::set_size(const Vector2i &p_size) {
	static std::atomic<bool> deprecation_warned{ false };
	if (!deprecation_warned.exchange(true)) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, "This method has been deprecated and will be removed in the future.",
				"The \"size\" property is deprecated, use \"region\" instead.", false, ERR_HANDLER_WARNING);
	}
	ERR_FAIL_COND(p_size.x < 0 || p_size.y < 0);
	if (p_size != region.size) {
		region.size = p_size;
		dirty = true;
	}
}

void AStarGrid2D::set_offset(const Vector2 &p_offset) {
	if (!Math::is_equal_approx(offset.x, p_offset.x) || !Math::is_equal_approx(offset.y, p_offset.y)) {
		offset = p_offset;
		dirty = true;
	}
}

void AStarGrid2D::set_cell_size(const Vector2 &p_cell_size) {
	if (!Math::is_equal_approx(cell_size.x, p_cell_size.x) || !Math::is_equal_approx(cell_size.y, p_cell_size.y)) {
		cell_size = p_cell_size;
		dirty = true;
	}
}

void AStarGrid2D::set_cell_shape(CellShape p_cell_shape) {
	if (cell_shape == p_cell_shape) {
		return;
	}
	// Compared as unsigned so that negative values are refused as well.
	if (uint32_t(p_cell_shape) >= uint32_t(CELL_SHAPE_MAX)) {
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, int64_t(int32_t(p_cell_shape)), CELL_SHAPE_MAX, "p_cell_shape", "CellShape::CELL_SHAPE_MAX");
		return;
	}
	cell_shape = p_cell_shape;
	dirty = true;
}

bool AStarGrid2D::is_in_bounds(int32_t p_x, int32_t p_y) const {
	return p_x >= region.position.x && p_x < region.position.x + region.size.x && p_y >= region.position.y &&
			p_y < region.position.y + region.size.y;
}

Vector2 AStarGrid2D::cell_position(int32_t p_x, int32_t p_y) const {
	const Vector2 half = cell_size * 0.5f;
	switch (cell_shape) {
		case CELL_SHAPE_ISOMETRIC_RIGHT:
			return offset + (Vector2(real_t(p_x + p_y), real_t(p_y - p_x)) * half + half);
		case CELL_SHAPE_ISOMETRIC_DOWN:
			return offset + (Vector2(real_t(p_x - p_y), real_t(p_x + p_y)) * half + half);
		case CELL_SHAPE_SQUARE:
		default:
			return offset + Vector2(real_t(p_x), real_t(p_y)) * cell_size;
	}
}

void AStarGrid2D::update() {
	if (!dirty) {
		return;
	}
	point_rows.clear();
	solid_mask.clear();

	const int32_t end_x = region.position.x + region.size.x;
	const int32_t end_y = region.position.y + region.size.y;
	const uint32_t mask_width = uint32_t(region.size.x) + 2;

	point_rows.reserve(uint32_t(region.size.y));
	solid_mask.reserve(mask_width * (uint32_t(region.size.y) + 2));
	for (uint32_t i = 0; i < mask_width; i++) {
		solid_mask.push_back(true);
	}
	for (int32_t y = region.position.y; y < end_y; y++) {
		solid_mask.push_back(true);
		LocalVector<GridPoint> row;
		row.reserve(uint32_t(region.size.x));
		for (int32_t x = region.position.x; x < end_x; x++) {
			GridPoint point;
			point.id = Vector2i(x, y);
			point.position = cell_position(x, y);
			row.push_back(point);
			solid_mask.push_back(false);
		}
		solid_mask.push_back(true);
		point_rows.push_back(std::move(row));
	}
	for (uint32_t i = 0; i < mask_width; i++) {
		solid_mask.push_back(true);
	}
	dirty = false;
}

// Search settings ----------------------------------------------------------------

void AStarGrid2D::set_diagonal_mode(DiagonalMode p_diagonal_mode) {
	ERR_FAIL_INDEX((int)p_diagonal_mode, (int)DIAGONAL_MODE_MAX);
	diagonal_mode = p_diagonal_mode;
}

void AStarGrid2D::set_default_compute_heuristic(Heuristic p_heuristic) {
	ERR_FAIL_INDEX((int)p_heuristic, (int)HEURISTIC_MAX);
	default_compute_heuristic = p_heuristic;
}

void AStarGrid2D::set_default_estimate_heuristic(Heuristic p_heuristic) {
	ERR_FAIL_INDEX((int)p_heuristic, (int)HEURISTIC_MAX);
	default_estimate_heuristic = p_heuristic;
}

// Cell data -----------------------------------------------------------------------

void AStarGrid2D::set_point_solid(const Vector2i &p_id, bool p_solid) {
	ERR_FAIL_COND_MSG(dirty, NOT_INITIALIZED);
	ERR_FAIL_COND_MSG(!is_in_boundsv(p_id), vformat("Can't set if point is disabled. Point %s out of bounds %s.", p_id, region));
	solid_mask[mask_index(p_id.x, p_id.y)] = p_solid;
}

bool AStarGrid2D::is_point_solid(const Vector2i &p_id) const {
	ERR_FAIL_COND_V_MSG(dirty, false, NOT_INITIALIZED);
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_id), false, vformat("Can't get if point is disabled. Point %s out of bounds %s.", p_id, region));
	return solid_mask[mask_index(p_id.x, p_id.y)];
}

void AStarGrid2D::set_point_weight_scale(const Vector2i &p_id, real_t p_weight_scale) {
	ERR_FAIL_COND_MSG(dirty, NOT_INITIALIZED);
	ERR_FAIL_COND_MSG(!is_in_boundsv(p_id), vformat("Can't set point's weight scale. Point %s out of bounds %s.", p_id, region));
	ERR_FAIL_COND_MSG(p_weight_scale < 0.0, vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	point_at(p_id.x, p_id.y)->weight_scale = p_weight_scale;
}

real_t AStarGrid2D::get_point_weight_scale(const Vector2i &p_id) const {
	ERR_FAIL_COND_V_MSG(dirty, 0, NOT_INITIALIZED);
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_id), 0, vformat("Can't get point's weight scale. Point %s out of bounds %s.", p_id, region));
	return const_cast<AStarGrid2D *>(this)->point_at(p_id.x, p_id.y)->weight_scale;
}

Vector2 AStarGrid2D::get_point_position(const Vector2i &p_id) const {
	ERR_FAIL_COND_V_MSG(dirty, Vector2(), NOT_INITIALIZED);
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_id), Vector2(), vformat("Can't get point's position. Point %s out of bounds %s.", p_id, region));
	return const_cast<AStarGrid2D *>(this)->point_at(p_id.x, p_id.y)->position;
}

void AStarGrid2D::fill_solid_region(const Rect2i &p_region, bool p_solid) {
	ERR_FAIL_COND_MSG(dirty, NOT_INITIALIZED);
	Vector2i begin;
	Vector2i end;
	if (!intersect_cells(region, p_region, begin, end)) {
		return;
	}
	for (int32_t y = begin.y; y < end.y; y++) {
		for (int32_t x = begin.x; x < end.x; x++) {
			solid_mask[mask_index(x, y)] = p_solid;
		}
	}
}

void AStarGrid2D::fill_weight_scale_region(const Rect2i &p_region, real_t p_weight_scale) {
	ERR_FAIL_COND_MSG(dirty, NOT_INITIALIZED);
	ERR_FAIL_COND_MSG(p_weight_scale < 0.0, vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	Vector2i begin;
	Vector2i end;
	if (!intersect_cells(region, p_region, begin, end)) {
		return;
	}
	for (int32_t y = begin.y; y < end.y; y++) {
		for (int32_t x = begin.x; x < end.x; x++) {
			point_at(x, y)->weight_scale = p_weight_scale;
		}
	}
}

Vector<AStarGrid2D::PointData> AStarGrid2D::get_point_data_in_region(const Rect2i &p_region) const {
	GRID_FAIL_COND_V_MSG(dirty, Vector<PointData>(), "TypedArray<Dictionary>()", NOT_INITIALIZED);
	Vector2i begin;
	Vector2i end;
	if (!intersect_cells(region, p_region, begin, end)) {
		return Vector<PointData>();
	}
	Vector<PointData> data;
	data.resize(int64_t(end.x - begin.x) * int64_t(end.y - begin.y));
	PointData *w = data.ptrw();
	for (int32_t y = begin.y; y < end.y; y++) {
		for (int32_t x = begin.x; x < end.x; x++) {
			const GridPoint *point = const_cast<AStarGrid2D *>(this)->point_at(x, y);
			w->id = point->id;
			w->position = point->position;
			w->solid = solid_mask[mask_index(x, y)];
			w->weight_scale = point->weight_scale;
			w++;
		}
	}
	return data;
}

void AStarGrid2D::clear() {
	point_rows.reset();
	region = Rect2i();
}

// Costs ---------------------------------------------------------------------------

real_t AStarGrid2D::heuristic_distance(Heuristic p_heuristic, const Vector2i &p_a, const Vector2i &p_b) {
	const int32_t ix = p_b.x - p_a.x;
	const int32_t iy = p_b.y - p_a.y;
	const real_t dx = real_t(ix < 0 ? -ix : ix);
	const real_t dy = real_t(iy < 0 ? -iy : iy);
	switch (p_heuristic) {
		case HEURISTIC_MANHATTAN:
			return dx + dy;
		case HEURISTIC_OCTILE:
			return dx < dy ? OCTILE_FACTOR * dx + dy : OCTILE_FACTOR * dy + dx;
		case HEURISTIC_CHEBYSHEV:
			return dx > dy ? dx : dy;
		case HEURISTIC_EUCLIDEAN:
		default:
			return std::sqrt(dx * dx + dy * dy);
	}
}

namespace {

/// Offers a cost hook taking two cells to the grid's script, then to its
/// extension class. True, with the cost in `r_cost`, when one answered; a
/// failing script call counts as no answer.
bool resolve_cell_cost(const AStarGrid2D *p_grid, const StringName &p_name, ExtensionOverrideSlot &p_slot, const Vector2i &p_a, const Vector2i &p_b, real_t &r_cost) {
	// The hooks are const queries; only the script call needs a mutable object.
	Object *self = const_cast<AStarGrid2D *>(p_grid);
	const Variant args[2] = { Variant(p_a), Variant(p_b) };
	const Variant *arg_pointers[2] = { &args[0], &args[1] };
	Variant value;
	if (call_script_override(self, p_name, arg_pointers, 2, value)) {
		r_cost = real_t(double(value));
		return true;
	}
	if (ExtensionVirtualCall call = find_extension_override(self, p_name, p_slot)) {
		const void *raw_args[2] = { &p_a, &p_b };
		double answer = 0.0;
		call(self->_get_extension_instance(), raw_args, &answer);
		r_cost = real_t(answer);
		return true;
	}
	return false;
}

} // namespace

real_t AStarGrid2D::_estimate_cost(const Vector2i &p_from_id, const Vector2i &p_end_id) const {
	real_t overridden = 0;
	if (resolve_cell_cost(this, SNAME("_estimate_cost"), estimate_cost_override, p_from_id, p_end_id, overridden)) {
		return overridden;
	}
	return heuristic_distance(default_estimate_heuristic, p_from_id, p_end_id);
}

real_t AStarGrid2D::_compute_cost(const Vector2i &p_from_id, const Vector2i &p_to_id) const {
	real_t overridden = 0;
	if (resolve_cell_cost(this, SNAME("_compute_cost"), compute_cost_override, p_from_id, p_to_id, overridden)) {
		return overridden;
	}
	return heuristic_distance(default_compute_heuristic, p_from_id, p_to_id);
}

// Search --------------------------------------------------------------------------

void AStarGrid2D::collect_neighbours(const GridPoint *p_point, LocalVector<GridPoint *> &r_neighbours) {
	const int32_t x = p_point->id.x;
	const int32_t y = p_point->id.y;
	const bool has_top = y - 1 >= region.position.y;
	const bool has_right = x + 1 < region.position.x + region.size.x;
	const bool has_bottom = y + 1 < region.position.y + region.size.y;
	const bool has_left = x - 1 >= region.position.x;

	const bool top = has_top && is_passable_cell(x, y - 1);
	const bool right = has_right && is_passable_cell(x + 1, y);
	const bool bottom = has_bottom && is_passable_cell(x, y + 1);
	const bool left = has_left && is_passable_cell(x - 1, y);
	if (top) {
		r_neighbours.push_back(point_at(x, y - 1));
	}
	if (right) {
		r_neighbours.push_back(point_at(x + 1, y));
	}
	if (bottom) {
		r_neighbours.push_back(point_at(x, y + 1));
	}
	if (left) {
		r_neighbours.push_back(point_at(x - 1, y));
	}

	bool top_left = false;
	bool top_right = false;
	bool bottom_right = false;
	bool bottom_left = false;
	switch (diagonal_mode) {
		case DIAGONAL_MODE_ALWAYS:
			top_left = top_right = bottom_right = bottom_left = true;
			break;
		case DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE:
			top_left = left || top;
			top_right = top || right;
			bottom_right = right || bottom;
			bottom_left = bottom || left;
			break;
		case DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES:
			top_left = left && top;
			top_right = top && right;
			bottom_right = right && bottom;
			bottom_left = bottom && left;
			break;
		default:
			break;
	}
	if (top_left && has_top && has_left && is_passable_cell(x - 1, y - 1)) {
		r_neighbours.push_back(point_at(x - 1, y - 1));
	}
	if (top_right && has_top && has_right && is_passable_cell(x + 1, y - 1)) {
		r_neighbours.push_back(point_at(x + 1, y - 1));
	}
	if (bottom_right && has_bottom && has_right && is_passable_cell(x + 1, y + 1)) {
		r_neighbours.push_back(point_at(x + 1, y + 1));
	}
	if (bottom_left && has_bottom && has_left && is_passable_cell(x - 1, y + 1)) {
		r_neighbours.push_back(point_at(x - 1, y + 1));
	}
}

bool AStarGrid2D::run_search(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path) {
	closest_reached_point = nullptr;
	search_pass++;

	if (!p_allow_partial_path && !is_passable_cell(p_end->id.x, p_end->id.y)) {
		return false;
	}

	p_begin->g_score = 0;
	p_begin->f_score = _estimate_cost(p_begin->id, p_end->id);
	p_begin->reached_g_score = 0;
	p_begin->reached_estimate = _estimate_cost(p_begin->id, p_end->id);

	using OpenList = AStarOpenList<GridPoint>;
	LocalVector<GridPoint *> open_list;
	LocalVector<GridPoint *> neighbours;
	open_list.reserve(2);
	open_list.push_back(p_begin);
	end_point = p_end;

	while (!open_list.is_empty()) {
		GridPoint *current = open_list[0];

		// The end of a partial path: the smallest remaining estimate, then the cheapest.
		if (closest_reached_point == nullptr || closest_reached_point->reached_estimate > current->reached_estimate ||
				(closest_reached_point->reached_estimate >= current->reached_estimate &&
						closest_reached_point->reached_g_score > current->reached_g_score)) {
			closest_reached_point = current;
		}

		if (current == p_end) {
			return true;
		}

		OpenList::pop(open_list);
		current->closed_pass = search_pass;

		neighbours.clear();
		collect_neighbours(current, neighbours);

		for (GridPoint *neighbour : neighbours) {
			GridPoint *target;
			real_t weight;
			if (jumping_enabled) {
				// Jumps treat every passable cell alike: cell weights do not apply.
				target = find_jump_point(current, neighbour);
				if (target == nullptr || target->closed_pass == search_pass) {
					continue;
				}
				weight = 1.0f;
			} else {
				target = neighbour;
				if (!is_passable_cell(target->id.x, target->id.y) || target->closed_pass == search_pass) {
					continue;
				}
				weight = target->weight_scale;
			}

			const real_t tentative = current->g_score + _compute_cost(current->id, target->id) * weight;
			bool newly_opened = false;
			if (target->opened_pass != search_pass) {
				target->opened_pass = search_pass;
				open_list.push_back(target);
				newly_opened = true;
			} else if (tentative >= target->g_score) {
				continue;
			}

			target->previous = current;
			target->g_score = tentative;
			target->f_score = _estimate_cost(target->id, p_end->id) + tentative;
			target->reached_g_score = tentative;
			target->reached_estimate = target->f_score - target->g_score;

			if (newly_opened) {
				OpenList::sift_up(open_list.ptr(), open_list.size() - 1, target);
			} else {
				OpenList::improve(open_list, target);
			}
		}
	}
	return false;
}

// Jump-point search -----------------------------------------------------------------

template <bool HORIZONTAL>
AStarGrid2D::GridPoint *AStarGrid2D::scan_straight(int32_t p_x, int32_t p_y, int32_t p_dx, int32_t p_dy, bool p_inclusive) {
	// Side cells start beside (p_x, p_y) whatever `p_inclusive` says: with it they
	// lag one step behind the walked cell, without it they lead by one.
	const int32_t dy = HORIZONTAL ? 0 : p_dy;
	const int32_t stride = region.size.x + 2;
	const int32_t step = p_dx + dy * stride;
	const bool *mask = solid_mask.ptr();

	int32_t ox = p_inclusive ? p_x + p_dx : p_x;
	int32_t oy = p_inclusive ? p_y + dy : p_y;
	int32_t walked = int32_t(mask_index(ox, oy));
	int32_t left = int32_t(mask_index(p_x - dy, p_y - p_dx));
	int32_t right = int32_t(mask_index(p_x + dy, p_y + p_dx));
	const int32_t end = int32_t(mask_index(end_point->id.x, end_point->id.y));

	bool left_before = false;
	bool right_before = false;
	bool first = true;
	while (!mask[walked]) {
		if (walked == end) {
			return end_point;
		}
		if (first) {
			left_before = !mask[left];
			right_before = !mask[right];
			first = false;
		}
		left += step;
		right += step;
		const bool left_now = !mask[left];
		const bool right_now = !mask[right];
		if ((left_now && !left_before) || (right_now && !right_before)) {
			return point_at(ox, oy);
		}
		left_before = left_now;
		right_before = right_now;
		walked += step;
		ox += p_dx;
		oy += dy;
	}
	return nullptr;
}

AStarGrid2D::GridPoint *AStarGrid2D::scan_for_forced_neighbour(int32_t p_x, int32_t p_y, int32_t p_dx, int32_t p_dy, bool p_inclusive) {
	if (p_dy == 0) {
		return scan_straight<true>(p_x, p_y, p_dx, 0, p_inclusive);
	}
	return scan_straight<false>(p_x, p_y, p_dx, p_dy, p_inclusive);
}

AStarGrid2D::GridPoint *AStarGrid2D::scan_row_successor(int32_t p_x, int32_t p_y, int32_t p_dx, bool p_start_ahead) {
	return scan_straight<true>(p_x, p_y, p_dx, 0, p_start_ahead);
}

AStarGrid2D::GridPoint *AStarGrid2D::find_jump_point(const GridPoint *p_from, const GridPoint *p_to) {
	const int32_t fx = p_from->id.x;
	const int32_t fy = p_from->id.y;
	int32_t tx = p_to->id.x;
	int32_t ty = p_to->id.y;
	const int32_t dx = tx - fx;
	const int32_t dy = ty - fy;

	switch (diagonal_mode) {
		case DIAGONAL_MODE_ALWAYS:
		case DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE: {
			if (dx == 0 || dy == 0) {
				return scan_for_forced_neighbour(tx, ty, dx, dy, false);
			}
			const bool need_one_walkable = diagonal_mode == DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE;
			while (is_passable_cell(tx, ty) && (!need_one_walkable || is_passable_cell(tx, ty - dy) || is_passable_cell(tx - dx, ty))) {
				if (is_end_cell(tx, ty)) {
					return end_point;
				}
				if ((is_passable_cell(tx - dx, ty + dy) && !is_passable_cell(tx - dx, ty)) ||
						(is_passable_cell(tx + dx, ty - dy) && !is_passable_cell(tx, ty - dy))) {
					return point_at(tx, ty);
				}
				if (scan_for_forced_neighbour(tx + dx, ty, dx, 0, false) != nullptr ||
						scan_for_forced_neighbour(tx, ty + dy, 0, dy, false) != nullptr) {
					return point_at(tx, ty);
				}
				tx += dx;
				ty += dy;
			}
			return nullptr;
		}
		case DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES: {
			if (dx == 0 || dy == 0) {
				return scan_for_forced_neighbour(fx, fy, dx, dy, true);
			}
			while (is_passable_cell(tx, ty) && is_passable_cell(tx, ty - dy) && is_passable_cell(tx - dx, ty)) {
				if (is_end_cell(tx, ty)) {
					return end_point;
				}
				if ((is_passable_cell(tx + dx, ty + dy) && !is_passable_cell(tx, ty + dy)) || !is_passable_cell(tx + dx, ty)) {
					return point_at(tx, ty);
				}
				if (scan_for_forced_neighbour(tx, ty, dx, 0, false) != nullptr ||
						scan_for_forced_neighbour(tx, ty, 0, dy, false) != nullptr) {
					return point_at(tx, ty);
				}
				tx += dx;
				ty += dy;
			}
			return nullptr;
		}
		case DIAGONAL_MODE_NEVER: {
			if (dy == 0) {
				return scan_for_forced_neighbour(fx, fy, dx, 0, true);
			}
			while (is_passable_cell(tx, ty)) {
				if (is_end_cell(tx, ty)) {
					return end_point;
				}
				if ((is_passable_cell(tx - 1, ty) && !is_passable_cell(tx - 1, ty - dy)) ||
						(is_passable_cell(tx + 1, ty) && !is_passable_cell(tx + 1, ty - dy))) {
					return point_at(tx, ty);
				}
				if (scan_for_forced_neighbour(tx, ty, 1, 0, true) != nullptr ||
						scan_for_forced_neighbour(tx, ty, -1, 0, true) != nullptr) {
					return point_at(tx, ty);
				}
				ty += dy;
			}
			return nullptr;
		}
		default:
			return nullptr;
	}
}

// Paths ---------------------------------------------------------------------------

AStarGrid2D::GridPoint *AStarGrid2D::path_end(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path) {
	if (run_search(p_begin, p_end, p_allow_partial_path)) {
		return p_end;
	}
	return p_allow_partial_path ? closest_reached_point : nullptr;
}

namespace {

/// `p_extract` of every record from `p_begin` to `p_end` along `previous`, start first.
template <typename TValue, typename TExtract>
Vector<TValue> collect_grid_path(const AStarGrid2D::GridPoint *p_begin, const AStarGrid2D::GridPoint *p_end, TExtract p_extract) {
	int64_t count = 1;
	for (const AStarGrid2D::GridPoint *point = p_end; point != p_begin; point = point->previous) {
		count++;
	}
	Vector<TValue> path;
	path.resize(count);
	TValue *w = path.ptrw();
	int64_t index = count - 1;
	for (const AStarGrid2D::GridPoint *point = p_end; index >= 0; point = point->previous) {
		w[index--] = p_extract(point);
	}
	return path;
}

} // namespace

Vector<Vector2> AStarGrid2D::get_point_path(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path) {
	ERR_FAIL_COND_V_MSG(dirty, Vector<Vector2>(), NOT_INITIALIZED);
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_from_id), Vector<Vector2>(), vformat("Can't get id path. Point %s out of bounds %s.", p_from_id, region));
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_to_id), Vector<Vector2>(), vformat("Can't get id path. Point %s out of bounds %s.", p_to_id, region));

	GridPoint *a = point_at(p_from_id.x, p_from_id.y);
	GridPoint *b = point_at(p_to_id.x, p_to_id.y);
	if (a == b) {
		return Vector<Vector2>({ a->position });
	}
	GridPoint *end = path_end(a, b, p_allow_partial_path);
	if (end == nullptr) {
		return Vector<Vector2>();
	}
	return collect_grid_path<Vector2>(a, end, [](const GridPoint *p_point) { return p_point->position; });
}

Vector<Vector2i> AStarGrid2D::get_id_path(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path) {
	GRID_FAIL_COND_V_MSG(dirty, Vector<Vector2i>(), "TypedArray<Vector2i>()", NOT_INITIALIZED);
	GRID_FAIL_COND_V_MSG(!is_in_boundsv(p_from_id), Vector<Vector2i>(), "TypedArray<Vector2i>()",
			vformat("Can't get id path. Point %s out of bounds %s.", p_from_id, region));
	GRID_FAIL_COND_V_MSG(!is_in_boundsv(p_to_id), Vector<Vector2i>(), "TypedArray<Vector2i>()",
			vformat("Can't get id path. Point %s out of bounds %s.", p_to_id, region));

	GridPoint *a = point_at(p_from_id.x, p_from_id.y);
	GridPoint *b = point_at(p_to_id.x, p_to_id.y);
	if (a == b) {
		return Vector<Vector2i>({ a->id });
	}
	GridPoint *end = path_end(a, b, p_allow_partial_path);
	if (end == nullptr) {
		return Vector<Vector2i>();
	}
	return collect_grid_path<Vector2i>(a, end, [](const GridPoint *p_point) { return p_point->id; });
}
