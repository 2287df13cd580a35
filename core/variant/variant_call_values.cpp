#include "core/variant/variant_call_values.h"

#include "core/error/error_macros.h"
#include "core/object/object.h"
#include "core/object/object_extras.h"
#include "core/os/os.h"
#include "core/string/char_utils.h"
#include "core/templates/list.h"
#include "core/variant/callable_bind.h"
#include "core/variant/variant_traits.h"

// ---------------------------------------------------------------------------
// String.
// ---------------------------------------------------------------------------

int string_find(const String &p_self, const String &p_what, int p_from) {
	return p_self.find(p_what, p_from);
}

int string_findn(const String &p_self, const String &p_what, int p_from) {
	return p_self.findn(p_what, p_from);
}

int string_rfind(const String &p_self, const String &p_what, int p_from) {
	return p_self.rfind(p_what, p_from);
}

bool string_begins_with(const String &p_self, const String &p_text) {
	return p_self.begins_with(p_text);
}

bool string_ends_with(const String &p_self, const String &p_text) {
	return p_self.ends_with(p_text);
}

String string_replace(const String &p_self, const String &p_key, const String &p_with) {
	return p_self.replace(p_key, p_with);
}

String string_remove_chars(const String &p_self, const String &p_chars) {
	return p_self.remove_chars(p_chars);
}

Vector<String> string_split(const String &p_self, const String &p_splitter, bool p_allow_empty, int p_maxsplit) {
	return p_self.split(p_splitter, p_allow_empty, p_maxsplit);
}

String string_trim_prefix(const String &p_self, const String &p_prefix) {
	return p_self.trim_prefix(p_prefix);
}

String string_trim_suffix(const String &p_self, const String &p_suffix) {
	return p_self.trim_suffix(p_suffix);
}

uint32_t string_hash(const String &p_self) {
	return p_self.hash();
}

int64_t string_to_int(const String &p_self) {
	return p_self.to_int();
}

double string_to_float(const String &p_self) {
	return p_self.to_float();
}

bool string_contains(const String &p_self, const String &p_what) {
	return p_self.find(p_what, 0) != -1;
}

bool string_containsn(const String &p_self, const String &p_what) {
	return p_self.findn(p_what, 0) != -1;
}

String string_dedent(const String &p_self) {
	const Vector<String> lines = p_self.split("\n");
	// The indentation of the first line that has more than white space.
	String indentation;
	for (const String &line : lines) {
		int i = 0;
		while (i < line.length() && (line[i] == ' ' || line[i] == '\t')) {
			i++;
		}
		if (i < line.length()) {
			indentation = line.substr(0, i);
			break;
		}
	}
	if (indentation.is_empty()) {
		return p_self;
	}
	String result;
	for (int n = 0; n < lines.size(); n++) {
		const String &line = lines[n];
		if (n > 0) {
			result += "\n";
		}
		if (line.begins_with(indentation)) {
			result += line.substr(indentation.length());
		} else {
			// A shorter run of white space (a blank line) loses all it has
			// of the indentation; any other line stays as it is.
			int i = 0;
			while (i < line.length() && i < indentation.length() && line[i] == indentation[i]) {
				i++;
			}
			result += i == line.length() ? String() : line;
		}
	}
	return result;
}

Vector<uint8_t> string_to_multibyte_char_buffer(const String &p_self, const String &p_encoding) {
	const OS *os = OS::get_singleton();
	ERR_FAIL_NULL_V(os, Vector<uint8_t>());
	return os->string_to_multibyte(p_encoding, p_self);
}

String string_num_scientific(double p_number) {
	return String::num_scientific(p_number);
}

String string_chr(char32_t p_char) {
	String result;
	const char32_t text[2] = { p_char, 0 };
	// Validates like any UTF-32 input: NUL, surrogates and values past
	// U+10FFFF are reported and become U+FFFD.
	result.append_utf32(Span<char32_t>(text, 1));
	return result;
}

// ---------------------------------------------------------------------------
// Callable and Signal.
// ---------------------------------------------------------------------------

int64_t callable_get_object_id(const Callable &p_self) {
	return int64_t(uint64_t(p_self.get_object_id()));
}

int callable_get_argument_count(const Callable &p_self) {
	return p_self.get_argument_count(nullptr);
}

int64_t signal_get_object_id(const Signal &p_self) {
	return int64_t(uint64_t(p_self.get_object_id()));
}

// The reports name the operation, as the emitter-side guards would.
#define SIGNAL_EMITTER_OR_REPORT(m_function, m_retval)                              \
	Object *obj = p_self.get_object();                                              \
	if (unlikely(obj == nullptr)) {                                                 \
		report_error(m_function, __FILE__, __LINE__, "Parameter \"obj\" is null."); \
		return m_retval;                                                            \
	} else                                                                          \
		((void)0)

Error signal_connect(const Signal &p_self, const Callable &p_callable, uint32_t p_flags) {
	SIGNAL_EMITTER_OR_REPORT("connect", ERR_UNCONFIGURED);
	return obj->connect(p_self.get_name(), p_callable, p_flags);
}

void signal_disconnect(const Signal &p_self, const Callable &p_callable) {
	SIGNAL_EMITTER_OR_REPORT("disconnect", );
	obj->_disconnect(p_self.get_name(), p_callable, false);
}

