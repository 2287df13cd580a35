// Expression: precedence, literals, parse errors (including the nesting
// bound and trailing input), execution failures and the script interface.

#include "core/register_core_types.h"
#include "core/error_capture.h"
#include "core/math/expression.h"
#include "core/math/expression_services.h"
#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Parses and runs `p_text`; fails the test on a parse or execution error.
Variant eval(const char *p_text, const Vector<String> &p_names = Vector<String>(), const Array &p_inputs = Array(), Object *p_base = nullptr) {
	Ref<Expression> expression(memnew(Expression));
	EXPECT_EQ(expression->parse(String(p_text), p_names), OK) << p_text << ": " << expression->get_error_text().utf8().get_data();
	const Variant result = expression->execute(p_inputs, p_base, false);
	EXPECT_FALSE(expression->has_execute_failed()) << p_text << ": " << expression->get_error_text().utf8().get_data();
	return result;
}

std::string parse_error(const String &p_text) {
	Ref<Expression> expression(memnew(Expression));
	ErrorCapture capture;
	EXPECT_EQ(expression->parse(p_text), ERR_INVALID_PARAMETER) << p_text.utf8().get_data();
	EXPECT_EQ(expression->get_root(), nullptr);
	return expression->get_error_text().utf8().get_data();
}

std::string execute_error(const char *p_text, const Vector<String> &p_names = Vector<String>(), const Array &p_inputs = Array()) {
	Ref<Expression> expression(memnew(Expression));
	EXPECT_EQ(expression->parse(String(p_text), p_names), OK) << p_text;
	expression->execute(p_inputs, nullptr, false);
	EXPECT_TRUE(expression->has_execute_failed()) << p_text;
	return expression->get_error_text().utf8().get_data();
}

TEST(Expression, PrecedenceAndIntegerResults) {
	ensure_variant_tables();
	struct Row {
		const char *text;
		int64_t value;
	};
	const Row rows[] = {
		{ "1 + 2 * 3", 7 },
		{ "(1 + 2) * 3", 9 },
		{ "2 ** 3 ** 2", 64 },
		{ "-2 ** 2", -4 },
		{ "10 - 2 - 3", 5 },
		{ "1 << 2 + 1", 8 },
		{ "1 * -2", -2 },
		{ "~5", -6 },
		{ "- - 3", 3 },
		{ "0x1F + 0b101", 36 },
		{ "1_000 % 7", 6 },
		{ "$0 * $1", 6 },
	};
	Array inputs;
	inputs.push_back(Variant(2));
	inputs.push_back(Variant(3));
	for (const Row &row : rows) {
		const Variant result = eval(row.text, Vector<String>(), inputs);
		EXPECT_EQ(result.get_type(), Variant::INT) << row.text;
		EXPECT_EQ(int64_t(result), row.value) << row.text;
	}
}

TEST(Expression, LogicLiteralsAndContainers) {
	ensure_variant_tables();
	EXPECT_TRUE(bool(eval("not 1 == 2")));
	EXPECT_TRUE(bool(eval("2 in [1, 2,]")));
	EXPECT_TRUE(bool(eval("true and not false or false")));
	EXPECT_EQ(String(eval("'a\\tb' + \"\\u00e9\"")), String::utf8("a\tb\xc3\xa9"));
	EXPECT_DOUBLE_EQ(double(eval("1.5e1 + .5")), 15.5);
	EXPECT_EQ(eval("null").get_type(), Variant::NIL);
	EXPECT_NEAR(double(eval("TAU - PI")), 3.141592653589793, 1e-15);

	const Dictionary dictionary = eval("{1: 'a', 2: 'b', 1: 'c',}");
	ASSERT_EQ(dictionary.size(), 2);
	EXPECT_EQ(int64_t(dictionary.keys()[0]), 1); // first position kept
	EXPECT_EQ(String(dictionary[Variant(1)]), "c"); // later value kept
	EXPECT_EQ(int64_t(eval("[[1, 2], [3]][0][1]")), 2);
	EXPECT_EQ(double(eval("Vector2(1, 2).y")), 2.0);
}

TEST(Expression, InputsByName) {
	ensure_variant_tables();
	Vector<String> names;
	names.push_back("x");
	names.push_back("y");
	Array inputs;
	inputs.push_back(Variant(2));
	inputs.push_back(Variant(3));
	EXPECT_EQ(int64_t(eval("x * y", names, inputs)), 6);

	Array one;
	one.push_back(Variant(2));
	EXPECT_EQ(execute_error("x * y", names, one), "Invalid input 1 (not passed) in expression");
	EXPECT_EQ(execute_error("$5"), "Invalid input 5 (not passed) in expression");

	// A repeated name is the first input of that name.
	Vector<String> twice;
	twice.push_back("a");
	twice.push_back("a");
	EXPECT_EQ(int64_t(eval("a", twice, inputs)), 2);
}

