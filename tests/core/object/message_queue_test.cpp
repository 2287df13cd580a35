// Deferred calls, notifications and property sets: order, re-entrant pushes
// and flushes, page use, the full-queue report, per-thread queues, deferred
// signal connections and messages whose target was freed.

#include "core/object/call_error.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/class_db_bind.h"
#include "core/object/message_queue.h"
#include "core/object/message_queue_settings.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> &event_log() {
	static std::vector<std::string> log;
	return log;
}

class DeferredTarget : public Object {
	ORMCLASS(DeferredTarget, Object);

public:
	CallQueue *queue = nullptr;
	Error inner_flush = OK;

	void record(const String &p_what) { event_log().push_back(p_what.utf8().get_data()); }
	void record_two(int64_t p_a, int64_t p_b) { event_log().push_back("two:" + std::to_string(p_a) + "," + std::to_string(p_b)); }
	/// Queues another call while the flush runs.
	void push_more() {
		event_log().push_back("push_more");
		call_deferred("record", "pushed while flushing");
	}
	/// Flushes the queue it is running from.
	void flush_inside() {
		inner_flush = queue->flush();
		event_log().push_back("flush_inside");
	}
	void on_fired(int64_t p_value) { event_log().push_back("fired:" + std::to_string(p_value)); }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("record", &DeferredTarget::record);
		ClassDB::bind_method("record_two", &DeferredTarget::record_two);
		ClassDB::bind_method("push_more", &DeferredTarget::push_more);
		ClassDB::bind_method("flush_inside", &DeferredTarget::flush_inside);
		ClassDB::bind_method("on_fired", &DeferredTarget::on_fired);
		ADD_SIGNAL(MethodInfo("fired", PropertyInfo(Variant::INT, "value")));
	}
	bool _set(const StringName &p_name, const Variant &p_value) {
		if (p_name == StringName("value")) {
			event_log().push_back("set:" + std::to_string(int64_t(p_value)));
			return true;
		}
		return false;
	}
	void _notification(int p_what) {
		if (p_what >= 100) {
			event_log().push_back("notify:" + std::to_string(p_what));
		}
	}
};

void register_deferred_classes() {
	register_object_test_classes();
	ClassDB::register_class<DeferredTarget>();
	event_log().clear();
}

std::vector<std::string> log_of(std::initializer_list<const char *> p_items) {
	return std::vector<std::string>(p_items.begin(), p_items.end());
}

int free_function_calls = 0;
void free_function() {
	free_function_calls++;
}

TEST(MessageQueue, RunsCallsNotificationsAndSetsInPushOrder) {
	register_deferred_classes();
	MessageQueue queue;
	DeferredTarget *target = memnew(DeferredTarget);

	target->call_deferred("record", "first");
	target->notification_deferred(100);
	target->set_deferred("value", 7);
	target->call_deferred("record_two", 3, 4);
	Callable(target, "record").call_deferred("by callable");
	EXPECT_TRUE(event_log().empty());
	EXPECT_FALSE(queue.is_empty());

	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(event_log(), log_of({ "first", "notify:100", "set:7", "two:3,4", "by callable" }));
	EXPECT_TRUE(queue.is_empty());
	// Nothing left to run twice.
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(event_log().size(), 5u);
	memdelete(target);
}

TEST(MessageQueue, ArgumentsAreCopiedAtPush) {
	register_deferred_classes();
	MessageQueue queue;
	DeferredTarget *target = memnew(DeferredTarget);
	{
		String text = "original";
		const Variant argument = text;
		const Variant *pointers[] = { &argument };
		queue.push_callablep(Callable(target, "record"), pointers, 1);
		text = "changed";
	}
	queue.flush();
	EXPECT_EQ(event_log(), log_of({ "original" }));
	memdelete(target);
}

TEST(MessageQueue, PushesFromARunningMessageRunInTheSameFlush) {
	register_deferred_classes();
	MessageQueue queue;
	DeferredTarget *target = memnew(DeferredTarget);
	target->queue = &queue;
	target->call_deferred("push_more");
	target->call_deferred("flush_inside");
	target->call_deferred("record", "queued before");

	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(target->inner_flush, ERR_BUSY);
	EXPECT_EQ(event_log(), log_of({ "push_more", "flush_inside", "queued before", "pushed while flushing" }));
	EXPECT_FALSE(queue.is_flushing());
	memdelete(target);
}

TEST(MessageQueue, EmptyQueueFlushesWithoutPages) {
	CallQueue queue;
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(queue.get_pages_allocated(), 0u);
	EXPECT_EQ(queue.get_pages_used(), 0u);
	EXPECT_TRUE(queue.is_empty());
}

