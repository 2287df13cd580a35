#include "core/string/plural_expression.h"

#include <limits>

// Recursive-descent parser over the rule's code points. Every node records
// its depth; a node deeper than the limit ends the parse, which also bounds
// the recursion of the parser itself.
class PluralExpressionParser {
public:
	PluralExpressionParser(PluralExpression &p_target, const String &p_text) :
			target(p_target), text(p_text.ptr()), length(p_text.length()) {}

	bool run() {
		int32_t depth = 0;
		const int32_t result = parse_conditional(0, depth);
		if (result < 0) {
			return false;
		}
		skip_blanks();
		if (position < length) {
			return fail("Unexpected character at position " + String::num_int64(position) + ".");
		}
		target.root = result;
		return true;
	}

	String error;

private:
	using Op = PluralExpression::Op;
	using Node = PluralExpression::Node;

	PluralExpression &target;
	const char32_t *text;
	int length;
	int position = 0;

	bool fail(const String &p_error) {
		if (error.is_empty()) {
			error = p_error;
		}
		return false;
	}

	void skip_blanks() {
		while (position < length && (text[position] == ' ' || text[position] == '\t' || text[position] == '\n' || text[position] == '\r')) {
			position++;
		}
	}

	bool accept(const char *p_token) {
		skip_blanks();
		int i = 0;
		while (p_token[i] != '\0') {
			if (position + i >= length || text[position + i] != char32_t(p_token[i])) {
				return false;
			}
			i++;
		}
		position += i;
		return true;
	}

	// Accepts a one-character operator only when it is not the start of the
	// two-character one (`<` but not `<=`, `!` but not `!=`).
	bool accept_single(char p_char, char p_not_followed_by) {
		skip_blanks();
		if (position < length && text[position] == char32_t(p_char) &&
				(position + 1 >= length || text[position + 1] != char32_t(p_not_followed_by))) {
			position++;
			return true;
		}
		return false;
	}

	int32_t add(Op p_op, int32_t p_a, int32_t p_b, int32_t p_c, int64_t p_value, int32_t p_depth) {
		if (p_depth > PluralExpression::MAX_DEPTH) {
			fail("Expression nested too deeply.");
			return -1;
		}
		Node node;
		node.op = p_op;
		node.a = p_a;
		node.b = p_b;
		node.c = p_c;
		node.value = p_value;
		target.nodes.push_back(node);
		return int32_t(target.nodes.size() - 1);
	}

	static int32_t deeper(int32_t p_a, int32_t p_b) { return (p_a > p_b ? p_a : p_b) + 1; }

	int32_t parse_conditional(int32_t p_nesting, int32_t &r_depth) {
		if (p_nesting > PluralExpression::MAX_DEPTH) {
			fail("Expression nested too deeply.");
			return -1;
		}
		int32_t condition_depth = 0;
		const int32_t condition = parse_binary(0, p_nesting, condition_depth);
		if (condition < 0) {
			return -1;
		}
		if (!accept("?")) {
			r_depth = condition_depth;
			return condition;
		}
		int32_t true_depth = 0;
		const int32_t if_true = parse_conditional(p_nesting + 1, true_depth);
		if (if_true < 0) {
			return -1;
		}
		if (!accept(":")) {
			fail("Expected ':' at position " + String::num_int64(position) + ".");
			return -1;
		}
		int32_t false_depth = 0;
		const int32_t if_false = parse_conditional(p_nesting + 1, false_depth);
		if (if_false < 0) {
			return -1;
		}
		r_depth = deeper(deeper(condition_depth, true_depth), false_depth);
		return add(Op::CONDITIONAL, condition, if_true, if_false, 0, r_depth);
	}

	// Binary levels from loosest (0: ||) to tightest (5: * / %).
	static constexpr int LEVEL_COUNT = 6;