TEST(Expression, ParseErrors) {
	ensure_variant_tables();
	struct Row {
		const char *text;
		const char *message;
	};
	const Row rows[] = {
		{ "1 +", "Expected expression." },
		{ "+1", "Expected expression." },
		{ "1 + not 0", "Unexpected two consecutive operators." },
		{ "1 not 2", "Yet another parser bug...." },
		{ "1 ~ 2", "Yet another parser bug...." },
		{ "[1 2]", "Expected ',' or ']'" },
		{ "{1 2}", "Expected ':'" },
		{ "{1: 2 3}", "Expected ',' or '}'" },
		{ "(1", "Expected ')'" },
		{ "Vector2", "Expected '('" },
		{ "f(1 2)", "Expected ',' or ')'" },
		{ "a[0", "Expected ']' at end of index." },
		{ "a. 5", "Expected identifier after '.'" },
		{ "'open", "Unterminated string" },
		{ "'\\q'", "Invalid escape sequence" },
		{ "'\\ud800'", "Invalid Unicode escape in string" },
		{ "1 = 2", "Expected '='" },
		{ "99999999999999999999", "Integer constant is too large." },
		{ "#", "Unexpected character." },
		// The whole text must be one expression.
		{ "1 2", "Expected end of expression." },
		{ "1)", "Expected end of expression." },
		{ "a.5", "Expected end of expression." },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(parse_error(String(row.text)), row.message) << row.text;
	}
}

TEST(Expression, DeepNestingIsAnErrorNotAStackOverflow) {
	ensure_variant_tables();
	// Nested brackets past the parse bound.
	for (const char *open_close : { "()", "[]" }) {
		String text;
		for (int i = 0; i < 100000; i++) {
			text += char32_t(open_close[0]);
		}
		text += "1";
		for (int i = 0; i < 100000; i++) {
			text += char32_t(open_close[1]);
		}
		EXPECT_EQ(parse_error(text), "Expression is nested too deeply.");
	}
	// Just inside the bound still parses.
	String shallow;
	for (int i = 0; i < Expression::MAX_PARSE_DEPTH - 1; i++) {
		shallow += "(";
	}
	shallow += "7";
	for (int i = 0; i < Expression::MAX_PARSE_DEPTH - 1; i++) {
		shallow += ")";
	}
	EXPECT_EQ(int64_t(eval(shallow.utf8().get_data())), 7);

	// Flat chains build deep trees without nesting: the executor refuses
	// them past its bound, and freeing them does not recurse.
	String chain = "1";
	for (int i = 0; i < 50000; i++) {
		chain += "+1";
	}
	EXPECT_EQ(execute_error(chain.utf8().get_data()), "Expression is nested too deeply to execute.");
	String prefixes;
	for (int i = 0; i < 50000; i++) {
		prefixes += "-";
	}
	prefixes += "1";
	EXPECT_EQ(execute_error(prefixes.utf8().get_data()), "Expression is nested too deeply to execute.");
	String moderate = "0";
	for (int i = 0; i < 500; i++) {
		moderate += "+1";
	}
	EXPECT_EQ(int64_t(eval(moderate.utf8().get_data())), 500);
}

TEST(Expression, ExecutionFailures) {
	ensure_variant_tables();
	EXPECT_EQ(execute_error("self"), "self can't be used because instance is null (not passed)");
	EXPECT_EQ(execute_error("-'text'"), "Invalid operands to operator unary-, String and Nil.");
	EXPECT_EQ(execute_error("5[0]"), "Invalid index of type int for base type int");
	EXPECT_EQ(execute_error("Vector2(1, 2).nope"), "Invalid named index 'nope' for base type Vector2");
	EXPECT_EQ(execute_error("Vector2('a', [])"), "Invalid arguments to construct 'Vector2'");
	EXPECT_EQ(execute_error("'abc'.no_such_method()"), "On call to 'no_such_method':"); // String has no such built-in method
	EXPECT_EQ(execute_error("foo(1)"), "self can't be used because instance is null (not passed)");
	// The first failing element stops the array.
	EXPECT_EQ(execute_error("[1, $3, self]"), "Invalid input 3 (not passed) in expression");
}

TEST(Expression, ObjectBaseAndConstCalls) {
	ensure_variant_tables();
	register_core_classes();
	// Expression joins the class database with the core singletons.
	ClassDB::register_class<Expression>();
	Ref<Expression> inner(memnew(Expression));
	inner->parse("40 + 2");
	Ref<Expression> outer(memnew(Expression));
	ASSERT_EQ(outer->parse("execute()"), OK);
	EXPECT_EQ(int64_t(outer->execute(Array(), inner.ptr())), 42);
	EXPECT_EQ(eval("self", Vector<String>(), Array(), inner.ptr()).get_validated_object(), inner.ptr());

	// With constant calls only, a non-const method of the base is refused,
	// a const one runs.
	ASSERT_EQ(outer->parse("has_execute_failed()"), OK);
	EXPECT_FALSE(bool(outer->execute(Array(), inner.ptr(), false, true)));
	EXPECT_FALSE(outer->has_execute_failed());
	ASSERT_EQ(outer->parse("execute()"), OK);
	outer->execute(Array(), inner.ptr(), false, true);
	EXPECT_TRUE(outer->has_execute_failed());
	EXPECT_EQ(outer->get_error_text(), "On call to 'execute':");
}