TEST(MessageQueue, MessagesFillPagesAndNeverStraddleThem) {
	register_deferred_classes();
	CallQueue queue(4);
	DeferredTarget *target = memnew(DeferredTarget);
	const ObjectID id = target->get_instance_id();

	// 169 notifications: 4056 bytes; a one-argument call (48) no longer fits.
	for (int i = 0; i < 169; i++) {
		ASSERT_EQ(queue.push_notification(id, 0), OK);
	}
	EXPECT_EQ(queue.get_page_bytes(0), 4056u);
	EXPECT_EQ(queue.get_pages_used(), 1u);
	EXPECT_EQ(queue.push_callable(Callable(target, "record"), "next page"), OK);
	EXPECT_EQ(queue.get_pages_used(), 2u);
	EXPECT_EQ(queue.get_page_bytes(0), 4056u);
	EXPECT_EQ(queue.get_page_bytes(1), 48u);

	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(event_log(), log_of({ "next page" }));
	// The first page is reused from its start; the second stays allocated.
	EXPECT_EQ(queue.get_pages_used(), 1u);
	EXPECT_EQ(queue.get_page_bytes(0), 0u);
	EXPECT_EQ(queue.get_pages_allocated(), 2u);
	queue.push_notification(id, 0);
	EXPECT_EQ(queue.get_page_bytes(0), 24u);
	queue.flush();
	memdelete(target);
}

TEST(MessageQueue, LargestCallFitsAPageAndOneMoreArgumentIsRefused) {
	register_deferred_classes();
	CallQueue queue;
	DeferredTarget *target = memnew(DeferredTarget);
	std::vector<Variant> values(CallQueue::MAX_ARGUMENTS + 1, Variant(int64_t(1)));
	std::vector<const Variant *> pointers;
	for (const Variant &value : values) {
		pointers.push_back(&value);
	}
	ASSERT_EQ(CallQueue::MAX_ARGUMENTS, 169);

	ReportCapture capture;
	EXPECT_EQ(queue.push_callablep(Callable(target, "record"), pointers.data(), 170), ERR_INVALID_PARAMETER);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Message is too large to fit on a page (4096 bytes), consider passing less arguments.");
	EXPECT_EQ(queue.get_pages_allocated(), 0u);
	EXPECT_EQ(queue.push_callablep(Callable(target, "record"), pointers.data(), -1), ERR_INVALID_PARAMETER);

	EXPECT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(queue.get_pages_allocated(), 0u);

	EXPECT_EQ(queue.push_callablep(Callable(target, "record"), pointers.data(), 169), OK);
	EXPECT_EQ(queue.get_page_bytes(0), 4080u);
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(event_log().size(), 1u);
	memdelete(target);
}

TEST(MessageQueue, NotificationNumbers) {
	register_deferred_classes();
	CallQueue queue;
	DeferredTarget *target = memnew(DeferredTarget);
	ReportCapture capture;
	EXPECT_EQ(queue.push_notification(target->get_instance_id(), -1), ERR_INVALID_PARAMETER);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"p_notification < 0\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(queue.get_pages_allocated(), 0u);

	EXPECT_EQ(queue.push_notification(target->get_instance_id(), 0), OK);
	// Numbers above the 16-bit range arrive unchanged.
	EXPECT_EQ(queue.push_notification(target->get_instance_id(), 40000), OK);
	queue.flush();
	EXPECT_EQ(event_log(), log_of({ "notify:40000" }));
	memdelete(target);
}

TEST(MessageQueue, FullQueueReportsAndDropsTheMessage) {
	register_deferred_classes();
	CallQueue queue(1, "EXTRA");
	DeferredTarget *target = memnew(DeferredTarget);
	const ObjectID id = target->get_instance_id();
	const std::string id_text = String::num_int64(int64_t(id)).utf8().get_data();
	for (int i = 0; i < 170; i++) {
		ASSERT_EQ(queue.push_notification(id, 5), OK);
	}
	EXPECT_EQ(queue.get_page_bytes(0), 4080u);

	struct Case {
		const char *label;
		std::string expected_stderr;
	};
	const Case cases[] = {
		{ "notification", "Failed notification: 5 target ID: " + id_text + ". Message queue out of memory. EXTRA\n" },
		{ "call", "Failed method: DeferredTarget::record. Message queue out of memory. EXTRA\n" },
		{ "set", "Failed set: DeferredTarget: value target ID: " + id_text + ". Message queue out of memory. EXTRA\n" },
	};
	const std::string expected_statistics = "TOTAL PAGES: 1 (4096 bytes).\nNULL count: 0.\nNOTIFY 5: 170.\n";
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		testing::internal::CaptureStderr();
		testing::internal::CaptureStdout();
		Error result = OK;
		if (std::string(c.label) == "notification") {
			result = queue.push_notification(id, 5);
		} else if (std::string(c.label) == "call") {
			result = queue.push_callable(Callable(target, "record"), "x");
		} else {
			result = queue.push_set(id, "value", 1);
		}
		const std::string out = testing::internal::GetCapturedStdout();
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_EQ(result, ERR_OUT_OF_MEMORY);
		EXPECT_EQ(err, c.expected_stderr);
		EXPECT_EQ(out, expected_statistics);
		EXPECT_EQ(queue.get_pages_used(), 1u);
		EXPECT_EQ(queue.get_page_bytes(0), 4080u);
	}
	EXPECT_EQ(queue.get_drop_counts().out_of_memory, 3u);
	queue.flush();
	memdelete(target);
}

