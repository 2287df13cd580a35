// Method-bind calls against a direct virtual call, and object-id lookups
// from many threads at once.

#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/object.h"
#include "core/os/memory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void ensure_name_table() {
	static const bool ready = []() {
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		return true;
	}();
	(void)ready;
}

class BenchTarget : public Object {
	ORMCLASS(BenchTarget, Object);

public:
	int64_t total = 0;
	__attribute__((noinline)) virtual int64_t add_virtual(int64_t p_value) {
		total += p_value;
		return total;
	}
	__attribute__((noinline)) int64_t add(int64_t p_value) {
		total += p_value;
		return total;
	}

protected:
	static void _bind_methods() { ClassDB::bind_method("add", &BenchTarget::add); }
};

BenchTarget *make_target() {
	ensure_name_table();
	ClassDB::register_class<BenchTarget>();
	return memnew(BenchTarget);
}

void BM_DirectVirtualCall(benchmark::State &state) {
	BenchTarget *target = make_target();
	BenchTarget *through = target;
	benchmark::DoNotOptimize(through);
	int64_t value = 1;
	for (auto _ : state) {
		benchmark::DoNotOptimize(through->add_virtual(value));
	}
	memdelete(target);
}
BENCHMARK(BM_DirectVirtualCall);

void BM_BindPtrcall(benchmark::State &state) {
	BenchTarget *target = make_target();
	MethodBind *bind = ClassDB::get_method("BenchTarget", "add");
	const int64_t value = 1;
	const void *args[1] = { &value };
	int64_t result = 0;
	for (auto _ : state) {
		bind->ptrcall(target, args, &result);
		benchmark::DoNotOptimize(result);
	}
	memdelete(target);
}
BENCHMARK(BM_BindPtrcall);

void BM_BindValidatedCall(benchmark::State &state) {
	BenchTarget *target = make_target();
	MethodBind *bind = ClassDB::get_method("BenchTarget", "add");
	const Variant value(int64_t(1));
	const Variant *args[1] = { &value };
	Variant result(int64_t(0));
	for (auto _ : state) {
		bind->validated_call(target, args, &result);
		benchmark::DoNotOptimize(result);
	}
	memdelete(target);
}
BENCHMARK(BM_BindValidatedCall);

void BM_BindGenericCall(benchmark::State &state) {
	BenchTarget *target = make_target();
	MethodBind *bind = ClassDB::get_method("BenchTarget", "add");
	const Variant value(int64_t(1));
	const Variant *args[1] = { &value };
	CallError ce;
	for (auto _ : state) {
		benchmark::DoNotOptimize(bind->call(target, args, 1, ce));
	}
	memdelete(target);
}
BENCHMARK(BM_BindGenericCall);

void BM_CallByName(benchmark::State &state) {
	BenchTarget *target = make_target();
	const StringName name("add");
	const Variant value(int64_t(1));
	const Variant *args[1] = { &value };
	CallError ce;
	for (auto _ : state) {
		benchmark::DoNotOptimize(target->callp(name, args, 1, ce));
	}
	memdelete(target);
}
BENCHMARK(BM_CallByName);

// Each thread resolves ids of a shared pool of live objects.
std::vector<ObjectID> lookup_ids;
std::vector<Object *> lookup_objects;

void BM_ObjectDBLookup(benchmark::State &state) {
	if (state.thread_index() == 0) {
		ensure_name_table();
		for (int i = 0; i < 1024; i++) {
			lookup_objects.push_back(memnew(Object));
			lookup_ids.push_back(lookup_objects.back()->get_instance_id());
		}
	}
	size_t i = size_t(state.thread_index()) * 61;
	for (auto _ : state) {
		benchmark::DoNotOptimize(ObjectDB::get_instance(lookup_ids[i & 1023]));
		i++;
	}
	state.SetItemsProcessed(state.iterations());
	if (state.thread_index() == 0) {
		for (Object *object : lookup_objects) {
			memdelete(object);
		}
		lookup_objects.clear();
		lookup_ids.clear();
	}
}
BENCHMARK(BM_ObjectDBLookup)->Threads(1)->Threads(16)->UseRealTime();

} // namespace
