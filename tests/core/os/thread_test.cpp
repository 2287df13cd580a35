#include "core/os/thread.h"

#include "core/error_capture.h"
#include "core/os/semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {

struct Probe {
	std::atomic<Thread::ID> seen_id{ Thread::UNASSIGNED_ID };
	std::atomic<bool> seen_main{ true };
	Semaphore release;
};

void record_caller(void *p_userdata) {
	Probe *probe = static_cast<Probe *>(p_userdata);
	probe->seen_id = Thread::get_caller_id();
	probe->seen_main = Thread::is_main_thread();
}

void wait_for_release(void *p_userdata) {
	static_cast<Probe *>(p_userdata)->release.wait();
}

TEST(Thread, BodySeesTheIdentifierStartReturned) {
	Probe probe;
	Thread thread;
	const Thread::ID id = thread.start(record_caller, &probe);
	EXPECT_GE(id, 2u);
	EXPECT_EQ(thread.get_id(), id);
	thread.wait_to_finish();
	EXPECT_EQ(probe.seen_id.load(), id);
	EXPECT_FALSE(probe.seen_main.load());
	EXPECT_EQ(thread.get_id(), Thread::UNASSIGNED_ID);
}

TEST(Thread, IdentifiersAreDistinctAndNeverReused) {
	std::set<Thread::ID> ids;
	ids.insert(Thread::get_caller_id());
	Thread thread;
	for (int i = 0; i < 8; i++) {
		Probe probe;
		const Thread::ID id = thread.start(record_caller, &probe);
		thread.wait_to_finish();
		EXPECT_TRUE(ids.insert(id).second) << "identifier " << id << " handed out twice";
		EXPECT_EQ(probe.seen_id.load(), id);
	}
	Thread threads[4];
	Probe probes[4];
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(ids.insert(threads[i].start(record_caller, &probes[i])).second);
	}
	for (Thread &t : threads) {
		t.wait_to_finish();
	}
}

TEST(Thread, CallerIdIsStablePerThreadAndMainIsOne) {
	const Thread::ID first = Thread::get_caller_id();
	EXPECT_EQ(Thread::get_caller_id(), first);
	EXPECT_EQ(Thread::get_main_id(), 1u);
	Thread::make_main_thread();
	EXPECT_EQ(Thread::get_caller_id(), Thread::MAIN_ID);
	EXPECT_TRUE(Thread::is_main_thread());
}

TEST(Thread, RestartWithoutWaitIsRefusedAndTheFirstThreadKeepsRunning) {
	ErrorCapture capture;
	Probe probe;
	Thread thread;
	const Thread::ID id = thread.start(wait_for_release, &probe);
	EXPECT_EQ(thread.start(record_caller, &probe), Thread::UNASSIGNED_ID);
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"id != UNASSIGNED_ID\" is true. Returning: UNASSIGNED_ID");
	EXPECT_EQ(capture.reports[0].message, "A Thread object has been re-started without wait_to_finish() having been called on it.");
	EXPECT_EQ(thread.get_id(), id);
	probe.release.post();
	thread.wait_to_finish();
	// The refused body never ran.
	EXPECT_EQ(probe.seen_id.load(), Thread::UNASSIGNED_ID);
}

TEST(Thread, WaitOnNeverStartedThreadReportsAndReturns) {
	ErrorCapture capture;
	Thread thread;
	thread.wait_to_finish();
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].message, "Attempt of waiting to finish on a thread that was never started.");
}

struct SelfWait {
	Thread thread;
	std::atomic<bool> returned{ false };
	std::atomic<size_t> reports{ 0 };
	Semaphore go;
};

void wait_on_self(void *p_userdata) {
	SelfWait *self = static_cast<SelfWait *>(p_userdata);
	self->go.wait();
	ErrorCapture capture;
	self->thread.wait_to_finish();
	self->reports = capture.reports.size();
	self->returned = true;
}

TEST(Thread, WaitOnItselfReportsWithoutBlocking) {
	SelfWait self;
	self.thread.start(wait_on_self, &self);
	// The body must not read the object before `start` stored the handle.
	self.go.post();
	self.thread.wait_to_finish();
	EXPECT_TRUE(self.returned.load());
	EXPECT_EQ(self.reports.load(), 1u);
}

TEST(Thread, CanBeStartedAgainAfterWaitWithANewIdentifier) {
	Probe probe;
	Thread thread;
	const Thread::ID first = thread.start(record_caller, &probe);
	thread.wait_to_finish();
	const Thread::ID second = thread.start(record_caller, &probe);
	thread.wait_to_finish();
	EXPECT_GT(second, first);
}

std::atomic<int> hook_calls{ 0 };
std::atomic<int> wrapped_calls{ 0 };

void count_priority(Thread::Priority p_priority) {
	hook_calls += p_priority == Thread::PRIORITY_HIGH ? 1 : 100;
}
void count_start() { hook_calls += 10; }
void count_end() { hook_calls += 1000; }
void run_counted(Thread::Callback p_callback, void *p_userdata) {
	wrapped_calls++;
	p_callback(p_userdata);
}

TEST(Thread, PlatformHooksRunAroundTheBody) {
	hook_calls = 0;
	wrapped_calls = 0;
	Thread::PlatformFunctions functions;
	functions.apply_priority = count_priority;
	functions.on_thread_start = count_start;
	functions.on_thread_end = count_end;
	functions.run_wrapped = run_counted;
	Thread::set_platform_functions(functions);

	Probe probe;
	Thread thread;
	Thread::Settings settings;
	settings.priority = Thread::PRIORITY_HIGH;
	const Thread::ID id = thread.start(record_caller, &probe, settings);
	thread.wait_to_finish();
	Thread::set_platform_functions(Thread::PlatformFunctions());

	EXPECT_EQ(hook_calls.load(), 1011);
	EXPECT_EQ(wrapped_calls.load(), 1);
	EXPECT_EQ(probe.seen_id.load(), id);
	EXPECT_EQ(Thread::set_name("worker"), ERR_UNAVAILABLE);
}

} // namespace
