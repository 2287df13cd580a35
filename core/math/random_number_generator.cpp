#include "core/math/random_number_generator.h"

#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/variant/variant.h"

void RandomNumberGenerator::_bind_methods() {
	ClassDB::bind_method("set_seed", &RandomNumberGenerator::set_seed);
	ClassDB::bind_method("get_seed", &RandomNumberGenerator::get_seed);
	ClassDB::bind_method("set_state", &RandomNumberGenerator::set_state);
	ClassDB::bind_method("get_state", &RandomNumberGenerator::get_state);
	ClassDB::bind_method("randi", &RandomNumberGenerator::randi);
	ClassDB::bind_method("randf", &RandomNumberGenerator::randf);
	ClassDB::bind_method("randfn", &RandomNumberGenerator::randfn, 0.0, 1.0);
	ClassDB::bind_method("randf_range", &RandomNumberGenerator::randf_range);
	ClassDB::bind_method("randi_range", &RandomNumberGenerator::randi_range);
	ClassDB::bind_method("rand_weighted", &RandomNumberGenerator::rand_weighted);
	ClassDB::bind_method("randomize", &RandomNumberGenerator::randomize);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "seed"), "set_seed", "get_seed");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "state"), "set_state", "get_state");
	// The real first values come from the clock; documentation shows 0.
	ClassDB::store_property_default(get_class_static(), StringName("seed"), Variant(int64_t(0)));
	ClassDB::store_property_default(get_class_static(), StringName("state"), Variant(int64_t(0)));
}
