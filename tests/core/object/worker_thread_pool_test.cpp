// The worker pool: tasks, groups, priorities, waits (also from inside
// tasks), yields, pump tasks, the unlock allowance, shut-down and the
// script interface. No test depends on timing: every ordering is forced
// with gates that the test opens itself.

#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/object_test_classes.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"
#include "core/os/semaphore.h"
#include "core/report_capture.h"
#include "core/templates/command_queue_mt.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using TaskID = WorkerThreadPool::TaskID;
using GroupID = WorkerThreadPool::GroupID;

/// A pool made for one test, finished and deleted at scope end.
class PoolHandle {
public:
	WorkerThreadPool *pool;
	explicit PoolHandle(int p_threads, float p_ratio = 0.3f) {
		register_object_test_classes();
		ClassDB::register_class<WorkerThreadPool>();
		pool = memnew(WorkerThreadPool);
		pool->init(p_threads, p_ratio);
	}
	~PoolHandle() { memdelete(pool); }
	WorkerThreadPool *operator->() const { return pool; }
};

/// A gate that tasks block on until the test opens it (a plain semaphore,
/// so a blocked task does not count as a pool wait).
struct Gate {
	std::atomic<bool> open{ false };
	Semaphore semaphore;
	std::atomic<int> entered{ 0 };
	void pass() {
		entered.fetch_add(1);
		semaphore.wait();
		semaphore.post();
	}
	void release() { semaphore.post(); }
};

void spin_until(const std::function<bool()> &p_ready) {
	while (!p_ready()) {
		std::this_thread::yield();
	}
}

void increment(void *p_counter) {
	static_cast<std::atomic<int> *>(p_counter)->fetch_add(1);
}

void pass_gate(void *p_gate) {
	static_cast<Gate *>(p_gate)->pass();
}

/// A callable that counts its calls and records its integer argument.
class CountingCallable : public CallableCustom {
public:
	std::atomic<int> *calls;
	std::vector<std::atomic<int>> *hits;
	CountingCallable(std::atomic<int> *p_calls, std::vector<std::atomic<int>> *p_hits) :
			calls(p_calls), hits(p_hits) {}
	uint32_t hash() const override { return 7; }
	String get_as_text() const override { return "CountingCallable"; }
	CompareEqualFunc get_compare_equal_func() const override {
		return [](const CallableCustom *a, const CallableCustom *b) { return a == b; };
	}
	CompareLessFunc get_compare_less_func() const override {
		return [](const CallableCustom *a, const CallableCustom *b) { return a < b; };
	}
	bool is_valid() const override { return true; }
	ObjectID get_object() const override { return ObjectID(); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		calls->fetch_add(1);
		if (p_argcount == 1 && hits != nullptr) {
			(*hits)[size_t(int64_t(*p_arguments[0]))].fetch_add(1);
		}
		r_call_error.error = Callable::CallError::CALL_OK;
	}
};

// ---------------------------------------------------------------------------

struct CapCase {
	int threads;
	float ratio;
	uint32_t cap;
};

TEST(WorkerThreadPool, LowPriorityCapIsClampedAndAtLeastOne) {
	const CapCase cases[] = {
		{ 1, 0.3f, 1 }, // share below 1
		{ 1, 1.0f, 1 }, // count - 1 would be 0: held-back work would never run
		{ 1, 5.0f, 1 },
		{ 4, 0.3f, 1 },
		{ 4, 1.0f, 3 },
		{ 10, 0.5f, 5 },
		{ 16, 0.3f, 4 },
		{ 0, 0.3f, 1 },
		{ 3, 0.0f, 1 },
	};
	for (const CapCase &c : cases) {
		PoolHandle pool(c.threads, c.ratio);
		EXPECT_EQ(pool->get_max_low_priority_threads(), c.cap) << c.threads << " threads, ratio " << c.ratio;
		EXPECT_EQ(pool->get_thread_count(), c.threads);
	}
}

TEST(WorkerThreadPool, NegativeCountStartsOneThreadPerProcessor) {
	PoolHandle pool(-1);
	EXPECT_EQ(pool->get_thread_count(), int(std::thread::hardware_concurrency()));
}

TEST(WorkerThreadPool, InitTwiceIsRefused) {
	PoolHandle pool(2);
	ReportCapture capture;
	pool->init(4);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"thread_count > 0\" is true.");
	EXPECT_EQ(pool->get_thread_count(), 2);
}