TEST(MessageQueue, MainQueueSizeComesFromTheSetting) {
	EXPECT_STREQ(MessageQueueSettings::MAX_SIZE_MB_NAME, "memory/limits/message_queue/max_size_mb");
	ASSERT_EQ(MessageQueueSettings::max_size_mb, 32);
	{
		MessageQueue queue;
		EXPECT_EQ(MessageQueue::get_main_singleton(), &queue);
		EXPECT_EQ(MessageQueue::get_singleton(), &queue);
		EXPECT_EQ(queue.get_max_pages(), 8192u);
		EXPECT_EQ(queue.get_max_buffer_bytes(), 32u * 1024u * 1024u);
		EXPECT_EQ(std::string(queue.get_error_text().utf8().get_data()),
				"Message queue out of memory. Try increasing 'memory/limits/message_queue/max_size_mb' in project settings.");
	}
	EXPECT_EQ(MessageQueue::get_main_singleton(), nullptr);

	MessageQueueSettings::max_size_mb = 1;
	MessageQueue small;
	MessageQueueSettings::max_size_mb = MessageQueueSettings::MAX_SIZE_MB_DEFAULT;
	EXPECT_EQ(small.get_max_pages(), 256u);
}

TEST(MessageQueue, StatisticsCountWaitingMessagesByKind) {
	register_deferred_classes();
	CallQueue queue;
	DeferredTarget *target = memnew(DeferredTarget);
	DeferredTarget *doomed = memnew(DeferredTarget);
	queue.push_set(target->get_instance_id(), "value", 1);
	queue.push_callable(Callable(target, "record"), "a");
	queue.push_callable(Callable(target, "record"), "b");
	queue.push_notification(target->get_instance_id(), 101);
	queue.push_notification(doomed->get_instance_id(), 101);
	memdelete(doomed);

	testing::internal::CaptureStdout();
	queue.statistics();
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
			"Object was deleted while awaiting a callback.\n"
			"TOTAL PAGES: 1 (4096 bytes).\n"
			"NULL count: 1.\n"
			"SET value: 1.\n"
			"CALL DeferredTarget::record: 2.\n"
			"NOTIFY 101: 1.\n");
	// The report leaves the messages in place.
	queue.flush();
	EXPECT_EQ(event_log(), log_of({ "set:1", "a", "b", "notify:101" }));
	memdelete(target);
}

TEST(MessageQueue, MessagesForFreedObjectsAreDroppedCountedAndReported) {
	register_deferred_classes();
	MessageQueue queue;
	DeferredTarget *doomed = memnew(DeferredTarget);
	doomed->call_deferred("record", "never");
	doomed->set_deferred("value", 1);
	doomed->notification_deferred(100);
	callable_mp(doomed, &DeferredTarget::push_more).call_deferred();
	memdelete(doomed);
	// A valid callable that names no object runs regardless.
	callable_mp_static(&free_function).call_deferred();
	free_function_calls = 0;

	ReportCapture capture;
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_TRUE(event_log().empty());
	EXPECT_EQ(free_function_calls, 1);
	EXPECT_EQ(queue.get_drop_counts().freed_target, 4u);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Dropped 4 deferred message(s): the target object was freed before the queue was flushed.");
}

TEST(MessageQueue, FailedCallsAreReportedOnlyWhenAsked) {
	register_deferred_classes();
	MessageQueue queue;
	DeferredTarget *target = memnew(DeferredTarget);
	target->call_deferred("no_such_method");
	ReportCapture capture;
	queue.flush();
	EXPECT_EQ(capture.count(), 0u);

	Callable(target, "no_such_method").call_deferred();
	queue.flush();
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.functions[0], "_call_function");
	EXPECT_EQ(capture.errors[0].rfind("Error calling deferred method: ", 0), 0u) << capture.errors[0];

	// An empty method name is refused before anything is queued.
	target->call_deferred(StringName());
	EXPECT_EQ(capture.errors.back(), "Method argument to Callable constructor must be a non-empty string.");
	EXPECT_TRUE(queue.is_empty());
	memdelete(target);
}

