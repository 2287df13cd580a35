// Object's script-facing services reached through the registry: the full
// method registration, property paths, listings in value form, removable
// run-time signals and calls with an argument array.

#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/method_bind.h"
#include "core/os/memory.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"
#include "core/variant/typed_array.h"
#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PathHolder : public Object {
	ORMCLASS(PathHolder, Object);

public:
	Vector2 position = Vector2(1, 2);
	int sets = 0;
	void set_position(const Vector2 &p_position) {
		position = p_position;
		sets++;
	}
	Vector2 get_position() const { return position; }
	void ping() {}

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_position", &PathHolder::set_position);
		ClassDB::bind_method("get_position", &PathHolder::get_position);
		ClassDB::bind_method("ping", &PathHolder::ping);
		ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position"), "set_position", "get_position");
	}
	bool _property_can_revert(const StringName &p_name) const { return p_name == StringName("position"); }
	bool _property_get_revert(const StringName &p_name, Variant &r_property) const {
		if (p_name == StringName("position")) {
			r_property = Vector2();
			return true;
		}
		return false;
	}
};

void register_api_classes() {
	ensure_variant_tables(); // named members of values, for property paths
	register_object_test_classes();
	ClassDB::register_class<PathHolder>();
}

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_args, CallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	return p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), r_error);
}

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_args = {}) {
	CallError ce;
	const Variant result = call(p_object, p_method, std::move(p_args), ce);
	EXPECT_EQ(ce.error, CallError::CALL_OK) << p_method;
	return result;
}

std::vector<std::string> keys_of(const Dictionary &p_dict) {
	std::vector<std::string> out;
	const Array keys = p_dict.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		out.push_back(String(keys[i]).utf8().get_data());
	}
	return out;
}

TEST(ObjectScriptApi, EveryMethodIsRegisteredInOrderWithItsDefaults) {
	register_api_classes();
	const char *order[] = { "get_class", "is_class", "set", "get", "set_indexed", "get_indexed", "get_property_list",
		"get_method_list", "property_can_revert", "property_get_revert", "notification", "to_string", "get_instance_id",
		"set_script", "get_script", "set_meta", "remove_meta", "get_meta", "has_meta", "get_meta_list", "add_user_signal",
		"has_user_signal", "remove_user_signal", "emit_signal", "call", "call_deferred", "set_deferred", "callv", "has_method",
		"get_method_argument_count", "has_signal", "get_signal_list", "get_signal_connection_list", "get_incoming_connections",
		"connect", "disconnect", "is_connected", "has_connections", "set_block_signals", "is_blocking_signals",
		"notify_property_list_changed", "set_message_translation", "can_translate_messages", "tr", "tr_n",
		"get_translation_domain", "set_translation_domain", "is_queued_for_deletion", "cancel_free" };
	ASSERT_EQ(std::size(order), 49u);
	int previous_id = -1;
	for (const char *name : order) {
		SCOPED_TRACE(name);
		MethodBind *bind = ClassDB::get_method("Object", name);
		ASSERT_NE(bind, nullptr);
		EXPECT_GT(bind->get_method_id(), previous_id);
		previous_id = bind->get_method_id();
	}
	List<StringName> own;
	ClassDB::get_method_list("Object", &own, true);
	EXPECT_EQ(own.size(), 49);

	struct DefaultRow {
		const char *method;
		int arguments;
		Variant last_default;
	};
	const DefaultRow defaults[] = {
		{ "add_user_signal", 2, Variant(Array()) },
		{ "notification", 2, Variant(false) },
		{ "connect", 3, Variant(0) },
		{ "get_meta", 2, Variant() },
		{ "tr", 2, Variant(StringName()) },
		{ "tr_n", 4, Variant(StringName()) },
	};
	for (const DefaultRow &row : defaults) {
		SCOPED_TRACE(row.method);
		MethodBind *bind = ClassDB::get_method("Object", row.method);
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_argument_count(), row.arguments);
		ASSERT_EQ(bind->get_default_argument_count(), 1);
		EXPECT_EQ(bind->get_default_argument(row.arguments - 1).get_type(), row.last_default.get_type());
		EXPECT_TRUE(bind->get_default_argument(row.arguments - 1).hash_compare(row.last_default));
	}
	EXPECT_EQ(ClassDB::get_method("Object", "get_meta_list")->get_return_info().hint_string, String("StringName"));
	EXPECT_EQ(ClassDB::get_method("Object", "get_property_list")->get_return_info().hint_string, String("Dictionary"));
}

