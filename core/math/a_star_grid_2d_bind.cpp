// Script interface of `AStarGrid2D`: the method table (in the order scripts
// and documentation list it), properties, enumeration constants, the
// script-typed forms of the region and id-path queries, and the
// two-argument path queries of older scripts.

#include "core/math/a_star_grid_2d.h"

#include "core/object/bind_arg_typed_array.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"

TypedArray<Dictionary> AStarGrid2D::_get_point_data_in_region_bind(const Rect2i &p_region) const {
	const Vector<PointData> cells = get_point_data_in_region(p_region);
	TypedArray<Dictionary> result;
	result.resize(cells.size());
	for (int64_t i = 0; i < cells.size(); i++) {
		const PointData &cell = cells[i];
		Dictionary entry;
		entry[Variant("id")] = Variant(cell.id);
		entry[Variant("position")] = Variant(cell.position);
		entry[Variant("solid")] = Variant(cell.solid);
		entry[Variant("weight_scale")] = Variant(double(cell.weight_scale));
		result.set(i, Variant(entry));
	}
	return result;
}

TypedArray<Vector2i> AStarGrid2D::_get_id_path_bind(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path) {
	const Vector<Vector2i> path = get_id_path(p_from_id, p_to_id, p_allow_partial_path);
	TypedArray<Vector2i> result;
	result.resize(path.size());
	for (int64_t i = 0; i < path.size(); i++) {
		result.set(i, Variant(path[i]));
	}
	return result;
}

void AStarGrid2D::_bind_methods() {
	ClassDB::bind_method("set_region", &AStarGrid2D::set_region);
	ClassDB::bind_method("get_region", &AStarGrid2D::get_region);
	ClassDB::bind_method("set_size", &AStarGrid2D::set_size);
	ClassDB::bind_method("get_size", &AStarGrid2D::get_size);
	ClassDB::bind_method("set_offset", &AStarGrid2D::set_offset);
	ClassDB::bind_method("get_offset", &AStarGrid2D::get_offset);
	ClassDB::bind_method("set_cell_size", &AStarGrid2D::set_cell_size);
	ClassDB::bind_method("get_cell_size", &AStarGrid2D::get_cell_size);
	ClassDB::bind_method("set_cell_shape", &AStarGrid2D::set_cell_shape);
	ClassDB::bind_method("get_cell_shape", &AStarGrid2D::get_cell_shape);
	ClassDB::bind_method("is_in_bounds", &AStarGrid2D::is_in_bounds);
	ClassDB::bind_method("is_in_boundsv", &AStarGrid2D::is_in_boundsv);
	ClassDB::bind_method("is_dirty", &AStarGrid2D::is_dirty);
	ClassDB::bind_method("update", &AStarGrid2D::update);
	ClassDB::bind_method("set_jumping_enabled", &AStarGrid2D::set_jumping_enabled);
	ClassDB::bind_method("is_jumping_enabled", &AStarGrid2D::is_jumping_enabled);
	ClassDB::bind_method("set_diagonal_mode", &AStarGrid2D::set_diagonal_mode);
	ClassDB::bind_method("get_diagonal_mode", &AStarGrid2D::get_diagonal_mode);
	ClassDB::bind_method("set_default_compute_heuristic", &AStarGrid2D::set_default_compute_heuristic);
	ClassDB::bind_method("get_default_compute_heuristic", &AStarGrid2D::get_default_compute_heuristic);
	ClassDB::bind_method("set_default_estimate_heuristic", &AStarGrid2D::set_default_estimate_heuristic);
	ClassDB::bind_method("get_default_estimate_heuristic", &AStarGrid2D::get_default_estimate_heuristic);
	ClassDB::bind_method("set_point_solid", &AStarGrid2D::set_point_solid, true);
	ClassDB::bind_method("is_point_solid", &AStarGrid2D::is_point_solid);
	ClassDB::bind_method("set_point_weight_scale", &AStarGrid2D::set_point_weight_scale);
	ClassDB::bind_method("get_point_weight_scale", &AStarGrid2D::get_point_weight_scale);
	ClassDB::bind_method("fill_solid_region", &AStarGrid2D::fill_solid_region, true);
	ClassDB::bind_method("fill_weight_scale_region", &AStarGrid2D::fill_weight_scale_region);
	ClassDB::bind_method("clear", &AStarGrid2D::clear);
	ClassDB::bind_method("get_point_position", &AStarGrid2D::get_point_position);
	ClassDB::bind_method("get_point_data_in_region", &AStarGrid2D::_get_point_data_in_region_bind);
	ClassDB::bind_method("get_point_path", &AStarGrid2D::get_point_path, false);
	ClassDB::bind_method("get_id_path", &AStarGrid2D::_get_id_path_bind, false);

	ADD_PROPERTY(PropertyInfo(Variant::RECT2I, "region"), "set_region", "get_region");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2I, "size"), "set_size", "get_size");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "offset"), "set_offset", "get_offset");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "cell_size"), "set_cell_size", "get_cell_size");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "cell_shape", PROPERTY_HINT_ENUM, "Square,IsometricRight,IsometricDown"), "set_cell_shape", "get_cell_shape");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "jumping_enabled"), "set_jumping_enabled", "is_jumping_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "default_compute_heuristic", PROPERTY_HINT_ENUM, "Euclidean,Manhattan,Octile,Chebyshev"), "set_default_compute_heuristic", "get_default_compute_heuristic");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "default_estimate_heuristic", PROPERTY_HINT_ENUM, "Euclidean,Manhattan,Octile,Chebyshev"), "set_default_estimate_heuristic", "get_default_estimate_heuristic");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "diagonal_mode", PROPERTY_HINT_ENUM, "Always,Never,At Least One Walkable,Only If No Obstacles"), "set_diagonal_mode", "get_diagonal_mode");

	BIND_ENUM_CONSTANT(HEURISTIC_EUCLIDEAN);
	BIND_ENUM_CONSTANT(HEURISTIC_MANHATTAN);
	BIND_ENUM_CONSTANT(HEURISTIC_OCTILE);
	BIND_ENUM_CONSTANT(HEURISTIC_CHEBYSHEV);
	BIND_ENUM_CONSTANT(HEURISTIC_MAX);

	BIND_ENUM_CONSTANT(DIAGONAL_MODE_ALWAYS);
	BIND_ENUM_CONSTANT(DIAGONAL_MODE_NEVER);
	BIND_ENUM_CONSTANT(DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE);
	BIND_ENUM_CONSTANT(DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES);
	BIND_ENUM_CONSTANT(DIAGONAL_MODE_MAX);

	BIND_ENUM_CONSTANT(CELL_SHAPE_SQUARE);
	BIND_ENUM_CONSTANT(CELL_SHAPE_ISOMETRIC_RIGHT);
	BIND_ENUM_CONSTANT(CELL_SHAPE_ISOMETRIC_DOWN);
	BIND_ENUM_CONSTANT(CELL_SHAPE_MAX);

	_bind_compatibility_methods();
}

void AStarGrid2D::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("get_id_path", &AStarGrid2D::_get_id_path_bind_compat);
	ClassDB::bind_compatibility_method("get_point_path", &AStarGrid2D::_get_point_path_bind_compat);
}
