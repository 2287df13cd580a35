#pragma once

// A small, closed evaluator for the plural rules of gettext catalogues.
//
// A catalogue's "Plural-Forms" header carries a C-like expression in one
// input, n, that picks a plural form. The rule comes from a data file, so it
// is evaluated here with nothing a file could use to reach the rest of the
// engine: no names but n, no calls, no member access, only integer arithmetic.
//
// Grammar (C precedence, lowest first):
//   conditional := or ( "?" conditional ":" conditional )?
//   or          := and ( "||" and )*
//   and         := equality ( "&&" equality )*
//   equality    := relation ( ( "==" | "!=" ) relation )*
//   relation    := additive ( ( "<" | "<=" | ">" | ">=" ) additive )*
//   additive    := multiplicative ( ( "+" | "-" ) multiplicative )*
//   multiplicative := unary ( ( "*" | "/" | "%" ) unary )*
//   unary       := ( "!" | "-" | "+" ) unary | primary
//   primary     := "n" | decimal integer | "(" conditional ")"
//
// Values are 64-bit signed integers; comparisons and logic give 0 or 1;
// + - * wrap around; division or remainder by zero fails the evaluation.
// Expression trees deeper than `MAX_DEPTH` are refused when parsed, so
// neither parsing nor evaluation can exhaust the stack.

#include "core/error/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"

#include <cstdint>

/// One parsed plural rule (or part of one). Parse once, evaluate for any n.
/// Not synchronised: one object must not be used by two threads at once.
class PluralExpression {
public:
	/// Deepest expression tree accepted (nesting of parentheses, unary
	/// operators and operator chains all count).
	static constexpr int MAX_DEPTH = 128;
	/// Longest source text accepted, in characters.
	static constexpr int MAX_LENGTH = 4096;

	/// Parses `p_text`. On failure returns `ERR_PARSE_ERROR`, keeps no tree
	/// and describes the fault in `get_error_text`.
	Error parse(const String &p_text);
	/// Whether the last `parse` succeeded.
	bool is_valid() const { return root >= 0; }
	/// Why the last `parse` failed (empty after a success).
	const String &get_error_text() const { return error_text; }
	/// Evaluates the parsed rule for `p_n`. False (and `r_value` untouched)
	/// when nothing is parsed or the rule divides by zero.
	bool execute(int64_t p_n, int64_t &r_value) const;

private:
	enum class Op : uint8_t {
		INPUT_N,
		CONSTANT,
		NEGATE,
		NOT,
		ADD,
		SUBTRACT,
		MULTIPLY,
		DIVIDE,
		MODULO,
		LESS,
		LESS_EQUAL,
		GREATER,
		GREATER_EQUAL,
		EQUAL,
		NOT_EQUAL,
		AND,
		OR,
		CONDITIONAL,
	};

	/// Tree nodes by index; children always precede their parent.
	struct Node {
		Op op = Op::CONSTANT;
		int32_t a = -1;
		int32_t b = -1;
		int32_t c = -1;
		int64_t value = 0;
	};

	LocalVector<Node> nodes;
	int32_t root = -1;
	String error_text;

	bool _evaluate(int32_t p_node, int64_t p_n, int64_t &r_value) const;

	friend class PluralExpressionParser;
};