TEST(WorkerThreadPool, ManyTasksFromManyPostersUnderLoad) {
	PoolHandle pool(16);
	std::atomic<int> counter{ 0 };
	constexpr int POSTERS = 4;
	constexpr int PER_POSTER = 5000;
	std::vector<std::thread> posters;
	for (int p = 0; p < POSTERS; p++) {
		posters.emplace_back([&, p] {
			std::vector<TaskID> ids;
			for (int i = 0; i < PER_POSTER; i++) {
				// Mix priorities: the low-priority ones pass through the cap.
				ids.push_back(pool->add_native_task(&increment, &counter, (i + p) % 3 == 0));
			}
			for (TaskID id : ids) {
				EXPECT_EQ(pool->wait_for_task_completion(id), OK);
			}
		});
	}
	for (std::thread &poster : posters) {
		poster.join();
	}
	EXPECT_EQ(counter.load(), POSTERS * PER_POSTER);
}

TEST(WorkerThreadPool, PostingSurvivesAFullRingAndMorePostersThanRings) {
	// A posting thread's own ring holds a few thousand tasks and only a few
	// posting threads get one: beyond either, tasks go through the shared
	// queue. Each task must still run exactly once and be waitable.
	PoolHandle pool(1);
	Gate gate;
	const TaskID blocker = pool->add_native_task(&pass_gate, &gate, true);
	spin_until([&] { return gate.entered.load() == 1; });
	std::atomic<int> counter{ 0 };
	constexpr int MANY = 20000;
	std::vector<TaskID> ids;
	for (int i = 0; i < MANY; i++) {
		ids.push_back(pool->add_native_task(&increment, &counter, true));
	}
	constexpr int POSTERS = 12;
	constexpr int PER_POSTER = 300;
	std::vector<std::thread> posters;
	for (int p = 0; p < POSTERS; p++) {
		posters.emplace_back([&] {
			std::vector<TaskID> own;
			for (int i = 0; i < PER_POSTER; i++) {
				own.push_back(pool->add_native_task(&increment, &counter, true));
			}
			for (TaskID id : own) {
				EXPECT_EQ(pool->wait_for_task_completion(id), OK);
			}
		});
	}
	gate.release();
	for (std::thread &poster : posters) {
		poster.join();
	}
	EXPECT_EQ(pool->wait_for_task_completion(blocker), OK);
	for (TaskID id : ids) {
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	}
	EXPECT_EQ(counter.load(), MANY + POSTERS * PER_POSTER);
}

/// A task that returns only once every task of its round has started.
struct Rendezvous {
	std::atomic<int> arrived{ 0 };
	int expected = 0;
	static void meet(void *p_rendezvous) {
		Rendezvous *r = static_cast<Rendezvous *>(p_rendezvous);
		r->arrived.fetch_add(1);
		spin_until([r] { return r->arrived.load() >= r->expected; });
	}
};

TEST(WorkerThreadPool, AsManyBlockingTasksAsThreadsAllRunAtOnce) {
	// Only a few idle threads watch the queue; the rest sleep and must still
	// be woken when the watchers are taken, or this hangs. Several rounds:
	// the first finds the threads asleep, the next ones find some spinning.
	for (const int threads : { 2, 5, 8, 16 }) {
		SCOPED_TRACE(threads);
		PoolHandle pool(threads);
		for (int round = 0; round < 3; round++) {
			Rendezvous rendezvous;
			rendezvous.expected = threads;
			std::vector<TaskID> ids;
			for (int i = 0; i < threads; i++) {
				ids.push_back(pool->add_native_task(&Rendezvous::meet, &rendezvous, true));
			}
			for (TaskID id : ids) {
				EXPECT_EQ(pool->wait_for_task_completion(id), OK);
			}
			EXPECT_EQ(rendezvous.arrived.load(), threads);
		}
	}
}

TEST(WorkerThreadPool, TaskIdsAndGroupIdsShareOneCounter) {
	PoolHandle pool(2);
	std::atomic<int> counter{ 0 };
	const TaskID a = pool->add_native_task(&increment, &counter);
	const GroupID g = pool->add_native_group_task([](void *, uint32_t) {}, nullptr, 3);
	const TaskID b = pool->add_native_task(&increment, &counter);
	EXPECT_EQ(g, a + 1);
	EXPECT_EQ(b, g + 1);
	// A group number is unknown to the task operations and the reverse.
	{
		ReportCapture capture;
		EXPECT_EQ(pool->wait_for_task_completion(g), ERR_INVALID_PARAMETER);
		EXPECT_EQ(pool->get_group_processed_element_count(a), 0u);
		ASSERT_EQ(capture.errors.size(), 2u);
		EXPECT_EQ(capture.errors[0], "Invalid Task ID");
		EXPECT_EQ(capture.errors[1], "Invalid Group ID");
	}
	pool->wait_for_group_task_completion(g);
	EXPECT_EQ(pool->wait_for_task_completion(a), OK);
	EXPECT_EQ(pool->wait_for_task_completion(b), OK);
}

