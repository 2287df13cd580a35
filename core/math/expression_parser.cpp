// The parser of `Expression`: recursive descent for operands and postfix
// chains, then an operator list resolved by priority.

#include "core/math/expression.h"

#include "core/error/error_macros.h"
#include "core/math/expression_services.h"
#include "core/string/vformat.h"

namespace {

/// The `Variant` operator of an operator token (kinds `TK_OP_IN` to
/// `TK_OP_BIT_INVERT`, in that order).
constexpr Variant::Operator token_operators[] = {
	Variant::OP_IN,
	Variant::OP_EQUAL,
	Variant::OP_NOT_EQUAL,
	Variant::OP_LESS,
	Variant::OP_LESS_EQUAL,
	Variant::OP_GREATER,
	Variant::OP_GREATER_EQUAL,
	Variant::OP_AND,
	Variant::OP_OR,
	Variant::OP_NOT,
	Variant::OP_ADD,
	Variant::OP_SUBTRACT,
	Variant::OP_MULTIPLY,
	Variant::OP_DIVIDE,
	Variant::OP_MODULE,
	Variant::OP_POWER,
	Variant::OP_SHIFT_LEFT,
	Variant::OP_SHIFT_RIGHT,
	Variant::OP_BIT_AND,
	Variant::OP_BIT_OR,
	Variant::OP_BIT_XOR,
	Variant::OP_BIT_NEGATE,
};
static_assert(sizeof(token_operators) / sizeof(token_operators[0]) == Expression::TK_OP_BIT_INVERT - Expression::TK_OP_IN + 1);

/// Binding priority of an operator (lower binds tighter) and whether it is
/// unary; −1 for an operator no token produces.
int operator_priority(Variant::Operator p_op, bool &r_unary) {
	r_unary = false;
	switch (p_op) {
		case Variant::OP_POWER:
			return 0;
		case Variant::OP_BIT_NEGATE:
			r_unary = true;
			return 1;
		case Variant::OP_NEGATE:
			r_unary = true;
			return 2;
		case Variant::OP_MULTIPLY:
		case Variant::OP_DIVIDE:
		case Variant::OP_MODULE:
			return 3;
		case Variant::OP_ADD:
		case Variant::OP_SUBTRACT:
			return 4;
		case Variant::OP_SHIFT_LEFT:
		case Variant::OP_SHIFT_RIGHT:
			return 5;
		case Variant::OP_BIT_AND:
			return 6;
		case Variant::OP_BIT_XOR:
			return 7;
		case Variant::OP_BIT_OR:
			return 8;
		case Variant::OP_EQUAL:
		case Variant::OP_NOT_EQUAL:
		case Variant::OP_LESS:
		case Variant::OP_LESS_EQUAL:
		case Variant::OP_GREATER:
		case Variant::OP_GREATER_EQUAL:
			return 9;
		case Variant::OP_IN:
			return 11;
		case Variant::OP_NOT:
			r_unary = true;
			return 12;
		case Variant::OP_AND:
			return 13;
		case Variant::OP_OR:
			return 14;
		default:
			return -1;
	}
}

/// Counts one level of parser nesting for as long as it lives.
struct DepthGuard {
	int &depth;
	explicit DepthGuard(int &p_depth) :
			depth(p_depth) { depth++; }
	~DepthGuard() { depth--; }
};

} // namespace

void Expression::_set_error(const String &p_err) {
	if (error_set) {
		return;
	}
	error_str = p_err;
	error_set = true;
}

bool Expression::_parse_arguments(Vector<ENode *> &r_arguments) {
	for (;;) {
		const int saved = str_ofs;
		Token token;
		_get_token(token);
		if (error_set) {
			return false;
		}
		if (token.type == TK_PARENTHESIS_CLOSE) {
			return true;
		}
		str_ofs = saved;
		ENode *argument = _parse_expression();
		if (argument == nullptr) {
			return false;
		}
		r_arguments.push_back(argument);

		const int after = str_ofs;
		_get_token(token);
		if (error_set) {
			return false;
		}
		if (token.type == TK_COMMA) {
			continue;
		}
		if (token.type == TK_PARENTHESIS_CLOSE) {
			str_ofs = after;
			continue;
		}
		_set_error("Expected ',' or ')'");
		return false;
	}
}

