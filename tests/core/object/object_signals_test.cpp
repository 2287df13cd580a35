// Signals: connecting, emitting, one-shot and counted connections, and the
// objects that free each other from inside their handlers.

#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/object_extras.h"
#include "core/os/memory.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

class Emitter : public Object {
	ORMCLASS(Emitter, Object);

protected:
	static void _bind_methods() {
		ADD_SIGNAL(MethodInfo("fired", PropertyInfo(Variant::INT, "value")));
		ADD_SIGNAL(MethodInfo("plain"));
	}
};

class CountedEmitter : public RefCounted {
	ORMCLASS(CountedEmitter, RefCounted);

protected:
	static void _bind_methods() { ADD_SIGNAL(MethodInfo("plain")); }
};

class Receiver : public Object {
	ORMCLASS(Receiver, Object);

public:
	std::vector<int64_t> received;
	std::vector<std::string> *order = nullptr;
	std::string label;
	Object *to_free = nullptr;
	Emitter *reemit = nullptr;
	Ref<CountedEmitter> *to_release = nullptr;

	void on_fired(int64_t p_value) {
		received.push_back(p_value);
		if (order != nullptr) {
			order->push_back(label);
		}
		if (reemit != nullptr) {
			Emitter *again = reemit;
			reemit = nullptr;
			again->emit_signal("fired", 99);
		}
	}
	void on_plain() {
		received.push_back(0);
		if (to_free != nullptr) {
			Object *victim = to_free;
			to_free = nullptr;
			memdelete(victim);
		}
		if (to_release != nullptr) {
			to_release->unref();
		}
	}

protected:
	static void _bind_methods() {
		ClassDB::bind_method("on_fired", &Receiver::on_fired);
		ClassDB::bind_method("on_plain", &Receiver::on_plain);
	}
};

void register_signal_classes() {
	register_object_test_classes();
	ClassDB::register_class<Emitter>();
	ClassDB::register_class<CountedEmitter>();
	ClassDB::register_class<Receiver>();
}

TEST(Signals, EmitCallsConnectionsInOrder) {
	register_signal_classes();
	Emitter *emitter = memnew(Emitter);
	EXPECT_EQ(emitter->emit_signal("fired", 1), ERR_UNAVAILABLE);

	std::vector<std::string> order;
	Receiver *a = memnew(Receiver);
	Receiver *b = memnew(Receiver);
	a->order = b->order = &order;
	a->label = "a";
	b->label = "b";
	EXPECT_EQ(emitter->connect("fired", Callable(b, "on_fired")), OK);
	EXPECT_EQ(emitter->connect("fired", Callable(a, "on_fired")), OK);
	EXPECT_EQ(emitter->emit_signal("fired", 7), OK);
	EXPECT_EQ(order, (std::vector<std::string>{ "b", "a" }));
	EXPECT_EQ(a->received, (std::vector<int64_t>{ 7 }));

	emitter->set_block_signals(true);
	EXPECT_EQ(emitter->emit_signal("fired", 8), ERR_CANT_ACQUIRE_RESOURCE);
	emitter->set_block_signals(false);

	List<Connection> incoming;
	a->get_incoming_connections(&incoming);
	ASSERT_EQ(incoming.size(), 1);
	EXPECT_EQ(incoming.front()->get().signal.get_object_id(), emitter->get_instance_id());

	// A freed target leaves the emitter's table; a freed emitter leaves the target's list.
	memdelete(b);
	EXPECT_TRUE(emitter->has_connections("fired"));
	emitter->_disconnect("fired", Callable(a, "on_fired"));
	EXPECT_FALSE(emitter->has_connections("fired"));
	emitter->connect("fired", Callable(a, "on_fired"));
	memdelete(emitter);
	incoming.clear();
	a->get_incoming_connections(&incoming);
	EXPECT_EQ(incoming.size(), 0);
	memdelete(a);
}