// Recursive splitting: every task posts two children and waits for both.
struct TreeJob {
	WorkerThreadPool *pool;
	int depth;
	std::atomic<int> *leaves;
	std::atomic<int> *busy;
};

void run_tree(void *p_job) {
	TreeJob *job = static_cast<TreeJob *>(p_job);
	if (job->depth == 0) {
		job->leaves->fetch_add(1);
		return;
	}
	TreeJob left{ job->pool, job->depth - 1, job->leaves, job->busy };
	TreeJob right = left;
	const TaskID a = job->pool->add_native_task(&run_tree, &left, true);
	const TaskID b = job->pool->add_native_task(&run_tree, &right, true);
	// Newer tasks may be waited for; the wait runs other tasks meanwhile.
	if (job->pool->wait_for_task_completion(a) != OK) {
		job->busy->fetch_add(1);
	}
	if (job->pool->wait_for_task_completion(b) != OK) {
		job->busy->fetch_add(1);
	}
}

TEST(WorkerThreadPool, NestedWaitsOnFewAndManyThreads) {
	for (int threads : { 1, 2, 16 }) {
		PoolHandle pool(threads);
		std::atomic<int> leaves{ 0 };
		std::atomic<int> busy{ 0 };
		TreeJob root{ pool.pool, 10, &leaves, &busy };
		const TaskID id = pool->add_native_task(&run_tree, &root, true);
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
		EXPECT_EQ(leaves.load(), 1 << 10) << threads << " threads";
		EXPECT_EQ(busy.load(), 0);
	}
}

TEST(WorkerThreadPool, WaitingForAnOlderTaskOrItselfIsBusy) {
	PoolHandle pool(2);
	struct Job {
		WorkerThreadPool *pool;
		TaskID older = -1;
		Error on_older = OK;
		Error on_self = OK;
		TaskID seen_id = -2;
		GroupID seen_group = -2;
	} job{ pool.pool };
	Gate gate;
	job.older = pool->add_native_task(&pass_gate, &gate, true);
	const TaskID id = pool->add_native_task(
			[](void *p) {
				Job *j = static_cast<Job *>(p);
				j->on_older = j->pool->wait_for_task_completion(j->older);
				j->seen_id = j->pool->get_caller_task_id();
				j->on_self = j->pool->wait_for_task_completion(j->seen_id);
				j->seen_group = j->pool->get_caller_group_id();
			},
			&job, true);
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	gate.release();
	EXPECT_EQ(job.on_older, ERR_BUSY);
	EXPECT_EQ(job.on_self, ERR_BUSY);
	EXPECT_EQ(job.seen_id, id);
	EXPECT_EQ(job.seen_group, -1);
	EXPECT_EQ(pool->wait_for_task_completion(job.older), OK);
	// Outside the pool there is no caller task.
	EXPECT_EQ(pool->get_caller_task_id(), -1);
	EXPECT_EQ(pool->get_caller_group_id(), -1);
}

TEST(WorkerThreadPool, SecondWaitReportsInvalidTaskId) {
	PoolHandle pool(2);
	std::atomic<int> counter{ 0 };
	const TaskID id = pool->add_native_task(&increment, &counter);
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	ReportCapture capture;
	EXPECT_EQ(pool->wait_for_task_completion(id), ERR_INVALID_PARAMETER);
	EXPECT_FALSE(pool->is_task_completed(id));
	EXPECT_FALSE(pool->is_task_completed(123456789));
	ASSERT_EQ(capture.errors.size(), 3u);
	for (const std::string &e : capture.errors) {
		EXPECT_EQ(e, "Invalid Task ID");
	}
}

TEST(WorkerThreadPool, TwoThreadsWaitForOneTask) {
	PoolHandle pool(2);
	Gate gate;
	const TaskID id = pool->add_native_task(&pass_gate, &gate, true);
	std::atomic<int> returned{ 0 };
	std::thread a([&] { EXPECT_EQ(pool->wait_for_task_completion(id), OK); returned++; });
	std::thread b([&] { EXPECT_EQ(pool->wait_for_task_completion(id), OK); returned++; });
	spin_until([&] { return pool->_get_task_waiter_count(id) == 2; });
	gate.release();
	a.join();
	b.join();
	EXPECT_EQ(returned.load(), 2);
	ReportCapture capture;
	EXPECT_EQ(pool->wait_for_task_completion(id), ERR_INVALID_PARAMETER);
}

