// The undo/redo history: commits, undo and redo, nesting, merging, history
// limits, the references it keeps, the hooks, and its script interface.

#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/object_test_classes.h"
#include "core/object/undo_redo.h"
#include "core/os/memory.h"
#include "core/report_capture.h"
#include "core/variant/callable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Records the calls made on it, in order, into a shared log.
class Target : public Object {
	ORMCLASS(Target, Object);

public:
	std::vector<std::string> *log = nullptr;
	int64_t value = 0;

	void step(const String &p_label) { log->push_back(p_label.utf8().get_data()); }
	void set_value(int64_t p_value) { value = p_value; }
	int64_t get_value() const { return value; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("step", &Target::step);
		ClassDB::bind_method("set_value", &Target::set_value);
		ClassDB::bind_method("get_value", &Target::get_value);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
	}
};

/// Counts "version_changed".
class VersionCounter : public Object {
	ORMCLASS(VersionCounter, Object);

public:
	int count = 0;
	void on_version_changed() { count++; }

protected:
	static void _bind_methods() { ClassDB::bind_method("on_version_changed", &VersionCounter::on_version_changed); }
};

/// A custom callable with a chosen object id and validity.
class FixedCustom : public CallableCustom {
public:
	ObjectID object;
	bool valid = true;
	FixedCustom(ObjectID p_object, bool p_valid) :
			object(p_object), valid(p_valid) {}
	uint32_t hash() const override { return 7; }
	String get_as_text() const override { return "fixed"; }
	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }
	CompareEqualFunc get_compare_equal_func() const override { return &equal; }
	CompareLessFunc get_compare_less_func() const override { return &less; }
	bool is_valid() const override { return valid; }
	ObjectID get_object() const override { return object; }
	void call(const Variant **, int, Variant &r_return_value, Callable::CallError &r_call_error) const override {
		r_call_error.error = Callable::CallError::CALL_OK;
	}
};

uint64_t fake_now = 0;
uint64_t fake_clock() {
	return fake_now;
}

void register_undo_redo_classes() {
	register_object_test_classes();
	ClassDB::register_class<UndoRedo>();
	ClassDB::register_class<Target>();
	ClassDB::register_class<VersionCounter>();
}

/// An undo/redo with the test clock, a target and a log.
struct History {
	UndoRedo *undo_redo;
	Target *target;
	VersionCounter *counter;
	std::vector<std::string> log;

	History() {
		register_undo_redo_classes();
		fake_now = 10000;
		undo_redo = memnew(UndoRedo);
		undo_redo->set_clock(&fake_clock);
		target = memnew(Target);
		target->log = &log;
		counter = memnew(VersionCounter);
		undo_redo->connect("version_changed", Callable(counter, "on_version_changed"));
	}
	~History() {
		memdelete(undo_redo);
		memdelete(target);
		memdelete(counter);
	}
	Callable step(const char *p_label) const { return Callable(target, "step").bind(String(p_label)); }
	/// One action with a do step and an undo step.
	void action(const char *p_name, const char *p_do, const char *p_undo, UndoRedo::MergeMode p_mode = UndoRedo::MERGE_DISABLE) {
		undo_redo->create_action(p_name, p_mode);
		undo_redo->add_do_method(step(p_do));
		undo_redo->add_undo_method(step(p_undo));
		undo_redo->commit_action();
	}
};

using Log = std::vector<std::string>;

} // namespace

TEST(UndoRedo, NewHistoryIsEmpty) {
	History h;
	EXPECT_EQ(h.undo_redo->get_version(), 1u);
	EXPECT_EQ(h.undo_redo->get_current_action(), -1);
	EXPECT_EQ(h.undo_redo->get_history_count(), 0);
	EXPECT_FALSE(h.undo_redo->has_undo());
	EXPECT_FALSE(h.undo_redo->has_redo());
	EXPECT_EQ(h.undo_redo->get_current_action_name(), "");
	EXPECT_FALSE(h.undo_redo->undo());
	EXPECT_FALSE(h.undo_redo->redo());
}

