// Callables: adoption, binding and unbinding (argument order, counts, bound
// lists), equality, error texts, calls through the object services, and the
// object check of typed containers.

#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"
#include "core/variant/variant_object_services.h"
#include "core/variant/variant_traits.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/function_callable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

/// Records every call's arguments as ints.
struct Recorder {
	std::vector<std::vector<int64_t>> calls;
	Callable callable() {
		return make_callable([this](const std::vector<Variant> &p_args, Callable::CallError &) {
			std::vector<int64_t> values;
			for (const Variant &v : p_args) {
				values.push_back(int64_t(v));
			}
			calls.push_back(values);
			return Variant();
		});
	}
};

bool has_error(const ReportCapture &p_capture, const std::string &p_text) {
	for (const std::string &e : p_capture.errors) {
		if (e == p_text) {
			return true;
		}
	}
	return false;
}

TEST(Callable, AdoptionIsOnce) {
	FunctionCallable *custom = memnew(FunctionCallable([](const std::vector<Variant> &, Callable::CallError &) { return Variant(); }));
	Callable first(custom);
	ReportCapture capture;
	Callable second(custom);
	EXPECT_TRUE(second.is_null());
	EXPECT_TRUE(has_error(capture, "Callable custom is already referenced."));
	EXPECT_EQ(custom->get_reference_count(), 1u);
	Callable copy = first;
	EXPECT_EQ(custom->get_reference_count(), 2u);
}

TEST(Callable, ConstructionRefusalsAndText) {
	ReportCapture capture;
	EXPECT_TRUE(Callable(ObjectID(uint64_t(3)), StringName()).is_null());
	EXPECT_TRUE(has_error(capture, "Method argument to Callable constructor must be a non-empty string."));
	EXPECT_TRUE(Callable(static_cast<const Object *>(nullptr), StringName()).is_null());
	EXPECT_EQ(capture.errors.back(), "Method argument to Callable constructor must be a non-empty string.");
	EXPECT_EQ(String(Callable()), String("null::null"));
	EXPECT_EQ(String(Callable(ObjectID(), StringName("foo"))), String("null::foo"));
	EXPECT_EQ(Callable().get_custom(), nullptr);
	EXPECT_EQ(capture.errors.back(), "Can't get custom on non-CallableCustom \"null::null\".");
	EXPECT_TRUE(Callable::create(Variant(), StringName("foo")).is_standard());
}

TEST(Callable, NullAndDeadTargetsGiveNullInstance) {
	Variant result(5);
	Callable::CallError error;
	Callable().callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_NULL_INSTANCE);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	result = Variant(5);
	Callable(ObjectID(uint64_t(77)), StringName("m")).callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_NULL_INSTANCE);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, 0);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_EQ(Callable().rpcp(1, nullptr, 0, error), ERR_UNCONFIGURED);
}

TEST(Callable, BindAndUnbindArgumentOrder) {
	Recorder rec;
	const Callable f = rec.callable();
	f.bind(1, 2, 3).call(0);
	f.bindv(Array()).call(9);
	Array one;
	one.push_back(Variant(1));
	f.bindv(one).call();
	f.unbind(1).call(5);
	f.bind(1).unbind(1).call(8);
	f.unbind(1).bind(7).call();
	const std::vector<std::vector<int64_t>> expected = { { 0, 1, 2, 3 }, { 9 }, { 1 }, {}, { 1 }, {} };
	EXPECT_EQ(rec.calls, expected);
	EXPECT_EQ(f.bindv(Array()), f);
}

