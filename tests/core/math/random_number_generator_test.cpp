// RandomNumberGenerator through the object model, and the global generator.

#include "core/register_core_types.h"
#include "core/math/random_global.h"
#include "core/math/random_number_generator.h"
#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/string/name_table_environment.h"
#include "core/templates/list.h"

#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <thread>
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

TEST(RandomNumberGenerator, GoldenSequenceThroughTheObject) {
	ensure_variant_tables();
	register_core_classes();
	Ref<RandomNumberGenerator> rng(Object::cast_to<RandomNumberGenerator>(ClassDB::instantiate("RandomNumberGenerator")));
	ASSERT_TRUE(rng.is_valid());
	call_ok(rng.ptr(), "set_seed", { Variant(42) });
	EXPECT_EQ(int64_t(call_ok(rng.ptr(), "get_seed", {})), 42);
	const int64_t golden[] = { 492690617, 1919685028, 3561993920, 683038915 };
	for (int64_t expected : golden) {
		// Raw draws above 2^31 stay positive: 0 to 4294967295.
		EXPECT_EQ(int64_t(call_ok(rng.ptr(), "randi", {})), expected);
	}

	// The same calls as C++ calls give the same values.
	RandomPCG twin(42);
	for (int i = 0; i < 4; i++) {
		twin.rand();
	}
	const int64_t state = int64_t(call_ok(rng.ptr(), "get_state", {}));
	EXPECT_EQ(uint64_t(state), twin.get_state());
	EXPECT_EQ(float(double(call_ok(rng.ptr(), "randf", {}))), twin.randf());
	EXPECT_EQ(int64_t(call_ok(rng.ptr(), "randi_range", { Variant(10), Variant(1) })), twin.random(10, 1));
	EXPECT_EQ(float(double(call_ok(rng.ptr(), "randf_range", { Variant(2.0), Variant(1.0) }))), twin.random(2.0f, 1.0f));
	EXPECT_EQ(float(double(call_ok(rng.ptr(), "randfn", {}))), twin.randfn(0.0f, 1.0f));
	EXPECT_EQ(float(double(call_ok(rng.ptr(), "randfn", { Variant(5.0) }))), twin.randfn(5.0f, 1.0f));
	PackedFloat32Array weights;
	weights.push_back(0.0f);
	weights.push_back(5.0f);
	weights.push_back(0.0f);
	EXPECT_EQ(int64_t(call_ok(rng.ptr(), "rand_weighted", { Variant(weights) })), 1);

	// Restoring the state through the property replays the draws.
	rng->set(StringName("state"), Variant(state));
	EXPECT_EQ(int64_t(call_ok(rng.ptr(), "get_seed", {})), 42);
	EXPECT_EQ(rng->get_state(), uint64_t(state));
}

TEST(RandomNumberGenerator, UnsignedValuesCrossAsTheSameBits) {
	ensure_variant_tables();
	register_core_classes();
	Ref<RandomNumberGenerator> rng(memnew(RandomNumberGenerator));
	const uint64_t big = 0xF000000000000001ULL;
	call_ok(rng.ptr(), "set_state", { Variant(int64_t(big)) });
	EXPECT_EQ(rng->get_state(), big);
	EXPECT_LT(int64_t(call_ok(rng.ptr(), "get_state", {})), 0);
	EXPECT_EQ(int64_t(call_ok(rng.ptr(), "randi_range", { Variant(7), Variant(7) })), 7);
	EXPECT_EQ(rng->get_state(), big); // an empty range draws nothing
}

TEST(RandomNumberGenerator, TableAndPropertyDefaults) {
	ensure_variant_tables();
	register_core_classes();
	const char *methods[] = { "set_seed", "get_seed", "set_state", "get_state", "randi", "randf", "randfn", "randf_range", "randi_range",
		"rand_weighted", "randomize" };
	List<StringName> names;
	ClassDB::get_method_list("RandomNumberGenerator", &names, true);
	ASSERT_EQ(names.size(), int(std::size(methods)));
	int i = 0;
	for (const StringName &name : names) {
		EXPECT_EQ(name, StringName(methods[i++]));
	}
	MethodBind *randfn = ClassDB::get_method("RandomNumberGenerator", "randfn");
	ASSERT_EQ(randfn->get_default_argument_count(), 2);
	EXPECT_EQ(double(randfn->get_default_arguments()[0]), 0.0);
	EXPECT_EQ(double(randfn->get_default_arguments()[1]), 1.0);
	EXPECT_TRUE(ClassDB::get_method("RandomNumberGenerator", "get_state")->is_const());
	bool valid = false;
	EXPECT_EQ(int64_t(ClassDB::get_property_default("RandomNumberGenerator", "seed", &valid)), 0);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(ClassDB::get_property_default("RandomNumberGenerator", "state", &valid)), 0);
	EXPECT_TRUE(valid);
}

TEST(GlobalRandom, SeededSequenceAndHalfOpenUnitDraws) {
	ensure_variant_tables();
	Math::seed(42);
	EXPECT_EQ(Math::get_random_seed(), 42u);
	EXPECT_EQ(Math::rand(), 492690617u);
	// This state makes a private generator's randf round up to exactly 1;
	// the global one stays below 1 and consumes the same two draws.
	const uint64_t rounds_up = 13935485834873377749ULL;
	RandomPCG reference;
	reference.set_state(rounds_up);
	ASSERT_EQ(reference.randf(), 1.0f);
	Math::set_random_state(rounds_up);
	const float value = Math::randf();
	EXPECT_LT(value, 1.0f);
	EXPECT_GT(value, 0.99f);
	EXPECT_EQ(Math::get_random_state(), reference.get_state());
}

TEST(GlobalRandom, DrawsFromManyThreadsAreAllDelivered) {
	ensure_variant_tables();
	// Each draw advances the one shared state exactly once, whatever the
	// interleaving: the final state equals that of as many serial draws.
	Math::seed(7);
	constexpr int kThreads = 4;
	constexpr int kDraws = 2000;
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([] {
			for (int i = 0; i < kDraws; i++) {
				Math::rand();
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	RandomPCG serial(7);
	for (int i = 0; i < kThreads * kDraws; i++) {
		serial.rand();
	}
	EXPECT_EQ(Math::get_random_state(), serial.get_state());
}

} // namespace
