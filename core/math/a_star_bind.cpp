// Script interface of `AStar3D` and `AStar2D`: method tables (in the order
// scripts and documentation list them), the one property, and the
// two-argument path queries of older scripts.

#include "core/math/a_star.h"

#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"

void AStar3D::_bind_methods() {
	ClassDB::bind_method("get_available_point_id", &AStar3D::get_available_point_id);
	ClassDB::bind_method("add_point", &AStar3D::add_point, 1.0);
	ClassDB::bind_method("get_point_position", &AStar3D::get_point_position);
	ClassDB::bind_method("set_point_position", &AStar3D::set_point_position);
	ClassDB::bind_method("get_point_weight_scale", &AStar3D::get_point_weight_scale);
	ClassDB::bind_method("set_point_weight_scale", &AStar3D::set_point_weight_scale);
	ClassDB::bind_method("remove_point", &AStar3D::remove_point);
	ClassDB::bind_method("has_point", &AStar3D::has_point);
	ClassDB::bind_method("get_point_connections", &AStar3D::get_point_connections);
	ClassDB::bind_method("get_point_ids", &AStar3D::get_point_ids);
	ClassDB::bind_method("set_point_disabled", &AStar3D::set_point_disabled, true);
	ClassDB::bind_method("is_point_disabled", &AStar3D::is_point_disabled);
	ClassDB::bind_method("set_neighbor_filter_enabled", &AStar3D::set_neighbor_filter_enabled);
	ClassDB::bind_method("is_neighbor_filter_enabled", &AStar3D::is_neighbor_filter_enabled);
	ClassDB::bind_method("connect_points", &AStar3D::connect_points, true);
	ClassDB::bind_method("disconnect_points", &AStar3D::disconnect_points, true);
	ClassDB::bind_method("are_points_connected", &AStar3D::are_points_connected, true);
	ClassDB::bind_method("get_point_count", &AStar3D::get_point_count);
	ClassDB::bind_method("get_point_capacity", &AStar3D::get_point_capacity);
	ClassDB::bind_method("reserve_space", &AStar3D::reserve_space);
	ClassDB::bind_method("clear", &AStar3D::clear);
	ClassDB::bind_method("get_closest_point", &AStar3D::get_closest_point, false);
	ClassDB::bind_method("get_closest_position_in_segment", &AStar3D::get_closest_position_in_segment);
	ClassDB::bind_method("get_point_path", &AStar3D::get_point_path, false);
	ClassDB::bind_method("get_id_path", &AStar3D::get_id_path, false);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "neighbor_filter_enabled"), "set_neighbor_filter_enabled", "is_neighbor_filter_enabled");

	_bind_compatibility_methods();
}

void AStar3D::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("get_id_path", &AStar3D::_get_id_path_bind_compat);
	ClassDB::bind_compatibility_method("get_point_path", &AStar3D::_get_point_path_bind_compat);
}

void AStar2D::_bind_methods() {
	ClassDB::bind_method("get_available_point_id", &AStar2D::get_available_point_id);
	ClassDB::bind_method("add_point", &AStar2D::add_point, 1.0);
	ClassDB::bind_method("get_point_position", &AStar2D::get_point_position);
	ClassDB::bind_method("set_point_position", &AStar2D::set_point_position);
	ClassDB::bind_method("get_point_weight_scale", &AStar2D::get_point_weight_scale);
	ClassDB::bind_method("set_point_weight_scale", &AStar2D::set_point_weight_scale);
	ClassDB::bind_method("remove_point", &AStar2D::remove_point);
	ClassDB::bind_method("has_point", &AStar2D::has_point);
	ClassDB::bind_method("get_point_connections", &AStar2D::get_point_connections);
	ClassDB::bind_method("get_point_ids", &AStar2D::get_point_ids);
	// Unlike `AStar3D`, the filter switch comes before the disabled flags.
	ClassDB::bind_method("set_neighbor_filter_enabled", &AStar2D::set_neighbor_filter_enabled);
	ClassDB::bind_method("is_neighbor_filter_enabled", &AStar2D::is_neighbor_filter_enabled);
	ClassDB::bind_method("set_point_disabled", &AStar2D::set_point_disabled, true);
	ClassDB::bind_method("is_point_disabled", &AStar2D::is_point_disabled);
	ClassDB::bind_method("connect_points", &AStar2D::connect_points, true);
	ClassDB::bind_method("disconnect_points", &AStar2D::disconnect_points, true);
	ClassDB::bind_method("are_points_connected", &AStar2D::are_points_connected, true);
	ClassDB::bind_method("get_point_count", &AStar2D::get_point_count);
	ClassDB::bind_method("get_point_capacity", &AStar2D::get_point_capacity);
	ClassDB::bind_method("reserve_space", &AStar2D::reserve_space);
	ClassDB::bind_method("clear", &AStar2D::clear);
	ClassDB::bind_method("get_closest_point", &AStar2D::get_closest_point, false);
	ClassDB::bind_method("get_closest_position_in_segment", &AStar2D::get_closest_position_in_segment);
	ClassDB::bind_method("get_point_path", &AStar2D::get_point_path, false);
	ClassDB::bind_method("get_id_path", &AStar2D::get_id_path, false);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "neighbor_filter_enabled"), "set_neighbor_filter_enabled", "is_neighbor_filter_enabled");

	_bind_compatibility_methods();
}

void AStar2D::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("get_id_path", &AStar2D::_get_id_path_bind_compat);
	ClassDB::bind_compatibility_method("get_point_path", &AStar2D::_get_point_path_bind_compat);
}
