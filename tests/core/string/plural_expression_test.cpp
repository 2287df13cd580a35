// The plural-rule evaluator: C precedence, the operators of gettext rules,
// and refusal (never a crash) of anything else.

#include "core/string/plural_expression.h"
#include "core/string/name_table_environment.h"

#include <gtest/gtest.h>

namespace {

struct EvalCase {
	const char *text;
	int64_t n;
	int64_t expected;
};

TEST(PluralExpression, EvaluatesTheGettextOperators) {
	const EvalCase cases[] = {
		{ "n != 1", 1, 0 },
		{ "n != 1", 5, 1 },
		{ "n>1", 1, 0 },
		{ "0", 42, 0 },
		{ "1 + 2 * 3", 0, 7 },
		{ "(1 + 2) * 3", 0, 9 },
		{ "10 - 4 - 3", 0, 3 },
		{ "n % 10 == 2", 12, 1 },
		{ "n % 100 / 10", 1234, 3 },
		{ "!n", 0, 1 },
		{ "!!n", 7, 1 },
		{ "-n + 3", 5, -2 },
		{ "n == 0 || n == 1", 1, 1 },
		{ "n >= 2 && n <= 4", 5, 0 },
		{ "n < 2 ? 0 : 1", 1, 0 },
		{ "n==0 ? 0 : n==1 ? 1 : 2", 9, 2 },
		{ "n%10==1 && n%100!=11 ? 0 : 1", 11, 1 },
		{ "(n == 1) ? (0) : ((n < 5) ? 1 : 2)", 3, 1 },
		// Short-circuit keeps the division by zero unevaluated.
		{ "n != 0 && 10 / n > 1", 0, 0 },
		{ "9223372036854775807 + 1 < 0", 0, 1 },
	};
	for (const EvalCase &c : cases) {
		PluralExpression expression;
		ASSERT_EQ(expression.parse(String(c.text)), OK) << c.text << ": " << expression.get_error_text().utf8().get_data();
		int64_t value = -999;
		ASSERT_TRUE(expression.execute(c.n, value)) << c.text;
		EXPECT_EQ(value, c.expected) << c.text << " with n = " << c.n;
	}
}

TEST(PluralExpression, RefusesWhatIsNotAPluralRule) {
	const char *bad[] = {
		"", "n +", "(n", "n)", "m", "nn", "n ? 1", "foo(n)", "n = 1", "n & 1", "1 2", "99999999999999999999",
		"OS.execute()", "n.size()",
	};
	for (const char *text : bad) {
		PluralExpression expression;
		EXPECT_EQ(expression.parse(String(text)), ERR_PARSE_ERROR) << text;
		EXPECT_FALSE(expression.is_valid());
		EXPECT_FALSE(expression.get_error_text().is_empty()) << text;
		int64_t value = 0;
		EXPECT_FALSE(expression.execute(1, value));
	}
}

TEST(PluralExpression, DivisionByZeroFailsTheEvaluation) {
	PluralExpression expression;
	ASSERT_EQ(expression.parse("10 % (n - 1)"), OK);
	int64_t value = 77;
	EXPECT_FALSE(expression.execute(1, value));
	EXPECT_EQ(value, 77);
	EXPECT_TRUE(expression.execute(3, value));
	EXPECT_EQ(value, 0);
	// The one overflowing quotient is defined, not undefined behaviour.
	ASSERT_EQ(expression.parse("(0 - 9223372036854775807 - 1) / (0 - 1)"), OK);
	EXPECT_TRUE(expression.execute(0, value));
}

TEST(PluralExpression, NestingBeyondTheLimitIsRefused) {
	String deep_parentheses;
	String deep_not;
	String long_chain = "n";
	for (int i = 0; i < 10000; i++) {
		deep_parentheses += "(";
		deep_not += "!";
		long_chain += "+n";
	}
	deep_parentheses += "n";
	deep_not += "n";
	PluralExpression expression;
	EXPECT_EQ(expression.parse(deep_parentheses), ERR_PARSE_ERROR);
	EXPECT_EQ(expression.parse(deep_not), ERR_PARSE_ERROR);
	EXPECT_EQ(expression.parse(long_chain), ERR_PARSE_ERROR);

	String allowed;
	for (int i = 0; i < 20; i++) {
		allowed += "(";
	}
	allowed += "n";
	for (int i = 0; i < 20; i++) {
		allowed += ")";
	}
	ASSERT_EQ(expression.parse(allowed), OK);
	int64_t value = 0;
	EXPECT_TRUE(expression.execute(4, value));
	EXPECT_EQ(value, 4);
}

} // namespace