TEST(Callable, NestedCountsAndBoundLists) {
	Recorder rec;
	const Callable f = rec.callable();
	struct Row {
		const char *name;
		Callable callable;
		int bound_count;
		int unbound_count;
		std::vector<int64_t> bound;
	};
	const Row rows[] = {
		{ "bind(1,2)", f.bind(1, 2), 2, 0, { 1, 2 } },
		{ "bind(1).unbind(1)", f.bind(1).unbind(1), 1, 1, { 1 } },
		{ "unbind(1).bind(7)", f.unbind(1).bind(7), 0, 0, {} },
		{ "unbind(2).bind(7)", f.unbind(2).bind(7), 0, 1, {} },
		{ "bind(1).bind(2)", f.bind(1).bind(2), 2, 0, { 2, 1 } },
		{ "unbind(1).bind(5, 6)", f.unbind(1).bind(5, 6), 1, 0, { 5 } },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(row.callable.get_bound_arguments_count(), row.bound_count);
		EXPECT_EQ(row.callable.get_unbound_arguments_count(), row.unbound_count);
		const Array bound = row.callable.get_bound_arguments();
		std::vector<int64_t> values;
		for (int64_t i = 0; i < bound.size(); i++) {
			values.push_back(int64_t(bound[i]));
		}
		EXPECT_EQ(values, row.bound);
	}
	// f.bind(1).bind(2) called with (0) runs f(0, 2, 1).
	f.bind(1).bind(2).call(0);
	EXPECT_EQ(rec.calls.back(), (std::vector<int64_t>{ 0, 2, 1 }));
}

TEST(Callable, UnbindRefusalsAndTooFewArguments) {
	Recorder rec;
	const Callable f = rec.callable();
	ReportCapture capture;
	EXPECT_EQ(f.unbind(0), f);
	EXPECT_EQ(f.unbind(-1), f);
	EXPECT_TRUE(has_error(capture, "Amount of unbind() arguments must be 1 or greater."));
	const Callable u = f.unbind(2);
	const Variant arg(1);
	const Variant *args[1] = { &arg };
	Variant result;
	Callable::CallError error;
	u.callp(args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 2);
	EXPECT_TRUE(rec.calls.empty());
	EXPECT_EQ(Callable::callable_call_error_text(u, args, 1, error), String("Callable unbinds 2 arguments, but called with 1"));
}

TEST(Callable, EqualityOrderingAndArgumentCounts) {
	FunctionCallable *custom = nullptr;
	const Callable f = make_callable([](const std::vector<Variant> &, Callable::CallError &) { return Variant(); }, &custom);
	custom->arg_count = 2;
	EXPECT_EQ(f.bind(1), f.bind(2)); // Same count of bound values.
	EXPECT_NE(f.bind(1), f.bind(1, 2));
	EXPECT_EQ(f.bind(1).hash(), f.hash());
	EXPECT_EQ(f.bind(1, 2, 3).get_argument_count(), -1);
	EXPECT_EQ(f.unbind(2).get_argument_count(), 4);
	const Callable null;
	const Callable standard(ObjectID(uint64_t(1)), StringName("m"));
	EXPECT_TRUE(null < standard);
	EXPECT_TRUE(standard < f);
	EXPECT_FALSE(f < standard);
	EXPECT_EQ(Callable(ObjectID(uint64_t(5)), StringName("m")), Callable(ObjectID(uint64_t(5)), StringName("m")));
}

TEST(Callable, CallErrorTexts) {
	const Variant text("x");
	const Variant *args[1] = { &text };
	struct Row {
		Callable::CallError error;
		const char *expected;
	};
	const Row rows[] = {
		{ { Callable::CallError::CALL_OK, 0, 0 }, "Call OK" },
		{ { Callable::CallError::CALL_ERROR_NO_METHOD, 0, 0 }, "'m': Method not found" },
		{ { Callable::CallError::CALL_ERROR_BAD_ARGUMENT, 0, Variant::INT }, "'m': Cannot convert argument 1 from String to int" },
		{ { Callable::CallError::CALL_ERROR_TOO_FEW_ARGS, 0, 3 }, "'m': Method expected 3 argument(s), but called with 1" },
		{ { Callable::CallError::CALL_ERROR_NULL_INSTANCE, 0, 0 }, "'m': Instance is null" },
		{ { Callable::CallError::CALL_ERROR_NOT_CONST, 0, 0 }, "'m': Method not const in const instance" },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(Callable::call_error_text(nullptr, StringName("m"), args, 1, row.error), String(row.expected));
	}
	EXPECT_EQ(Callable::call_error_text(nullptr, StringName("m"), nullptr, 1, { Callable::CallError::CALL_ERROR_BAD_ARGUMENT, 0, Variant::INT }),
			String("'m': Cannot convert argument 1 from [missing argptr, type unknown] to int"));
}

