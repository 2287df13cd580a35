// AStar3D and AStar2D as scripts see them: the method tables with their
// defaults, calls through the object model, packed results, the property,
// the two-argument compatibility forms and the name-found cost hooks.

#include "core/register_core_types.h"
#include "core/math/a_star.h"
#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/fake_script_instance.h"
#include "core/object/method_bind.h"
#include "core/object/property_info.h"
#include "core/string/name_table_environment.h"
#include "core/templates/list.h"

#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_args, CallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	return p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), r_error);
}

Variant call_ok(Object *p_object, const char *p_method, std::vector<Variant> p_args) {
	CallError error;
	Variant result = call(p_object, p_method, std::move(p_args), error);
	EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
	return result;
}

struct MethodRow {
	const char *name;
	int argument_count;
	bool is_const;
	Variant::Type result; // NIL: no result
	std::vector<Variant> defaults;
};

// The `AStar3D` table; `AStar2D` differs by its vector types and by moving
// the filter switch before the disabled flags.
std::vector<MethodRow> astar_rows(Variant::Type p_vector, Variant::Type p_packed, bool p_2d) {
	std::vector<MethodRow> rows = {
		{ "get_available_point_id", 0, true, Variant::INT, {} },
		{ "add_point", 3, false, Variant::NIL, { Variant(1.0) } },
		{ "get_point_position", 1, true, p_vector, {} },
		{ "set_point_position", 2, false, Variant::NIL, {} },
		{ "get_point_weight_scale", 1, true, Variant::FLOAT, {} },
		{ "set_point_weight_scale", 2, false, Variant::NIL, {} },
		{ "remove_point", 1, false, Variant::NIL, {} },
		{ "has_point", 1, true, Variant::BOOL, {} },
		{ "get_point_connections", 1, false, Variant::PACKED_INT64_ARRAY, {} },
		{ "get_point_ids", 0, false, Variant::PACKED_INT64_ARRAY, {} },
		{ "set_point_disabled", 2, false, Variant::NIL, { Variant(true) } },
		{ "is_point_disabled", 1, true, Variant::BOOL, {} },
		{ "set_neighbor_filter_enabled", 1, false, Variant::NIL, {} },
		{ "is_neighbor_filter_enabled", 0, true, Variant::BOOL, {} },
		{ "connect_points", 3, false, Variant::NIL, { Variant(true) } },
		{ "disconnect_points", 3, false, Variant::NIL, { Variant(true) } },
		{ "are_points_connected", 3, true, Variant::BOOL, { Variant(true) } },
		{ "get_point_count", 0, true, Variant::INT, {} },
		{ "get_point_capacity", 0, true, Variant::INT, {} },
		{ "reserve_space", 1, false, Variant::NIL, {} },
		{ "clear", 0, false, Variant::NIL, {} },
		{ "get_closest_point", 2, true, Variant::INT, { Variant(false) } },
		{ "get_closest_position_in_segment", 1, true, p_vector, {} },
		{ "get_point_path", 3, false, p_packed, { Variant(false) } },
		{ "get_id_path", 3, false, Variant::PACKED_INT64_ARRAY, { Variant(false) } },
	};
	if (p_2d) {
		// set/is_point_disabled (10, 11) come after the filter switch (12, 13).
		std::swap(rows[10], rows[12]);
		std::swap(rows[11], rows[13]);
	}
	return rows;
}

void expect_method_table(const char *p_class, const std::vector<MethodRow> &p_rows) {
	List<StringName> names;
	ClassDB::get_method_list(StringName(p_class), &names, true);
	std::vector<std::string> listed;
	for (const StringName &name : names) {
		listed.push_back(String(name).utf8().get_data());
	}
	std::vector<std::string> expected;
	for (const MethodRow &row : p_rows) {
		expected.push_back(row.name);
	}
	EXPECT_EQ(listed, expected) << p_class;

	for (const MethodRow &row : p_rows) {
		SCOPED_TRACE(row.name);
		MethodBind *bind = ClassDB::get_method(StringName(p_class), StringName(row.name));
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_argument_count(), row.argument_count);
		EXPECT_EQ(bind->is_const(), row.is_const);
		EXPECT_EQ(bind->has_return(), row.result != Variant::NIL);
		if (row.result != Variant::NIL) {
			EXPECT_EQ(bind->get_return_info().type, row.result);
		}
		ASSERT_EQ(bind->get_default_argument_count(), int(row.defaults.size()));
		for (size_t i = 0; i < row.defaults.size(); i++) {
			const Variant &value = bind->get_default_arguments()[int64_t(i)];
			EXPECT_EQ(value.get_type(), row.defaults[i].get_type());
			EXPECT_TRUE(value.hash_compare(row.defaults[i]));
		}
	}
}

