// AStarGrid2D as scripts see it: method table and defaults, properties with
// their enumeration hints, enumeration constants, typed-array results, the
// compatibility path queries and the name-found cost hooks.

#include "core/register_core_types.h"
#include "core/math/a_star_grid_2d.h"
#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/fake_script_instance.h"
#include "core/object/method_bind.h"
#include "core/object/property_info.h"
#include "core/string/name_table_environment.h"
#include "core/templates/list.h"
#include "core/variant/dictionary.h"

#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Variant call_ok(Object *p_object, const char *p_method, std::vector<Variant> p_args) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	CallError error;
	Variant result = p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
	return result;
}

std::string text(const StringName &p_name) {
	return String(p_name).utf8().get_data();
}

Ref<AStarGrid2D> grid_4x3() {
	Ref<AStarGrid2D> grid(memnew(AStarGrid2D));
	grid->set_region(Rect2i(0, 0, 4, 3));
	grid->update();
	return grid;
}

TEST(AStarGrid2DBinding, MethodTableInOrder) {
	ensure_variant_tables();
	register_core_classes();
	const std::vector<std::string> expected = { "set_region", "get_region", "set_size", "get_size", "set_offset", "get_offset",
		"set_cell_size", "get_cell_size", "set_cell_shape", "get_cell_shape", "is_in_bounds", "is_in_boundsv", "is_dirty", "update",
		"set_jumping_enabled", "is_jumping_enabled", "set_diagonal_mode", "get_diagonal_mode", "set_default_compute_heuristic",
		"get_default_compute_heuristic", "set_default_estimate_heuristic", "get_default_estimate_heuristic", "set_point_solid",
		"is_point_solid", "set_point_weight_scale", "get_point_weight_scale", "fill_solid_region", "fill_weight_scale_region", "clear",
		"get_point_position", "get_point_data_in_region", "get_point_path", "get_id_path" };
	List<StringName> names;
	ClassDB::get_method_list("AStarGrid2D", &names, true);
	std::vector<std::string> listed;
	for (const StringName &name : names) {
		listed.push_back(text(name));
	}
	EXPECT_EQ(listed, expected);

	struct DefaultRow {
		const char *method;
		int argument_count;
		bool is_const;
		int default_count;
	};
	const DefaultRow rows[] = {
		{ "set_point_solid", 2, false, 1 },
		{ "fill_solid_region", 2, false, 1 },
		{ "get_point_path", 3, false, 1 },
		{ "get_id_path", 3, false, 1 },
		{ "get_point_data_in_region", 1, true, 0 },
		{ "is_in_bounds", 2, true, 0 },
		{ "get_cell_shape", 0, true, 0 },
	};
	for (const DefaultRow &row : rows) {
		SCOPED_TRACE(row.method);
		MethodBind *bind = ClassDB::get_method("AStarGrid2D", StringName(row.method));
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_argument_count(), row.argument_count);
		EXPECT_EQ(bind->is_const(), row.is_const);
		EXPECT_EQ(bind->get_default_argument_count(), row.default_count);
	}

	// Enumeration-typed arguments and results are ints named after their enumeration.
	const PropertyInfo shape = ClassDB::get_method("AStarGrid2D", "get_cell_shape")->get_return_info();
	EXPECT_EQ(shape.type, Variant::INT);
	EXPECT_EQ(shape.class_name, StringName("AStarGrid2D.CellShape"));
	EXPECT_TRUE(shape.usage & PROPERTY_USAGE_CLASS_IS_ENUM);
	const PropertyInfo mode = ClassDB::get_method("AStarGrid2D", "set_diagonal_mode")->get_argument_info(0);
	EXPECT_EQ(mode.class_name, StringName("AStarGrid2D.DiagonalMode"));

	// Typed results describe their element type.
	const PropertyInfo ids = ClassDB::get_method("AStarGrid2D", "get_id_path")->get_return_info();
	EXPECT_EQ(ids.type, Variant::ARRAY);
	EXPECT_EQ(ids.hint, PROPERTY_HINT_ARRAY_TYPE);
	EXPECT_EQ(ids.hint_string, "Vector2i");
	const PropertyInfo cells = ClassDB::get_method("AStarGrid2D", "get_point_data_in_region")->get_return_info();
	EXPECT_EQ(cells.hint_string, "Dictionary");
	EXPECT_EQ(ClassDB::get_method("AStarGrid2D", "get_point_path")->get_return_info().type, Variant::PACKED_VECTOR2_ARRAY);
}