TEST(MessageQueue, ScriptFacingDeferredMethods) {
	register_deferred_classes();
	MessageQueue queue;
	DeferredTarget *target = memnew(DeferredTarget);
	CallError error;
	const Variant method = StringName("record");
	const Variant text = "from script";
	const Variant *arguments[] = { &method, &text };
	target->callp("call_deferred", arguments, 2, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	const Variant property = StringName("value");
	const Variant value = 9;
	const Variant *set_arguments[] = { &property, &value };
	target->callp("set_deferred", set_arguments, 2, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_TRUE(event_log().empty());
	queue.flush();
	EXPECT_EQ(event_log(), log_of({ "from script", "set:9" }));
	memdelete(target);
}

TEST(MessageQueue, DeferredSignalConnectionsRunAtFlush) {
	register_deferred_classes();
	MessageQueue queue;
	DeferredTarget *emitter = memnew(DeferredTarget);
	DeferredTarget *receiver = memnew(DeferredTarget);
	DeferredTarget *immediate = memnew(DeferredTarget);
	ASSERT_EQ(emitter->connect("fired", Callable(receiver, "on_fired"), Object::CONNECT_DEFERRED), OK);
	ASSERT_EQ(emitter->connect("fired", callable_mp(immediate, &DeferredTarget::record_two).bind(100)), OK);

	EXPECT_EQ(emitter->emit_signal("fired", 1), OK);
	EXPECT_EQ(emitter->emit_signal("fired", 2), OK);
	EXPECT_EQ(event_log(), log_of({ "two:1,100", "two:2,100" }));
	queue.flush();
	EXPECT_EQ(event_log(), log_of({ "two:1,100", "two:2,100", "fired:1", "fired:2" }));

	// A receiver freed before the flush misses the call.
	emitter->emit_signal("fired", 3);
	memdelete(receiver);
	ReportCapture capture;
	queue.flush();
	EXPECT_EQ(event_log().back(), "two:3,100");
	EXPECT_EQ(queue.get_drop_counts().freed_target, 1u);
	memdelete(immediate);
	memdelete(emitter);
}

TEST(MessageQueue, ThreadsUseTheirOwnQueueOrTheMainOne) {
	register_deferred_classes();
	MessageQueue main_queue;
	DeferredTarget *target = memnew(DeferredTarget);
	int own_queue_runs = 0;
	bool main_was_empty = false;

	std::thread worker([&]() {
		CallQueue own;
		MessageQueue::set_thread_singleton_override(&own);
		EXPECT_EQ(MessageQueue::get_singleton(), &own);
		callable_mp_static(&free_function).call_deferred();
		target->notification_deferred(100);
		main_was_empty = main_queue.is_empty();
		free_function_calls = 0;
		own.flush();
		own_queue_runs = free_function_calls;
		MessageQueue::set_thread_singleton_override(nullptr);
	});
	worker.join();
	EXPECT_TRUE(main_was_empty);
	EXPECT_EQ(own_queue_runs, 1);
	EXPECT_EQ(event_log(), log_of({ "notify:100" }));
	EXPECT_EQ(MessageQueue::get_singleton(), &main_queue);

	// Threads without their own queue share the main one.
	event_log().clear();
	constexpr int per_thread = 2000;
	std::vector<std::thread> pushers;
	for (int t = 0; t < 4; t++) {
		pushers.emplace_back([&]() {
			for (int i = 0; i < per_thread; i++) {
				target->set_deferred("value", 1);
			}
		});
	}
	for (std::thread &pusher : pushers) {
		pusher.join();
	}
	EXPECT_GT(main_queue.get_pages_used(), 1u);
	main_queue.flush();
	EXPECT_EQ(event_log().size(), size_t(4 * per_thread));
	memdelete(target);
}

TEST(MessageQueue, DestroyingAQueueReleasesPendingMessagesWithoutRunningThem) {
	register_deferred_classes();
	DeferredTarget *target = memnew(DeferredTarget);
	Ref<CountedThing> held;
	held.instantiate();
	{
		CallQueue queue;
		queue.push_callable(Callable(target, "record"), Variant(held.ptr()));
		queue.push_notification(target->get_instance_id(), 100);
		EXPECT_EQ(held->get_reference_count(), 2);
	}
	EXPECT_EQ(held->get_reference_count(), 1);
	EXPECT_TRUE(event_log().empty());
	memdelete(target);
}

} // namespace
