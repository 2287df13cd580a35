#include "core/core_bound_classes.h"

#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"
#include "core/math/expression.h"
#include "core/math/random_number_generator.h"
#include "core/object/class_db.h"
#include "core/os/main_loop.h"

void register_core_bound_classes() {
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_class<AStar3D>();
	ClassDB::register_class<AStar2D>();
	ClassDB::register_class<AStarGrid2D>();
	ClassDB::register_class<RandomNumberGenerator>();
	ClassDB::register_class<MainLoop>();
	ClassDB::register_class<Expression>();
}
