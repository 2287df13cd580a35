// Method binds: creation, type descriptions, the three call paths, defaults,
// the too-few-arguments refusal and filing in the registry.

#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/class_record.h"
#include "core/object/method_bind.h"
#include "core/os/memory.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Calc : public Object {
	ORMCLASS(Calc, Object);

public:
	enum Mode {
		MODE_ADD,
		MODE_MUL,
	};

	int64_t last = 0;
	Object *last_object = nullptr;
	int calls = 0;

	int64_t combine(int64_t p_a, int64_t p_b, int64_t p_c) {
		calls++;
		last = p_a * 100 + p_b * 10 + p_c;
		return last;
	}
	String describe(const String &p_prefix, bool p_flag) const { return p_prefix + (p_flag ? "+" : "-"); }
	void take_object(Object *p_object) { last_object = p_object; }
	void take_counted(CountedThing *p_object) { last_object = p_object; }
	void reset() { last = 0; }
	float halve(float p_value) const { return p_value / 2; }
	Mode get_mode() const { return MODE_MUL; }
	Object *self() { return this; }
	Calc *self_typed() { return this; }
	Ref<CountedThing> make_counted() {
		Ref<CountedThing> thing;
		thing.instantiate();
		return thing;
	}
	static int64_t twice(int64_t p_value) { return p_value * 2; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("combine", &Calc::combine, 7, 8);
		ClassDB::bind_method("describe", &Calc::describe);
		ClassDB::bind_method("take_object", &Calc::take_object);
		ClassDB::bind_method("take_counted", &Calc::take_counted);
		ClassDB::bind_method("reset", &Calc::reset);
		ClassDB::bind_method("halve", &Calc::halve);
		ClassDB::bind_method("get_mode", &Calc::get_mode);
		ClassDB::bind_method("self", &Calc::self);
		ClassDB::bind_method("self_typed", &Calc::self_typed);
		ClassDB::bind_method("make_counted", &Calc::make_counted);
		ClassDB::bind_static_method(get_class_static(), "twice", &Calc::twice);
		BIND_ENUM_CONSTANT(MODE_ADD);
		BIND_ENUM_CONSTANT(MODE_MUL);
	}
};

} // namespace

VARIANT_ENUM_CAST(Calc::Mode);

namespace {

void register_calc() {
	register_object_test_classes();
	ClassDB::register_class<Calc>();
}

Variant call(Object *p_object, const char *p_method, std::initializer_list<Variant> p_args, CallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	return p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), r_error);
}

TEST(MethodBind, DefaultsFillTheLastParameters) {
	register_calc();
	Calc *calc = memnew(Calc);
	struct Case {
		std::vector<int64_t> args;
		int64_t expected;
	};
	const Case cases[] = {
		{ { 1 }, 178 }, // parameters 1 and 2 take defaults 0 and 1
		{ { 1, 2 }, 128 }, // parameter 2 takes default 1
		{ { 1, 2, 3 }, 123 },
		{ { 1, 2, 3, 4 }, 123 }, // extra arguments are ignored
	};
	for (const Case &c : cases) {
		std::vector<Variant> values(c.args.begin(), c.args.end());
		std::vector<const Variant *> pointers;
		for (const Variant &v : values) {
			pointers.push_back(&v);
		}
		CallError ce;
		const Variant result = calc->callp("combine", pointers.data(), int(pointers.size()), ce);
		EXPECT_EQ(ce.error, CallError::CALL_OK);
		EXPECT_EQ(int64_t(result), c.expected);
	}
	memdelete(calc);
}