TEST(WorkerThreadPool, FireAndForgetTaskRecordsAreReleased) {
	PoolHandle pool(4);
	std::atomic<int> calls{ 0 };
	CountingCallable *custom = memnew(CountingCallable(&calls, nullptr));
	const Callable callable(custom);
	std::vector<TaskID> ids;
	for (int i = 0; i < 200; i++) {
		ids.push_back(pool->add_task(callable, i % 2 == 0));
	}
	spin_until([&] { return calls.load() == 200; });
	// Queries do not keep records alive; once every task has finished only
	// the test still holds the callable.
	for (TaskID id : ids) {
		spin_until([&] { return pool->is_task_completed(id); });
	}
	EXPECT_EQ(custom->get_reference_count(), 1u);
	// The numbers still answer until waited for once.
	EXPECT_EQ(pool->wait_for_task_completion(ids[0]), OK);
	ReportCapture capture;
	EXPECT_EQ(pool->wait_for_task_completion(ids[0]), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(pool->is_task_completed(ids[1]));
}

TEST(WorkerThreadPool, TemplateTasksRunTheMemberWithTheUserdata) {
	PoolHandle pool(2);
	struct Target {
		std::atomic<int> sum{ 0 };
		void add(int p_value) { sum.fetch_add(p_value); }
		void add_indexed(uint32_t p_index, int p_scale) { sum.fetch_add(int(p_index) * p_scale); }
	} target;
	const TaskID id = pool->add_template_task(&target, &Target::add, 5);
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	const GroupID g = pool->add_template_group_task(&target, &Target::add_indexed, 2, 10, 3);
	pool->wait_for_group_task_completion(g);
	EXPECT_EQ(target.sum.load(), 5 + 2 * 45);
}

// ---------------------------------------------------------------------------
// Groups

struct GroupCase {
	int elements;
	int tasks;
};

TEST(WorkerThreadPool, GroupsOfManySizesCallEveryIndexOnce) {
	const GroupCase cases[] = {
		{ 0, -1 }, { 0, 3 }, { 1, 1 }, { 10, 3 }, { 2, 8 }, { 5, 0 }, // 0 tasks: one task is used
		{ 1000, -1 }, { 4096, 64 }, { 100000, 16 },
	};
	for (int threads : { 0, 3, 16 }) {
		PoolHandle pool(threads);
		for (const GroupCase &c : cases) {
			std::atomic<int> calls{ 0 };
			std::vector<std::atomic<int>> hits(size_t(c.elements) + 1);
			const Callable callable(memnew(CountingCallable(&calls, &hits)));
			const GroupID id = pool->add_group_task(callable, c.elements, c.tasks);
			ASSERT_NE(id, WorkerThreadPool::INVALID_TASK_ID);
			pool->wait_for_group_task_completion(id);
			EXPECT_EQ(calls.load(), c.elements) << c.elements << "/" << c.tasks << " on " << threads;
			for (int i = 0; i < c.elements; i++) {
				ASSERT_EQ(hits[size_t(i)].load(), 1) << "index " << i;
			}
		}
	}
}

TEST(WorkerThreadPool, GroupQueriesWhileRunningAndAfterTheWait) {
	PoolHandle pool(4);
	Gate gate;
	struct Data {
		Gate *gate;
		std::atomic<int> processed{ 0 };
	} data{ &gate };
	// Element 0 blocks on the gate; the others pass.
	const GroupID id = pool->add_native_group_task(
			[](void *p, uint32_t i) {
				Data *d = static_cast<Data *>(p);
				if (i == 0) {
					d->gate->pass();
				}
				d->processed++;
			},
			&data, 100, 4, true);
	spin_until([&] { return pool->get_group_processed_element_count(id) == 99; });
	EXPECT_FALSE(pool->is_group_task_completed(id));
	gate.release();
	spin_until([&] { return pool->is_group_task_completed(id); });
	EXPECT_EQ(pool->get_group_processed_element_count(id), 100u);
	pool->wait_for_group_task_completion(id);

	ReportCapture capture;
	EXPECT_FALSE(pool->is_group_task_completed(id));
	EXPECT_EQ(pool->get_group_processed_element_count(id), 0u);
	pool->wait_for_group_task_completion(id);
	ASSERT_EQ(capture.errors.size(), 3u);
	EXPECT_EQ(capture.errors[0], "Invalid Group ID");
	EXPECT_EQ(capture.errors[1], "Invalid Group ID");
	EXPECT_EQ(capture.errors[2], "Invalid Group ID.");
}

TEST(WorkerThreadPool, NegativeElementCountIsRefused) {
	PoolHandle pool(2);
	ReportCapture capture;
	EXPECT_EQ(pool->add_native_group_task([](void *, uint32_t) {}, nullptr, -1), WorkerThreadPool::INVALID_TASK_ID);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"p_elements < 0\" is true. Returning: INVALID_TASK_ID");
}