TEST(UndoRedo, CommitUndoRedoMoveTheVersion) {
	History h;
	h.action("a", "do", "undo");
	EXPECT_EQ(h.log, Log({ "do" }));
	EXPECT_EQ(h.undo_redo->get_current_action(), 0);
	EXPECT_EQ(h.undo_redo->get_version(), 2u);
	EXPECT_EQ(h.counter->count, 1);
	EXPECT_EQ(h.undo_redo->get_current_action_name(), "a");

	EXPECT_TRUE(h.undo_redo->undo());
	EXPECT_EQ(h.undo_redo->get_version(), 1u);
	EXPECT_FALSE(h.undo_redo->has_undo());
	EXPECT_TRUE(h.undo_redo->has_redo());
	EXPECT_TRUE(h.undo_redo->redo());
	EXPECT_EQ(h.undo_redo->get_version(), 2u);
	EXPECT_EQ(h.log, Log({ "do", "undo", "do" }));
	EXPECT_EQ(h.counter->count, 3);
}

TEST(UndoRedo, CommitWithoutExecutingStillRecordsAndNotifies) {
	History h;
	struct Seen {
		Log names;
		int args = -1;
	} seen;
	h.undo_redo->set_method_notify_callback([](void *p_ud, Object *, const StringName &p_name, const Variant **p_args, int p_count) {
		Seen *s = static_cast<Seen *>(p_ud);
		s->names.push_back(String(p_name).utf8().get_data());
		s->args = p_count;
		EXPECT_EQ(String(*p_args[0]), "x");
	},
			&seen);
	h.undo_redo->set_property_notify_callback([](void *p_ud, Object *, const StringName &p_name, const Variant &) {
		static_cast<Seen *>(p_ud)->names.push_back(String(p_name).utf8().get_data());
	},
			&seen);
	Log commits;
	h.undo_redo->set_commit_notify_callback([](void *p_ud, const String &p_name) { static_cast<Log *>(p_ud)->push_back(p_name.utf8().get_data()); }, &commits);

	h.undo_redo->create_action("a");
	h.undo_redo->add_do_method(h.step("x"));
	h.undo_redo->add_do_property(h.target, "value", 4);
	h.undo_redo->commit_action(false);
	EXPECT_TRUE(h.log.empty());
	EXPECT_EQ(h.target->value, 0);
	EXPECT_EQ(h.undo_redo->get_current_action(), 0);
	EXPECT_EQ(h.undo_redo->get_version(), 2u);
	EXPECT_EQ(seen.names, Log({ "step", "value" }));
	EXPECT_EQ(seen.args, 1);
	EXPECT_EQ(commits, Log({ "a" }));
}

TEST(UndoRedo, MergeAllWithinTheWindowMakesOneEntry) {
	History h;
	h.action("move", "do1", "undo1", UndoRedo::MERGE_ALL);
	fake_now += 799;
	h.action("move", "do2", "undo2", UndoRedo::MERGE_ALL);
	EXPECT_EQ(h.undo_redo->get_history_count(), 1);
	EXPECT_EQ(h.log, Log({ "do1", "do2" })); // the second commit runs only its own
	EXPECT_EQ(h.undo_redo->get_version(), 2u);
	h.log.clear();
	h.undo_redo->undo();
	EXPECT_EQ(h.log, Log({ "undo1", "undo2" }));
	h.log.clear();
	h.undo_redo->redo();
	EXPECT_EQ(h.log, Log({ "do1", "do2" }));

	// The window is measured from the last merge; 800 ms is outside it.
	fake_now += 800;
	h.action("move", "do3", "undo3", UndoRedo::MERGE_ALL);
	EXPECT_EQ(h.undo_redo->get_history_count(), 2);
	// Different names, reverse flags or a disabled mode never merge.
	h.action("other", "x", "y", UndoRedo::MERGE_ALL);
	h.action("other", "x", "y", UndoRedo::MERGE_DISABLE);
	EXPECT_EQ(h.undo_redo->get_history_count(), 4);
}

