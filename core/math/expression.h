#pragma once

// `Expression`: parses one expression written in script syntax once and
// evaluates it any number of times against a list of input values and an
// optional base object ("self").
//
// The text is read by a tokenizer (expression_tokenizer.cpp), turned into a
// tree of nodes by a recursive operator-precedence parser
// (expression_parser.cpp) and walked by a recursive executor
// (expression_execute.cpp). Both recursions are bounded (`MAX_PARSE_DEPTH`,
// `MAX_EXECUTE_DEPTH`), so
// a hostile text gives a parse or execution error, never a stack overflow.
// The whole text must be one expression: anything after it is a parse error.
//
// Not synchronised: one object must not be parsed or executed on two threads
// at once. Evaluation calls into the base object on the calling thread.

#include "core/object/ref_counted.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

/// A parsed expression with its inputs' names, evaluated on demand.
class Expression : public RefCounted {
	ORMCLASS(Expression, RefCounted);

public:
	/// Nesting bound of the parser: brackets, calls and parentheses nested
	/// deeper than this are a parse error.
	static constexpr int MAX_PARSE_DEPTH = 256;
	/// Depth bound of the executor. Operator and postfix chains build deep
	/// trees without nesting ("1 + 1 + ... + 1"), so it is higher than the
	/// parse bound; a deeper tree fails to execute with an error.
	static constexpr int MAX_EXECUTE_DEPTH = 1024;

	/// Token kinds, in the order of their internal values.
	enum TokenType {
		TK_CURLY_BRACKET_OPEN,
		TK_CURLY_BRACKET_CLOSE,
		TK_BRACKET_OPEN,
		TK_BRACKET_CLOSE,
		TK_PARENTHESIS_OPEN,
		TK_PARENTHESIS_CLOSE,
		TK_IDENTIFIER,
		TK_BUILTIN_FUNC,
		TK_SELF,
		TK_CONSTANT,
		TK_BASIC_TYPE,
		TK_COLON,
		TK_COMMA,
		TK_PERIOD,
		TK_OP_IN,
		TK_OP_EQUAL,
		TK_OP_NOT_EQUAL,
		TK_OP_LESS,
		TK_OP_LESS_EQUAL,
		TK_OP_GREATER,
		TK_OP_GREATER_EQUAL,
		TK_OP_AND,
		TK_OP_OR,
		TK_OP_NOT,
		TK_OP_ADD,
		TK_OP_SUB,
		TK_OP_MUL,
		TK_OP_DIV,
		TK_OP_MOD,
		TK_OP_POW,
		TK_OP_SHIFT_LEFT,
		TK_OP_SHIFT_RIGHT,
		TK_OP_BIT_AND,
		TK_OP_BIT_OR,
		TK_OP_BIT_XOR,
		TK_OP_BIT_INVERT,
		TK_INPUT,
		TK_EOF,
		TK_ERROR,
		TK_MAX
	};

	/// One token: its kind and, for identifiers, constants, types and
	/// inputs, its value.
	struct Token {
		TokenType type = TK_EOF;
		Variant value;
	};

	/// Node kinds of the parsed tree.
	enum NodeType {
		NODE_INPUT,
		NODE_CONSTANT,
		NODE_SELF,
		NODE_OPERATOR,
		NODE_INDEX,
		NODE_NAMED_INDEX,
		NODE_ARRAY,
		NODE_DICTIONARY,
		NODE_CONSTRUCTOR,
		NODE_BUILTIN_FUNC,
		NODE_CALL,
	};

	/// A node of the tree. Owned by the expression's node list; nodes refer
	/// to each other without owning.
	struct ENode {
		NodeType type;
		explicit ENode(NodeType p_type) :
				type(p_type) {}
		virtual ~ENode() = default;
	};

