// Script instances: the placeholder stand-in and attaching scripts to objects.

#include "core/fake_script_language.h"
#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/object_test_classes.h"
#include "core/object/placeholder_script_instance.h"
#include "core/object/script.h"
#include "core/os/memory.h"
#include "core/report_capture.h"
#include "core/variant/callable.h"

#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

namespace {

/// A script whose description is set by the test. Its instances are placeholders.
class FakeScript : public Script {
	ORMCLASS(FakeScript, Script);

public:
	HashMap<StringName, Variant> defaults;
	HashMap<StringName, Variant> constants;
	List<PropertyInfo> properties;
	List<MethodInfo> methods;
	List<MethodInfo> signals;
	Ref<Script> base;
	bool fallback = false;
	bool abstract = false;
	bool instantiable = true;
	int placeholders_erased = 0;

	bool can_instantiate() const override { return instantiable; }
	Ref<Script> get_base_script() const override { return base; }
	StringName get_instance_base_type() const override { return "Object"; }
	ScriptInstance *instance_create(Object *p_this) override {
		PlaceHolderScriptInstance *instance = memnew(PlaceHolderScriptInstance(nullptr, Ref<Script>(this), p_this));
		instance->update(properties, HashMap<StringName, Variant>());
		return instance;
	}
	bool instance_has(const Object *p_this) const override { return false; }
	bool has_source_code() const override { return false; }
	String get_source_code() const override { return String(); }
	void set_source_code(const String &) override {}
	Error reload(bool) override { return OK; }
	bool is_tool() const override { return false; }
	bool is_abstract() const override { return abstract; }
	ScriptLanguage *get_language() const override { return nullptr; }
	bool has_method(const StringName &p_method) const override {
		for (const MethodInfo &method : methods) {
			if (method.name == String(p_method)) {
				return true;
			}
		}
		return false;
	}
	MethodInfo get_method_info(const StringName &p_method) const override {
		for (const MethodInfo &method : methods) {
			if (method.name == String(p_method)) {
				return method;
			}
		}
		return MethodInfo();
	}
	bool has_script_signal(const StringName &p_signal) const override {
		for (const MethodInfo &signal : signals) {
			if (signal.name == String(p_signal)) {
				return true;
			}
		}
		return false;
	}
	void get_script_signal_list(List<MethodInfo> *r_signals) const override {
		for (const MethodInfo &signal : signals) {
			r_signals->push_back(signal);
		}
	}
	bool get_property_default_value(const StringName &p_property, Variant &r_value) const override {
		const Variant *found = defaults.getptr(p_property);
		if (found == nullptr) {
			return false;
		}
		r_value = *found;
		return true;
	}
	void get_script_method_list(List<MethodInfo> *p_list) const override {
		for (const MethodInfo &method : methods) {
			p_list->push_back(method);
		}
	}
	void get_script_property_list(List<PropertyInfo> *p_list) const override {
		for (const PropertyInfo &property : properties) {
			p_list->push_back(property);
		}
	}
	void get_constants(HashMap<StringName, Variant> *p_constants) override {
		for (const KeyValue<StringName, Variant> &entry : constants) {
			p_constants->insert(entry.key, entry.value);
		}
	}
	bool is_placeholder_fallback_enabled() const override { return fallback; }
	void _placeholder_erased(PlaceHolderScriptInstance *) override { placeholders_erased++; }
};

/// Counts "script_changed" and "property_list_changed" emissions.
class ChangeCounter : public Object {
	ORMCLASS(ChangeCounter, Object);

public:
	std::vector<std::string> log;
	void on_script_changed() { log.push_back("script_changed"); }
	void on_property_list_changed() { log.push_back("property_list_changed"); }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("on_script_changed", &ChangeCounter::on_script_changed);
		ClassDB::bind_method("on_property_list_changed", &ChangeCounter::on_property_list_changed);
	}
};

void register_script_test_classes() {
	ensure_variant_tables(); // placeholders compare values through the operator table
	register_object_test_classes();
	ClassDB::register_abstract_class<Script>();
	ClassDB::register_class<FakeScript>();
	ClassDB::register_class<ChangeCounter>();
}

