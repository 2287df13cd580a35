// Deferred calls: 10^5 pushes followed by one flush, by method name through
// the shared main queue, as method-pointer callables, and on a thread's own
// queue (no locking). Pages stay allocated between iterations, as they do
// between frames.

#include "core/object/callable_method_pointer.h"
#include "core/object/class_db_bind.h"
#include "core/object/message_queue.h"
#include "core/os/memory.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int CALLS = 100000;

class DeferredBenchTarget : public Object {
	ORMCLASS(DeferredBenchTarget, Object);

public:
	int64_t total = 0;
	void add(int64_t p_value) { total += p_value; }
	void tick() { total++; }

protected:
	static void _bind_methods() { ClassDB::bind_method("add", &DeferredBenchTarget::add); }
};

DeferredBenchTarget *make_target() {
	if (!StringName::is_configured()) {
		StringName::setup();
	}
	ClassDB::register_class<DeferredBenchTarget>();
	return memnew(DeferredBenchTarget);
}

void BM_DeferredCallByName(benchmark::State &state) {
	DeferredBenchTarget *target = make_target();
	MessageQueue queue;
	const StringName method("add");
	for (auto _ : state) {
		for (int i = 0; i < CALLS; i++) {
			target->call_deferred(method, int64_t(1));
		}
		queue.flush();
	}
	benchmark::DoNotOptimize(target->total);
	state.SetItemsProcessed(state.iterations() * CALLS);
	memdelete(target);
}
BENCHMARK(BM_DeferredCallByName)->Unit(benchmark::kMillisecond);

void BM_DeferredMethodPointer(benchmark::State &state) {
	DeferredBenchTarget *target = make_target();
	MessageQueue queue;
	const Callable tick = callable_mp(target, &DeferredBenchTarget::tick);
	for (auto _ : state) {
		for (int i = 0; i < CALLS; i++) {
			queue.push_callablep(tick, nullptr, 0);
		}
		queue.flush();
	}
	benchmark::DoNotOptimize(target->total);
	state.SetItemsProcessed(state.iterations() * CALLS);
	memdelete(target);
}
BENCHMARK(BM_DeferredMethodPointer)->Unit(benchmark::kMillisecond);

void BM_DeferredMethodPointerOwnQueue(benchmark::State &state) {
	DeferredBenchTarget *target = make_target();
	CallQueue own;
	MessageQueue::set_thread_singleton_override(&own);
	const Callable tick = callable_mp(target, &DeferredBenchTarget::tick);
	for (auto _ : state) {
		for (int i = 0; i < CALLS; i++) {
			own.push_callablep(tick, nullptr, 0);
		}
		own.flush();
	}
	MessageQueue::set_thread_singleton_override(nullptr);
	benchmark::DoNotOptimize(target->total);
	state.SetItemsProcessed(state.iterations() * CALLS);
	memdelete(target);
}
BENCHMARK(BM_DeferredMethodPointerOwnQueue)->Unit(benchmark::kMillisecond);

} // namespace