struct CountedUserdata : WorkerThreadPool::BaseTemplateUserdata {
	std::atomic<int> *alive;
	std::atomic<int> *calls;
	CountedUserdata(std::atomic<int> *p_alive, std::atomic<int> *p_calls) :
			alive(p_alive), calls(p_calls) { alive->fetch_add(1); }
	~CountedUserdata() override { alive->fetch_sub(1); }
	void run_indexed(uint32_t) override { calls->fetch_add(1); }
};

TEST(WorkerThreadPool, GroupTemplateUserdataIsDeletedAlsoWhenEmpty) {
	PoolHandle pool(3);
	for (int elements : { 0, 1, 50 }) {
		std::atomic<int> alive{ 0 };
		std::atomic<int> calls{ 0 };
		const GroupID id = pool->_add_group_task(Callable(), nullptr, nullptr,
				memnew(CountedUserdata(&alive, &calls)), elements, -1, false, String());
		pool->wait_for_group_task_completion(id);
		EXPECT_EQ(alive.load(), 0);
		EXPECT_EQ(calls.load(), elements);
	}
}

TEST(WorkerThreadPool, SeveralThreadsWaitForOneGroup) {
	PoolHandle pool(4);
	Gate gate;
	const GroupID id = pool->add_native_group_task([](void *p, uint32_t) { static_cast<Gate *>(p)->pass(); }, &gate,
			8, 2, true);
	// Two plain threads and one pool task wait for the same number.
	std::atomic<int> returned{ 0 };
	std::thread a([&] { pool->wait_for_group_task_completion(id); returned++; });
	std::thread b([&] { pool->wait_for_group_task_completion(id); returned++; });
	struct Job {
		WorkerThreadPool *pool;
		GroupID id;
		std::atomic<int> *returned;
	} job{ pool.pool, id, &returned };
	const TaskID waiter = pool->add_native_task(
			[](void *p) {
				Job *j = static_cast<Job *>(p);
				j->pool->wait_for_group_task_completion(j->id);
				j->returned->fetch_add(1);
			},
			&job, true);
	spin_until([&] { return gate.entered.load() == 2; });
	EXPECT_EQ(returned.load(), 0);
	gate.release();
	a.join();
	b.join();
	EXPECT_EQ(pool->wait_for_task_completion(waiter), OK);
	EXPECT_EQ(returned.load(), 3);
}

// Every pool thread runs a task that waits for a group of its own: the
// group's tasks can only run on the waiting threads themselves.
TEST(WorkerThreadPool, PoolThreadsWaitingForGroupsRunTheirTasks) {
	for (int threads : { 1, 2, 16 }) {
		PoolHandle pool(threads);
		std::atomic<int> elements{ 0 };
		struct Job {
			WorkerThreadPool *pool;
			std::atomic<int> *elements;
		} job{ pool.pool, &elements };
		std::vector<TaskID> ids;
		for (int i = 0; i < threads * 3; i++) {
			ids.push_back(pool->add_native_task(
					[](void *p) {
						Job *j = static_cast<Job *>(p);
						const GroupID g = j->pool->add_native_group_task(
								[](void *q, uint32_t) { static_cast<std::atomic<int> *>(q)->fetch_add(1); },
								j->elements, 64, -1, true);
						j->pool->wait_for_group_task_completion(g);
					},
					&job, true));
		}
		for (TaskID id : ids) {
			EXPECT_EQ(pool->wait_for_task_completion(id), OK);
		}
		EXPECT_EQ(elements.load(), threads * 3 * 64);
	}
}