Ref<FakeScript> script_with_default_five() {
	Ref<FakeScript> script;
	script.instantiate();
	script->defaults.insert("speed", Variant(5));
	script->properties.push_back(PropertyInfo(Variant::INT, "speed"));
	script->properties.push_back(PropertyInfo(Variant::INT, "hidden", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_EDITOR));
	script->constants.insert("LIMIT", Variant(99));
	return script;
}

} // namespace

TEST(PlaceholderScriptInstance, ValuesEqualToTheDefaultAreNotStored) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	PlaceHolderScriptInstance placeholder(nullptr, script, nullptr);

	Variant value;
	EXPECT_TRUE(placeholder.set("speed", Variant(5)));
	EXPECT_EQ(placeholder.get_property_type("speed"), Variant::NIL); // nothing stored
	EXPECT_TRUE(placeholder.set("speed", Variant(7)));
	ASSERT_TRUE(placeholder.get("speed", value));
	EXPECT_EQ(int(value), 7);
	EXPECT_TRUE(placeholder.set("speed", Variant(5))); // back to the default: erased
	bool valid = true;
	EXPECT_EQ(placeholder.get_property_type("speed", &valid), Variant::NIL);
	EXPECT_FALSE(valid);
	ASSERT_TRUE(placeholder.get("speed", value));
	EXPECT_EQ(int(value), 5);

	EXPECT_FALSE(placeholder.set("unknown", Variant(1)));
	EXPECT_FALSE(placeholder.get("unknown", value));
}

TEST(PlaceholderScriptInstance, ConstantsAreReadableButNotWritable) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	PlaceHolderScriptInstance placeholder(nullptr, script, nullptr);
	placeholder.update(script->properties, HashMap<StringName, Variant>());
	Variant value;
	ASSERT_TRUE(placeholder.get("LIMIT", value));
	EXPECT_EQ(int(value), 99);
	bool valid = false;
	EXPECT_EQ(placeholder.get_property_type("LIMIT", &valid), Variant::INT);
	EXPECT_TRUE(valid);
	EXPECT_FALSE(placeholder.set("LIMIT", Variant(1)));
}

TEST(PlaceholderScriptInstance, FallbackModeKeepsEveryRestoredValue) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	script->fallback = true;
	script->methods.push_back(MethodInfo("run"));
	PlaceHolderScriptInstance placeholder(nullptr, script, nullptr);
	placeholder.update(script->properties, HashMap<StringName, Variant>());

	EXPECT_FALSE(placeholder.set("speed", Variant(7)));
	bool valid = true;
	placeholder.property_set_fallback("extra", Variant(10), &valid);
	EXPECT_FALSE(valid);
	placeholder.property_set_fallback("extra", Variant(11), &valid);
	List<PropertyInfo> listed;
	placeholder.get_property_list(&listed);
	ASSERT_EQ(listed.size(), 3);
	const PropertyInfo &added = listed.back()->get();
	EXPECT_EQ(added.name, "extra");
	EXPECT_EQ(added.type, Variant::INT);
	EXPECT_EQ(added.hint, PROPERTY_HINT_NONE);
	EXPECT_EQ(added.usage, 4098u);

	Variant value;
	ASSERT_TRUE(placeholder.get("extra", value));
	EXPECT_EQ(int(value), 11);
	EXPECT_EQ(int(placeholder.property_get_fallback("extra", &valid)), 11);
	EXPECT_TRUE(valid);
	EXPECT_EQ(placeholder.property_get_fallback("nothing", &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	// Defaults are not consulted in fallback mode.
	EXPECT_FALSE(placeholder.get("speed", value));

	EXPECT_FALSE(placeholder.has_method("run"));
	List<MethodInfo> methods;
	placeholder.get_method_list(&methods);
	EXPECT_TRUE(methods.is_empty());
}

TEST(PlaceholderScriptInstance, MethodsComeFromTheScriptChainAndCallsNeverRun) {
	register_script_test_classes();
	Ref<FakeScript> base;
	base.instantiate();
	base->methods.push_back(MethodInfo("inherited"));
	Ref<FakeScript> script = script_with_default_five();
	script->base = base;
	script->methods.push_back(MethodInfo("own", PropertyInfo(Variant::INT, "a")));
	PlaceHolderScriptInstance placeholder(nullptr, script, nullptr);
	EXPECT_TRUE(placeholder.has_method("own"));
	EXPECT_TRUE(placeholder.has_method("inherited"));
	EXPECT_FALSE(placeholder.has_method("missing"));

	CallError error;
	EXPECT_EQ(placeholder.callp("own", nullptr, 0, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_INVALID_METHOD);
	error.error = CallError::CALL_OK;
	placeholder.call_const("own", nullptr, 0, error);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_INVALID_METHOD);

	bool valid = true;
	EXPECT_EQ(script->get_script_method_argument_count("own", &valid), 1);
	EXPECT_TRUE(valid);
	EXPECT_EQ(script->get_script_method_argument_count("missing", &valid), 0);
	EXPECT_FALSE(valid);
}

TEST(PlaceholderScriptInstance, PropertyStateHoldsStoredPropertiesOnly) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	PlaceHolderScriptInstance placeholder(nullptr, script, nullptr);
	placeholder.update(script->properties, HashMap<StringName, Variant>());
	placeholder.set("speed", Variant(8));
	List<Pair<StringName, Variant>> state;
	placeholder.get_property_state(state);
	ASSERT_EQ(state.size(), 1); // "hidden" lacks the storage usage
	EXPECT_EQ(state.front()->get().first, StringName("speed"));
	EXPECT_EQ(int(state.front()->get().second), 8);

	// The list is the same whether or not values are stored.
	List<PropertyInfo> before;
	placeholder.get_property_list(&before);
	placeholder.set("speed", Variant(5));
	List<PropertyInfo> after;
	placeholder.get_property_list(&after);
	ASSERT_EQ(before.size(), after.size());
	EXPECT_EQ(before.front()->get().name, after.front()->get().name);
}

