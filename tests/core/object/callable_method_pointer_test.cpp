// Method-pointer callables: identity (equality, order, hash), calls with
// converted and bound arguments, objects freed under them, and their use as
// signal connections and deferred self-calls.

#include "core/object/callable_method_pointer.h"
#include "core/object/class_db_bind.h"
#include "core/object/message_queue.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"
#include "core/variant/array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Worker : public Object {
	ORMCLASS(Worker, Object);

public:
	std::vector<std::string> calls;

	void ping() { calls.push_back("ping"); }
	void take(int p_number, bool p_flag) { calls.push_back("take:" + std::to_string(p_number) + (p_flag ? ":true" : ":false")); }
	void take_four(int64_t p_a, int64_t p_b, int64_t p_c, int64_t p_d) {
		calls.push_back("four:" + std::to_string(p_a) + std::to_string(p_b) + std::to_string(p_c) + std::to_string(p_d));
	}
	String describe(const String &p_prefix) const { return p_prefix + "-worker"; }

protected:
	static void _bind_methods() { ADD_SIGNAL(MethodInfo("poked")); }
};

int static_calls = 0;
int64_t twice(int64_t p_value) {
	static_calls++;
	return p_value * 2;
}

void register_worker() {
	register_object_test_classes();
	ClassDB::register_class<Worker>();
}

TEST(CallableMethodPointer, IdentityFollowsObjectAndMember) {
	register_worker();
	Worker *a = memnew(Worker);
	Worker *b = memnew(Worker);
	const Callable first = callable_mp(a, &Worker::ping);
	const Callable again = callable_mp(a, &Worker::ping);
	const Callable other_object = callable_mp(b, &Worker::ping);
	const Callable other_member = callable_mp(a, &Worker::take);

	EXPECT_TRUE(first.is_custom());
	EXPECT_EQ(first, again);
	EXPECT_EQ(first.hash(), again.hash());
	EXPECT_NE(first, other_object);
	EXPECT_NE(first, other_member);
	EXPECT_NE(first, Callable(a, "ping"));
	EXPECT_NE(first.hash(), other_object.hash());
	// A strict order: exactly one of two different callables comes first.
	EXPECT_NE(first < other_object, other_object < first);
	EXPECT_FALSE(first < again);
	EXPECT_FALSE(again < first);

	EXPECT_TRUE(first.is_valid());
	EXPECT_EQ(first.get_object_id(), a->get_instance_id());
	EXPECT_EQ(first.get_object(), a);
	EXPECT_EQ(first.get_method(), StringName());
	EXPECT_EQ(String(first), String());
	EXPECT_EQ(first.get_bound_arguments_count(), 0);
	bool valid = false;
	EXPECT_EQ(other_member.get_argument_count(&valid), 2);
	EXPECT_TRUE(valid);
	memdelete(a);
	memdelete(b);
}

TEST(CallableMethodPointer, HashIsTheSeededBlockStepsOverTheWords) {
	const uint32_t zeros[8] = {};
	const uint32_t counting[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
	EXPECT_EQ(CallableCustomMethodPointerBase::hash_words(zeros, 0), 0x7F07C65u);
	EXPECT_EQ(CallableCustomMethodPointerBase::hash_words(zeros, 8), 0x11462B2Cu);
	EXPECT_EQ(CallableCustomMethodPointerBase::hash_words(counting, 8), 0xD53C0A72u);
}

TEST(CallableMethodPointer, CallsConvertArgumentsAndResults) {
	register_worker();
	Worker *worker = memnew(Worker);
	callable_mp(worker, &Worker::take).call(int64_t(7), int64_t(2));
	callable_mp(worker, &Worker::take).call(3.9, 0);
	EXPECT_EQ(worker->calls, (std::vector<std::string>{ "take:7:true", "take:3:false" }));

	EXPECT_EQ(String(callable_mp(worker, &Worker::describe).call("left")), String("left-worker"));
	static_calls = 0;
	const Callable doubler = callable_mp_static(&twice);
	const Variant doubled = doubler.call(int64_t(21));
	EXPECT_EQ(doubled.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(doubled), 42);
	EXPECT_EQ(static_calls, 1);
	EXPECT_TRUE(doubler.is_valid());
	EXPECT_TRUE(doubler.get_object_id().is_null());
	EXPECT_EQ(doubler, callable_mp_static(&twice));

	// A wrong argument count is refused through the call error, the member untouched.
	const struct {
		int count;
		Callable::CallError::Error error;
	} cases[] = {
		{ 1, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS },
		{ 3, Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS },
	};
	const Variant one = 1;
	const Variant *arguments[] = { &one, &one, &one };
	for (const auto &c : cases) {
		Variant result;
		Callable::CallError error;
		callable_mp(worker, &Worker::take).callp(arguments, c.count, result, error);
		EXPECT_EQ(error.error, c.error);
		EXPECT_EQ(error.expected, 2);
	}
	EXPECT_EQ(worker->calls.size(), 2u);
	memdelete(worker);
}

TEST(CallableMethodPointer, BoundArgumentsFollowTheCallersInOrder) {
	register_worker();
	Worker *worker = memnew(Worker);
	const Callable bound = callable_mp(worker, &Worker::take_four).bind(2, 3, 4);
	EXPECT_EQ(bound.get_bound_arguments_count(), 3);
	EXPECT_EQ(bound.get_object_id(), worker->get_instance_id());
	bool valid = false;
	EXPECT_EQ(bound.get_argument_count(&valid), 1);
	bound.call(1);
	EXPECT_EQ(worker->calls, (std::vector<std::string>{ "four:1234" }));
	EXPECT_EQ(bound, callable_mp(worker, &Worker::take_four).bind(2, 3, 4));
	memdelete(worker);
}

TEST(CallableMethodPointer, FreedObjectMakesTheCallableInvalid) {
	register_worker();
	Worker *worker = memnew(Worker);
	const uint64_t id = uint64_t(worker->get_instance_id());
	const Callable ping = callable_mp(worker, &Worker::ping);
	memdelete(worker);

	EXPECT_FALSE(ping.is_valid());
	EXPECT_TRUE(ping.get_object_id().is_null());
	EXPECT_EQ(ping.get_object(), nullptr);
	ReportCapture capture;
	Variant result;
	Callable::CallError error;
	ping.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
	EXPECT_EQ(capture.errors.size(), 0u);
	// The callable itself reports when reached directly.
	error = Callable::CallError();
	ping.get_custom()->call(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Invalid Object id '" + std::to_string(id) + "', can't call method.");
}

TEST(CallableMethodPointer, WorksAsSignalConnectionAndDeferredSelfCall) {
	register_worker();
	MessageQueue queue;
	Worker *emitter = memnew(Worker);
	Worker *receiver = memnew(Worker);
	ASSERT_EQ(emitter->connect("poked", callable_mp(receiver, &Worker::ping)), OK);
	EXPECT_TRUE(emitter->is_connected("poked", callable_mp(receiver, &Worker::ping)));
	emitter->emit_signal("poked");
	EXPECT_EQ(receiver->calls.size(), 1u);
	emitter->disconnect("poked", callable_mp(receiver, &Worker::ping));
	EXPECT_FALSE(emitter->has_connections("poked"));

	callable_mp(receiver, &Worker::ping).call_deferred();
	EXPECT_EQ(receiver->calls.size(), 1u);
	queue.flush();
	EXPECT_EQ(receiver->calls.size(), 2u);
	memdelete(receiver);
	memdelete(emitter);
}

} // namespace