TEST(UndoRedo, MergeEndsKeepsFirstUndoAndLastDo) {
	History h;
	CountedThing::alive() = 0;
	Ref<CountedThing> kept(memnew(CountedThing));
	Object *by_id = memnew(Object);
	const ObjectID by_id_id = by_id->get_instance_id();

	h.undo_redo->create_action("drag", UndoRedo::MERGE_ENDS);
	h.undo_redo->add_do_method(h.step("do1"));
	h.undo_redo->add_do_reference(by_id);
	h.undo_redo->add_undo_method(h.step("undo1"));
	h.undo_redo->commit_action();

	fake_now += 100;
	h.undo_redo->create_action("drag", UndoRedo::MERGE_ENDS);
	EXPECT_EQ(ObjectDB::get_instance(by_id_id), nullptr); // its do-side reference was dropped
	h.undo_redo->add_do_method(h.step("do2"));
	h.undo_redo->add_undo_method(h.step("undo2")); // ignored
	h.undo_redo->add_undo_property(h.target, "value", 1); // ignored
	h.undo_redo->start_force_keep_in_merge_ends();
	h.undo_redo->add_undo_method(h.step("kept"));
	h.undo_redo->add_undo_reference(kept.ptr());
	h.undo_redo->end_force_keep_in_merge_ends();
	h.undo_redo->commit_action();

	EXPECT_EQ(h.undo_redo->get_history_count(), 1);
	EXPECT_EQ(h.log, Log({ "do1", "do2" }));
	EXPECT_EQ(kept->get_reference_count(), 2);
	h.log.clear();
	h.undo_redo->undo();
	EXPECT_EQ(h.log, Log({ "undo1", "kept" }));
	h.log.clear();
	h.undo_redo->redo();
	EXPECT_EQ(h.log, Log({ "do2" }));
}

TEST(UndoRedo, BackwardUndoRunsInReverseEvenAcrossMerges) {
	History h;
	h.undo_redo->create_action("a", UndoRedo::MERGE_ALL, true);
	h.undo_redo->add_undo_method(h.step("u1"));
	h.undo_redo->add_undo_method(h.step("u2"));
	h.undo_redo->commit_action();
	fake_now += 10;
	h.undo_redo->create_action("a", UndoRedo::MERGE_ALL, true);
	h.undo_redo->add_undo_method(h.step("u3"));
	h.undo_redo->commit_action();
	EXPECT_EQ(h.undo_redo->get_history_count(), 1);
	h.undo_redo->undo();
	EXPECT_EQ(h.log, Log({ "u3", "u2", "u1" }));
	// A merge needs the same reverse flag.
	h.undo_redo->redo();
	fake_now += 10;
	h.undo_redo->create_action("a", UndoRedo::MERGE_ALL, false);
	h.undo_redo->commit_action();
	EXPECT_EQ(h.undo_redo->get_history_count(), 2);
}

TEST(UndoRedo, NestedActionsFoldIntoTheOuterOne) {
	History h;
	h.undo_redo->create_action("outer");
	h.undo_redo->add_do_method(h.step("a"));
	h.undo_redo->create_action("inner", UndoRedo::MERGE_ALL, true);
	h.undo_redo->add_do_method(h.step("b"));
	h.undo_redo->commit_action();
	EXPECT_TRUE(h.log.empty());
	EXPECT_EQ(h.undo_redo->get_version(), 1u);
	h.undo_redo->commit_action();
	EXPECT_EQ(h.log, Log({ "a", "b" }));
	EXPECT_EQ(h.undo_redo->get_history_count(), 1);
	EXPECT_EQ(h.undo_redo->get_action_name(0), "outer");
	EXPECT_EQ(h.undo_redo->get_version(), 2u);
}

TEST(UndoRedo, HistoryLimitDropsTheOldestAndItsUndoReferences) {
	History h;
	h.undo_redo->set_max_steps(2);
	Object *held = memnew(Object);
	const ObjectID held_id = held->get_instance_id();
	h.undo_redo->create_action("first");
	h.undo_redo->add_undo_reference(held);
	h.undo_redo->commit_action();
	h.action("second", "d", "u");
	EXPECT_NE(ObjectDB::get_instance(held_id), nullptr);
	h.action("third", "d", "u");
	EXPECT_EQ(h.undo_redo->get_history_count(), 2);
	EXPECT_EQ(h.undo_redo->get_action_name(0), "second");
	EXPECT_EQ(h.undo_redo->get_current_action(), 1);
	EXPECT_EQ(ObjectDB::get_instance(held_id), nullptr);
}

