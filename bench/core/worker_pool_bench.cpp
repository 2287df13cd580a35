// The worker pool against oneTBB on the same number of threads: many tiny
// single tasks (post them all, then wait for each), and one group task over
// a million elements against `tbb::parallel_for`.

#include "core/object/class_db.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"

#include <benchmark/benchmark.h>

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int TINY_TASKS = 100000;
constexpr int GROUP_ELEMENTS = 1000000;

int bench_thread_count() {
	const int hardware = int(std::thread::hardware_concurrency());
	return hardware < 16 ? hardware : 16;
}

WorkerThreadPool *bench_pool() {
	static WorkerThreadPool *pool = [] {
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		ClassDB::register_class<Object>();
		ClassDB::register_class<WorkerThreadPool>();
		WorkerThreadPool *made = memnew(WorkerThreadPool);
		made->init(bench_thread_count());
		return made;
	}();
	return pool;
}

tbb::task_arena &bench_arena() {
	static tbb::task_arena arena(bench_thread_count());
	return arena;
}

std::atomic<int64_t> tiny_sink{ 0 };

void tiny_task(void *) {
	tiny_sink.fetch_add(1, std::memory_order_relaxed);
}

void BM_PoolTinyTasks(benchmark::State &state) {
	WorkerThreadPool *pool = bench_pool();
	std::vector<WorkerThreadPool::TaskID> ids(TINY_TASKS);
	for (auto _ : state) {
		for (int i = 0; i < TINY_TASKS; i++) {
			ids[size_t(i)] = pool->add_native_task(&tiny_task, nullptr, true);
		}
		for (WorkerThreadPool::TaskID id : ids) {
			pool->wait_for_task_completion(id);
		}
	}
	state.SetItemsProcessed(state.iterations() * TINY_TASKS);
}
BENCHMARK(BM_PoolTinyTasks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TbbTinyTasks(benchmark::State &state) {
	tbb::task_arena &arena = bench_arena();
	for (auto _ : state) {
		arena.execute([] {
			tbb::task_group group;
			for (int i = 0; i < TINY_TASKS; i++) {
				group.run([] { tiny_task(nullptr); });
			}
			group.wait();
		});
	}
	state.SetItemsProcessed(state.iterations() * TINY_TASKS);
}
BENCHMARK(BM_TbbTinyTasks)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One small write per element, as a typical per-element job.
struct GroupData {
	std::vector<float> values = std::vector<float>(GROUP_ELEMENTS, 1.0f);
	void element(uint32_t p_index) { values[p_index] = values[p_index] * 1.0001f + 0.5f; }
};

void BM_PoolGroupTask(benchmark::State &state) {
	WorkerThreadPool *pool = bench_pool();
	GroupData data;
	for (auto _ : state) {
		const WorkerThreadPool::GroupID id = pool->add_native_group_task(
				[](void *p, uint32_t i) { static_cast<GroupData *>(p)->element(i); }, &data, GROUP_ELEMENTS, -1, true);
		pool->wait_for_group_task_completion(id);
	}
	benchmark::DoNotOptimize(data.values.data());
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(BM_PoolGroupTask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TbbParallelFor(benchmark::State &state) {
	tbb::task_arena &arena = bench_arena();
	GroupData data;
	for (auto _ : state) {
		arena.execute([&] {
			tbb::parallel_for(0, GROUP_ELEMENTS, [&](int i) { data.element(uint32_t(i)); });
		});
	}
	benchmark::DoNotOptimize(data.values.data());
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(BM_TbbParallelFor)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same per-element work reached as the pool reaches it: through a
/// function pointer and a context pointer per element, which the compiler
/// cannot inline or vectorise. The difference to BM_TbbParallelFor is the
/// price of the pool's calling convention; the difference to
/// BM_PoolGroupTask is the scheduling.
void BM_TbbParallelForIndirect(benchmark::State &state) {
	tbb::task_arena &arena = bench_arena();
	GroupData data;
	void (*volatile element_function)(void *, uint32_t) = [](void *p, uint32_t i) { static_cast<GroupData *>(p)->element(i); };
	for (auto _ : state) {
		void (*const element)(void *, uint32_t) = element_function;
		arena.execute([&] {
			tbb::parallel_for(0, GROUP_ELEMENTS, [&](int i) { element(&data, uint32_t(i)); });
		});
	}
	benchmark::DoNotOptimize(data.values.data());
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(BM_TbbParallelForIndirect)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
