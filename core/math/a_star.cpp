#include "core/math/a_star.h"

#include "core/error/error_macros.h"
#include "core/math/a_star_open_list.h"
#include "core/math/math_funcs.h"
#include "core/string/vformat.h"
#include "core/os/memory.h"
#include "core/variant/variant.h"

#include <type_traits>

namespace {

/// Squared distance summed as (dx² + dy²) + dz², in single precision.
real_t squared_distance(const Vector3 &p_a, const Vector3 &p_b) {
	const real_t dx = p_a.x - p_b.x;
	const real_t dy = p_a.y - p_b.y;
	const real_t dz = p_a.z - p_b.z;
	return (dx * dx + dy * dy) + dz * dz;
}

Vector3 to_3d(const Vector2 &p_position) {
	return Vector3(p_position.x, p_position.y, 0);
}

/// Offers a hook taking two point ids to the object's script, then to its
/// extension class. True, with the answer in `r_value`, when one of them
/// answered; a failing script call counts as no answer. An extension answer
/// arrives as `TExtension` (a double for costs, a byte for the filter).
template <typename TExtension>
bool resolve_id_hook(Object *p_self, const StringName &p_name, ExtensionOverrideSlot &p_slot, int64_t p_a, int64_t p_b, Variant &r_value) {
	const Variant args[2] = { Variant(p_a), Variant(p_b) };
	const Variant *arg_pointers[2] = { &args[0], &args[1] };
	if (call_script_override(p_self, p_name, arg_pointers, 2, r_value)) {
		return true;
	}
	if (ExtensionVirtualCall call = find_extension_override(p_self, p_name, p_slot)) {
		const void *raw_args[2] = { &p_a, &p_b };
		TExtension answer = TExtension();
		call(p_self->_get_extension_instance(), raw_args, &answer);
		if constexpr (std::is_same_v<TExtension, double>) {
			r_value = Variant(answer);
		} else {
			r_value = Variant(answer != 0);
		}
		return true;
	}
	return false;
}

bool resolve_cost(Object *p_self, const StringName &p_name, ExtensionOverrideSlot &p_slot, int64_t p_a, int64_t p_b, real_t &r_cost) {
	Variant value;
	if (!resolve_id_hook<double>(p_self, p_name, p_slot, p_a, p_b, value)) {
		return false;
	}
	r_cost = real_t(double(value));
	return true;
}

bool resolve_filter(Object *p_self, ExtensionOverrideSlot &p_slot, int64_t p_a, int64_t p_b, bool &r_drop) {
	Variant value;
	if (!resolve_id_hook<uint8_t>(p_self, SNAME("_filter_neighbor"), p_slot, p_a, p_b, value)) {
		return false;
	}
	r_drop = !value.is_zero();
	return true;
}

} // namespace

AStar3D::~AStar3D() {
	clear();
}

// Points ------------------------------------------------------------------------

int64_t AStar3D::get_available_point_id() const {
	if (points.has(free_id_hint)) {
		int64_t candidate = free_id_hint + 1;
		while (points.has(candidate)) {
			candidate++;
		}
		free_id_hint = candidate;
	}
	return free_id_hint;
}

void AStar3D::add_point(int64_t p_id, const Vector3 &p_position, real_t p_weight_scale) {
	ERR_FAIL_COND_MSG(p_id < 0, vformat("Can't add a point with negative id: %d.", p_id));
	ERR_FAIL_COND_MSG(p_weight_scale < 0.0, vformat("Can't add a point with weight scale less than 0.0: %f.", p_weight_scale));

	Point **existing = points.getptr(p_id);
	if (existing) {
		(*existing)->position = p_position;
		(*existing)->weight_scale = p_weight_scale;
		return;
	}
	Point *point = memnew(Point);
	point->id = p_id;
	point->position = p_position;
	point->weight_scale = p_weight_scale;
	point->enabled = true;
	points.insert_new(p_id, point);
}

Vector3 AStar3D::get_point_position(int64_t p_id) const {
	Point *const *point_entry = points.getptr(p_id);
	ERR_FAIL_COND_V_MSG(!point_entry, Vector3(), vformat("Can't get point's position. Point with id: %d doesn't exist.", p_id));
	return (*point_entry)->position;
}