TEST(MethodBind, TooFewArgumentsIsRefusedWithoutReadingPastTheDefaults) {
	register_calc();
	Calc *calc = memnew(Calc);
	CallError ce;
	const Variant result = calc->callp("combine", nullptr, 0, ce);
	EXPECT_EQ(ce.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(ce.expected, 1); // three parameters, two defaults
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_EQ(calc->calls, 0);

	call(calc, "describe", { Variant("x") }, ce);
	EXPECT_EQ(ce.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(ce.expected, 2);

	call(calc, "no_such_method", {}, ce);
	EXPECT_EQ(ce.error, CallError::CALL_ERROR_INVALID_METHOD);
	memdelete(calc);
}

TEST(MethodBind, GenericCallConvertsArguments) {
	register_calc();
	Calc *calc = memnew(Calc);
	CallError ce;
	Variant truthy = call(calc, "describe", { Variant("n"), Variant(int64_t(3)) }, ce);
	ASSERT_EQ(truthy.get_type(), Variant::STRING);
	EXPECT_EQ(VariantTraits<String>::get(truthy), String("n+"));
	Variant described = call(calc, "describe", { Variant(StringName("n")), Variant(0.0) }, ce);
	ASSERT_EQ(described.get_type(), Variant::STRING);
	EXPECT_EQ(VariantTraits<String>::get(described), String("n-"));

	EXPECT_DOUBLE_EQ(double(call(calc, "halve", { Variant(int64_t(3)) }, ce)), 1.5);

	// Object parameters take the value's object only when it fits the class.
	Object *plain = memnew(Object);
	call(calc, "take_object", { Variant(plain) }, ce);
	EXPECT_EQ(calc->last_object, plain);
	call(calc, "take_counted", { Variant(plain) }, ce);
	EXPECT_EQ(calc->last_object, nullptr);
	call(calc, "take_object", { Variant(int64_t(5)) }, ce);
	EXPECT_EQ(calc->last_object, nullptr);
	memdelete(plain);

	Variant made = call(calc, "make_counted", {}, ce);
	CountedThing *thing = Object::cast_to<CountedThing>(made.get_validated_object());
	ASSERT_NE(thing, nullptr);
	EXPECT_EQ(thing->get_reference_count(), 1); // held by the value alone

	EXPECT_EQ(int64_t(call(calc, "twice", { Variant(int64_t(21)) }, ce)), 42);
	EXPECT_EQ(int64_t(call(calc, "get_mode", {}, ce)), int64_t(Calc::MODE_MUL));
	memdelete(calc);
}

TEST(MethodBind, ValidatedAndPointerCalls) {
	register_calc();
	Calc *calc = memnew(Calc);
	MethodBind *combine = ClassDB::get_method("Calc", "combine");
	ASSERT_NE(combine, nullptr);

	const Variant a(int64_t(4)), b(int64_t(5)), c(int64_t(6));
	const Variant *args[3] = { &a, &b, &c };
	Variant result(int64_t(0));
	combine->validated_call(calc, args, &result);
	EXPECT_EQ(int64_t(result), 456);

	const int64_t x = 1, y = 2, z = 3;
	const void *ptr_args[3] = { &x, &y, &z };
	int64_t ptr_result = 0;
	combine->ptrcall(calc, ptr_args, &ptr_result);
	EXPECT_EQ(ptr_result, 123);

	MethodBind *describe = ClassDB::get_method("Calc", "describe");
	const String prefix("p");
	const uint8_t flag = 2; // any non-zero byte is true
	const void *describe_args[2] = { &prefix, &flag };
	String text;
	describe->ptrcall(calc, describe_args, &text);
	EXPECT_EQ(text, String("p+"));

	MethodBind *take = ClassDB::get_method("Calc", "take_object");
	Object *target = calc;
	const void *take_args[1] = { &target };
	take->ptrcall(calc, take_args, nullptr);
	EXPECT_EQ(calc->last_object, calc);
	memdelete(calc);
}

TEST(MethodBind, TypesDescriptionsAndFlags) {
	register_calc();
	MethodBind *combine = ClassDB::get_method("Calc", "combine");
	EXPECT_EQ(combine->get_argument_count(), 3);
	EXPECT_EQ(combine->get_default_argument_count(), 2);
	EXPECT_EQ(combine->get_argument_type(-1), Variant::INT);
	EXPECT_EQ(combine->get_argument_type(0), Variant::INT);
	EXPECT_TRUE(combine->has_return());
	EXPECT_FALSE(combine->is_const());
	EXPECT_EQ(combine->get_raw_hint_flags(), uint32_t(METHOD_FLAGS_DEFAULT));
	EXPECT_EQ(combine->get_instance_class(), StringName("Calc"));
	EXPECT_EQ(int64_t(combine->get_default_argument(1)), 7);
	EXPECT_EQ(combine->get_default_argument(0).get_type(), Variant::NIL);

	MethodBind *describe = ClassDB::get_method("Calc", "describe");
	EXPECT_TRUE(describe->is_const());
	EXPECT_EQ(describe->get_argument_type(-1), Variant::STRING);
	EXPECT_EQ(describe->get_argument_type(1), Variant::BOOL);
	const PropertyInfo second = describe->get_argument_info(1);
	EXPECT_EQ(second.type, Variant::BOOL);
	EXPECT_EQ(second.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	EXPECT_TRUE(second.name.is_empty());

	MethodBind *reset = ClassDB::get_method("Calc", "reset");
	EXPECT_FALSE(reset->has_return());
	EXPECT_EQ(reset->get_argument_type(-1), Variant::NIL);
	EXPECT_EQ(reset->get_argument_count(), 0);

	EXPECT_EQ(ClassDB::get_method("Calc", "halve")->get_argument_type(0), Variant::FLOAT);
	EXPECT_TRUE(ClassDB::get_method("Calc", "self")->returns_raw_object());
	EXPECT_FALSE(ClassDB::get_method("Calc", "self_typed")->returns_raw_object());
	const PropertyInfo typed = ClassDB::get_method("Calc", "self_typed")->get_return_info();
	EXPECT_EQ(typed.type, Variant::OBJECT);
	EXPECT_EQ(typed.class_name, StringName("Calc"));
	const PropertyInfo counted = ClassDB::get_method("Calc", "make_counted")->get_return_info();
	EXPECT_EQ(counted.hint, PROPERTY_HINT_RESOURCE_TYPE);
	EXPECT_EQ(counted.class_name, StringName("CountedThing"));

	const PropertyInfo mode = ClassDB::get_method("Calc", "get_mode")->get_return_info();
	EXPECT_EQ(mode.type, Variant::INT);
	EXPECT_EQ(mode.usage, 65542u);
	EXPECT_EQ(mode.class_name, StringName("Calc.Mode"));
	EXPECT_TRUE(ClassDB::has_enum("Calc", "Mode"));

	MethodBind *twice = ClassDB::get_method("Calc", "twice");
	EXPECT_TRUE(twice->is_static());
	EXPECT_EQ(twice->get_instance_class(), StringName("Calc"));

	// Binds made one after the other have consecutive ids.
	MethodBind *first = create_method_bind(&Calc::reset);
	MethodBind *second_bind = create_method_bind(&Calc::reset);
	EXPECT_EQ(second_bind->get_method_id(), first->get_method_id() + 1);
	memdelete(first);
	memdelete(second_bind);
}

TEST(MethodBind, FilingRefusals) {
	register_calc();
	ReportCapture capture;
	EXPECT_EQ(ClassDB::bind_method("combine", &Calc::reset), nullptr);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Method already bound 'Calc::combine'.");
	EXPECT_EQ(ClassDB::get_method("Calc", "combine")->get_argument_count(), 3);

	MethodBind *orphan = create_method_bind(&Calc::reset);
	orphan->set_instance_class(StringName());
	EXPECT_EQ(ClassDB::bind_methodfi(orphan, false, "orphan", nullptr, 0), nullptr);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[1], "Couldn't bind method 'orphan' for instance ''.");

	// The compatibility form keeps earlier signatures beside the current one.
	ASSERT_NE(ClassDB::bind_compatibility_method("combine", &Calc::reset), nullptr);
	ASSERT_NE(ClassDB::bind_compatibility_method("combine", &Calc::halve), nullptr);
	EXPECT_EQ(ClassDB::get_method("Calc", "combine")->get_argument_count(), 3);
	const Vector<MethodBind *> compat = ClassDB::get_method_compatibility_binds("Calc", "combine");
	ASSERT_EQ(compat.size(), 2);
	EXPECT_EQ(compat[0]->get_argument_count(), 0);
	EXPECT_EQ(compat[1]->get_argument_count(), 1);
}

TEST(MethodBind, TooFewArgumentsTable) {
	register_calc();
	Calc *calc = memnew(Calc);
	struct Row {
		const char *method;
		int given;
		CallError::Error error;
		int expected; // parameters minus defaults, on refusal
	};
	const Row rows[] = {
		{ "combine", 0, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS, 1 }, // 3 parameters, 2 defaults
		{ "combine", 1, CallError::CALL_OK, 0 },
		{ "describe", 0, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS, 2 },
		{ "describe", 1, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS, 2 },
		{ "halve", 0, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS, 1 },
		{ "reset", 0, CallError::CALL_OK, 0 },
	};
	const Variant args[] = { Variant(1), Variant(true) };
	const Variant *pointers[] = { &args[0], &args[1] };
	for (const Row &row : rows) {
		SCOPED_TRACE(std::string(row.method) + "/" + std::to_string(row.given));
		MethodBind *bind = ClassDB::get_method("Calc", row.method);
		ASSERT_NE(bind, nullptr);
		CallError ce;
		ce.expected = -7;
		const int calls_before = calc->calls;
		const Variant result = bind->call(calc, row.given == 0 ? nullptr : pointers, row.given, ce);
		EXPECT_EQ(ce.error, row.error);
		if (row.error != CallError::CALL_OK) {
			EXPECT_EQ(ce.expected, row.expected);
			EXPECT_EQ(result.get_type(), Variant::NIL);
			EXPECT_EQ(calc->calls, calls_before);
		}
	}
	memdelete(calc);
}

TEST(MethodBind, ArgumentTypeOutsideTheParametersIsTheResultType) {
	register_calc();
	struct Row {
		const char *klass;
		const char *method;
		int index;
		Variant::Type expected;
	};
	const Row rows[] = {
		{ "Calc", "combine", -1, Variant::INT },
		{ "Calc", "combine", 2, Variant::INT },
		{ "Calc", "combine", 3, Variant::INT }, // index N
		{ "Calc", "combine", 1000, Variant::INT },
		{ "Calc", "combine", -5, Variant::INT },
		{ "Calc", "describe", 0, Variant::STRING },
		{ "Calc", "describe", 1, Variant::BOOL },
		{ "Calc", "describe", 2, Variant::STRING },
		{ "Calc", "reset", -1, Variant::NIL },
		{ "Calc", "reset", 0, Variant::NIL },
		{ "Calc", "reset", 1000, Variant::NIL },
		// A vararg bind: declared arguments, then any value past them.
		{ "Object", "emit_signal", -1, Variant::INT },
		{ "Object", "emit_signal", 0, Variant::STRING_NAME },
		{ "Object", "emit_signal", 1, Variant::NIL },
		{ "Object", "emit_signal", 1000, Variant::NIL },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(std::string(row.method) + "/" + std::to_string(row.index));
		MethodBind *bind = ClassDB::get_method(row.klass, row.method);
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_argument_type(row.index), row.expected);
		EXPECT_EQ(bind->get_argument_info(row.index).type, row.expected);
	}
}

} // namespace