TEST(AStarBinding, MethodTablesInOrderWithDefaults) {
	ensure_variant_tables();
	register_core_classes();
	expect_method_table("AStar3D", astar_rows(Variant::VECTOR3, Variant::PACKED_VECTOR3_ARRAY, false));
	expect_method_table("AStar2D", astar_rows(Variant::VECTOR2, Variant::PACKED_VECTOR2_ARRAY, true));
	// The hooks are found by name at call time, never listed.
	EXPECT_FALSE(ClassDB::has_method("AStar3D", "_estimate_cost"));
	EXPECT_EQ(ClassDB::get_parent_class("AStar3D"), StringName("RefCounted"));
	EXPECT_TRUE(ClassDB::can_instantiate("AStar2D"));
}

TEST(AStarBinding, ClassTestsAndProperty) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStar2D> graph(memnew(AStar2D));
	EXPECT_TRUE(graph->is_class("RefCounted"));
	EXPECT_TRUE(graph->is_class("AStar2D"));
	EXPECT_FALSE(graph->is_class("AStar3D"));

	List<PropertyInfo> properties;
	ClassDB::get_property_list("AStar3D", &properties, true);
	ASSERT_EQ(properties.size(), 1);
	EXPECT_EQ(properties.front()->get().name, "neighbor_filter_enabled");
	EXPECT_EQ(properties.front()->get().type, Variant::BOOL);

	bool valid = false;
	graph->set(StringName("neighbor_filter_enabled"), Variant(true), &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(graph->is_neighbor_filter_enabled());
}

TEST(AStarBinding, CallsMatchTheNativeCalls) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStar3D> graph(memnew(AStar3D));
	AStar3D *g = graph.ptr();
	call_ok(g, "add_point", { Variant(1), Variant(Vector3(0, 0, 0)) });
	call_ok(g, "add_point", { Variant(2), Variant(Vector3(1, 0, 0)), Variant(2.0) });
	call_ok(g, "add_point", { Variant(3), Variant(Vector3(2, 0, 0)) });
	EXPECT_EQ(g->get_point_weight_scale(1), 1.0f); // default weight
	EXPECT_EQ(double(call_ok(g, "get_point_weight_scale", { Variant(2) })), 2.0);

	call_ok(g, "connect_points", { Variant(1), Variant(2) });
	call_ok(g, "connect_points", { Variant(2), Variant(3), Variant(false) });
	EXPECT_TRUE(bool(call_ok(g, "are_points_connected", { Variant(2), Variant(1) })));
	EXPECT_TRUE(bool(call_ok(g, "are_points_connected", { Variant(3), Variant(2) })));
	EXPECT_FALSE(bool(call_ok(g, "are_points_connected", { Variant(3), Variant(2), Variant(false) })));

	const Variant ids = call_ok(g, "get_id_path", { Variant(1), Variant(3) });
	ASSERT_EQ(ids.get_type(), Variant::PACKED_INT64_ARRAY);
	EXPECT_EQ(PackedInt64Array(ids), g->get_id_path(1, 3));
	const Variant positions = call_ok(g, "get_point_path", { Variant(1), Variant(3) });
	ASSERT_EQ(positions.get_type(), Variant::PACKED_VECTOR3_ARRAY);
	EXPECT_EQ(PackedVector3Array(positions), g->get_point_path(1, 3));
	EXPECT_EQ(PackedInt64Array(call_ok(g, "get_point_ids", {})), g->get_point_ids());
	EXPECT_EQ(PackedInt64Array(call_ok(g, "get_point_connections", { Variant(2) })), g->get_point_connections(2));

	// One argument to set_point_disabled disables; closest point skips it.
	call_ok(g, "set_point_disabled", { Variant(1) });
	EXPECT_TRUE(g->is_point_disabled(1));
	EXPECT_EQ(int64_t(call_ok(g, "get_closest_point", { Variant(Vector3(-1, 0, 0)) })), 2);
	EXPECT_EQ(int64_t(call_ok(g, "get_closest_point", { Variant(Vector3(-1, 0, 0)), Variant(true) })), 1);

	call_ok(g, "disconnect_points", { Variant(1), Variant(2) });
	EXPECT_FALSE(g->are_points_connected(1, 2));
	EXPECT_FALSE(g->are_points_connected(2, 1, false));

	CallError error;
	call(g, "add_point", { Variant(4) }, error);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_FALSE(g->has_point(4));
}

TEST(AStarBinding, TwoDimensionalCallsAndPackedResults) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStar2D> graph(memnew(AStar2D));
	AStar2D *g = graph.ptr();
	call_ok(g, "add_point", { Variant(5), Variant(Vector2(0, 0)) });
	call_ok(g, "add_point", { Variant(6), Variant(Vector2(3, 4)) });
	call_ok(g, "connect_points", { Variant(5), Variant(6) });
	const Variant path = call_ok(g, "get_point_path", { Variant(6), Variant(5) });
	ASSERT_EQ(path.get_type(), Variant::PACKED_VECTOR2_ARRAY);
	EXPECT_EQ(PackedVector2Array(path), g->get_point_path(6, 5));
	EXPECT_EQ(Vector2(call_ok(g, "get_closest_position_in_segment", { Variant(Vector2(3, 0)) })),
			g->get_closest_position_in_segment(Vector2(3, 0)));
}