	bool accept_operator(int p_level, Op &r_op) {
		switch (p_level) {
			case 0:
				if (accept("||")) {
					r_op = Op::OR;
					return true;
				}
				return false;
			case 1:
				if (accept("&&")) {
					r_op = Op::AND;
					return true;
				}
				return false;
			case 2:
				if (accept("==")) {
					r_op = Op::EQUAL;
					return true;
				}
				if (accept("!=")) {
					r_op = Op::NOT_EQUAL;
					return true;
				}
				return false;
			case 3:
				if (accept("<=")) {
					r_op = Op::LESS_EQUAL;
					return true;
				}
				if (accept(">=")) {
					r_op = Op::GREATER_EQUAL;
					return true;
				}
				if (accept_single('<', '=')) {
					r_op = Op::LESS;
					return true;
				}
				if (accept_single('>', '=')) {
					r_op = Op::GREATER;
					return true;
				}
				return false;
			case 4:
				if (accept("+")) {
					r_op = Op::ADD;
					return true;
				}
				if (accept("-")) {
					r_op = Op::SUBTRACT;
					return true;
				}
				return false;
			default:
				if (accept("*")) {
					r_op = Op::MULTIPLY;
					return true;
				}
				if (accept("/")) {
					r_op = Op::DIVIDE;
					return true;
				}
				if (accept("%")) {
					r_op = Op::MODULO;
					return true;
				}
				return false;
		}
	}

	int32_t parse_binary(int p_level, int32_t p_nesting, int32_t &r_depth) {
		if (p_level == LEVEL_COUNT) {
			return parse_unary(p_nesting, r_depth);
		}
		int32_t left_depth = 0;
		int32_t left = parse_binary(p_level + 1, p_nesting, left_depth);
		if (left < 0) {
			return -1;
		}
		Op op;
		while (accept_operator(p_level, op)) {
			int32_t right_depth = 0;
			const int32_t right = parse_binary(p_level + 1, p_nesting, right_depth);
			if (right < 0) {
				return -1;
			}
			left_depth = deeper(left_depth, right_depth);
			left = add(op, left, right, -1, 0, left_depth);
			if (left < 0) {
				return -1;
			}
		}
		r_depth = left_depth;
		return left;
	}

	int32_t parse_unary(int32_t p_nesting, int32_t &r_depth) {
		if (p_nesting > PluralExpression::MAX_DEPTH) {
			fail("Expression nested too deeply.");
			return -1;
		}
		Op op = Op::CONSTANT;
		bool plus = false;
		if (accept_single('!', '=')) {
			op = Op::NOT;
		} else if (accept("-")) {
			op = Op::NEGATE;
		} else if (accept("+")) {
			plus = true;
		}
		if (op != Op::CONSTANT || plus) {
			int32_t operand_depth = 0;
			const int32_t operand = parse_unary(p_nesting + 1, operand_depth);
			if (operand < 0) {
				return -1;
			}
			if (plus) {
				r_depth = operand_depth;
				return operand;
			}
			r_depth = operand_depth + 1;
			return add(op, operand, -1, -1, 0, r_depth);
		}
		return parse_primary(p_nesting, r_depth);
	}

	int32_t parse_primary(int32_t p_nesting, int32_t &r_depth) {
		skip_blanks();
		if (position >= length) {
			fail("Unexpected end of expression.");
			return -1;
		}
		const char32_t c = text[position];
		if (c == '(') {
			position++;
			const int32_t inner = parse_conditional(p_nesting + 1, r_depth);
			if (inner < 0) {
				return -1;
			}
			if (!accept(")")) {
				fail("Expected ')' at position " + String::num_int64(position) + ".");
				return -1;
			}
			return inner;
		}
		if (c == 'n') {
			const bool identifier_goes_on = position + 1 < length &&
					(is_ascii_alphanumeric_char(text[position + 1]) || text[position + 1] == '_');
			if (!identifier_goes_on) {
				position++;
				r_depth = 0;
				return add(Op::INPUT_N, -1, -1, -1, 0, 0);
			}
		}
		if (c >= '0' && c <= '9') {
			uint64_t value = 0;
			while (position < length && text[position] >= '0' && text[position] <= '9') {
				value = value * 10 + uint64_t(text[position] - '0');
				if (value > uint64_t(std::numeric_limits<int64_t>::max())) {
					fail("Number too large at position " + String::num_int64(position) + ".");
					return -1;
				}
				position++;
			}
			r_depth = 0;
			return add(Op::CONSTANT, -1, -1, -1, int64_t(value), 0);
		}
		fail("Unexpected character at position " + String::num_int64(position) + ".");
		return -1;
	}