	struct InputNode : ENode {
		/// Position in the input array.
		int index = 0;
		InputNode() :
				ENode(NODE_INPUT) {}
	};
	struct ConstantNode : ENode {
		Variant value;
		ConstantNode() :
				ENode(NODE_CONSTANT) {}
	};
	struct SelfNode : ENode {
		SelfNode() :
				ENode(NODE_SELF) {}
	};
	struct OperatorNode : ENode {
		Variant::Operator op = Variant::OP_ADD;
		/// The operand (unary operators), or the left and right operands.
		ENode *nodes[2] = { nullptr, nullptr };
		OperatorNode() :
				ENode(NODE_OPERATOR) {}
	};
	struct IndexNode : ENode {
		ENode *base = nullptr;
		ENode *index = nullptr;
		IndexNode() :
				ENode(NODE_INDEX) {}
	};
	struct NamedIndexNode : ENode {
		ENode *base = nullptr;
		StringName name;
		NamedIndexNode() :
				ENode(NODE_NAMED_INDEX) {}
	};
	struct ArrayNode : ENode {
		Vector<ENode *> array;
		ArrayNode() :
				ENode(NODE_ARRAY) {}
	};
	struct DictionaryNode : ENode {
		/// Keys and values alternating.
		Vector<ENode *> dict;
		DictionaryNode() :
				ENode(NODE_DICTIONARY) {}
	};
	struct ConstructorNode : ENode {
		Variant::Type data_type = Variant::NIL;
		Vector<ENode *> arguments;
		ConstructorNode() :
				ENode(NODE_CONSTRUCTOR) {}
	};
	struct BuiltinFuncNode : ENode {
		StringName func;
		Vector<ENode *> arguments;
		BuiltinFuncNode() :
				ENode(NODE_BUILTIN_FUNC) {}
	};
	struct CallNode : ENode {
		ENode *base = nullptr;
		StringName method;
		Vector<ENode *> arguments;
		CallNode() :
				ENode(NODE_CALL) {}
	};

	Expression() = default;
	~Expression() override;

	/// Parses `p_expression`, whose identifiers named in `p_input_names`
	/// stand for the inputs by position. `ERR_INVALID_PARAMETER` (with the
	/// message in `get_error_text`) when the text is not one expression.
	Error parse(const String &p_expression, const Vector<String> &p_input_names = Vector<String>());
	/// Evaluates the parsed tree. Refused (nil, with a report) after a failed
	/// or missing parse. A failing evaluation sets `has_execute_failed` and
	/// the error text and, with `p_show_error`, reports it and gives nil.
	/// `p_const_calls_only` allows only constant methods in calls.
	Variant execute(const Array &p_inputs = Array(), Object *p_base = nullptr, bool p_show_error = true, bool p_const_calls_only = false);
	/// Whether the last `execute` failed.
	bool has_execute_failed() const { return execute_error; }
	/// The parse error after a failed `parse`, the evaluation error after a
	/// failed `execute`, else the text of the last such failure.
	String get_error_text() const { return error_str; }

	/// The root of the parsed tree (null without a successful parse); for tests.
	const ENode *get_root() const { return root; }

protected:
	static void _bind_methods();

private:
	/// A pending element of one level's operator list.
	struct ParseEntry {
		bool is_op = false;
		Variant::Operator op = Variant::OP_ADD;
		ENode *node = nullptr;
	};

	String expression;
	/// Index of the next character for the tokenizer.
	int str_ofs = 0;
	String error_str;
	bool error_set = true;
	ENode *root = nullptr;
	/// Every node made by the last parse (owned; freed together).
	LocalVector<ENode *> nodes;
	Vector<String> input_names;
	bool execute_error = false;
	/// Nesting of the parser calls in progress.
	int parse_depth = 0;

	/// Records the first error of a parse; later ones are dropped.
	void _set_error(const String &p_err);
	/// Reads the next token at `str_ofs` and advances past it.
	Error _get_token(Token &r_token);
	/// One expression from `str_ofs`; null once an error is recorded.
	ENode *_parse_expression();
	/// The argument list after "(" up to and including ")".
	bool _parse_arguments(Vector<ENode *> &r_arguments);
	/// The operand list resolved by priority into one node.
	ENode *_resolve_operators(LocalVector<ParseEntry> &p_list);
	void _clear_nodes();

	template <class T>
	T *alloc_node() {
		T *node = memnew(T);
		nodes.push_back(node);
		return node;
	}

	/// Evaluates `p_node` into `r_ret`; true on failure with the reason in `r_error_str`.
	bool _execute(const Array &p_inputs, Object *p_instance, ENode *p_node, Variant &r_ret, bool p_const_calls_only, String &r_error_str, int p_depth);
	/// Evaluates each node of `p_nodes` into `r_values`; true on the first failure.
	bool _execute_list(const Array &p_inputs, Object *p_instance, const Vector<ENode *> &p_nodes, Vector<Variant> &r_values, bool p_const_calls_only, String &r_error_str, int p_depth);
};