TEST(Expression, UtilityFunctionsThroughTheServices) {
	ensure_variant_tables();
	ExpressionServices &services = expression_services();
	const ExpressionServices saved = services;
	services.find_utility = [](const StringName &p_name, int &r_count, bool &r_vararg) {
		if (p_name == StringName("twice")) {
			r_count = 1;
			r_vararg = false;
			return true;
		}
		if (p_name == StringName("count")) {
			r_count = 0;
			r_vararg = true;
			return true;
		}
		return false;
	};
	services.call_utility = [](const StringName &p_name, Variant *r_ret, const Variant **p_args, int p_argcount, CallError &r_error) {
		if (p_name == StringName("twice")) {
			if (p_args[0]->get_type() != Variant::INT) {
				r_error.error = CallError::CALL_ERROR_INVALID_ARGUMENT;
				r_error.argument = 0;
				r_error.expected = Variant::INT;
				return;
			}
			*r_ret = Variant(int64_t(*p_args[0]) * 2);
		} else {
			*r_ret = Variant(int64_t(p_argcount));
		}
	};
	EXPECT_EQ(int64_t(eval("twice(21)")), 42);
	EXPECT_EQ(int64_t(eval("count(1, 2, 3,)")), 3);
	EXPECT_EQ(parse_error("twice(1, 2)"), "Builtin func 'twice' expects 1 argument(s).");
	EXPECT_EQ(parse_error("twice"), "Expected '('");
	EXPECT_EQ(execute_error("twice('x')"), "Builtin call failed: Invalid type in function 'twice'. Cannot convert argument 1 from String to int.");
	services = saved;
}

TEST(Expression, ExecuteBeforeParseAndAfterAFailedParse) {
	ensure_variant_tables();
	Ref<Expression> expression(memnew(Expression));
	{
		ErrorCapture capture;
		EXPECT_EQ(expression->execute().get_type(), Variant::NIL);
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].message, "There was previously a parse error: .");
	}
	EXPECT_FALSE(expression->has_execute_failed());

	ASSERT_EQ(expression->parse("1 + 2"), OK);
	EXPECT_EQ(int64_t(expression->execute()), 3);
	EXPECT_EQ(expression->parse("1 +"), ERR_INVALID_PARAMETER);
	{
		ErrorCapture capture;
		EXPECT_EQ(expression->execute().get_type(), Variant::NIL);
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].message, "There was previously a parse error: Expected expression..");
	}

	// A silent failure keeps its text through the next successful run.
	ASSERT_EQ(expression->parse("$0"), OK);
	expression->execute(Array(), nullptr, false);
	EXPECT_TRUE(expression->has_execute_failed());
	Array inputs;
	inputs.push_back(Variant(9));
	EXPECT_EQ(int64_t(expression->execute(inputs)), 9);
	EXPECT_FALSE(expression->has_execute_failed());
	EXPECT_EQ(expression->get_error_text(), "Invalid input 0 (not passed) in expression");

	// With the show-error flag the failure is reported and gives nil.
	ErrorCapture capture;
	EXPECT_EQ(expression->execute().get_type(), Variant::NIL);
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].message, "Invalid input 0 (not passed) in expression");
}

TEST(Expression, ScriptInterface) {
	ensure_variant_tables();
	register_core_classes();
	// Expression joins the class database with the core singletons.
	ClassDB::register_class<Expression>();
	const char *names[] = { "parse", "execute", "has_execute_failed", "get_error_text" };
	List<StringName> methods;
	ClassDB::get_method_list("Expression", &methods, true);
	ASSERT_EQ(methods.size(), 4);
	int i = 0;
	for (const StringName &name : methods) {
		EXPECT_EQ(name, StringName(names[i++]));
	}
	MethodBind *execute = ClassDB::get_method("Expression", "execute");
	EXPECT_EQ(execute->get_default_argument_count(), 4);
	EXPECT_EQ(execute->get_argument_info(1).type, Variant::OBJECT);
	EXPECT_TRUE(execute->get_return_info().usage & PROPERTY_USAGE_NIL_IS_VARIANT);
	EXPECT_EQ(ClassDB::get_method("Expression", "parse")->get_default_argument_count(), 1);
	EXPECT_TRUE(ClassDB::get_method("Expression", "get_error_text")->is_const());

	Ref<Expression> expression(Object::cast_to<Expression>(ClassDB::instantiate("Expression")));
	PackedStringArray input_names;
	input_names.push_back("n");
	const Variant text("n * 2");
	const Variant names_value(input_names);
	const Variant *parse_args[2] = { &text, &names_value };
	CallError ce;
	EXPECT_EQ(int64_t(expression->callp("parse", parse_args, 2, ce)), int64_t(OK));
	Array inputs;
	inputs.push_back(Variant(21));
	const Variant inputs_value(inputs);
	const Variant *execute_args[1] = { &inputs_value };
	EXPECT_EQ(int64_t(expression->callp("execute", execute_args, 1, ce)), 42);
	EXPECT_EQ(ce.error, CallError::CALL_OK);
	EXPECT_FALSE(bool(expression->callp("has_execute_failed", nullptr, 0, ce)));
}

} // namespace
