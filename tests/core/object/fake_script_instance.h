#pragma once

// A script instance for tests: methods are C++ lambdas keyed by name; any
// other name fails with "invalid method", as a script without it would.

#include "core/object/call_error.h"
#include "core/object/script.h"
#include "core/object/script_instance.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class FakeScriptInstance : public ScriptInstance {
public:
	using Method = std::function<Variant(const std::vector<Variant> &)>;

	/// Script methods by name.
	std::map<std::string, Method> methods;
	/// Every method name asked for, in order (answered or not).
	std::vector<std::string> calls;

	bool set(const StringName &, const Variant &) override { return false; }
	bool get(const StringName &, Variant &) const override { return false; }
	void get_property_list(List<PropertyInfo> *) const override {}
	Variant::Type get_property_type(const StringName &, bool *r_is_valid = nullptr) const override {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return Variant::NIL;
	}
	void get_method_list(List<MethodInfo> *) const override {}
	Ref<Script> get_script() const override { return Ref<Script>(); }
	ScriptLanguage *get_language() override { return nullptr; }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error) override {
		const std::string name = String(p_method).utf8().get_data();
		calls.push_back(name);
		auto found = methods.find(name);
		if (found == methods.end()) {
			r_error.error = CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		std::vector<Variant> args;
		for (int i = 0; i < p_argcount; i++) {
			args.push_back(*p_args[i]);
		}
		r_error.error = CallError::CALL_OK;
		return found->second(args);
	}
	bool has_method(const StringName &p_method) const override { return methods.count(String(p_method).utf8().get_data()) != 0; }
	void notification(int, bool) override {}
};