TEST(Signals, ConnectRefusalsAndCountedConnections) {
	register_signal_classes();
	Emitter *emitter = memnew(Emitter);
	Receiver *receiver = memnew(Receiver);
	const Callable handler(receiver, "on_fired");
	ReportCapture capture;
	EXPECT_EQ(emitter->connect("nope", handler), ERR_INVALID_PARAMETER);
	EXPECT_EQ(emitter->connect("fired", Callable()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(emitter->connect("fired", handler), OK);
	EXPECT_EQ(emitter->connect("fired", handler), ERR_INVALID_PARAMETER);
	ASSERT_EQ(capture.errors.size(), 3u);
	EXPECT_EQ(capture.errors[0], "In Object of type 'Emitter': Attempt to connect nonexistent signal 'nope' to callable '" + std::string(String(handler).utf8().get_data()) + "'.");
	EXPECT_EQ(capture.errors[1], "Cannot connect to 'fired': the provided callable is null.");
	EXPECT_EQ(capture.errors[2], "Signal 'fired' is already connected to given callable '" + std::string(String(handler).utf8().get_data()) + "' in that object.");
	emitter->disconnect("fired", handler);
	EXPECT_FALSE(emitter->is_connected("fired", handler));

	EXPECT_EQ(emitter->connect("fired", handler, Object::CONNECT_REFERENCE_COUNTED), OK);
	EXPECT_EQ(emitter->connect("fired", handler, Object::CONNECT_REFERENCE_COUNTED), OK);
	emitter->disconnect("fired", handler);
	EXPECT_TRUE(emitter->is_connected("fired", handler));
	emitter->disconnect("fired", handler);
	EXPECT_FALSE(emitter->is_connected("fired", handler));
	memdelete(receiver);
	memdelete(emitter);
}

TEST(Signals, OneShotLeavesBeforeItsCall) {
	register_signal_classes();
	Emitter *emitter = memnew(Emitter);
	Receiver *receiver = memnew(Receiver);
	receiver->reemit = emitter;
	emitter->connect("fired", Callable(receiver, "on_fired"), Object::CONNECT_ONE_SHOT);
	EXPECT_EQ(emitter->emit_signal("fired", 1), OK);
	// The handler's own re-emission found nothing connected.
	EXPECT_EQ(receiver->received, (std::vector<int64_t>{ 1 }));
	EXPECT_FALSE(emitter->has_connections("fired"));
	memdelete(receiver);
	memdelete(emitter);
}

TEST(Signals, MissingMethodsAndFreedTargetsAreSkippedSilently) {
	register_signal_classes();
	Emitter *emitter = memnew(Emitter);
	Receiver *first = memnew(Receiver);
	Receiver *second = memnew(Receiver);
	first->to_free = second;
	emitter->connect("plain", Callable(first, "on_plain"));
	emitter->connect("plain", Callable(second, "on_plain"));
	emitter->connect("plain", Callable(first, "no_such_method"));
	ReportCapture capture;
	EXPECT_EQ(emitter->emit_signal("plain"), OK);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(first->received.size(), 1u);
	memdelete(first);
	memdelete(emitter);
}

TEST(Signals, PlainEmitterFreedByItsOwnHandlerIsNeverTouchedAgain) {
	register_signal_classes();
	Emitter *emitter = memnew(Emitter);
	Receiver *receiver = memnew(Receiver);
	Receiver *later = memnew(Receiver);
	receiver->to_free = emitter;
	emitter->connect("plain", Callable(receiver, "on_plain"));
	emitter->connect("plain", Callable(later, "on_plain"));
	ReportCapture capture;
	emitter->emit_signal("plain");
	ASSERT_GE(capture.errors.size(), 1u);
	EXPECT_NE(capture.errors[0].find("was freed or unreferenced while a signal is being emitted from it."), std::string::npos);
	memdelete(receiver);
	memdelete(later);
}

TEST(Signals, CountedEmitterSurvivesUntilTheEmissionEnds) {
	register_signal_classes();
	Ref<CountedEmitter> emitter;
	emitter.instantiate();
	Receiver *receiver = memnew(Receiver);
	receiver->to_release = &emitter;
	const ObjectID id = emitter->get_instance_id();
	CountedEmitter *raw = emitter.ptr();
	raw->connect("plain", Callable(receiver, "on_plain"));
	ReportCapture capture;
	EXPECT_EQ(raw->emit_signal("plain"), OK);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(emitter.is_null());
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
	memdelete(receiver);
}

TEST(Signals, UserSignals) {
	register_signal_classes();
	Emitter *emitter = memnew(Emitter);
	ReportCapture capture;
	emitter->add_user_signal(MethodInfo("custom", PropertyInfo(Variant::INT, "x")));
	emitter->add_user_signal(MethodInfo("custom"));
	emitter->add_user_signal(MethodInfo("fired"));
	emitter->add_user_signal(MethodInfo(""));
	ASSERT_EQ(capture.errors.size(), 3u);
	EXPECT_EQ(capture.errors[0], "Trying to add already existing signal 'custom'.");
	EXPECT_EQ(capture.errors[1], "User signal's name conflicts with a built-in signal of 'Emitter'.");
	EXPECT_EQ(capture.errors[2], "Signal name cannot be empty.");
	EXPECT_TRUE(emitter->has_user_signal("custom"));
	EXPECT_FALSE(emitter->has_user_signal("fired"));
	EXPECT_TRUE(emitter->has_signal("custom"));

	Receiver *receiver = memnew(Receiver);
	EXPECT_EQ(emitter->connect("custom", Callable(receiver, "on_fired")), OK);
	emitter->emit_signal("custom", 3);
	EXPECT_EQ(receiver->received, (std::vector<int64_t>{ 3 }));
	emitter->disconnect("custom", Callable(receiver, "on_fired"));
	EXPECT_TRUE(emitter->has_user_signal("custom")); // a run-time signal stays declared

	List<MethodInfo> signals;
	emitter->get_signal_list(&signals);
	EXPECT_EQ(signals.back()->get().name, String("custom"));
	memdelete(receiver);
	memdelete(emitter);
}

TEST(Signals, ScriptFacingForms) {
	register_signal_classes();
	Emitter *emitter = memnew(Emitter);
	Receiver *receiver = memnew(Receiver);
	CallError ce;
	const Variant signal_name("fired");
	const Variant handler(Callable(receiver, "on_fired"));
	const Variant *connect_args[2] = { &signal_name, &handler };
	EXPECT_EQ(int64_t(emitter->callp("connect", connect_args, 2, ce)), int64_t(OK)); // flags default to 0
	EXPECT_EQ(ce.error, CallError::CALL_OK);

	const Variant value(int64_t(5));
	const Variant *emit_args[2] = { &signal_name, &value };
	EXPECT_EQ(int64_t(emitter->callp("emit_signal", emit_args, 2, ce)), int64_t(OK));
	EXPECT_EQ(receiver->received, (std::vector<int64_t>{ 5 }));

	ReportCapture capture;
	const Variant *bad_args[1] = { &value };
	EXPECT_EQ(int64_t(emitter->callp("emit_signal", bad_args, 1, ce)), int64_t(ERR_INVALID_PARAMETER));
	EXPECT_EQ(ce.error, CallError::CALL_ERROR_INVALID_ARGUMENT);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Method/function failed. Returning: Error::ERR_INVALID_PARAMETER");
	memdelete(receiver);
	memdelete(emitter);
}

} // namespace