TEST(PlaceholderScriptInstance, DeletionTellsTheScript) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	PlaceHolderScriptInstance *placeholder = memnew(PlaceHolderScriptInstance(nullptr, script, nullptr));
	EXPECT_EQ(script->get_reference_count(), 2);
	memdelete(placeholder);
	EXPECT_EQ(script->placeholders_erased, 1);
	EXPECT_EQ(script->get_reference_count(), 1);
}

TEST(ObjectScript, AttachingCreatesTheInstanceAndAnnounces) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	script->signals.push_back(MethodInfo("hit"));
	ChangeCounter *object = memnew(ChangeCounter);
	object->connect("script_changed", Callable(object, "on_script_changed"));
	object->connect("property_list_changed", Callable(object, "on_property_list_changed"));

	object->set_script(Variant(static_cast<Object *>(script.ptr())));
	ASSERT_NE(object->get_script_instance(), nullptr);
	EXPECT_TRUE(object->get_script_instance()->is_placeholder());
	const std::vector<std::string> both = { "property_list_changed", "script_changed" };
	EXPECT_EQ(object->log, both);

	// Script properties and signals reach the object.
	object->set("speed", Variant(9));
	EXPECT_EQ(int(object->get("speed")), 9);
	EXPECT_TRUE(object->has_signal("hit"));
	EXPECT_EQ(object->connect("hit", Callable(object, "on_script_changed")), OK);
	List<MethodInfo> signals;
	object->get_signal_list(&signals);
	EXPECT_EQ(signals.front()->get().name, "hit");

	object->log.clear();
	object->set_script(Variant(static_cast<Object *>(script.ptr()))); // already attached: nothing
	EXPECT_TRUE(object->log.empty());

	object->set_script(Variant()); // detaching removes the instance and announces
	EXPECT_EQ(object->get_script_instance(), nullptr);
	EXPECT_EQ(object->log, both);
	memdelete(object);
}