TEST(WorkerThreadPool, CallerGroupIdInsideAGroup) {
	PoolHandle pool(2);
	struct Data {
		WorkerThreadPool *pool;
		std::atomic<int64_t> group{ -2 };
		std::atomic<int64_t> task{ -2 };
	} data{ pool.pool };
	const GroupID id = pool->add_native_group_task(
			[](void *p, uint32_t) {
				Data *d = static_cast<Data *>(p);
				d->group = d->pool->get_caller_group_id();
				d->task = d->pool->get_caller_task_id();
			},
			&data, 1);
	pool->wait_for_group_task_completion(id);
	EXPECT_EQ(data.group.load(), id);
	EXPECT_EQ(data.task.load(), -1);
}

// ---------------------------------------------------------------------------
// Priorities

TEST(WorkerThreadPool, LowPriorityWorkIsHeldBackByTheCapButHighPriorityIsNot) {
	PoolHandle pool(4, 0.3f); // cap 1
	ASSERT_EQ(pool->get_max_low_priority_threads(), 1u);
	Gate gate;
	std::atomic<int> second_ran{ 0 };
	const TaskID first = pool->add_native_task(&pass_gate, &gate, false);
	spin_until([&] { return gate.entered.load() == 1; });
	const TaskID second = pool->add_native_task(&increment, &second_ran, false);

	// High-priority work runs on the free threads meanwhile.
	std::atomic<int> high_ran{ 0 };
	for (int i = 0; i < 20; i++) {
		EXPECT_EQ(pool->wait_for_task_completion(pool->add_native_task(&increment, &high_ran, true)), OK);
	}
	EXPECT_EQ(high_ran.load(), 20);
	EXPECT_FALSE(pool->is_task_completed(second));
	EXPECT_EQ(second_ran.load(), 0);

	gate.release();
	EXPECT_EQ(pool->wait_for_task_completion(first), OK);
	EXPECT_EQ(pool->wait_for_task_completion(second), OK);
	EXPECT_EQ(second_ran.load(), 1);
}

TEST(WorkerThreadPool, LowPriorityGroupTasksAreAdmittedOneAtATime) {
	PoolHandle pool(4, 0.3f); // cap 1
	struct Data {
		std::atomic<int> running{ 0 };
		std::atomic<int> most{ 0 };
		std::atomic<int> calls{ 0 };
	} data;
	const GroupID id = pool->add_native_group_task(
			[](void *p, uint32_t) {
				Data *d = static_cast<Data *>(p);
				const int now = d->running.fetch_add(1) + 1;
				int most = d->most.load();
				while (now > most && !d->most.compare_exchange_weak(most, now)) {
				}
				d->calls++;
				d->running.fetch_sub(1);
			},
			&data, 200, 4, false);
	pool->wait_for_group_task_completion(id);
	EXPECT_EQ(data.calls.load(), 200);
	EXPECT_EQ(data.most.load(), 1);
}

// ---------------------------------------------------------------------------
// Yields and pump tasks

TEST(WorkerThreadPool, YieldEndsOnNotifyAlsoWhenNotifiedBeforeTheStart) {
	PoolHandle pool(1);
	Gate gate;
	std::atomic<int> yields_done{ 0 };
	struct Job {
		WorkerThreadPool *pool;
		std::atomic<int> *done;
	} job{ pool.pool, &yields_done };
	const auto body = [](void *p) {
		Job *j = static_cast<Job *>(p);
		j->pool->yield();
		j->done->fetch_add(1);
	};
	// The only thread is busy, so the yielding task has not started when
	// it is notified.
	const TaskID blocker = pool->add_native_task(&pass_gate, &gate, true);
	const TaskID early = pool->add_native_task(body, &job, true);
	pool->notify_yield_over(early);
	gate.release();
	EXPECT_EQ(pool->wait_for_task_completion(blocker), OK);
	EXPECT_EQ(pool->wait_for_task_completion(early), OK);

	// Notified while it yields (or just before: the flag is kept either way).
	const TaskID late = pool->add_native_task(body, &job, true);
	pool->notify_yield_over(late);
	EXPECT_EQ(pool->wait_for_task_completion(late), OK);
	EXPECT_EQ(yields_done.load(), 2);

	ReportCapture capture;
	pool->yield();
	pool->notify_yield_over(987654321);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "This function can only be called from a worker thread.");
	EXPECT_EQ(capture.errors[1], "Invalid Task ID.");
}

/// A server-like pump: yields until its queue gets work, then drains it.
struct Pump {
	WorkerThreadPool *pool;
	CommandQueueMT queue;
	std::atomic<bool> stop{ false };
	int applied = 0;
	void loop(int) {
		while (!stop.load()) {
			pool->yield();
			queue.flush_all();
		}
	}
	void apply(int p_value) { applied += p_value; }
};