void AStar3D::set_point_position(int64_t p_id, const Vector3 &p_position) {
	Point **point_entry = points.getptr(p_id);
	ERR_FAIL_COND_MSG(!point_entry, vformat("Can't set point's position. Point with id: %d doesn't exist.", p_id));
	(*point_entry)->position = p_position;
}

real_t AStar3D::get_point_weight_scale(int64_t p_id) const {
	Point *const *point_entry = points.getptr(p_id);
	ERR_FAIL_COND_V_MSG(!point_entry, 0, vformat("Can't get point's weight scale. Point with id: %d doesn't exist.", p_id));
	return (*point_entry)->weight_scale;
}

void AStar3D::set_point_weight_scale(int64_t p_id, real_t p_weight_scale) {
	Point **point_entry = points.getptr(p_id);
	ERR_FAIL_COND_MSG(!point_entry, vformat("Can't set point's weight scale. Point with id: %d doesn't exist.", p_id));
	ERR_FAIL_COND_MSG(p_weight_scale < 0.0, vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	(*point_entry)->weight_scale = p_weight_scale;
}

void AStar3D::remove_point(int64_t p_id) {
	Point **point_entry = points.getptr(p_id);
	ERR_FAIL_COND_MSG(!point_entry, vformat("Can't remove point. Point with id: %d doesn't exist.", p_id));
	Point *point = *point_entry;

	for (KeyValue<int64_t, Point *> &entry : point->neighbours) {
		segments.erase(Segment(p_id, entry.key));
		entry.value->neighbours.erase(p_id);
		entry.value->incoming_only.erase(p_id);
	}
	for (KeyValue<int64_t, Point *> &entry : point->incoming_only) {
		segments.erase(Segment(p_id, entry.key));
		entry.value->neighbours.erase(p_id);
		entry.value->incoming_only.erase(p_id);
	}

	memdelete(point);
	points.erase(p_id);
	free_id_hint = p_id;
}

bool AStar3D::has_point(int64_t p_id) const {
	return points.has(p_id);
}

Vector<int64_t> AStar3D::get_point_connections(int64_t p_id) {
	Point **p_entry = points.getptr(p_id);
	ERR_FAIL_COND_V_MSG(!p_entry, Vector<int64_t>(), vformat("Can't get point's connections. Point with id: %d doesn't exist.", p_id));

	Vector<int64_t> ids;
	ids.resize((*p_entry)->neighbours.size());
	int64_t *w = ids.ptrw();
	for (const KeyValue<int64_t, Point *> &entry : (*p_entry)->neighbours) {
		*w++ = entry.key;
	}
	return ids;
}

Vector<int64_t> AStar3D::get_point_ids() {
	Vector<int64_t> ids;
	ids.resize(points.size());
	int64_t *w = ids.ptrw();
	for (const KeyValue<int64_t, Point *> &entry : points) {
		*w++ = entry.key;
	}
	return ids;
}

void AStar3D::set_point_disabled(int64_t p_id, bool p_disabled) {
	Point **p_entry = points.getptr(p_id);
	ERR_FAIL_COND_MSG(!p_entry, vformat("Can't set if point is disabled. Point with id: %d doesn't exist.", p_id));
	(*p_entry)->enabled = !p_disabled;
}

bool AStar3D::is_point_disabled(int64_t p_id) const {
	Point *const *p_entry = points.getptr(p_id);
	ERR_FAIL_COND_V_MSG(!p_entry, false, vformat("Can't get if point is disabled. Point with id: %d doesn't exist.", p_id));
	return !(*p_entry)->enabled;
}

void AStar3D::set_neighbor_filter_enabled(bool p_enabled) {
	neighbor_filter_enabled = p_enabled;
}

bool AStar3D::is_neighbor_filter_enabled() const {
	return neighbor_filter_enabled;
}

// Connections -------------------------------------------------------------------

void AStar3D::connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	ERR_FAIL_COND_MSG(p_id == p_with_id, vformat("Can't connect point with id: %d to itself.", p_id));
	Point **a_entry = points.getptr(p_id);
	ERR_FAIL_COND_MSG(!a_entry, vformat("Can't connect points. Point with id: %d doesn't exist.", p_id));
	Point **b_entry = points.getptr(p_with_id);
	ERR_FAIL_COND_MSG(!b_entry, vformat("Can't connect points. Point with id: %d doesn't exist.", p_with_id));
	Point *a = *a_entry;
	Point *b = *b_entry;

	a->neighbours.insert(b->id, b);
	if (p_bidirectional) {
		b->neighbours.insert(a->id, a);
	} else {
		b->incoming_only.insert(a->id, a);
	}

	Segment segment(p_id, p_with_id);
	if (p_bidirectional) {
		segment.direction = DIRECTION_BOTH;
	}
	HashSet<Segment>::Iterator existing = segments.find(segment);
	if (existing) {
		segment.direction |= existing->direction;
		if (segment.direction == DIRECTION_BOTH) {
			a->incoming_only.erase(b->id);
			b->incoming_only.erase(a->id);
		}
		segments.remove(existing);
	}
	segments.insert(segment);
}

