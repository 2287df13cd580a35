#include "core/templates/command_queue_mt.h"

#include "core/os/semaphore.h"
#include "core/os/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A consumer-side object whose calls the tests queue. Only the consumer
/// thread touches `log`.
struct Target {
	CommandQueueMT *queue = nullptr;
	std::vector<int> log;

	void record(int p_value) { log.push_back(p_value); }
	void record_text(const std::string &p_text, int p_value) { log.push_back(int(p_text.size()) * 1000 + p_value); }
	int doubled(int p_value) const { return p_value * 2; }
	void nothing() {}

	// Pushes two more commands to its own queue while running.
	void push_more(int p_value) {
		log.push_back(p_value);
		queue->push(this, &Target::record, p_value + 1);
		queue->push(this, &Target::record, p_value + 2);
	}
	// Drains its own queue while running: the inner drain must return at once.
	void drain_inside(int p_value) {
		log.push_back(p_value);
		queue->flush_all();
		log.push_back(-p_value);
	}
};

TEST(CommandQueueMT, RunsCommandsInPushOrderOnFlush) {
	CommandQueueMT queue;
	Target target;
	EXPECT_FALSE(queue.is_pending());
	for (int i = 0; i < 100; i++) {
		queue.push(&target, &Target::record, i);
	}
	EXPECT_TRUE(queue.is_pending());
	EXPECT_TRUE(target.log.empty());
	queue.flush_all();
	EXPECT_FALSE(queue.is_pending());
	ASSERT_EQ(target.log.size(), 100u);
	for (int i = 0; i < 100; i++) {
		EXPECT_EQ(target.log[i], i);
	}
}

TEST(CommandQueueMT, ArgumentsAreCopiedAndSurviveBufferGrowth) {
	CommandQueueMT queue;
	Target target;
	std::vector<int> expected;
	for (int i = 0; i < 500; i++) {
		// Long texts live on the heap, short ones inside the object: both
		// must survive the buffer moving its records.
		std::string text(i % 2 ? 40 : 3, 'x');
		queue.push(&target, &Target::record_text, text, i);
		expected.push_back(int(text.size()) * 1000 + i);
	}
	queue.flush_all();
	EXPECT_EQ(target.log, expected);
}

TEST(CommandQueueMT, CommandPushingToItsOwnQueueRunsTheNewOnesInTheSameDrain) {
	CommandQueueMT queue;
	Target target;
	target.queue = &queue;
	queue.push(&target, &Target::push_more, 10);
	queue.push(&target, &Target::record, 20);
	queue.flush_all();
	EXPECT_EQ(target.log, (std::vector<int>{ 10, 20, 11, 12 }));
	EXPECT_FALSE(queue.is_pending());
}

TEST(CommandQueueMT, DrainFromInsideACommandReturnsAtOnce) {
	CommandQueueMT queue;
	Target target;
	target.queue = &queue;
	queue.push(&target, &Target::drain_inside, 1);
	queue.push(&target, &Target::record, 2);
	queue.flush_all();
	EXPECT_EQ(target.log, (std::vector<int>{ 1, -1, 2 }));
}

TEST(CommandQueueMT, FlushOfEmptyQueueClearsPendingAndResetsTickets) {
	CommandQueueMT queue;
	queue.flush_all();
	EXPECT_FALSE(queue.is_pending());
	const CommandQueueMT::SyncState state = queue.get_sync_state();
	EXPECT_EQ(state.head, 0u);
	EXPECT_EQ(state.tail, 0u);
	EXPECT_EQ(state.awaiters, 0u);
}

/// A consumer thread that drains until told to stop.
struct Consumer {
	CommandQueueMT queue;
	Target target;
	std::atomic<bool> stop{ false };
	Thread thread;

	static void run(void *p_self) {
		Consumer *self = static_cast<Consumer *>(p_self);
		while (!self->stop.load()) {
			self->queue.flush_if_pending();
			std::this_thread::yield();
		}
		self->queue.flush_all();
	}
	void start() {
		target.queue = &queue;
		thread.start(run, this);
	}
	void finish() {
		stop = true;
		thread.wait_to_finish();
	}
};

TEST(CommandQueueMT, PushAndRetReturnsTheResultFromTheConsumer) {
	Consumer consumer;
	consumer.start();
	int result = 0;
	consumer.queue.push_and_ret(&consumer.target, &Target::doubled, &result, 21);
	EXPECT_EQ(result, 42);
	consumer.queue.push(&consumer.target, &Target::record, 5);
	consumer.queue.push_and_sync(&consumer.target, &Target::nothing);
	// The sync command ran after the plain one pushed before it.
	EXPECT_EQ(consumer.target.log, (std::vector<int>{ 5 }));
	consumer.finish();
	const CommandQueueMT::SyncState state = consumer.queue.get_sync_state();
	EXPECT_EQ(state.head, 0u);
	EXPECT_EQ(state.tail, 0u);
}

