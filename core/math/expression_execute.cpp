// The executor of `Expression`: a recursive walk of the parsed tree, children
// first and left to right, stopping at the first failure.

#include "core/math/expression.h"

#include "core/error/error_macros.h"
#include "core/math/expression_services.h"
#include "core/object/call_error.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

namespace {

String tool_text(const char *p_message) {
	return translate_tool_text(String(p_message), String());
}

/// The text of a failed utility-function call.
String describe_call_error(const StringName &p_function, const Variant **p_args, int p_argcount, const CallError &p_error) {
	switch (p_error.error) {
		case CallError::CALL_ERROR_INVALID_METHOD:
			return vformat("Invalid call to function '%s'. The function does not exist.", String(p_function));
		case CallError::CALL_ERROR_INVALID_ARGUMENT: {
			const String given = (p_error.argument >= 0 && p_error.argument < p_argcount) ? Variant::get_type_name(p_args[p_error.argument]->get_type()) : String("?");
			const String expected = (p_error.expected >= 0 && p_error.expected < Variant::VARIANT_MAX) ? Variant::get_type_name(Variant::Type(p_error.expected)) : String("?");
			return vformat("Invalid type in function '%s'. Cannot convert argument %d from %s to %s.", String(p_function), int64_t(p_error.argument) + 1, given, expected);
		}
		case CallError::CALL_ERROR_TOO_MANY_ARGUMENTS:
		case CallError::CALL_ERROR_TOO_FEW_ARGUMENTS:
			return vformat("Invalid call to function '%s'. Expected %d argument(s).", String(p_function), int64_t(p_error.expected));
		case CallError::CALL_ERROR_INSTANCE_IS_NULL:
			return vformat("Attempt to call function '%s' on a null instance.", String(p_function));
		case CallError::CALL_ERROR_METHOD_NOT_CONST:
			return vformat("Attempt to call non-const function '%s' in a constant context.", String(p_function));
		default:
			return vformat("Bug: call to function '%s' failed.", String(p_function));
	}
}

/// Pointers to each value, for the calls that take an argument array.
LocalVector<const Variant *> pointers_to(const Vector<Variant> &p_values) {
	LocalVector<const Variant *> pointers;
	pointers.resize(uint32_t(p_values.size()));
	for (int64_t i = 0; i < p_values.size(); i++) {
		pointers[uint32_t(i)] = &p_values[i];
	}
	return pointers;
}

} // namespace

bool Expression::_execute_list(const Array &p_inputs, Object *p_instance, const Vector<ENode *> &p_nodes, Vector<Variant> &r_values, bool p_const_calls_only, String &r_error_str, int p_depth) {
	r_values.resize(p_nodes.size());
	Variant *w = r_values.ptrw();
	for (int64_t i = 0; i < p_nodes.size(); i++) {
		if (_execute(p_inputs, p_instance, p_nodes[i], w[i], p_const_calls_only, r_error_str, p_depth)) {
			return true;
		}
	}
	return false;
}