TEST(AStarGrid2DBinding, EnumerationsAndConstants) {
	ensure_variant_tables();
	register_core_classes();
	struct EnumRow {
		const char *enumeration;
		std::vector<std::string> constants;
	};
	const EnumRow rows[] = {
		{ "Heuristic", { "HEURISTIC_EUCLIDEAN", "HEURISTIC_MANHATTAN", "HEURISTIC_OCTILE", "HEURISTIC_CHEBYSHEV", "HEURISTIC_MAX" } },
		{ "DiagonalMode", { "DIAGONAL_MODE_ALWAYS", "DIAGONAL_MODE_NEVER", "DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE", "DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES", "DIAGONAL_MODE_MAX" } },
		{ "CellShape", { "CELL_SHAPE_SQUARE", "CELL_SHAPE_ISOMETRIC_RIGHT", "CELL_SHAPE_ISOMETRIC_DOWN", "CELL_SHAPE_MAX" } },
	};
	for (const EnumRow &row : rows) {
		SCOPED_TRACE(row.enumeration);
		EXPECT_TRUE(ClassDB::has_enum("AStarGrid2D", StringName(row.enumeration)));
		EXPECT_FALSE(ClassDB::is_enum_bitfield("AStarGrid2D", StringName(row.enumeration)));
		List<StringName> constants;
		ClassDB::get_enum_constants("AStarGrid2D", StringName(row.enumeration), &constants);
		std::vector<std::string> listed;
		for (const StringName &name : constants) {
			listed.push_back(text(name));
		}
		EXPECT_EQ(listed, row.constants);
		for (size_t i = 0; i < row.constants.size(); i++) {
			EXPECT_EQ(ClassDB::get_integer_constant("AStarGrid2D", StringName(row.constants[i].c_str())), int64_t(i));
		}
	}
}

TEST(AStarGrid2DBinding, PropertiesInOrderWithHints) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStarGrid2D> grid(memnew(AStarGrid2D));
	List<PropertyInfo> properties;
	grid->get_property_list(&properties);
	std::vector<std::string> after_category;
	bool seen = false;
	for (const PropertyInfo &info : properties) {
		if (seen) {
			after_category.push_back(info.name.utf8().get_data());
		}
		if (info.usage == PROPERTY_USAGE_CATEGORY && info.name == "AStarGrid2D") {
			seen = true;
		}
	}
	EXPECT_EQ(after_category, (std::vector<std::string>{ "region", "size", "offset", "cell_size", "cell_shape", "jumping_enabled",
									  "default_compute_heuristic", "default_estimate_heuristic", "diagonal_mode",
									  "script" }));

	List<PropertyInfo> own;
	ClassDB::get_property_list("AStarGrid2D", &own, true);
	for (const PropertyInfo &info : own) {
		EXPECT_EQ(info.usage, uint32_t(PROPERTY_USAGE_DEFAULT)) << info.name.utf8().get_data();
		if (info.name == "diagonal_mode") {
			EXPECT_EQ(info.hint, PROPERTY_HINT_ENUM);
			EXPECT_EQ(info.hint_string, "Always,Never,At Least One Walkable,Only If No Obstacles");
		}
		if (info.name == "cell_shape") {
			EXPECT_EQ(info.hint_string, "Square,IsometricRight,IsometricDown");
		}
	}

	bool valid = false;
	grid->set(StringName("cell_shape"), Variant(1), &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(grid->get_cell_shape(), AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT);
	EXPECT_TRUE(grid->is_dirty());
}

TEST(AStarGrid2DBinding, CallsWithDefaultsAndConversions) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStarGrid2D> grid = grid_4x3();
	AStarGrid2D *g = grid.ptr();
	call_ok(g, "set_point_solid", { Variant(Vector2i(1, 1)) });
	EXPECT_TRUE(g->is_point_solid(Vector2i(1, 1)));
	call_ok(g, "fill_solid_region", { Variant(Rect2i(2, 0, 1, 2)) });
	EXPECT_TRUE(g->is_point_solid(Vector2i(2, 0)));
	EXPECT_TRUE(g->is_point_solid(Vector2i(2, 1)));
	EXPECT_FALSE(g->is_point_solid(Vector2i(2, 2)));

	// A Rect2 where a Rect2i is expected: components truncated toward zero.
	Ref<AStarGrid2D> other(memnew(AStarGrid2D));
	call_ok(other.ptr(), "set_region", { Variant(Rect2(0.9f, -1.5f, 3.99f, 2.2f)) });
	EXPECT_EQ(other->get_region(), Rect2i(0, -1, 3, 2));

	EXPECT_TRUE(bool(call_ok(g, "is_in_bounds", { Variant(3), Variant(2) })));
	EXPECT_EQ(int64_t(call_ok(g, "get_default_compute_heuristic", {})), int64_t(AStarGrid2D::HEURISTIC_EUCLIDEAN));
	call_ok(g, "set_diagonal_mode", { Variant(int64_t(AStarGrid2D::DIAGONAL_MODE_NEVER)) });
	EXPECT_EQ(g->get_diagonal_mode(), AStarGrid2D::DIAGONAL_MODE_NEVER);
}