TEST(ObjectScript, RefusalsKeepTheOldScript) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	Ref<FakeScript> abstract = script_with_default_five();
	abstract->abstract = true;
	abstract->set_path("res://abstract.fk");
	Object *object = memnew(Object);
	object->set_script(Variant(static_cast<Object *>(script.ptr())));
	ScriptInstance *instance = object->get_script_instance();

	ReportCapture capture;
	Object *not_a_script = memnew(Object);
	object->set_script(Variant(not_a_script));
	object->set_script(Variant(static_cast<Object *>(abstract.ptr())));
	const std::vector<std::string> expected = {
		"Cannot set object script. Parameter should be null or a reference to a valid script.",
		"Cannot set object script. Script 'res://abstract.fk' should not be abstract.",
	};
	EXPECT_EQ(capture.errors, expected);
	EXPECT_EQ(object->get_script_instance(), instance);
	EXPECT_EQ(Ref<Script>(object->get_script()), script);
	memdelete(not_a_script);

	// A script that cannot be instantiated stays attached without an instance.
	Ref<FakeScript> idle = script_with_default_five();
	idle->instantiable = false;
	object->set_script(Variant(static_cast<Object *>(idle.ptr())));
	EXPECT_EQ(object->get_script_instance(), nullptr);
	memdelete(object);
	EXPECT_EQ(script->get_reference_count(), 1);
}

TEST(ObjectScript, ScriptConstantMapAndDefaultValue) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	const Dictionary map = script->get_script_constant_map();
	EXPECT_EQ(map.size(), 1);
	EXPECT_EQ(int(map[Variant(StringName("LIMIT"))]), 99);
	Variant arg("missing");
	const Variant *args[] = { &arg };
	CallError error;
	EXPECT_EQ(script->callp("get_property_default_value", args, 1, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, CallError::CALL_OK);
}

TEST(ObjectScript, PropertyListEndsWithScriptSlotScriptPropertiesAndMetadata) {
	register_script_test_classes();
	Ref<FakeScript> script = script_with_default_five();
	Object *object = memnew(Object);
	object->set_meta("count", Variant(3));
	object->set_script(Variant(static_cast<Object *>(script.ptr())));
	object->set_meta("tool", Variant(static_cast<Object *>(script.ptr())));
	object->set_meta("nothing", Variant(static_cast<Object *>(nullptr)));
	Ref<RefCounted> plain;
	plain.instantiate();
	object->set_meta("plain", Variant(static_cast<Object *>(plain.ptr())));

	List<PropertyInfo> list;
	object->get_property_list(&list);
	struct Entry {
		const char *name;
		Variant::Type type;
		PropertyHint hint;
		const char *hint_string;
		uint32_t usage;
	};
	// Metadata entries keep the order in which their keys were first set.
	const Entry expected[] = {
		{ "script", Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "Script", 0x100006 },
		{ "speed", Variant::INT, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT },
		{ "hidden", Variant::INT, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR },
		{ "metadata/count", Variant::INT, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT },
		{ "metadata/tool", Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "Script", 0x100006 },
		{ "metadata/nothing", Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "Resource", PROPERTY_USAGE_DEFAULT },
		{ "metadata/plain", Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "Resource", PROPERTY_USAGE_DEFAULT },
	};
	const int count = int(std::size(expected));
	ASSERT_GE(list.size(), count);
	const List<PropertyInfo>::Element *element = list.front();
	for (int i = 0; i < list.size() - count; i++) {
		element = element->next();
	}
	for (const Entry &entry : expected) {
		const PropertyInfo &info = element->get();
		EXPECT_EQ(info.name, String(entry.name));
		EXPECT_EQ(info.type, entry.type) << entry.name;
		EXPECT_EQ(info.hint, entry.hint) << entry.name;
		EXPECT_EQ(info.hint_string, String(entry.hint_string)) << entry.name;
		EXPECT_EQ(info.usage, entry.usage) << entry.name;
		// Only the script slot takes its class from the resource-type hint.
		EXPECT_EQ(info.class_name, StringName(info.name == "script" ? "Script" : "")) << entry.name;
		element = element->next();
	}
	memdelete(object);

	// A script carries no script slot of its own.
	List<PropertyInfo> script_list;
	script->get_property_list(&script_list);
	for (const PropertyInfo &info : script_list) {
		EXPECT_NE(info.name, "script");
	}
}