TEST(WorkerThreadPool, PumpTaskIsWokenByItsCommandQueue) {
	PoolHandle pool(2);
	ASSERT_EQ(WorkerThreadPool::get_singleton(), pool.pool);
	Pump pump;
	pump.pool = pool.pool;
	const TaskID id = pool->add_template_task(&pump, &Pump::loop, 0, true, String("pump"), true);
	pump.queue.set_pump_task_id(id);
	// Each synchronous push returns only once the pump has run it.
	for (int i = 1; i <= 50; i++) {
		pump.queue.push_and_sync(&pump, &Pump::apply, i);
	}
	EXPECT_EQ(pump.applied, 50 * 51 / 2);
	// Other work still runs beside the pump.
	std::atomic<int> counter{ 0 };
	EXPECT_EQ(pool->wait_for_task_completion(pool->add_native_task(&increment, &counter, true)), OK);
	pump.stop = true;
	pool->notify_yield_over(id);
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	pump.queue.set_pump_task_id(-1);
}

TEST(WorkerThreadPool, PumpTasksGetThreadsOfTheirOwn) {
	PoolHandle pool(1);
	Pump pumps[3];
	std::vector<TaskID> ids;
	for (Pump &pump : pumps) {
		pump.pool = pool.pool;
		ids.push_back(pool->add_template_task(&pump, &Pump::loop, 0, true, String("pump"), true));
	}
	// One more thread than pump tasks at every step.
	EXPECT_EQ(pool->get_thread_count(), 4);
	std::atomic<int> counter{ 0 };
	EXPECT_EQ(pool->wait_for_task_completion(pool->add_native_task(&increment, &counter, true)), OK);
	EXPECT_EQ(counter.load(), 1);
	for (size_t i = 0; i < 3; i++) {
		pumps[i].stop = true;
		pool->notify_yield_over(ids[i]);
		EXPECT_EQ(pool->wait_for_task_completion(ids[i]), OK);
	}
}

// ---------------------------------------------------------------------------
// Unlock allowance

TEST(WorkerThreadPool, AllowedLockIsReleasedWhileWaiting) {
	PoolHandle pool(2);
	ASSERT_EQ(WorkerThreadPool::get_singleton(), pool.pool);
	BinaryMutex shared;
	std::atomic<int> counter{ 0 };
	struct Data {
		BinaryMutex *shared;
		std::atomic<int> *counter;
	} data{ &shared, &counter };
	MutexLock lock(shared);
	const uint32_t zone = WorkerThreadPool::_thread_enter_unlock_allowance_zone(lock);
	EXPECT_EQ(zone, 0u);
	// The elements need the lock this thread holds.
	const GroupID id = pool->add_native_group_task(
			[](void *p, uint32_t) {
				Data *d = static_cast<Data *>(p);
				MutexLock inner(*d->shared);
				d->counter->fetch_add(1);
			},
			&data, 10);
	pool->wait_for_group_task_completion(id);
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(zone);
	EXPECT_EQ(counter.load(), 10);
}

TEST(WorkerThreadPool, UnlockAllowanceHasTwoSlots) {
	BinaryMutex a, b, c;
	MutexLock la(a);
	MutexLock lb(b);
	MutexLock lc(c);
	EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(la), 0u);
	EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(la), 0u);
	EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(lb), 1u);
	{
		ReportCapture capture;
		EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(lc), WorkerThreadPool::INVALID_UNLOCK_ZONE);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "No more unlockable lock slots available. Engine bug.");
	}
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(WorkerThreadPool::INVALID_UNLOCK_ZONE);
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(1);
	// Slot 1 is free again; slot 0 is still held once.
	EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(lc), 1u);
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(1);
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(0);
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(0);
	EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(lb), 0u);
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(0);
}

// ---------------------------------------------------------------------------
// Pools without threads and shut-down

TEST(WorkerThreadPool, WithoutThreadsWorkRunsOnThePostingThread) {
	PoolHandle pool(0);
	const std::thread::id self = std::this_thread::get_id();
	std::thread::id ran_on;
	const TaskID id = pool->add_native_task([](void *p) { *static_cast<std::thread::id *>(p) = std::this_thread::get_id(); },
			&ran_on);
	EXPECT_EQ(ran_on, self);
	EXPECT_TRUE(pool->is_task_completed(id));
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);
}

std::atomic<int> &language_exits() {
	static std::atomic<int> count{ 0 };
	return count;
}