bool signal_is_connected(const Signal &p_self, const Callable &p_callable) {
	SIGNAL_EMITTER_OR_REPORT("is_connected", false);
	return obj->is_connected(p_self.get_name(), p_callable);
}

bool signal_has_connections(const Signal &p_self) {
	SIGNAL_EMITTER_OR_REPORT("has_connections", false);
	return obj->has_connections(p_self.get_name());
}

#undef SIGNAL_EMITTER_OR_REPORT

Array signal_get_connections(const Signal &p_self) {
	Array result;
	Object *obj = p_self.get_object();
	if (obj == nullptr) {
		return result;
	}
	List<Connection> connections;
	obj->get_signal_connection_list(p_self.get_name(), &connections);
	for (const Connection &connection : connections) {
		Dictionary entry;
		entry["signal"] = connection.signal;
		entry["callable"] = connection.callable;
		entry["flags"] = int64_t(connection.flags);
		result.push_back(entry);
	}
	return result;
}

// ---------------------------------------------------------------------------
// Array.
// ---------------------------------------------------------------------------

Variant array_get(const Array &p_self, int64_t p_index) {
	const int64_t size = p_self.size();
	if (unlikely(p_index < 0 || p_index >= size)) {
		report_index_error("func_Array_get", __FILE__, __LINE__, p_index, size, "p_index", "p_instance->size()");
		return Variant();
	}
	return p_self[p_index];
}

void array_set(Array &p_self, int64_t p_index, const Variant &p_value) {
	const int64_t size = p_self.size();
	if (unlikely(p_index < 0 || p_index >= size)) {
		report_index_error("func_Array_set", __FILE__, __LINE__, p_index, size, "p_index", "p_instance->size()");
		return;
	}
	p_self.set(p_index, p_value);
}

Error array_resize(Array &p_self, int p_size) {
	return p_self.resize(p_size);
}

Error array_insert(Array &p_self, int p_position, const Variant &p_value) {
	return p_self.insert(p_position, p_value);
}

void array_remove_at(Array &p_self, int p_position) {
	p_self.remove_at(p_position);
}

Variant array_pop_at(Array &p_self, int p_position) {
	return p_self.pop_at(p_position);
}

int64_t array_find(const Array &p_self, const Variant &p_value, int p_from) {
	return p_self.find(p_value, p_from);
}

int64_t array_find_custom(const Array &p_self, const Callable &p_predicate, int p_from) {
	return p_self.find_custom(p_predicate, p_from);
}

int64_t array_rfind(const Array &p_self, const Variant &p_value, int p_from) {
	return p_self.rfind(p_value, p_from);
}

int64_t array_rfind_custom(const Array &p_self, const Callable &p_predicate, int p_from) {
	return p_self.rfind_custom(p_predicate, p_from);
}

Array array_slice(const Array &p_self, int p_begin, int p_end, int p_step, bool p_deep) {
	return p_self.slice(p_begin, p_end, p_step, p_deep);
}

// ---------------------------------------------------------------------------
// Vararg bodies. The receiver `Variant` holds the row's type.
// ---------------------------------------------------------------------------

void callable_call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error) {
	// The callee's result and status reach the caller unchanged.
	VariantTraits<Callable>::get(*p_base).callp(p_args, p_argcount, r_ret, r_error);
}

void callable_call_deferred(Variant *p_base, const Variant **p_args, int p_argcount, Variant &, Callable::CallError &) {
	VariantTraits<Callable>::get(*p_base).call_deferredp(p_args, p_argcount);
}

void callable_rpc(Variant *p_base, const Variant **p_args, int p_argcount, Variant &, Callable::CallError &r_error) {
	// Without a multiplayer layer the target has no "rpc_id" and the call
	// fails with the target's status; the `Error` is not a method result.
	VariantTraits<Callable>::get(*p_base).rpcp(0, p_args, p_argcount, r_error);
}

void callable_rpc_id(Variant *p_base, const Variant **p_args, int p_argcount, Variant &, Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGS;
		r_error.argument = 0;
		r_error.expected = 1;
		return;
	}
	if (p_args[0]->get_type() != Variant::INT) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 0;
		r_error.expected = Variant::INT;
		return;
	}
	const int peer = int(p_args[0]->operator int64_t());
	VariantTraits<Callable>::get(*p_base).rpcp(peer, p_args + 1, p_argcount - 1, r_error);
}

void callable_bind(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &) {
	// Always a new bound callable, also with nothing to bind (`bindp`
	// returns the receiver itself then, which `bind()` must not).
	Vector<Variant> values;
	values.resize(p_argcount > 0 ? p_argcount : 0);
	Variant *w = values.ptrw();
	for (int i = 0; i < p_argcount; i++) {
		w[i] = *p_args[i];
	}
	r_ret = Callable(memnew(CallableCustomBind(VariantTraits<Callable>::get(*p_base), values)));
}

void signal_emit(Variant *p_base, const Variant **p_args, int p_argcount, Variant &, Callable::CallError &) {
	// A gone emitter answers ERR_INVALID_DATA: the signal is simply not emitted.
	(void)VariantTraits<Signal>::get(*p_base).emit(p_args, p_argcount);
}