TEST(AStarBinding, CompatibilityFormsRunWithoutPartialPaths) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStar3D> graph(memnew(AStar3D));
	graph->add_point(1, Vector3());
	graph->add_point(2, Vector3(1, 0, 0));
	graph->add_point(3, Vector3(5, 0, 0)); // unreachable
	graph->connect_points(1, 2);

	for (const char *name : { "get_id_path", "get_point_path" }) {
		SCOPED_TRACE(name);
		const Vector<MethodBind *> forms = ClassDB::get_method_compatibility_binds("AStar3D", StringName(name));
		ASSERT_EQ(forms.size(), 1);
		MethodBind *form = forms[0];
		EXPECT_EQ(form->get_argument_count(), 2);
		EXPECT_EQ(form->get_default_argument_count(), 0);
		const Variant a(1);
		const Variant b(3);
		const Variant *args[2] = { &a, &b };
		CallError error;
		const Variant result = form->call(graph.ptr(), args, 2, error);
		EXPECT_EQ(error.error, CallError::CALL_OK);
		// A partial path would hold the two reachable points.
		if (result.get_type() == Variant::PACKED_INT64_ARRAY) {
			EXPECT_EQ(PackedInt64Array(result).size(), 0);
		} else {
			ASSERT_EQ(result.get_type(), Variant::PACKED_VECTOR3_ARRAY);
			EXPECT_EQ(PackedVector3Array(result).size(), 0);
		}
	}
}

TEST(AStarBinding, ScriptHooksAreFoundByName) {
	ensure_variant_tables();
	register_core_classes();
	Ref<AStar2D> graph(memnew(AStar2D));
	// A square 1-2-4 / 1-3-4: both routes have equal length.
	graph->add_point(1, Vector2(0, 0));
	graph->add_point(2, Vector2(1, 0));
	graph->add_point(3, Vector2(0, 1));
	graph->add_point(4, Vector2(1, 1));
	graph->connect_points(1, 2);
	graph->connect_points(2, 4);
	graph->connect_points(1, 3);
	graph->connect_points(3, 4);

	FakeScriptInstance *script = memnew(FakeScriptInstance);
	// Entering point 2 is expensive (a string result is parsed as a number).
	script->methods["_compute_cost"] = [](const std::vector<Variant> &p_args) {
		return int64_t(p_args[1]) == 2 ? Variant("100.5") : Variant(1.0);
	};
	graph->set_script_instance(script);
	EXPECT_EQ(graph->get_id_path(1, 4), Vector<int64_t>({ 1, 3, 4 }));

	// The filter is asked only while switched on; dropping 3 forces 2.
	script->methods["_filter_neighbor"] = [](const std::vector<Variant> &p_args) { return Variant(int64_t(p_args[1]) == 3 ? 1 : 0); };
	EXPECT_EQ(graph->get_id_path(1, 4), Vector<int64_t>({ 1, 3, 4 }));
	graph->set_neighbor_filter_enabled(true);
	EXPECT_EQ(graph->get_id_path(1, 4), Vector<int64_t>({ 1, 2, 4 }));

	// A null cost counts as 0; the estimate hook is consulted too.
	script->methods["_estimate_cost"] = [](const std::vector<Variant> &) { return Variant(); };
	EXPECT_EQ(graph->_estimate_cost(1, 4), 0.0f);
	// Without a script the defaults apply again.
	graph->set_script_instance(nullptr);
	EXPECT_FLOAT_EQ(graph->_compute_cost(1, 4), std::sqrt(2.0f));
}

TEST(AStarBinding, ExtensionHookIsLookedUpOnce) {
	ensure_variant_tables();
	register_core_classes();
	static int lookups = 0;
	ObjectExtension extension;
	extension.class_name = StringName("ExtendedGraph");
	extension.get_virtual = [](void *, const StringName &p_name) -> ExtensionVirtualCall {
		lookups++;
		if (p_name == StringName("_compute_cost")) {
			return [](void *, const void *const *p_args, void *r_ret) {
				*static_cast<double *>(r_ret) = double(*static_cast<const int64_t *>(p_args[0]) + *static_cast<const int64_t *>(p_args[1]));
			};
		}
		return nullptr;
	};
	Ref<AStar3D> graph(memnew(AStar3D));
	graph->add_point(1, Vector3());
	graph->add_point(2, Vector3(1, 0, 0));
	graph->_set_extension(&extension, nullptr);
	lookups = 0;
	EXPECT_EQ(graph->_compute_cost(1, 2), 3.0f);
	EXPECT_EQ(graph->_compute_cost(2, 2), 4.0f);
	EXPECT_EQ(graph->_estimate_cost(1, 2), 1.0f); // none: default, remembered
	EXPECT_EQ(graph->_estimate_cost(1, 2), 1.0f);
	EXPECT_EQ(lookups, 2);
	graph->_set_extension(nullptr, nullptr);
}

} // namespace