TEST(ObjectScriptApi, PropertyPaths) {
	register_api_classes();
	struct Row {
		std::vector<const char *> names;
		Vector2 expected;
		int sets;
	};
	const Row rows[] = {
		{ {}, Vector2(1, 2), 0 },
		{ { "position" }, Vector2(5, 5), 1 }, // one name: a plain set
		{ { "position", "x" }, Vector2(5, 2), 1 }, // changed in a copy, set once
		{ { "position", "w" }, Vector2(1, 2), 0 }, // the write-back fails
		{ { "nope", "x" }, Vector2(1, 2), 0 }, // the first read fails
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.names.size());
		PathHolder *holder = memnew(PathHolder);
		Vector<StringName> names;
		for (const char *name : row.names) {
			names.push_back(StringName(name));
		}
		holder->set_indexed(names, row.names.size() == 1 ? Variant(Vector2(5, 5)) : Variant(5.0));
		EXPECT_EQ(holder->position, row.expected);
		EXPECT_EQ(holder->sets, row.sets);
		memdelete(holder);
	}

	PathHolder *holder = memnew(PathHolder);
	bool valid = true;
	EXPECT_EQ(holder->get_indexed(Vector<StringName>(), &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	EXPECT_EQ(double(holder->get_indexed({ StringName("position"), StringName("y") }, &valid)), 2.0);
	EXPECT_TRUE(valid);
	holder->get_indexed({ StringName("nope"), StringName("y") }, &valid);
	EXPECT_FALSE(valid);

	// Through the registry, with a property path.
	call(holder, "set_indexed", { Variant(NodePath("position:y")), Variant(7.0) });
	EXPECT_EQ(holder->position, Vector2(1, 7));
	EXPECT_EQ(double(call(holder, "get_indexed", { Variant(NodePath("position:y")) })), 7.0);

	EXPECT_TRUE(bool(call(holder, "property_can_revert", { Variant(StringName("position")) })));
	EXPECT_FALSE(bool(call(holder, "property_can_revert", { Variant(StringName("sets")) })));
	EXPECT_EQ(Vector2(call(holder, "property_get_revert", { Variant(StringName("position")) })), Vector2());
	EXPECT_EQ(call(holder, "property_get_revert", { Variant(StringName("other")) }).get_type(), Variant::NIL);
	memdelete(holder);
}

TEST(ObjectScriptApi, ListingsInValueForm) {
	register_api_classes();
	PathHolder *holder = memnew(PathHolder);
	const Array properties = call(holder, "get_property_list");
	ASSERT_GT(properties.size(), 0);
	EXPECT_EQ(keys_of(properties[0]), (std::vector<std::string>{ "name", "class_name", "type", "hint", "hint_string", "usage" }));
	bool found_position = false;
	for (int64_t i = 0; i < properties.size(); i++) {
		const Dictionary d = properties[i];
		if (String(d["name"]) == String("position")) {
			found_position = true;
			EXPECT_EQ(int64_t(d["type"]), int64_t(Variant::VECTOR2));
		}
	}
	EXPECT_TRUE(found_position);

	const Array methods = call(holder, "get_method_list");
	bool found_connect = false;
	for (int64_t i = 0; i < methods.size(); i++) {
		const Dictionary d = methods[i];
		if (String(d["name"]) == String("connect")) {
			found_connect = true;
			EXPECT_EQ(keys_of(d), (std::vector<std::string>{ "name", "args", "default_args", "flags", "id", "return" }));
			EXPECT_EQ(Array(d["args"]).size(), 3);
			Array expected_defaults;
			expected_defaults.push_back(0);
			EXPECT_TRUE(Variant(Array(d["default_args"])).hash_compare(Variant(expected_defaults)));
		}
	}
	EXPECT_TRUE(found_connect);

	holder->set_meta("b", 1);
	holder->set_meta("a", 2);
	const Array meta = call(holder, "get_meta_list");
	ASSERT_EQ(meta.size(), 2);
	EXPECT_EQ(StringName(meta[0]), StringName("b"));
	EXPECT_EQ(StringName(meta[1]), StringName("a"));
	EXPECT_EQ(meta[1].get_type(), Variant::STRING_NAME);

	EXPECT_EQ(int64_t(call(holder, "get_method_argument_count", { Variant(StringName("connect")) })), 3);
	EXPECT_EQ(int64_t(call(holder, "get_method_argument_count", { Variant(StringName("set_position")) })), 1);
	EXPECT_EQ(int64_t(call(holder, "get_method_argument_count", { Variant(StringName("missing")) })), 0);

	EXPECT_EQ(Vector2(call(holder, "callv", { Variant(StringName("get_position")), Variant(Array()) })), Vector2(1, 2));
	{
		ReportCapture capture;
		EXPECT_EQ(call(holder, "callv", { Variant(StringName("missing")), Variant(Array()) }).get_type(), Variant::NIL);
		EXPECT_EQ(capture.errors.size(), 1u);
	}
	memdelete(holder);
}

TEST(ObjectScriptApi, RemovableUserSignals) {
	register_api_classes();
	PathHolder *emitter = memnew(PathHolder);
	PathHolder *target = memnew(PathHolder);

	Dictionary argument;
	argument["name"] = "amount";
	argument["type"] = int64_t(Variant::INT);
	Array arguments;
	arguments.push_back(argument);
	arguments.push_back(Variant(5)); // not a dictionary: a nameless nil argument
	call(emitter, "add_user_signal", { Variant("changed"), Variant(arguments) });
	EXPECT_TRUE(emitter->has_user_signal("changed"));

	const Array signals = call(emitter, "get_signal_list");
	bool found = false;
	for (int64_t i = 0; i < signals.size(); i++) {
		const Dictionary d = signals[i];
		if (String(d["name"]) == String("changed")) {
			found = true;
			const Array args = d["args"];
			ASSERT_EQ(args.size(), 2);
			EXPECT_EQ(String(Dictionary(args[0])["name"]), String("amount"));
			EXPECT_EQ(int64_t(Dictionary(args[0])["type"]), int64_t(Variant::INT));
			EXPECT_EQ(int64_t(Dictionary(args[1])["type"]), int64_t(Variant::NIL));
		}
	}
	EXPECT_TRUE(found);

	const Callable ping(target, "ping");
	ASSERT_EQ(emitter->connect("changed", ping), OK);
	const Array outgoing = call(emitter, "get_signal_connection_list", { Variant(StringName("changed")) });
	ASSERT_EQ(outgoing.size(), 1);
	EXPECT_EQ(keys_of(outgoing[0]), (std::vector<std::string>{ "signal", "callable", "flags" }));
	EXPECT_TRUE(Callable(Dictionary(outgoing[0])["callable"]) == ping);
	EXPECT_EQ(Array(call(target, "get_incoming_connections")).size(), 1);

	call(emitter, "remove_user_signal", { Variant(StringName("changed")) });
	EXPECT_FALSE(emitter->has_user_signal("changed"));
	EXPECT_EQ(Array(call(target, "get_incoming_connections")).size(), 0);

	// Signals not added by a script stay; unknown ones are refused.
	emitter->add_user_signal(MethodInfo("native"));
	ReportCapture capture;
	call(emitter, "remove_user_signal", { Variant(StringName("native")) });
	call(emitter, "remove_user_signal", { Variant(StringName("never")) });
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Signal is not removable (not added with add_user_signal).");
	EXPECT_EQ(capture.errors[1], "Provided signal does not exist.");
	EXPECT_TRUE(emitter->has_user_signal("native"));

	memdelete(emitter);
	memdelete(target);
}

} // namespace