void AStar3D::disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	Point **a_entry = points.getptr(p_id);
	ERR_FAIL_COND_MSG(!a_entry, vformat("Can't disconnect points. Point with id: %d doesn't exist.", p_id));
	Point **b_entry = points.getptr(p_with_id);
	ERR_FAIL_COND_MSG(!b_entry, vformat("Can't disconnect points. Point with id: %d doesn't exist.", p_with_id));
	Point *a = *a_entry;
	Point *b = *b_entry;

	Segment segment(p_id, p_with_id);
	const uint8_t removed = p_bidirectional ? uint8_t(DIRECTION_BOTH) : segment.direction;
	HashSet<Segment>::Iterator existing_it = segments.find(segment);
	if (!existing_it) {
		return;
	}
	Segment existing = *existing_it;
	existing.direction &= ~removed;

	a->neighbours.erase(b->id);
	if (p_bidirectional) {
		b->neighbours.erase(a->id);
		if (existing_it->direction != DIRECTION_BOTH) {
			a->incoming_only.erase(b->id);
			b->incoming_only.erase(a->id);
		}
	} else {
		if (existing.direction == DIRECTION_NONE) {
			b->incoming_only.erase(a->id);
		} else {
			a->incoming_only.insert(b->id, b);
		}
	}

	segments.remove(existing_it);
	if (existing.direction != DIRECTION_NONE) {
		segments.insert(existing);
	}
}

bool AStar3D::are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional) const {
	const Segment segment(p_id, p_with_id);
	const HashSet<Segment>::Iterator existing = segments.find(segment);
	if (!existing) {
		return false;
	}
	return p_bidirectional || (existing->direction & segment.direction) == segment.direction;
}

// Table -------------------------------------------------------------------------

int64_t AStar3D::get_point_count() const {
	return points.size();
}

int64_t AStar3D::get_point_capacity() const {
	return points.get_capacity();
}

void AStar3D::reserve_space(int64_t p_num_nodes) {
	ERR_FAIL_COND_MSG(p_num_nodes <= 0, vformat("New capacity must be greater than 0, new was: %d.", p_num_nodes));
	// The table's slot count is 32-bit; a larger request could never be met.
	const uint32_t wanted = p_num_nodes > int64_t(UINT32_MAX / 2) ? UINT32_MAX / 2 : uint32_t(p_num_nodes);
	points.reserve(wanted);
}

void AStar3D::clear() {
	for (KeyValue<int64_t, Point *> &entry : points) {
		memdelete(entry.value);
	}
	segments.clear();
	points.clear();
	free_id_hint = 0;
}

// Nearest queries ---------------------------------------------------------------

int64_t AStar3D::get_closest_point(const Vector3 &p_to_position, bool p_include_disabled) const {
	int64_t closest_id = -1;
	real_t closest_distance = 1e20f;
	for (const KeyValue<int64_t, Point *> &entry : points) {
		const Point *point = entry.value;
		if (!p_include_disabled && !point->enabled) {
			continue;
		}
		const real_t distance = squared_distance(p_to_position, point->position);
		if (distance < closest_distance || (distance == closest_distance && point->id < closest_id)) {
			closest_distance = distance;
			closest_id = point->id;
		}
	}
	return closest_id;
}