TEST(AStarGrid2DBinding, TypedResultsMatchTheNativeQueries) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStarGrid2D> grid = grid_4x3();
	AStarGrid2D *g = grid.ptr();
	g->set_point_solid(Vector2i(1, 0));
	g->set_point_weight_scale(Vector2i(0, 1), 2.5f);

	const Variant path = call_ok(g, "get_id_path", { Variant(Vector2i(0, 0)), Variant(Vector2i(3, 2)) });
	ASSERT_EQ(path.get_type(), Variant::ARRAY);
	const Array ids = path;
	EXPECT_TRUE(ids.is_typed());
	EXPECT_EQ(ids.get_typed_builtin(), uint32_t(Variant::VECTOR2I));
	const Vector<Vector2i> native = g->get_id_path(Vector2i(0, 0), Vector2i(3, 2));
	ASSERT_EQ(ids.size(), native.size());
	for (int64_t i = 0; i < native.size(); i++) {
		EXPECT_EQ(Vector2i(ids[i]), native[i]);
	}
	const Variant points = call_ok(g, "get_point_path", { Variant(Vector2i(0, 0)), Variant(Vector2i(3, 2)) });
	ASSERT_EQ(points.get_type(), Variant::PACKED_VECTOR2_ARRAY);
	EXPECT_EQ(PackedVector2Array(points), g->get_point_path(Vector2i(0, 0), Vector2i(3, 2)));

	// The region query: row-major dictionaries with the four keys.
	const Array cells = call_ok(g, "get_point_data_in_region", { Variant(Rect2i(0, 0, 2, 2)) });
	EXPECT_TRUE(cells.is_typed());
	EXPECT_EQ(cells.get_typed_builtin(), uint32_t(Variant::DICTIONARY));
	ASSERT_EQ(cells.size(), 4);
	const Vector2i order[] = { Vector2i(0, 0), Vector2i(1, 0), Vector2i(0, 1), Vector2i(1, 1) };
	for (int i = 0; i < 4; i++) {
		const Dictionary cell = cells[i];
		const Array keys = cell.keys();
		ASSERT_EQ(keys.size(), 4);
		EXPECT_EQ(String(keys[0]), "id");
		EXPECT_EQ(String(keys[1]), "position");
		EXPECT_EQ(String(keys[2]), "solid");
		EXPECT_EQ(String(keys[3]), "weight_scale");
		EXPECT_EQ(Vector2i(cell[Variant("id")]), order[i]);
		EXPECT_EQ(Vector2(cell[Variant("position")]), g->get_point_position(order[i]));
		EXPECT_EQ(bool(cell[Variant("solid")]), g->is_point_solid(order[i]));
		EXPECT_EQ(double(cell[Variant("weight_scale")]), double(g->get_point_weight_scale(order[i])));
	}
	const Array outside = call_ok(g, "get_point_data_in_region", { Variant(Rect2i(10, 10, 2, 2)) });
	EXPECT_TRUE(outside.is_typed());
	EXPECT_EQ(outside.size(), 0);
}

TEST(AStarGrid2DBinding, CompatibilityFormsAndScriptCosts) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStarGrid2D> grid = grid_4x3();
	grid->fill_solid_region(Rect2i(1, 0, 1, 2)); // wall with a gap at the bottom
	const Variant from(Vector2i(0, 0));
	const Variant to(Vector2i(3, 0));
	const Variant *args[2] = { &from, &to };
	const Vector<MethodBind *> forms = ClassDB::get_method_compatibility_binds("AStarGrid2D", "get_id_path");
	ASSERT_EQ(forms.size(), 1);
	CallError error;
	const Array compat = forms[0]->call(grid.ptr(), args, 2, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	const Array current = call_ok(grid.ptr(), "get_id_path", { from, to, Variant(false) });
	EXPECT_EQ(compat.size(), current.size());
	EXPECT_GT(current.size(), 0);

	// A script cost of 1 for every move makes diagonals as cheap as straight moves.
	Ref<AStarGrid2D> open = grid_4x3();
	const real_t default_cost = open->_compute_cost(Vector2i(0, 0), Vector2i(1, 1));
	FakeScriptInstance *script = memnew(FakeScriptInstance);
	script->methods["_compute_cost"] = [](const std::vector<Variant> &p_args) {
		EXPECT_EQ(p_args[0].get_type(), Variant::VECTOR2I);
		return Variant(1.0);
	};
	open->set_script_instance(script);
	EXPECT_EQ(open->_compute_cost(Vector2i(0, 0), Vector2i(1, 1)), 1.0f);
	// The script has no estimate: the default heuristic answers.
	EXPECT_EQ(open->_estimate_cost(Vector2i(0, 0), Vector2i(1, 1)), default_cost);
	EXPECT_EQ(open->get_id_path(Vector2i(0, 0), Vector2i(2, 2)).size(), 3);
	open->set_script_instance(nullptr);
}

} // namespace
