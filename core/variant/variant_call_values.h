#pragma once

// The operations of built-in methods of the non-math value types (String,
// StringName, NodePath, RID, Callable, Signal, Dictionary, Array) that the
// types have no single member for: members that are overloaded (so a
// method row cannot name them), results the type stores differently
// (`ObjectID`), index checks of the method layer, 32-bit positions, and the
// bodies of the methods taking any number of arguments. Each takes the
// receiver first (when it has one); the method rows name them.

#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

// String: overloaded members, entries that compute their result themselves.
int string_find(const String &p_self, const String &p_what, int p_from);
int string_findn(const String &p_self, const String &p_what, int p_from);
int string_rfind(const String &p_self, const String &p_what, int p_from);
bool string_begins_with(const String &p_self, const String &p_text);
bool string_ends_with(const String &p_self, const String &p_text);
String string_replace(const String &p_self, const String &p_key, const String &p_with);
String string_remove_chars(const String &p_self, const String &p_chars);
Vector<String> string_split(const String &p_self, const String &p_splitter, bool p_allow_empty, int p_maxsplit);
String string_trim_prefix(const String &p_self, const String &p_prefix);
String string_trim_suffix(const String &p_self, const String &p_suffix);
/// djb2 of the text; 5381 for the empty string.
uint32_t string_hash(const String &p_self);
int64_t string_to_int(const String &p_self);
double string_to_float(const String &p_self);
/// `find` from 0 is not -1.
bool string_contains(const String &p_self, const String &p_what);
/// `findn` from 0 is not -1.
bool string_containsn(const String &p_self, const String &p_what);
/// Removes the leading whitespace of the first line that has text from
/// every line that starts with it (blank lines lose what they have of it).
String string_dedent(const String &p_self);
/// Bytes in the named encoding, by the running OS (empty without one).
Vector<uint8_t> string_to_multibyte_char_buffer(const String &p_self, const String &p_encoding);
/// Shortest round-trip text of a 64-bit float.
String string_num_scientific(double p_number);
/// One code point as a string; an invalid one reports and gives U+FFFD.
String string_chr(char32_t p_char);

// Values that hold an object id.
int64_t callable_get_object_id(const Callable &p_self);
int callable_get_argument_count(const Callable &p_self);
int64_t signal_get_object_id(const Signal &p_self);

// Signal: forwarded to the live emitter.
Error signal_connect(const Signal &p_self, const Callable &p_callable, uint32_t p_flags);
void signal_disconnect(const Signal &p_self, const Callable &p_callable);
bool signal_is_connected(const Signal &p_self, const Callable &p_callable);
Array signal_get_connections(const Signal &p_self);
bool signal_has_connections(const Signal &p_self);

// Array: the method layer's own index check (64-bit, no negative wrap) and
// the operations whose positions are 32-bit on every call path.
Variant array_get(const Array &p_self, int64_t p_index);
void array_set(Array &p_self, int64_t p_index, const Variant &p_value);
Error array_resize(Array &p_self, int p_size);
Error array_insert(Array &p_self, int p_position, const Variant &p_value);
void array_remove_at(Array &p_self, int p_position);
Variant array_pop_at(Array &p_self, int p_position);
int64_t array_find(const Array &p_self, const Variant &p_value, int p_from);
int64_t array_find_custom(const Array &p_self, const Callable &p_predicate, int p_from);
int64_t array_rfind(const Array &p_self, const Variant &p_value, int p_from);
int64_t array_rfind_custom(const Array &p_self, const Callable &p_predicate, int p_from);
Array array_slice(const Array &p_self, int p_begin, int p_end, int p_step, bool p_deep);

// Bodies of the vararg methods (see `BuiltinVarargBody`).
void callable_call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
void callable_call_deferred(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
void callable_rpc(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
void callable_rpc_id(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
void callable_bind(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
void signal_emit(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