struct Producers {
	Consumer *consumer;
	std::atomic<int> next_producer{ 0 };
	std::atomic<int> wrong_results{ 0 };
};

constexpr int PRODUCERS = 4;
constexpr int PUSHES = 300;

void produce(void *p_shared) {
	Producers *shared = static_cast<Producers *>(p_shared);
	const int producer = shared->next_producer++;
	for (int i = 0; i < PUSHES; i++) {
		const int value = producer * 100000 + i;
		if (i % 10 == 0) {
			int result = 0;
			shared->consumer->queue.push_and_ret(&shared->consumer->target, &Target::doubled, &result, value);
			if (result != value * 2) {
				shared->wrong_results++;
			}
		}
		shared->consumer->queue.push(&shared->consumer->target, &Target::record, value);
	}
}

TEST(CommandQueueMT, ManyProducersKeepTheirOwnOrderAndGetTheirOwnResults) {
	Consumer consumer;
	consumer.start();
	Producers shared;
	shared.consumer = &consumer;
	Thread producers[PRODUCERS];
	for (Thread &producer : producers) {
		producer.start(produce, &shared);
	}
	for (Thread &producer : producers) {
		producer.wait_to_finish();
	}
	consumer.finish();

	EXPECT_EQ(shared.wrong_results.load(), 0);
	ASSERT_EQ(consumer.target.log.size(), size_t(PRODUCERS * PUSHES));
	int next[PRODUCERS] = {};
	for (int value : consumer.target.log) {
		const int producer = value / 100000;
		ASSERT_EQ(value % 100000, next[producer]) << "producer " << producer << " out of order";
		next[producer]++;
	}
	const CommandQueueMT::SyncState state = consumer.queue.get_sync_state();
	EXPECT_EQ(state.head, 0u);
	EXPECT_EQ(state.tail, 0u);
	EXPECT_EQ(state.awaiters, 0u);
}

/// Two producers park on synchronous commands before anything is drained.
struct TicketRace {
	CommandQueueMT queue;
	Target target;
	Semaphore pushed;
};

void push_sync_and_note(void *p_race) {
	TicketRace *race = static_cast<TicketRace *>(p_race);
	race->pushed.post();
	race->queue.push_and_sync(&race->target, &Target::nothing);
}

TEST(CommandQueueMT, WaitingProducersTakeTicketsOneAndTwo) {
	TicketRace race;
	Thread first;
	Thread second;
	first.start(push_sync_and_note, &race);
	second.start(push_sync_and_note, &race);
	race.pushed.wait();
	race.pushed.wait();
	// Both have posted; wait until both are parked on their tickets.
	CommandQueueMT::SyncState state;
	do {
		std::this_thread::yield();
		state = race.queue.get_sync_state();
	} while (state.awaiters < 2);
	EXPECT_EQ(state.tail, 2u);
	EXPECT_EQ(state.head, 0u);
	race.queue.flush_all();
	first.wait_to_finish();
	second.wait_to_finish();
	state = race.queue.get_sync_state();
	EXPECT_EQ(state.head, 0u);
	EXPECT_EQ(state.tail, 0u);
	EXPECT_EQ(state.awaiters, 0u);
}

std::vector<int64_t> woken_tasks;

void record_wake(int64_t p_task_id) {
	woken_tasks.push_back(p_task_id);
}

TEST(CommandQueueMT, PushWakesThePumpTaskOnlyWhenOneIsSet) {
	CommandQueueMT::set_pump_waker(record_wake);
	woken_tasks.clear();
	CommandQueueMT queue;
	Target target;
	queue.push(&target, &Target::record, 1);
	EXPECT_TRUE(woken_tasks.empty());
	queue.set_pump_task_id(7);
	queue.push(&target, &Target::record, 2);
	queue.push(&target, &Target::record, 3);
	EXPECT_EQ(woken_tasks, (std::vector<int64_t>{ 7, 7 }));
	queue.set_pump_task_id(-1);
	queue.push(&target, &Target::record, 4);
	EXPECT_EQ(woken_tasks.size(), 2u);
	CommandQueueMT::set_pump_waker(nullptr);
	queue.flush_all();
	EXPECT_EQ(target.log, (std::vector<int>{ 1, 2, 3, 4 }));
}

struct Tracked {
	static inline int alive = 0;
	Tracked() { alive++; }
	Tracked(const Tracked &) { alive++; }
	Tracked(Tracked &&) { alive++; }
	~Tracked() { alive--; }
};

struct TrackedSink {
	void take(const Tracked &) {}
};

TEST(CommandQueueMT, UnrunCommandsAreDestroyedWithTheQueue) {
	Tracked::alive = 0;
	{
		CommandQueueMT queue;
		TrackedSink sink;
		for (int i = 0; i < 50; i++) {
			queue.push(&sink, &TrackedSink::take, Tracked());
		}
		EXPECT_EQ(Tracked::alive, 50);
	}
	EXPECT_EQ(Tracked::alive, 0);
}

} // namespace