bool Expression::_execute(const Array &p_inputs, Object *p_instance, ENode *p_node, Variant &r_ret, bool p_const_calls_only, String &r_error_str, int p_depth) {
	if (p_depth > MAX_EXECUTE_DEPTH) {
		r_error_str = "Expression is nested too deeply to execute.";
		return true;
	}
	const int depth = p_depth + 1;

	switch (p_node->type) {
		case NODE_INPUT: {
			const InputNode *in = static_cast<const InputNode *>(p_node);
			if (in->index < 0 || in->index >= p_inputs.size()) {
				r_error_str = vformat(tool_text("Invalid input %d (not passed) in expression"), in->index);
				return true;
			}
			r_ret = p_inputs[in->index];
		} break;
		case NODE_CONSTANT:
			r_ret = static_cast<const ConstantNode *>(p_node)->value;
			break;
		case NODE_SELF:
			if (p_instance == nullptr) {
				r_error_str = tool_text("self can't be used because instance is null (not passed)");
				return true;
			}
			r_ret = Variant(p_instance);
			break;
		case NODE_OPERATOR: {
			const OperatorNode *op = static_cast<const OperatorNode *>(p_node);
			Variant a;
			if (_execute(p_inputs, p_instance, op->nodes[0], a, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			Variant b;
			if (op->nodes[1] != nullptr && _execute(p_inputs, p_instance, op->nodes[1], b, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			bool valid = true;
			Variant::evaluate(op->op, a, b, r_ret, valid);
			if (!valid) {
				r_error_str = vformat(tool_text("Invalid operands to operator %s, %s and %s."), Variant::get_operator_name(op->op),
						Variant::get_type_name(a.get_type()), Variant::get_type_name(b.get_type()));
				return true;
			}
		} break;
		case NODE_INDEX: {
			const IndexNode *index = static_cast<const IndexNode *>(p_node);
			Variant base;
			if (_execute(p_inputs, p_instance, index->base, base, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			Variant idx;
			if (_execute(p_inputs, p_instance, index->index, idx, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			bool valid = false;
			r_ret = base.get(idx, &valid);
			if (!valid) {
				r_error_str = vformat(tool_text("Invalid index of type %s for base type %s"), Variant::get_type_name(idx.get_type()), Variant::get_type_name(base.get_type()));
				return true;
			}
		} break;
		case NODE_NAMED_INDEX: {
			const NamedIndexNode *named = static_cast<const NamedIndexNode *>(p_node);
			Variant base;
			if (_execute(p_inputs, p_instance, named->base, base, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			bool valid = false;
			r_ret = base.get_named(named->name, valid);
			if (!valid) {
				r_error_str = vformat(tool_text("Invalid named index '%s' for base type %s"), String(named->name), Variant::get_type_name(base.get_type()));
				return true;
			}
		} break;
		case NODE_ARRAY: {
			const ArrayNode *array_node = static_cast<const ArrayNode *>(p_node);
			Array array;
			array.resize(array_node->array.size());
			for (int64_t i = 0; i < array_node->array.size(); i++) {
				Variant value;
				if (_execute(p_inputs, p_instance, array_node->array[i], value, p_const_calls_only, r_error_str, depth)) {
					return true;
				}
				array.set(i, value);
			}
			r_ret = array;
		} break;
		case NODE_DICTIONARY: {
			const DictionaryNode *dictionary_node = static_cast<const DictionaryNode *>(p_node);
			Dictionary dictionary;
			for (int64_t i = 0; i + 1 < dictionary_node->dict.size(); i += 2) {
				Variant key;
				if (_execute(p_inputs, p_instance, dictionary_node->dict[i], key, p_const_calls_only, r_error_str, depth)) {
					return true;
				}
				Variant value;
				if (_execute(p_inputs, p_instance, dictionary_node->dict[i + 1], value, p_const_calls_only, r_error_str, depth)) {
					return true;
				}
				dictionary[key] = value;
			}
			r_ret = dictionary;
		} break;
		case NODE_CONSTRUCTOR: {
			const ConstructorNode *constructor = static_cast<const ConstructorNode *>(p_node);
			Vector<Variant> arguments;
			if (_execute_list(p_inputs, p_instance, constructor->arguments, arguments, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			LocalVector<const Variant *> pointers = pointers_to(arguments);
			CallError ce;
			ce.error = CallError::CALL_OK;
			Variant::construct(constructor->data_type, r_ret, pointers.ptr(), int(pointers.size()), ce);
			if (ce.error != CallError::CALL_OK) {
				r_error_str = vformat(tool_text("Invalid arguments to construct '%s'"), Variant::get_type_name(constructor->data_type));
				return true;
			}
		} break;
		case NODE_BUILTIN_FUNC: {
			const BuiltinFuncNode *function = static_cast<const BuiltinFuncNode *>(p_node);
			Vector<Variant> arguments;
			if (_execute_list(p_inputs, p_instance, function->arguments, arguments, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			LocalVector<const Variant *> pointers = pointers_to(arguments);
			r_ret = Variant();
			CallError ce;
			ce.error = CallError::CALL_ERROR_INVALID_METHOD;
			const ExpressionServices &services = expression_services();
			if (services.call_utility != nullptr) {
				ce.error = CallError::CALL_OK;
				services.call_utility(function->func, &r_ret, pointers.ptr(), int(pointers.size()), ce);
			}
			if (ce.error != CallError::CALL_OK) {
				r_error_str = "Builtin call failed: " + describe_call_error(function->func, pointers.ptr(), int(pointers.size()), ce);
				return true;
			}
		} break;
		case NODE_CALL: {
			const CallNode *call = static_cast<const CallNode *>(p_node);
			Variant base;
			if (_execute(p_inputs, p_instance, call->base, base, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			Vector<Variant> arguments;
			if (_execute_list(p_inputs, p_instance, call->arguments, arguments, p_const_calls_only, r_error_str, depth)) {
				return true;
			}
			LocalVector<const Variant *> pointers = pointers_to(arguments);
			CallError ce;
			ce.error = CallError::CALL_OK;
			const ExpressionServices &services = expression_services();
			if (base.get_type() == Variant::OBJECT) {
				Object *object = base.get_validated_object();
				if (object == nullptr) {
					ce.error = CallError::CALL_ERROR_INSTANCE_IS_NULL;
				} else if (p_const_calls_only) {
					r_ret = object->call_const(call->method, pointers.ptr(), int(pointers.size()), ce);
				} else {
					r_ret = object->callp(call->method, pointers.ptr(), int(pointers.size()), ce);
				}
			} else {
				bool is_const = false;
				if (services.find_builtin_method == nullptr || services.call_builtin_method == nullptr ||
						!services.find_builtin_method(base.get_type(), call->method, is_const)) {
					ce.error = CallError::CALL_ERROR_INVALID_METHOD;
				} else if (p_const_calls_only && !is_const) {
					ce.error = CallError::CALL_ERROR_METHOD_NOT_CONST;
				} else {
					services.call_builtin_method(base, call->method, pointers.ptr(), int(pointers.size()), r_ret, ce);
				}
			}
			if (ce.error != CallError::CALL_OK) {
				r_error_str = vformat(tool_text("On call to '%s':"), String(call->method));
				return true;
			}
		} break;
	}
	return false;
}

Variant Expression::execute(const Array &p_inputs, Object *p_base, bool p_show_error, bool p_const_calls_only) {
	ERR_FAIL_COND_V_MSG(error_set, Variant(), vformat("There was previously a parse error: %s.", error_str));

	execute_error = false;
	Variant output;
	String error_text;
	const bool failed = _execute(p_inputs, p_base, root, output, p_const_calls_only, error_text, 0);
	if (failed) {
		execute_error = true;
		error_str = error_text;
		ERR_FAIL_COND_V_MSG(p_show_error, Variant(), error_str);
	}
	return output;
}