	static bool is_ascii_alphanumeric_char(char32_t p_char) {
		return (p_char >= 'a' && p_char <= 'z') || (p_char >= 'A' && p_char <= 'Z') || (p_char >= '0' && p_char <= '9');
	}
};

Error PluralExpression::parse(const String &p_text) {
	nodes.clear();
	root = -1;
	error_text = String();
	if (p_text.length() > MAX_LENGTH) {
		error_text = "Expression too long.";
		return ERR_PARSE_ERROR;
	}
	PluralExpressionParser parser(*this, p_text);
	if (!parser.run()) {
		nodes.clear();
		root = -1;
		error_text = parser.error;
		return ERR_PARSE_ERROR;
	}
	return OK;
}

bool PluralExpression::execute(int64_t p_n, int64_t &r_value) const {
	if (root < 0) {
		return false;
	}
	return _evaluate(root, p_n, r_value);
}

bool PluralExpression::_evaluate(int32_t p_node, int64_t p_n, int64_t &r_value) const {
	const Node &node = nodes[p_node];
	switch (node.op) {
		case Op::INPUT_N:
			r_value = p_n;
			return true;
		case Op::CONSTANT:
			r_value = node.value;
			return true;
		case Op::CONDITIONAL: {
			int64_t condition = 0;
			if (!_evaluate(node.a, p_n, condition)) {
				return false;
			}
			return _evaluate(condition != 0 ? node.b : node.c, p_n, r_value);
		}
		case Op::AND:
		case Op::OR: {
			// Short-circuit as in C, so `n != 0 && 10 / n` is safe.
			int64_t left = 0;
			if (!_evaluate(node.a, p_n, left)) {
				return false;
			}
			if ((node.op == Op::AND) == (left == 0)) {
				r_value = node.op == Op::OR ? 1 : 0;
				return true;
			}
			int64_t right = 0;
			if (!_evaluate(node.b, p_n, right)) {
				return false;
			}
			r_value = right != 0 ? 1 : 0;
			return true;
		}
		default:
			break;
	}

	int64_t a = 0;
	if (!_evaluate(node.a, p_n, a)) {
		return false;
	}
	if (node.op == Op::NEGATE) {
		r_value = int64_t(0 - uint64_t(a));
		return true;
	}
	if (node.op == Op::NOT) {
		r_value = a == 0 ? 1 : 0;
		return true;
	}
	int64_t b = 0;
	if (!_evaluate(node.b, p_n, b)) {
		return false;
	}
	switch (node.op) {
		case Op::ADD:
			r_value = int64_t(uint64_t(a) + uint64_t(b));
			return true;
		case Op::SUBTRACT:
			r_value = int64_t(uint64_t(a) - uint64_t(b));
			return true;
		case Op::MULTIPLY:
			r_value = int64_t(uint64_t(a) * uint64_t(b));
			return true;
		case Op::DIVIDE:
		case Op::MODULO:
			if (b == 0) {
				return false;
			}
			if (b == -1) {
				// INT64_MIN / -1 overflows; the wrapped quotient and a zero remainder are exact otherwise.
				r_value = node.op == Op::DIVIDE ? int64_t(0 - uint64_t(a)) : 0;
				return true;
			}
			r_value = node.op == Op::DIVIDE ? a / b : a % b;
			return true;
		case Op::LESS:
			r_value = a < b;
			return true;
		case Op::LESS_EQUAL:
			r_value = a <= b;
			return true;
		case Op::GREATER:
			r_value = a > b;
			return true;
		case Op::GREATER_EQUAL:
			r_value = a >= b;
			return true;
		case Op::EQUAL:
			r_value = a == b;
			return true;
		case Op::NOT_EQUAL:
			r_value = a != b;
			return true;
		default:
			return false;
	}
}