TEST(WorkerThreadPool, ShutDownReleasesLanguagesThenEndsThreads) {
	Thread::LanguageHooks hooks;
	hooks.thread_exit = [] { language_exits()++; };
	Thread::set_language_hooks(hooks);
	{
		PoolHandle pool(6, 0.3f); // cap 1
		Gate gate;
		std::atomic<int> held_ran{ 0 };
		// A low-priority task holds the only low-priority slot; a second
		// waits behind the cap and is never promoted.
		pool->add_native_task(&pass_gate, &gate, false);
		spin_until([&] { return gate.entered.load() == 1; });
		std::atomic<int> counter{ 0 };
		for (int i = 0; i < 100; i++) {
			pool->add_native_task(&increment, &counter, true);
		}
		language_exits() = 0;
		// The blocked task keeps its thread from reporting idle; open the
		// gate only once the pool is exiting.
		std::thread opener([&] {
			spin_until([&] { return pool->get_stage() == WorkerThreadPool::STAGE_EXITING; });
			gate.release();
		});
		pool->add_native_task(&increment, &held_ran, false);
		ReportCapture capture;
		pool->finish();
		opener.join();
		EXPECT_EQ(held_ran.load(), 0);
		ASSERT_EQ(capture.lines.size(), 1u);
		EXPECT_EQ(capture.lines[0], "Task waiting was never re-claimed: ");
		EXPECT_EQ(pool->get_thread_count(), 0);
		// After shut-down work runs at once on the posting thread.
		const int before = counter.load();
		pool->add_native_task(&increment, &counter, true);
		EXPECT_EQ(counter.load(), before + 1);
	}
	{
		PoolHandle pool(5);
		std::atomic<int> counter{ 0 };
		for (int i = 0; i < 100; i++) {
			pool->add_native_task(&increment, &counter, i % 2 == 0);
		}
		language_exits() = 0;
		pool->release_script_languages();
		EXPECT_EQ(pool->get_stage(), WorkerThreadPool::STAGE_LANGUAGES_EXITING);
		// Every thread left the languages once, after the queues emptied.
		EXPECT_EQ(language_exits().load(), 5);
		EXPECT_EQ(counter.load(), 100);
		pool->finish();
		EXPECT_EQ(pool->get_stage(), WorkerThreadPool::STAGE_EXITING);
	}
	Thread::set_language_hooks(Thread::LanguageHooks());
}

// ---------------------------------------------------------------------------
// Script interface

TEST(WorkerThreadPool, ScriptMethodsAreRegisteredWithTheirDefaults) {
	PoolHandle pool(2);
	const struct {
		const char *name;
		int defaults;
	} methods[] = {
		{ "add_task", 2 },
		{ "is_task_completed", 0 },
		{ "wait_for_task_completion", 0 },
		{ "get_caller_task_id", 0 },
		{ "add_group_task", 3 },
		{ "is_group_task_completed", 0 },
		{ "get_group_processed_element_count", 0 },
		{ "wait_for_group_task_completion", 0 },
		{ "get_caller_group_id", 0 },
	};
	for (const auto &m : methods) {
		MethodBind *bind = ClassDB::get_method(StringName("WorkerThreadPool"), StringName(m.name));
		ASSERT_NE(bind, nullptr) << m.name;
		EXPECT_EQ(bind->get_default_argument_count(), m.defaults) << m.name;
	}

	// A group posted and waited for the way a script does it.
	std::atomic<int> calls{ 0 };
	std::vector<std::atomic<int>> hits(20);
	const Variant action = Callable(memnew(CountingCallable(&calls, &hits)));
	const Variant elements = 20;
	const Variant *add_args[] = { &action, &elements };
	CallError ce;
	const Variant id = pool->callp(StringName("add_group_task"), add_args, 2, ce);
	ASSERT_EQ(ce.error, CallError::CALL_OK);
	const Variant *wait_args[] = { &id };
	pool->callp(StringName("wait_for_group_task_completion"), wait_args, 1, ce);
	EXPECT_EQ(ce.error, CallError::CALL_OK);
	EXPECT_EQ(calls.load(), 20);

	const Variant task = pool->callp(StringName("add_task"), add_args, 1, ce);
	const Variant *task_args[] = { &task };
	EXPECT_EQ(int64_t(pool->callp(StringName("wait_for_task_completion"), task_args, 1, ce)), int64_t(OK));
	EXPECT_EQ(calls.load(), 21);
}

} // namespace