Vector3 AStar3D::get_closest_position_in_segment(const Vector3 &p_to_position) const {
	real_t closest_distance = 1e20f;
	Vector3 closest_position;
	for (const Segment &segment : segments) {
		const Point *from = points.get(segment.low_id);
		const Point *to = points.get(segment.high_id);
		if (!from->enabled || !to->enabled) {
			continue;
		}
		const Vector3 a = from->position;
		const Vector3 n = to->position - a;
		const real_t l2 = n.length_squared();
		Vector3 candidate;
		if (l2 < 1e-20f) {
			candidate = a;
		} else {
			const real_t t = (p_to_position - a).dot(n) / l2;
			if (t <= 0.0f) {
				candidate = a;
			} else if (t >= 1.0f) {
				candidate = to->position;
			} else {
				candidate = a + n * t;
			}
		}
		const real_t distance = squared_distance(candidate, p_to_position);
		if (distance < closest_distance) {
			closest_distance = distance;
			closest_position = candidate;
		}
	}
	return closest_position;
}

// Search ------------------------------------------------------------------------

template <typename THooks>
bool AStar3D::run_search(THooks &p_hooks, Point *p_begin, Point *p_end, bool p_allow_partial_path) {
	search_pass++;
	closest_reached_point = nullptr;

	if (!p_end->enabled && !p_allow_partial_path) {
		return false;
	}

	p_begin->g_score = 0;
	p_begin->f_score = p_hooks._estimate_cost(p_begin->id, p_end->id);
	p_begin->reached_g_score = 0;
	p_begin->reached_estimate = p_hooks._estimate_cost(p_begin->id, p_end->id);

	using OpenList = AStarOpenList<Point>;
	LocalVector<Point *> open_list;
	open_list.push_back(p_begin);

	while (!open_list.is_empty()) {
		Point *current = open_list[0];

		// The end of a partial path: the smallest remaining estimate, then the cheapest.
		if (closest_reached_point == nullptr || closest_reached_point->reached_estimate > current->reached_estimate ||
				(closest_reached_point->reached_estimate == current->reached_estimate &&
						closest_reached_point->reached_g_score > current->reached_g_score)) {
			closest_reached_point = current;
		}

		if (current == p_end) {
			return true;
		}

		OpenList::pop(open_list);
		current->closed_pass = search_pass;

		for (KeyValue<int64_t, Point *> &entry : current->neighbours) {
			Point *neighbour = entry.value;
			if (!neighbour->enabled || neighbour->closed_pass == search_pass) {
				continue;
			}
			if (neighbor_filter_enabled && p_hooks._filter_neighbor(current->id, neighbour->id)) {
				continue;
			}

			// The step costs what entering the neighbour costs, never what leaving costs.
			const real_t tentative = neighbour->weight_scale * p_hooks._compute_cost(current->id, neighbour->id) + current->g_score;

			bool newly_opened = false;
			if (neighbour->opened_pass == search_pass) {
				if (tentative >= neighbour->g_score) {
					continue;
				}
			} else {
				neighbour->opened_pass = search_pass;
				open_list.push_back(neighbour);
				newly_opened = true;
			}

			neighbour->previous = current;
			neighbour->g_score = tentative;
			neighbour->f_score = p_hooks._estimate_cost(neighbour->id, p_end->id) + tentative;
			neighbour->reached_g_score = tentative;
			neighbour->reached_estimate = neighbour->f_score - neighbour->g_score;

			if (newly_opened) {
				OpenList::sift_up(open_list.ptr(), open_list.size() - 1, neighbour);
			} else {
				OpenList::improve(open_list, neighbour);
			}
		}
	}
	return false;
}

namespace {

/// `p_extract` of every point from `p_begin` to `p_end` along `previous`,
/// start first. The array is sized once and filled from the back.
template <typename TValue, typename TPoint, typename TExtract>
Vector<TValue> collect_path(TPoint *p_begin, TPoint *p_end, TExtract p_extract) {
	int64_t count = 1;
	for (const TPoint *point = p_end; point != p_begin; point = point->previous) {
		count++;
	}
	Vector<TValue> path;
	path.resize(count);
	TValue *w = path.ptrw();
	int64_t index = count - 1;
	for (const TPoint *point = p_end; index >= 0; point = point->previous) {
		w[index--] = p_extract(point);
	}
	return path;
}

} // namespace