Expression::ENode *Expression::_parse_expression() {
	DepthGuard guard(parse_depth);
	if (parse_depth > MAX_PARSE_DEPTH) {
		_set_error("Expression is nested too deeply.");
		return nullptr;
	}

	LocalVector<ParseEntry> list;
	for (;;) {
		// 1. An operand, after any prefix operators.
		Token token;
		_get_token(token);
		if (error_set) {
			return nullptr;
		}
		ENode *expr = nullptr;
		switch (token.type) {
			case TK_CURLY_BRACKET_OPEN: {
				DictionaryNode *dictionary = alloc_node<DictionaryNode>();
				for (;;) {
					const int saved = str_ofs;
					_get_token(token);
					if (error_set) {
						return nullptr;
					}
					if (token.type == TK_CURLY_BRACKET_CLOSE) {
						break;
					}
					str_ofs = saved;
					ENode *key = _parse_expression();
					if (key == nullptr) {
						return nullptr;
					}
					_get_token(token);
					if (error_set) {
						return nullptr;
					}
					if (token.type != TK_COLON) {
						_set_error("Expected ':'");
						return nullptr;
					}
					ENode *value = _parse_expression();
					if (value == nullptr) {
						return nullptr;
					}
					dictionary->dict.push_back(key);
					dictionary->dict.push_back(value);

					const int after = str_ofs;
					_get_token(token);
					if (error_set) {
						return nullptr;
					}
					if (token.type == TK_CURLY_BRACKET_CLOSE) {
						str_ofs = after;
					} else if (token.type != TK_COMMA) {
						_set_error("Expected ',' or '}'");
						return nullptr;
					}
				}
				expr = dictionary;
			} break;
			case TK_BRACKET_OPEN: {
				ArrayNode *array = alloc_node<ArrayNode>();
				for (;;) {
					const int saved = str_ofs;
					_get_token(token);
					if (error_set) {
						return nullptr;
					}
					if (token.type == TK_BRACKET_CLOSE) {
						break;
					}
					str_ofs = saved;
					ENode *element = _parse_expression();
					if (element == nullptr) {
						return nullptr;
					}
					array->array.push_back(element);

					const int after = str_ofs;
					_get_token(token);
					if (error_set) {
						return nullptr;
					}
					if (token.type == TK_BRACKET_CLOSE) {
						str_ofs = after;
					} else if (token.type != TK_COMMA) {
						_set_error("Expected ',' or ']'");
						return nullptr;
					}
				}
				expr = array;
			} break;
			case TK_PARENTHESIS_OPEN: {
				expr = _parse_expression();
				if (expr == nullptr) {
					return nullptr;
				}
				_get_token(token);
				if (error_set) {
					return nullptr;
				}
				if (token.type != TK_PARENTHESIS_CLOSE) {
					_set_error("Expected ')'");
					return nullptr;
				}
			} break;
			case TK_IDENTIFIER: {
				const String identifier = token.value;
				const int saved = str_ofs;
				_get_token(token);
				if (error_set) {
					return nullptr;
				}
				if (token.type == TK_PARENTHESIS_OPEN) {
					CallNode *call = alloc_node<CallNode>();
					call->base = alloc_node<SelfNode>();
					call->method = StringName(identifier);
					if (!_parse_arguments(call->arguments)) {
						return nullptr;
					}
					expr = call;
					break;
				}
				str_ofs = saved;
				const int64_t input = input_names.find(identifier);
				if (input >= 0) {
					InputNode *input_node = alloc_node<InputNode>();
					input_node->index = int(input);
					expr = input_node;
				} else {
					NamedIndexNode *named = alloc_node<NamedIndexNode>();
					named->base = alloc_node<SelfNode>();
					named->name = StringName(identifier);
					expr = named;
				}
			} break;
			case TK_BUILTIN_FUNC: {
				const String name = token.value;
				_get_token(token);
				if (error_set) {
					return nullptr;
				}
				if (token.type != TK_PARENTHESIS_OPEN) {
					_set_error("Expected '('");
					return nullptr;
				}
				BuiltinFuncNode *function = alloc_node<BuiltinFuncNode>();
				function->func = StringName(name);
				if (!_parse_arguments(function->arguments)) {
					return nullptr;
				}
				int expected = 0;
				bool is_vararg = false;
				const ExpressionServices &services = expression_services();
				if (services.find_utility == nullptr || !services.find_utility(function->func, expected, is_vararg)) {
					expected = 0;
					is_vararg = false;
				}
				if (!is_vararg && function->arguments.size() != expected) {
					_set_error("Builtin func '" + name + "' expects " + String::num_int64(expected) + " argument(s).");
					return nullptr;
				}
				expr = function;
			} break;
			case TK_SELF:
				expr = alloc_node<SelfNode>();
				break;
			case TK_CONSTANT: {
				ConstantNode *constant = alloc_node<ConstantNode>();
				constant->value = token.value;
				expr = constant;
			} break;
			case TK_BASIC_TYPE: {
				const Variant::Type type = Variant::Type(int64_t(token.value));
				_get_token(token);
				if (error_set) {
					return nullptr;
				}
				if (token.type != TK_PARENTHESIS_OPEN) {
					_set_error("Expected '('");
					return nullptr;
				}
				ConstructorNode *constructor = alloc_node<ConstructorNode>();
				constructor->data_type = type;
				if (!_parse_arguments(constructor->arguments)) {
					return nullptr;
				}
				expr = constructor;
			} break;
			case TK_OP_NOT:
			case TK_OP_SUB:
			case TK_OP_BIT_INVERT: {
				ParseEntry entry;
				entry.is_op = true;
				entry.op = token.type == TK_OP_NOT ? Variant::OP_NOT : (token.type == TK_OP_SUB ? Variant::OP_NEGATE : Variant::OP_BIT_NEGATE);
				list.push_back(entry);
				continue;
			}
			case TK_INPUT: {
				InputNode *input_node = alloc_node<InputNode>();
				input_node->index = int(int64_t(token.value));
				expr = input_node;
			} break;
			default:
				_set_error("Expected expression.");
				return nullptr;
		}

		// 2. Postfix chain: indexing, members and method calls.
		for (;;) {
			const int saved = str_ofs;
			_get_token(token);
			if (error_set) {
				return nullptr;
			}
			if (token.type == TK_BRACKET_OPEN) {
				IndexNode *index = alloc_node<IndexNode>();
				index->base = expr;
				index->index = _parse_expression();
				if (index->index == nullptr) {
					return nullptr;
				}
				_get_token(token);
				if (error_set) {
					return nullptr;
				}
				if (token.type != TK_BRACKET_CLOSE) {
					_set_error("Expected ']' at end of index.");
					return nullptr;
				}
				expr = index;
			} else if (token.type == TK_PERIOD) {
				_get_token(token);
				if (error_set) {
					return nullptr;
				}
				if (token.type != TK_IDENTIFIER && token.type != TK_BUILTIN_FUNC) {
					_set_error("Expected identifier after '.'");
					return nullptr;
				}
				const StringName name = StringName(String(token.value));
				const int after_name = str_ofs;
				_get_token(token);
				if (error_set) {
					return nullptr;
				}
				if (token.type == TK_PARENTHESIS_OPEN) {
					CallNode *call = alloc_node<CallNode>();
					call->base = expr;
					call->method = name;
					if (!_parse_arguments(call->arguments)) {
						return nullptr;
					}
					expr = call;
				} else {
					str_ofs = after_name;
					NamedIndexNode *named = alloc_node<NamedIndexNode>();
					named->base = expr;
					named->name = name;
					expr = named;
				}
			} else {
				str_ofs = saved;
				break;
			}
		}
		ParseEntry operand;
		operand.node = expr;
		list.push_back(operand);

		// 3. A binary operator continues the list; anything else ends it.
		const int saved = str_ofs;
		_get_token(token);
		if (error_set) {
			return nullptr;
		}
		if (token.type >= TK_OP_IN && token.type <= TK_OP_BIT_INVERT) {
			ParseEntry entry;
			entry.is_op = true;
			entry.op = token_operators[token.type - TK_OP_IN];
			list.push_back(entry);
			continue;
		}
		str_ofs = saved;
		break;
	}

	// 4. Resolution: the tightest-binding operator first, leftmost among
	// equals. Operators are never created while resolving, so taking every
	// operator of priority 0 from left to right, then of priority 1, and so
	// on, is that same order. The entries form a linked list, so each step
	// is constant work and a long list resolves in linear time.
	constexpr int PRIORITY_COUNT = 15;
	const uint32_t count = list.size();
	LocalVector<int> next;
	LocalVector<int> prev;
	next.resize(count);
	prev.resize(count);
	LocalVector<int> by_priority[PRIORITY_COUNT];
	LocalVector<bool> unary;
	unary.resize(count);
	for (uint32_t i = 0; i < count; i++) {
		next[i] = i + 1 < count ? int(i + 1) : -1;
		prev[i] = int(i) - 1;
		unary[i] = false;
		if (list[i].is_op) {
			bool is_unary = false;
			const int priority = operator_priority(list[i].op, is_unary);
			if (priority < 0) {
				_set_error("Parser bug, invalid operator in expression: " + String::num_int64(list[i].op));
				return nullptr;
			}
			unary[i] = is_unary;
			by_priority[priority].push_back(int(i));
		}
	}
	int head = 0;
	uint32_t remaining = count;
	auto unlink = [&](int p_entry) {
		if (prev[p_entry] >= 0) {
			next[prev[p_entry]] = next[p_entry];
		} else {
			head = next[p_entry];
		}
		if (next[p_entry] >= 0) {
			prev[next[p_entry]] = prev[p_entry];
		}
		remaining--;
	};

	for (int priority = 0; priority < PRIORITY_COUNT && remaining > 1; priority++) {
		for (int at : by_priority[priority]) {
			if (!list[at].is_op) {
				continue; // consumed by a run of prefix operators
			}
			if (unary[at]) {
				int operand = at;
				while (list[operand].is_op) {
					operand = next[operand];
					if (operand < 0) {
						_set_error("Unexpected end of expression...");
						return nullptr;
					}
				}
				// A run of prefix operators applies right to left.
				for (int i = prev[operand];; i = prev[i]) {
					OperatorNode *op = alloc_node<OperatorNode>();
					op->op = list[i].op;
					op->nodes[0] = list[next[i]].node;
					list[i].is_op = false;
					list[i].node = op;
					unlink(next[i]);
					if (i == at) {
						break;
					}
				}
			} else {
				const int before = prev[at];
				const int after = next[at];
				if (before < 0 || after < 0) {
					_set_error("Parser bug...");
					ERR_FAIL_V(nullptr);
				}
				if (list[before].is_op) {
					_set_error("Parser bug...");
					ERR_FAIL_V(nullptr);
				}
				if (list[after].is_op) {
					_set_error("Unexpected two consecutive operators.");
					return nullptr;
				}
				OperatorNode *op = alloc_node<OperatorNode>();
				op->op = list[at].op;
				op->nodes[0] = list[before].node;
				op->nodes[1] = list[after].node;
				list[before].node = op;
				list[at].is_op = false;
				unlink(at);
				unlink(after);
			}
		}
	}
	if (remaining > 1) {
		// Operands left side by side (a prefix operator where a binary one belongs).
		_set_error("Yet another parser bug....");
		ERR_FAIL_V(nullptr);
	}
	return list[head].node;
}

void Expression::_clear_nodes() {
	// A flat list, freed in a loop: no recursion however many nodes a long
	// text produced.
	for (ENode *node : nodes) {
		memdelete(node);
	}
	nodes.clear();
	root = nullptr;
}

Expression::~Expression() {
	_clear_nodes();
}

Error Expression::parse(const String &p_expression, const Vector<String> &p_input_names) {
	_clear_nodes();
	error_str = String();
	error_set = false;
	str_ofs = 0;
	parse_depth = 0;
	input_names = p_input_names;
	expression = p_expression;

	root = _parse_expression();
	if (!error_set) {
		// The whole text must be one expression.
		Token token;
		_get_token(token);
		if (!error_set && token.type != TK_EOF) {
			_set_error("Expected end of expression.");
		}
	}
	if (error_set) {
		_clear_nodes();
		return ERR_INVALID_PARAMETER;
	}
	return OK;
}