TEST(UndoRedo, NewActionAfterUndoDropsTheRedoSide) {
	History h;
	Object *held = memnew(Object);
	const ObjectID held_id = held->get_instance_id();
	CountedThing::alive() = 0;
	Ref<CountedThing> counted(memnew(CountedThing));
	h.undo_redo->create_action("create");
	h.undo_redo->add_do_reference(held);
	h.undo_redo->add_do_reference(counted.ptr());
	h.undo_redo->commit_action();
	h.action("second", "d", "u");
	h.undo_redo->undo();
	h.undo_redo->undo();
	EXPECT_EQ(counted->get_reference_count(), 2);
	h.action("new", "d", "u");
	EXPECT_EQ(h.undo_redo->get_history_count(), 1);
	EXPECT_EQ(ObjectDB::get_instance(held_id), nullptr);
	EXPECT_EQ(counted->get_reference_count(), 1); // released, not deleted
	EXPECT_EQ(CountedThing::alive(), 1);
}

TEST(UndoRedo, MethodGuards) {
	History h;
	Target *gone = memnew(Target);
	const ObjectID gone_id = gone->get_instance_id();
	memdelete(gone);

	h.undo_redo->create_action("a");
	ReportCapture capture;
	h.undo_redo->add_do_method(Callable(gone_id, "step"));
	h.undo_redo->add_do_method(Callable(memnew(FixedCustom(gone_id, true))));
	h.undo_redo->add_do_method(Callable(memnew(FixedCustom(ObjectID(), true))));
	EXPECT_EQ(capture.errors, Log({ "Condition \"!p_callable.is_valid()\" is true.", "Condition \"object_id.is_valid() && object == nullptr\" is true." }));
	h.undo_redo->commit_action(); // the object-less operation is skipped
	EXPECT_EQ(h.undo_redo->get_history_count(), 1);
}

TEST(UndoRedo, FailingMethodIsReportedAndTheRestRuns) {
	History h;
	h.undo_redo->create_action("a");
	h.undo_redo->add_do_method(Callable(h.target, "step")); // needs an argument
	h.undo_redo->add_do_method(h.step("after"));
	ReportCapture capture;
	h.undo_redo->commit_action();
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0].rfind("Error calling UndoRedo method operation 'step': ", 0), 0u);
	EXPECT_EQ(h.log, Log({ "after" }));
}

TEST(UndoRedo, GuardsOfOpenAndClosedStates) {
	History h;
	ReportCapture capture;
	h.undo_redo->add_do_property(h.target, "value", 1);
	h.undo_redo->add_do_property(nullptr, "value", 1);
	h.undo_redo->commit_action();
	EXPECT_EQ(h.undo_redo->get_action_name(-1), "");
	EXPECT_EQ(h.undo_redo->get_action_name(0), "");
	const Log closed = {
		"Condition \"action_level <= 0\" is true.",
		"Parameter \"p_object\" is null.",
		"Condition \"action_level <= 0\" is true.",
		"Index p_id = -1 is out of bounds (actions.size() = 0).",
		"Index p_id = 0 is out of bounds (actions.size() = 0).",
	};
	EXPECT_EQ(capture.errors, closed);

	capture.errors.clear();
	h.undo_redo->create_action("open");
	EXPECT_FALSE(h.undo_redo->undo());
	EXPECT_FALSE(h.undo_redo->redo());
	h.undo_redo->clear_history();
	EXPECT_EQ(h.undo_redo->get_history_count(), -1);
	EXPECT_EQ(h.undo_redo->get_current_action_name(), "");
	const Log open = {
		"Condition \"action_level > 0\" is true. Returning: false",
		"Condition \"action_level > 0\" is true. Returning: false",
		"Condition \"action_level > 0\" is true.",
		"Condition \"action_level > 0\" is true. Returning: -1",
		"Condition \"action_level > 0\" is true. Returning: \"\"",
	};
	EXPECT_EQ(capture.errors, open);
	h.undo_redo->commit_action();
	EXPECT_EQ(h.undo_redo->get_history_count(), 1);
}