Vector<Vector3> AStar3D::get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	Point **a_entry = points.getptr(p_from_id);
	ERR_FAIL_COND_V_MSG(!a_entry, Vector<Vector3>(), vformat("Can't get point path. Point with id: %d doesn't exist.", p_from_id));
	Point **b_entry = points.getptr(p_to_id);
	ERR_FAIL_COND_V_MSG(!b_entry, Vector<Vector3>(), vformat("Can't get point path. Point with id: %d doesn't exist.", p_to_id));
	Point *a = *a_entry;
	Point *b = *b_entry;

	if (a == b) {
		return Vector<Vector3>({ a->position });
	}
	const bool found = run_search(*this, a, b, p_allow_partial_path);
	Point *end = found ? b : (p_allow_partial_path ? closest_reached_point : nullptr);
	if (end == nullptr) {
		return Vector<Vector3>();
	}
	return collect_path<Vector3>(a, end, [](const Point *p_point) { return p_point->position; });
}

Vector<int64_t> AStar3D::get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	Point **a_entry = points.getptr(p_from_id);
	ERR_FAIL_COND_V_MSG(!a_entry, Vector<int64_t>(), vformat("Can't get id path. Point with id: %d doesn't exist.", p_from_id));
	Point **b_entry = points.getptr(p_to_id);
	ERR_FAIL_COND_V_MSG(!b_entry, Vector<int64_t>(), vformat("Can't get id path. Point with id: %d doesn't exist.", p_to_id));
	Point *a = *a_entry;
	Point *b = *b_entry;

	if (a == b) {
		return Vector<int64_t>({ a->id });
	}
	if (!a->enabled) {
		return Vector<int64_t>();
	}
	const bool found = run_search(*this, a, b, p_allow_partial_path);
	Point *end = found ? b : (p_allow_partial_path ? closest_reached_point : nullptr);
	if (end == nullptr) {
		return Vector<int64_t>();
	}
	return collect_path<int64_t>(a, end, [](const Point *p_point) { return p_point->id; });
}

// Cost hooks --------------------------------------------------------------------

real_t AStar3D::_estimate_cost(int64_t p_from_id, int64_t p_end_id) {
	real_t overridden = 0;
	if (resolve_cost(this, SNAME("_estimate_cost"), estimate_cost_override, p_from_id, p_end_id, overridden)) {
		return overridden;
	}
	Point **from_entry = points.getptr(p_from_id);
	ERR_FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_from_id));
	Point **end_entry = points.getptr(p_end_id);
	ERR_FAIL_COND_V_MSG(!end_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_end_id));
	return Math::sqrt(squared_distance((*from_entry)->position, (*end_entry)->position));
}

real_t AStar3D::_compute_cost(int64_t p_from_id, int64_t p_to_id) {
	real_t overridden = 0;
	if (resolve_cost(this, SNAME("_compute_cost"), compute_cost_override, p_from_id, p_to_id, overridden)) {
		return overridden;
	}
	Point **from_entry = points.getptr(p_from_id);
	ERR_FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_from_id));
	Point **to_entry = points.getptr(p_to_id);
	ERR_FAIL_COND_V_MSG(!to_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_to_id));
	return Math::sqrt(squared_distance((*from_entry)->position, (*to_entry)->position));
}

bool AStar3D::_filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id) {
	bool drop = false;
	resolve_filter(this, filter_neighbor_override, p_from_id, p_neighbor_id, drop);
	return drop;
}

// AStar2D -----------------------------------------------------------------------

void AStar2D::add_point(int64_t p_id, const Vector2 &p_position, real_t p_weight_scale) {
	astar.add_point(p_id, to_3d(p_position), p_weight_scale);
}

Vector2 AStar2D::get_point_position(int64_t p_id) const {
	const Vector3 position = astar.get_point_position(p_id);
	return Vector2(position.x, position.y);
}