// A tiny object world behind the service table.
struct FakeObject {
	std::string class_name;
};
std::map<uint64_t, FakeObject *> fake_objects;

Object *as_object(FakeObject *p_fake) {
	return reinterpret_cast<Object *>(p_fake);
}

class FakeWorld : public testing::Test {
protected:
	VariantObjectServices saved;
	FakeObject node{ "Node" };
	FakeObject node2d{ "Node2D" };

	void SetUp() override {
		saved = variant_object_services();
		fake_objects = { { 10, &node }, { 11, &node2d } };
		VariantObjectServices &s = variant_object_services();
		s.get_instance = [](ObjectID p_id) -> Object * {
			auto it = fake_objects.find(uint64_t(p_id));
			return it == fake_objects.end() ? nullptr : as_object(it->second);
		};
		s.get_class_name = [](const Object *p_object) { return StringName(reinterpret_cast<const FakeObject *>(p_object)->class_name.c_str()); };
		s.is_parent_class = [](const StringName &p_class, const StringName &p_ancestor) {
			return p_class == StringName("Node2D") && p_ancestor == StringName("Node");
		};
		s.has_method = [](const Object *, const StringName &p_method) { return p_method == StringName("rpc_id") || p_method == StringName("m"); };
		s.callp = [](Object *, const StringName &p_method, const Variant **, int p_argcount, CallableCallError &r_error) -> Variant {
			if (p_method == StringName("rpc_id")) {
				r_error = { CallableCallError::CALL_ERROR_BAD_ARGUMENT, 2, Variant::INT };
				return Variant(int64_t(ERR_INVALID_PARAMETER));
			}
			r_error = {};
			return Variant(int64_t(p_argcount));
		};
	}
	void TearDown() override {
		variant_object_services() = saved;
		fake_objects.clear();
	}

	static Variant object_value(uint64_t p_id, FakeObject *p_fake) {
		Variant v;
		VariantTraits<VariantObject>::construct(v, VariantObject{ ObjectID(p_id), as_object(p_fake) });
		VariantInternal::set_type(v, Variant::OBJECT);
		return v;
	}
};

TEST_F(FakeWorld, StandardCallableCallsThroughTheServices) {
	const Callable c(ObjectID(uint64_t(10)), StringName("m"));
	EXPECT_TRUE(c.is_valid());
	EXPECT_EQ(int64_t(c.call(1, 2)), 2);
	EXPECT_EQ(String(c), String("Node::m"));
	EXPECT_EQ(int64_t(c.bind(5).call(1)), 2);
}

TEST_F(FakeWorld, RpcPassesTheTargetsCallErrorOn) {
	const Callable c(ObjectID(uint64_t(10)), StringName("m"));
	Callable::CallError error;
	EXPECT_EQ(c.rpcp(1, nullptr, 0, error), ERR_INVALID_PARAMETER);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_BAD_ARGUMENT);
}

TEST_F(FakeWorld, TypedObjectCheckResolvesThroughTheId) {
	Array nodes;
	nodes.set_typed(Variant::OBJECT, StringName("Node2D"), Variant());
	ReportCapture capture;
	nodes.push_back(object_value(10, &node));
	EXPECT_EQ(nodes.size(), 0);
	EXPECT_TRUE(has_error(capture, "Attempted to push_back an object of type 'Node' into a TypedArray, which does not inherit from 'Node2D'."));
	nodes.push_back(object_value(11, &node2d));
	nodes.push_back(Variant());
	EXPECT_EQ(nodes.size(), 2);

	Array base;
	base.set_typed(Variant::OBJECT, StringName("Node"), Variant());
	base.push_back(object_value(11, &node2d));
	// A freed object: its stale pointer is never read.
	const Variant stale = object_value(12, reinterpret_cast<FakeObject *>(uintptr_t(0xdead0)));
	base.push_back(stale);
	EXPECT_EQ(base.size(), 1);
	EXPECT_TRUE(has_error(capture, "Attempted to push_back a freed object into a TypedArray, which requires objects of type 'Node'."));
}

} // namespace