TEST(UndoRedo, PropertiesAndKeptReferences) {
	History h;
	CountedThing::alive() = 0;
	CountedThing *thing = memnew(CountedThing);
	Ref<CountedThing> holder(thing);
	h.undo_redo->create_action("set");
	h.undo_redo->add_do_property(h.target, "value", 5);
	h.undo_redo->add_undo_property(h.target, "value", 0);
	h.undo_redo->add_do_property(thing, "unused", 1);
	h.undo_redo->commit_action();
	EXPECT_EQ(h.target->value, 5);
	holder.unref();
	EXPECT_EQ(CountedThing::alive(), 1); // the operation keeps it alive
	h.undo_redo->undo();
	EXPECT_EQ(h.target->value, 0);
	h.undo_redo->clear_history();
	EXPECT_EQ(CountedThing::alive(), 0);
	EXPECT_EQ(h.undo_redo->get_version(), 2u); // 1, +1 commit, -1 undo, +1 clear
}

TEST(UndoRedo, ClearHistoryAndDestructionRaiseTheVersion) {
	History h;
	h.action("a", "d", "u");
	const int before = h.counter->count;
	h.undo_redo->clear_history(false);
	EXPECT_EQ(h.counter->count, before);
	EXPECT_EQ(h.undo_redo->get_history_count(), 0);
	h.undo_redo->clear_history();
	EXPECT_EQ(h.counter->count, before + 1);
}

TEST(UndoRedo, DestroyingWithAnOpenActionReleasesItsObjects) {
	register_undo_redo_classes();
	UndoRedo *undo_redo = memnew(UndoRedo);
	Object *held = memnew(Object);
	const ObjectID held_id = held->get_instance_id();
	undo_redo->create_action("open");
	undo_redo->add_do_reference(held);
	ReportCapture capture;
	memdelete(undo_redo);
	EXPECT_TRUE(capture.errors.empty());
	EXPECT_EQ(ObjectDB::get_instance(held_id), nullptr);
}

TEST(UndoRedo, ScriptInterface) {
	History h;
	UndoRedo *u = h.undo_redo;
	CallError error;
	auto call = [&](const char *p_method, std::initializer_list<Variant> p_args) {
		std::vector<Variant> args(p_args);
		std::vector<const Variant *> pointers;
		for (const Variant &arg : args) {
			pointers.push_back(&arg);
		}
		error.error = CallError::CALL_OK;
		Variant ret = u->callp(p_method, pointers.data(), int(pointers.size()), error);
		EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
		return ret;
	};
	call("create_action", { Variant("scripted") }); // mode and flag from the defaults
	call("add_do_method", { Variant(h.step("s")) });
	call("add_do_property", { Variant(static_cast<Object *>(h.target)), Variant("value"), Variant(3) });
	call("commit_action", {});
	EXPECT_EQ(h.log, Log({ "s" }));
	EXPECT_EQ(h.target->value, 3);
	EXPECT_EQ(int(call("get_history_count", {})), 1);
	EXPECT_EQ(String(call("get_current_action_name", {})), "scripted");
	EXPECT_TRUE(bool(call("has_undo", {})));
	EXPECT_EQ(int64_t(call("get_version", {})), 2);

	u->set("max_steps", 7);
	EXPECT_EQ(u->get_max_steps(), 7);
	EXPECT_TRUE(u->has_signal("version_changed"));
	bool valid = false;
	EXPECT_EQ(ClassDB::get_integer_constant("UndoRedo", "MERGE_ALL", &valid), 2);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(u->is_class("UndoRedo"));
	EXPECT_TRUE(ClassDB::has_method("UndoRedo", "start_force_keep_in_merge_ends"));
}