void AStar2D::set_point_position(int64_t p_id, const Vector2 &p_position) {
	astar.set_point_position(p_id, to_3d(p_position));
}

int64_t AStar2D::get_closest_point(const Vector2 &p_to_position, bool p_include_disabled) const {
	return astar.get_closest_point(to_3d(p_to_position), p_include_disabled);
}

Vector2 AStar2D::get_closest_position_in_segment(const Vector2 &p_to_position) const {
	const Vector3 position = astar.get_closest_position_in_segment(to_3d(p_to_position));
	return Vector2(position.x, position.y);
}

Vector<Vector2> AStar2D::get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	AStar3D::Point **a_entry = astar.points.getptr(p_from_id);
	ERR_FAIL_COND_V_MSG(!a_entry, Vector<Vector2>(), vformat("Can't get point path. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::Point **b_entry = astar.points.getptr(p_to_id);
	ERR_FAIL_COND_V_MSG(!b_entry, Vector<Vector2>(), vformat("Can't get point path. Point with id: %d doesn't exist.", p_to_id));
	AStar3D::Point *a = *a_entry;
	AStar3D::Point *b = *b_entry;

	if (a == b) {
		return Vector<Vector2>({ Vector2(a->position.x, a->position.y) });
	}
	const bool found = astar.run_search(*this, a, b, p_allow_partial_path);
	AStar3D::Point *end = found ? b : (p_allow_partial_path ? astar.closest_reached_point : nullptr);
	if (end == nullptr) {
		return Vector<Vector2>();
	}
	return collect_path<Vector2>(a, end, [](const AStar3D::Point *p_point) { return Vector2(p_point->position.x, p_point->position.y); });
}

Vector<int64_t> AStar2D::get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	AStar3D::Point **a_entry = astar.points.getptr(p_from_id);
	ERR_FAIL_COND_V_MSG(!a_entry, Vector<int64_t>(), vformat("Can't get id path. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::Point **to_entry = astar.points.getptr(p_to_id);
	ERR_FAIL_COND_V_MSG(!to_entry, Vector<int64_t>(), vformat("Can't get id path. Point with id: %d doesn't exist.", p_to_id));
	AStar3D::Point *a = *a_entry;
	AStar3D::Point *b = *to_entry;

	if (a == b) {
		return Vector<int64_t>({ a->id });
	}
	if (!a->enabled) {
		return Vector<int64_t>();
	}
	const bool found = astar.run_search(*this, a, b, p_allow_partial_path);
	AStar3D::Point *end = found ? b : (p_allow_partial_path ? astar.closest_reached_point : nullptr);
	if (end == nullptr) {
		return Vector<int64_t>();
	}
	return collect_path<int64_t>(a, end, [](const AStar3D::Point *p_point) { return p_point->id; });
}

real_t AStar2D::_estimate_cost(int64_t p_from_id, int64_t p_end_id) {
	real_t overridden = 0;
	if (resolve_cost(this, SNAME("_estimate_cost"), estimate_cost_override, p_from_id, p_end_id, overridden)) {
		return overridden;
	}
	AStar3D::Point **from_entry = astar.points.getptr(p_from_id);
	ERR_FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::Point **end_entry = astar.points.getptr(p_end_id);
	ERR_FAIL_COND_V_MSG(!end_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_end_id));
	return Math::sqrt(squared_distance((*from_entry)->position, (*end_entry)->position));
}

real_t AStar2D::_compute_cost(int64_t p_from_id, int64_t p_to_id) {
	real_t overridden = 0;
	if (resolve_cost(this, SNAME("_compute_cost"), compute_cost_override, p_from_id, p_to_id, overridden)) {
		return overridden;
	}
	AStar3D::Point **from_entry = astar.points.getptr(p_from_id);
	ERR_FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::Point **to_entry = astar.points.getptr(p_to_id);
	ERR_FAIL_COND_V_MSG(!to_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_to_id));
	return Math::sqrt(squared_distance((*from_entry)->position, (*to_entry)->position));
}

bool AStar2D::_filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id) {
	bool drop = false;
	resolve_filter(this, filter_neighbor_override, p_from_id, p_neighbor_id, drop);
	return drop;
}
