// Built-in methods of the non-math value types: String, StringName,
// NodePath, RID, Callable, Signal, Dictionary and Array. Real values and
// the edge cases of each table; the table-driven checks (golden rows,
// three forms) are in variant_call_test.cpp.

#include "core/object/object.h"
#include "core/object/object_extras.h"
#include "core/os/memory.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant.h"
#include "tests/core/error_capture.h"
#include "tests/core/variant/function_callable.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

namespace {

class VariantCallValuesTest : public testing::Test {
protected:
	void SetUp() override { ensure_variant_tables(); }
};

struct CallResult {
	Variant value;
	Callable::CallError error;
};

CallResult call_on(Variant &p_base, const char *p_method, std::initializer_list<Variant> p_args) {
	LocalVector<const Variant *> ptrs;
	for (const Variant &a : p_args) {
		ptrs.push_back(&a);
	}
	CallResult r;
	p_base.callp(StringName(p_method), ptrs.ptr(), int(ptrs.size()), r.value, r.error);
	return r;
}

CallResult call_static(Variant::Type p_type, const char *p_method, std::initializer_list<Variant> p_args) {
	LocalVector<const Variant *> ptrs;
	for (const Variant &a : p_args) {
		ptrs.push_back(&a);
	}
	CallResult r;
	Variant::call_static(p_type, StringName(p_method), ptrs.ptr(), int(ptrs.size()), r.value, r.error);
	return r;
}

Array array_of(std::initializer_list<Variant> p_values) {
	Array a;
	for (const Variant &v : p_values) {
		a.push_back(v);
	}
	return a;
}

PackedStringArray strings_of(std::initializer_list<const char *> p_values) {
	PackedStringArray a;
	for (const char *v : p_values) {
		a.push_back(String(v));
	}
	return a;
}

struct ValueCase {
	Variant base;
	const char *method;
	std::vector<Variant> args;
	Variant expected;
};

void run_cases(const ValueCase *p_cases, size_t p_count) {
	for (size_t i = 0; i < p_count; i++) {
		const ValueCase &c = p_cases[i];
		SCOPED_TRACE(String(Variant::get_type_name(c.base.get_type()) + "." + c.method + " #" + String::num_int64(int64_t(i))).utf8().get_data());
		LocalVector<const Variant *> ptrs;
		for (const Variant &a : c.args) {
			ptrs.push_back(&a);
		}
		Variant base = c.base;
		Variant ret;
		Callable::CallError error;
		base.callp(StringName(c.method), ptrs.ptr(), int(ptrs.size()), ret, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		EXPECT_EQ(ret.get_type(), c.expected.get_type()) << ret.stringify().utf8().get_data();
		EXPECT_TRUE(ret.hash_compare(c.expected)) << ret.stringify().utf8().get_data() << " expected " << c.expected.stringify().utf8().get_data();
	}
}

// ---------------------------------------------------------------------------
// String and StringName.
// ---------------------------------------------------------------------------

TEST_F(VariantCallValuesTest, StringMethods) {
	const ValueCase cases[] = {
		// Defaults fill the missing trailing arguments.
		{ String("hello"), "substr", { int64_t(1) }, String("ello") },
		{ String("hello"), "find", { String("l") }, int64_t(2) },
		{ String("hello"), "rfind", { String("l") }, int64_t(3) },
		{ String("hello"), "length", {}, int64_t(5) },
		{ String(""), "length", {}, int64_t(0) },
		{ String(""), "is_empty", {}, true },
		{ String(""), "hash", {}, int64_t(5381) },
		// A String argument takes the text form of any value.
		{ String("a1"), "find", { int64_t(1) }, int64_t(1) },
		{ String("a,b,,c"), "split", { String(",") }, strings_of({ "a", "b", "", "c" }) },
		{ String("a,b,,c"), "split", { String(","), false }, strings_of({ "a", "b", "c" }) },
		{ String("{0} and {1}"), "format", { array_of({ String("x"), String("y") }) }, String("x and y") },
		{ String("no placeholders"), "format", { array_of({ String("x") }) }, String("no placeholders") },
		{ String("7"), "lpad", { int64_t(3) }, String("  7") },
		{ String("7"), "rpad", { int64_t(3), String("0") }, String("700") },
		{ String("-"), "join", { strings_of({ "a", "b", "c" }) }, String("a-b-c") },
		{ String("Hello World"), "contains", { String("lo W") }, true },
		{ String("Hello World"), "containsn", { String("WORLD") }, true },
		{ String("Hello World"), "contains", { String("WORLD") }, false },
		{ String("abc"), "unicode_at", { int64_t(1) }, int64_t('b') },
		{ String("hello_world"), "to_pascal_case", {}, String("HelloWorld") },
		{ String("res://a/b.txt"), "get_file", {}, String("b.txt") },
		{ String("res://a/b.txt"), "get_extension", {}, String("txt") },
		{ String("a"), "path_join", { String("b") }, String("a/b") },
		{ String("x1"), "is_valid_identifier", {}, true },
		{ String("1x"), "is_valid_identifier", {}, false },
		{ String("9223372036854775807"), "to_int", {}, int64_t(INT64_MAX) },
		{ String("ff"), "hex_to_int", {}, int64_t(255) },
		{ String("2.5"), "to_float", {}, 2.5 },
		{ String("  \tline\n    more"), "dedent", {}, String("line\n    more") },
		{ String("  a\n    b\n  c"), "dedent", {}, String("a\n  b\nc") },
		{ String("abc"), "md5_text", {}, String("900150983cd24fb0d6963f7d28e17f72") },
		{ String("abc"), "to_utf8_buffer", {}, PackedByteArray({ 'a', 'b', 'c' }) },
		{ String("aXbXc"), "replace", { String("X"), String("--") }, String("a--b--c") },
		{ String("prefix_name"), "trim_prefix", { String("prefix_") }, String("name") },
	};
	run_cases(cases, std::size(cases));
}

TEST_F(VariantCallValuesTest, StringSplitWithEmptyDelimiterGivesCharacters) {
	Variant s = String("abc");
	const CallResult r = call_on(s, "split", { String("") });
	EXPECT_TRUE(r.value.hash_compare(strings_of({ "a", "b", "c" }))) << r.value.stringify().utf8().get_data();
}

TEST_F(VariantCallValuesTest, StringStaticMethods) {
	EXPECT_EQ(String(call_static(Variant::STRING, "num_int64", { int64_t(255), int64_t(16) }).value), String("ff"));
	EXPECT_EQ(String(call_static(Variant::STRING, "num_int64", { int64_t(255), int64_t(16), true }).value), String("FF"));
	EXPECT_EQ(String(call_static(Variant::STRING, "num_uint64", { int64_t(-1) }).value), String("18446744073709551615"));
	{
		ErrorCapture capture;
		EXPECT_EQ(String(call_static(Variant::STRING, "num_int64", { int64_t(255), int64_t(1) }).value), String());
		EXPECT_FALSE(capture.reports.empty());
	}
	EXPECT_EQ(String(call_static(Variant::STRING, "num", { 1.0 / 3.0, int64_t(3) }).value), String("0.333"));
	EXPECT_EQ(String(call_static(Variant::STRING, "chr", { int64_t(65) }).value), String("A"));
	{
		// The UTF-32 reader prints "Unexpected NUL character" itself (not
		// through the error handlers) and stores U+FFFD.
		const String nul = call_static(Variant::STRING, "chr", { int64_t(0) }).value;
		ASSERT_EQ(nul.length(), 1);
		EXPECT_EQ(nul[0], char32_t(0xFFFD));
	}
	EXPECT_EQ(String(call_static(Variant::STRING, "humanize_size", { int64_t(1536) }).value), String("1.50 KiB"));
	// The static methods exist only on String.
	for (const char *name : { "num", "num_int64", "num_uint64", "num_scientific", "chr", "humanize_size" }) {
		SCOPED_TRACE(name);
		EXPECT_TRUE(Variant::is_builtin_method_static(Variant::STRING, name));
		EXPECT_FALSE(Variant::has_builtin_method(Variant::STRING_NAME, name));
		EXPECT_EQ(call_static(Variant::STRING_NAME, name, { int64_t(1) }).error.error, Callable::CallError::CALL_ERROR_NO_METHOD);
	}
}

TEST_F(VariantCallValuesTest, StringHexDecodeOfOddLengthIsRefused) {
	ErrorCapture capture;
	Variant s = String("abc");
	const CallResult r = call_on(s, "hex_decode", {});
	EXPECT_EQ(r.value.get_type(), Variant::PACKED_BYTE_ARRAY);
	EXPECT_EQ(PackedByteArray(r.value).size(), 0);
	EXPECT_FALSE(capture.reports.empty());
}

// The registered String rows give the known signature hashes.
TEST_F(VariantCallValuesTest, StringSignatureHashes) {
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::STRING, "length"), 3173160232u);
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::STRING, "substr"), 787537301u);
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::STRING, "num_int64"), 2111271071u);
	// A StringName twin has the same signature as its String row.
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::STRING_NAME, "substr"), 787537301u);
}

TEST_F(VariantCallValuesTest, StringNameRunsTheStringOperation) {
	Variant name = StringName("Hello_World");
	EXPECT_TRUE(call_on(name, "to_upper", {}).value.hash_compare(String("HELLO_WORLD")));
	EXPECT_TRUE(call_on(name, "find", { String("World") }).value.hash_compare(int64_t(6)));
	EXPECT_TRUE(call_on(name, "length", {}).value.hash_compare(int64_t(11)));
	// The name itself never changes.
	EXPECT_EQ(name.get_type(), Variant::STRING_NAME);
	EXPECT_EQ(StringName(name), StringName("Hello_World"));
	// hash: the stored hash, equal to the String hash of the text.
	EXPECT_EQ(int64_t(call_on(name, "hash", {}).value), int64_t(String("Hello_World").hash()));
	Variant empty = StringName();
	EXPECT_EQ(int64_t(call_on(empty, "hash", {}).value), 5381);
	EXPECT_EQ(int64_t(call_on(empty, "length", {}).value), 0);
	EXPECT_TRUE(bool(call_on(empty, "is_empty", {}).value));
	// The StringName table is the String table without the six statics.
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::STRING), 116);
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::STRING_NAME), 110);
	List<StringName> names;
	Variant::get_builtin_method_list(Variant::STRING_NAME, &names);
	EXPECT_EQ(names.back()->get(), StringName("hash"));
}

TEST_F(VariantCallValuesTest, TooFewArgumentsIsAnErrorNotARead) {
	Variant s = String("hello");
	CallResult r = call_on(s, "substr", {});
	EXPECT_EQ(r.error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(r.error.expected, 2);
	Variant a = array_of({ int64_t(1) });
	r = call_on(a, "slice", {});
	EXPECT_EQ(r.error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(r.error.expected, 4);
	Variant d = Dictionary();
	r = call_on(d, "recursive_equal", { Dictionary() });
	EXPECT_EQ(r.error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	Variant p = NodePath("a/b");
	r = call_on(p, "slice", {});
	EXPECT_EQ(r.error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(r.error.expected, 2);
}

// ---------------------------------------------------------------------------
// NodePath and RID.
// ---------------------------------------------------------------------------

TEST_F(VariantCallValuesTest, NodePathMethods) {
	const uint32_t a_hash = StringName("a").hash();
	const uint32_t b_hash = StringName("b").hash();
	const ValueCase cases[] = {
		{ NodePath(), "is_empty", {}, true },
		{ NodePath(), "is_absolute", {}, false },
		{ NodePath(), "get_name_count", {}, int64_t(0) },
		{ NodePath(), "get_subname_count", {}, int64_t(0) },
		{ NodePath(), "hash", {}, int64_t(0) },
		{ NodePath("/a"), "hash", {}, int64_t(1u ^ a_hash) },
		{ NodePath("a"), "hash", {}, int64_t(a_hash) },
		{ NodePath("a/b"), "hash", {}, int64_t(a_hash ^ b_hash) },
		{ NodePath("b/a"), "hash", {}, int64_t(a_hash ^ b_hash) },
		{ NodePath("a/b/c:x"), "slice", { int64_t(1) }, NodePath("b/c:x") },
		{ NodePath("a/b/c"), "get_name", { int64_t(1) }, StringName("b") },
		{ NodePath("a/b:x:y"), "get_concatenated_subnames", {}, StringName("x:y") },
		{ NodePath("a/b:x:y"), "get_concatenated_names", {}, StringName("a/b") },
		{ NodePath("a/b:x"), "get_as_property_path", {}, NodePath(":a/b:x") },
	};
	run_cases(cases, std::size(cases));
	ErrorCapture capture;
	Variant p = NodePath("a/b");
	const CallResult r = call_on(p, "get_name", { int64_t(5) });
	EXPECT_EQ(r.value.get_type(), Variant::STRING_NAME);
	EXPECT_EQ(StringName(r.value), StringName());
	EXPECT_FALSE(capture.reports.empty());
}

TEST_F(VariantCallValuesTest, RidMethods) {
	const ValueCase cases[] = {
		{ RID(), "is_valid", {}, false },
		{ RID(), "get_id", {}, int64_t(0) },
		{ RID::from_uint64(77), "is_valid", {}, true },
		{ RID::from_uint64(77), "get_id", {}, int64_t(77) },
	};
	run_cases(cases, std::size(cases));
}

// ---------------------------------------------------------------------------
// Callable.
// ---------------------------------------------------------------------------

TEST_F(VariantCallValuesTest, CallableFormsAndCreate) {
	Variant null_callable = Callable();
	EXPECT_TRUE(bool(call_on(null_callable, "is_null", {}).value));
	EXPECT_EQ(int64_t(call_on(null_callable, "get_object_id", {}).value), 0);
	// The hash of a null callable: the mix of 5381 with a zero id, always.
	EXPECT_EQ(int64_t(call_on(null_callable, "hash", {}).value), int64_t(Callable().hash()));

	CallResult r = call_static(Variant::CALLABLE, "create", { Vector2(3, 4), StringName("length") });
	ASSERT_EQ(r.error.error, Callable::CallError::CALL_OK);
	Variant created = r.value;
	EXPECT_TRUE(bool(call_on(created, "is_custom", {}).value));
	EXPECT_FALSE(bool(call_on(created, "is_standard", {}).value));
	EXPECT_EQ(double(call_on(created, "call", {}).value), 5.0);
	EXPECT_EQ(double(call_on(created, "callv", { Array() }).value), 5.0);

	r = call_static(Variant::CALLABLE, "create", { Variant(), StringName("anything") });
	Variant standard = r.value;
	EXPECT_TRUE(bool(call_on(standard, "is_standard", {}).value));
	EXPECT_EQ(int64_t(call_on(standard, "get_object_id", {}).value), 0);
	{
		ErrorCapture capture;
		r = call_static(Variant::CALLABLE, "create", { Vector2(), StringName() });
		EXPECT_TRUE(Callable(r.value).is_null());
		EXPECT_FALSE(capture.reports.empty());
	}
}

TEST_F(VariantCallValuesTest, CallableBindAndUnbind) {
	FunctionCallable *f = nullptr;
	Variant callable = make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args.size())); }, &f);

	// bind(1, 2).call(0) calls with (0, 1, 2).
	Variant bound = call_on(callable, "bind", { int64_t(1), int64_t(2) }).value;
	ASSERT_EQ(bound.get_type(), Variant::CALLABLE);
	EXPECT_EQ(int64_t(call_on(bound, "call", { int64_t(0) }).value), 3);
	ASSERT_EQ(f->calls.size(), 1u);
	EXPECT_EQ(int64_t(f->calls[0][0]), 0);
	EXPECT_EQ(int64_t(f->calls[0][1]), 1);
	EXPECT_EQ(int64_t(f->calls[0][2]), 2);
	EXPECT_EQ(int64_t(call_on(bound, "get_bound_arguments_count", {}).value), 2);

	// unbind(2).call(0, 1, 2) calls with (0); with one argument it fails.
	Variant unbound = call_on(callable, "unbind", { int64_t(2) }).value;
	call_on(unbound, "call", { int64_t(0), int64_t(1), int64_t(2) });
	ASSERT_EQ(f->calls.size(), 2u);
	EXPECT_EQ(f->calls[1].size(), 1u);
	const CallResult too_few = call_on(unbound, "call", { int64_t(0) });
	EXPECT_EQ(too_few.error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(too_few.error.expected, 2);
	EXPECT_EQ(f->calls.size(), 2u);

	// bind() makes a new custom callable; bindv([]) a plain copy.
	Variant standard = Callable(ObjectID(), "method");
	Variant bound_none = call_on(standard, "bind", {}).value;
	EXPECT_TRUE(Callable(bound_none).is_custom());
	EXPECT_EQ(int64_t(call_on(bound_none, "get_bound_arguments_count", {}).value), 0);
	Variant copy = call_on(standard, "bindv", { Array() }).value;
	EXPECT_TRUE(Callable(copy).is_standard());
	EXPECT_TRUE(Callable(copy) == Callable(standard));

	// unbind(0): the report and an equal copy.
	ErrorCapture capture;
	Variant same = call_on(callable, "unbind", { int64_t(0) }).value;
	EXPECT_TRUE(Callable(same) == Callable(callable));
	EXPECT_TRUE(capture.has("Amount of unbind() arguments must be 1 or greater."));
}

TEST_F(VariantCallValuesTest, CallableVarargRegistration) {
	for (const char *name : { "call", "call_deferred", "rpc", "rpc_id", "bind" }) {
		SCOPED_TRACE(name);
		EXPECT_TRUE(Variant::is_builtin_method_vararg(Variant::CALLABLE, name));
		EXPECT_TRUE(Variant::is_builtin_method_const(Variant::CALLABLE, name));
	}
	EXPECT_EQ(Variant::get_builtin_method_argument_count(Variant::CALLABLE, "rpc_id"), 1);
	EXPECT_EQ(Variant::get_builtin_method_argument_count(Variant::CALLABLE, "call"), 0);
	EXPECT_FALSE(Variant::has_builtin_method_return_value(Variant::CALLABLE, "rpc"));
	EXPECT_TRUE(Variant::has_builtin_method_return_value(Variant::CALLABLE, "call"));
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::CALLABLE, "bind"), Variant::CALLABLE);
	EXPECT_FALSE(Variant::is_builtin_method_const(Variant::CALLABLE, "bindv"));
	EXPECT_TRUE(Variant::is_builtin_method_static(Variant::CALLABLE, "create"));
	EXPECT_TRUE(Variant::is_builtin_method_vararg(Variant::SIGNAL, "emit"));
	EXPECT_FALSE(Variant::is_builtin_method_const(Variant::SIGNAL, "connect"));
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::CALLABLE), 21);
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::SIGNAL), 10);
}

TEST_F(VariantCallValuesTest, CallableRpcIdChecksItsPeer) {
	Variant callable = make_callable([](const std::vector<Variant> &, Callable::CallError &) { return Variant(); });
	CallResult r = call_on(callable, "rpc_id", {});
	EXPECT_EQ(r.error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(r.error.expected, 1);
	for (const Variant &peer : { Variant(String("x")), Variant(1.0) }) {
		r = call_on(callable, "rpc_id", { peer, int64_t(5) });
		EXPECT_EQ(r.error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
		EXPECT_EQ(r.error.argument, 0);
		EXPECT_EQ(r.error.expected, int(Variant::INT));
	}
	// Every index of rpc_id is typed int.
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::CALLABLE, "rpc_id", 0), Variant::INT);
	// A well-formed call reaches the custom's rpc, which has no remote layer.
	r = call_on(callable, "rpc_id", { int64_t(3), int64_t(5) });
	EXPECT_EQ(r.error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
}

// ---------------------------------------------------------------------------
// Signal.
// ---------------------------------------------------------------------------

TEST_F(VariantCallValuesTest, SignalWithoutEmitter) {
	Variant null_signal = Signal();
	EXPECT_TRUE(bool(call_on(null_signal, "is_null", {}).value));
	Variant named = Signal(ObjectID(), "changed");
	EXPECT_FALSE(bool(call_on(named, "is_null", {}).value));

	Object *emitter = memnew(Object);
	const ObjectID id = emitter->get_instance_id();
	Variant signal = Signal(id, "changed");
	memdelete(emitter);
	const CallResult object = call_on(signal, "get_object", {});
	EXPECT_EQ(object.value.get_type(), Variant::OBJECT);
	EXPECT_EQ(object.value.get_validated_object(), nullptr);
	EXPECT_EQ(uint64_t(int64_t(call_on(signal, "get_object_id", {}).value)), uint64_t(id));
	{
		ErrorCapture capture;
		const CallResult r = call_on(signal, "connect", { Callable(ObjectID(), "m") });
		EXPECT_EQ(int64_t(r.value), int64_t(ERR_UNCONFIGURED));
		EXPECT_TRUE(capture.has("Parameter \"obj\" is null."));
	}
	ErrorCapture capture;
	call_on(signal, "emit", { int64_t(1) });
	EXPECT_TRUE(capture.reports.empty());
	EXPECT_EQ(Array(call_on(signal, "get_connections", {}).value).size(), 0);
}

TEST_F(VariantCallValuesTest, SignalForwardsToTheEmitter) {
	Object *emitter = memnew(Object);
	emitter->add_user_signal(MethodInfo("changed"));
	Variant signal = Signal(emitter, "changed");

	FunctionCallable *first = nullptr;
	FunctionCallable *second = nullptr;
	const Callable a = make_callable([](const std::vector<Variant> &, Callable::CallError &) { return Variant(); }, &first);
	const Callable b = make_callable([](const std::vector<Variant> &, Callable::CallError &) { return Variant(); }, &second);
	// One argument: the flags come from the default 0.
	EXPECT_EQ(int64_t(call_on(signal, "connect", { a }).value), int64_t(OK));
	EXPECT_EQ(int64_t(call_on(signal, "connect", { b, int64_t(0) }).value), int64_t(OK));
	EXPECT_TRUE(bool(call_on(signal, "is_connected", { a }).value));
	EXPECT_TRUE(bool(call_on(signal, "has_connections", {}).value));

	const Array connections = call_on(signal, "get_connections", {}).value;
	ASSERT_EQ(connections.size(), 2);
	const Dictionary c0 = connections[0];
	EXPECT_TRUE(c0.has("signal"));
	EXPECT_TRUE(c0.has("callable"));
	EXPECT_TRUE(c0.has("flags"));
	EXPECT_TRUE(Callable(c0["callable"]) == a);
	EXPECT_EQ(int64_t(c0["flags"]), 0);

	call_on(signal, "emit", { int64_t(7) });
	ASSERT_EQ(first->calls.size(), 1u);
	EXPECT_EQ(int64_t(first->calls[0][0]), 7);
	EXPECT_EQ(second->calls.size(), 1u);

	call_on(signal, "disconnect", { a });
	EXPECT_FALSE(bool(call_on(signal, "is_connected", { a }).value));
	{
		// A non-callable argument passes the null callable, which the
		// emitter refuses.
		ErrorCapture capture;
		EXPECT_EQ(int64_t(call_on(signal, "connect", { int64_t(5) }).value), int64_t(ERR_INVALID_PARAMETER));
	}
	EXPECT_EQ(call_on(signal, "get_object", {}).value.get_validated_object(), emitter);
	memdelete(emitter);
}

// ---------------------------------------------------------------------------
// Dictionary.
// ---------------------------------------------------------------------------

TEST_F(VariantCallValuesTest, DictionaryMethods) {
	Dictionary d;
	d["a"] = int64_t(1);
	Variant dict = d;
	EXPECT_EQ(int64_t(call_on(dict, "size", {}).value), 1);
	// get of an absent key: Nil; get_or_add stores Nil and grows.
	EXPECT_EQ(call_on(dict, "get", { String("zz") }).value.get_type(), Variant::NIL);
	EXPECT_EQ(int64_t(call_on(dict, "get", { String("zz"), int64_t(4) }).value), 4);
	EXPECT_EQ(call_on(dict, "get_or_add", { String("zz") }).value.get_type(), Variant::NIL);
	EXPECT_EQ(d.size(), 2);
	EXPECT_TRUE(d.has("zz"));
	// merge with a non-dictionary merges an empty one.
	call_on(dict, "merge", { int64_t(5) });
	EXPECT_EQ(d.size(), 2);
	Dictionary other;
	other["a"] = int64_t(9);
	other["n"] = int64_t(2);
	const Dictionary merged = call_on(dict, "merged", { other }).value;
	EXPECT_EQ(int64_t(merged["a"]), 1); // overwrite defaults to false
	EXPECT_EQ(d.size(), 2);				// the receiver is unchanged
	call_on(dict, "merge", { other, true });
	EXPECT_EQ(int64_t(d["a"]), 9);
	EXPECT_TRUE(bool(call_on(dict, "has_all", { Array() }).value));
	EXPECT_TRUE(bool(call_on(dict, "has_all", { strings_of({ "a", "n" }) }).value));
	EXPECT_GE(int64_t(call_on(dict, "hash", {}).value), 0);
	EXPECT_TRUE(call_on(dict, "find_key", { int64_t(2) }).value.hash_compare(String("n")));
	// Untyped: the typed queries.
	const CallResult script = call_on(dict, "get_typed_key_script", {});
	EXPECT_EQ(int64_t(call_on(dict, "get_typed_key_builtin", {}).value), 0);
	EXPECT_EQ(StringName(call_on(dict, "get_typed_key_class_name", {}).value), StringName());
	EXPECT_EQ(script.value.get_validated_object(), nullptr);
	EXPECT_TRUE(bool(call_on(dict, "is_same_typed", { Dictionary() }).value));
	EXPECT_TRUE(bool(call_on(dict, "recursive_equal", { d, int64_t(0) }).value));
	EXPECT_FALSE(bool(call_on(dict, "recursive_equal", { Dictionary(), int64_t(0) }).value));
	// assign with a non-dictionary assigns an empty one.
	call_on(dict, "assign", { int64_t(5) });
	EXPECT_TRUE(bool(call_on(dict, "is_empty", {}).value));
}

TEST_F(VariantCallValuesTest, DictionaryReadOnly) {
	Dictionary d;
	d["k"] = int64_t(1);
	Variant dict = d;
	call_on(dict, "make_read_only", {});
	call_on(dict, "make_read_only", {});
	Variant copy = d;
	EXPECT_TRUE(bool(call_on(copy, "is_read_only", {}).value));
	ErrorCapture capture;
	EXPECT_FALSE(bool(call_on(dict, "set", { String("x"), int64_t(2) }).value));
	call_on(dict, "clear", {});
	EXPECT_EQ(d.size(), 1);
	EXPECT_TRUE(capture.has("Dictionary is in read-only state."));
}

// ---------------------------------------------------------------------------
// Array.
// ---------------------------------------------------------------------------

TEST_F(VariantCallValuesTest, ArrayIndexChecks) {
	Array a = array_of({ int64_t(10), int64_t(11), int64_t(12) });
	Variant array = a;
	EXPECT_EQ(int64_t(call_on(array, "get", { int64_t(1) }).value), 11);
	{
		ErrorCapture capture;
		EXPECT_EQ(call_on(array, "get", { int64_t(-1) }).value.get_type(), Variant::NIL);
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].function, "func_Array_get");
		EXPECT_NE(capture.reports[0].error.find("p_index"), std::string::npos);
	}
	{
		ErrorCapture capture;
		// 64-bit index: not narrowed to 0.
		EXPECT_EQ(call_on(array, "get", { int64_t(4294967296) }).value.get_type(), Variant::NIL);
		call_on(array, "set", { int64_t(3), int64_t(99) });
		EXPECT_EQ(a.size(), 3);
		EXPECT_EQ(capture.reports.size(), 2u);
		EXPECT_EQ(capture.reports[1].function, "func_Array_set");
	}
	call_on(array, "set", { int64_t(2), int64_t(99) });
	EXPECT_EQ(int64_t(a[2]), 99);
	// 32-bit positions: the high bits are dropped.
	EXPECT_EQ(int64_t(call_on(array, "find", { int64_t(99), int64_t(4294967298) }).value), 2);
	EXPECT_EQ(int64_t(call_on(array, "insert", { int64_t(4294967296), String("first") }).value), int64_t(OK));
	EXPECT_EQ(String(a[0]), String("first"));
}

TEST_F(VariantCallValuesTest, ArrayMethods) {
	const ValueCase cases[] = {
		{ array_of({ int64_t(1), int64_t(2), int64_t(3) }), "slice", { int64_t(1) }, array_of({ int64_t(2), int64_t(3) }) },
		{ array_of({ int64_t(1), int64_t(2), int64_t(1) }), "rfind", { int64_t(1) }, int64_t(2) },
		{ array_of({ int64_t(1), int64_t(2), int64_t(1) }), "count", { int64_t(1) }, int64_t(2) },
		{ array_of({ int64_t(1), int64_t(3) }), "bsearch", { int64_t(3) }, int64_t(1) },
		{ array_of({ int64_t(5), int64_t(9), int64_t(2) }), "max", {}, int64_t(9) },
		{ array_of({ int64_t(5), int64_t(9), int64_t(2) }), "min", {}, int64_t(2) },
		{ Array(), "max", {}, Variant() },
		{ Array(), "pop_back", {}, Variant() },
		{ Array(), "get_typed_builtin", {}, int64_t(0) },
		{ Array(), "get_typed_class_name", {}, StringName() },
		{ Array(), "is_same_typed", { Array() }, true },
		{ array_of({ int64_t(1) }), "duplicate", {}, array_of({ int64_t(1) }) },
		{ array_of({ int64_t(1) }), "duplicate_deep", {}, array_of({ int64_t(1) }) },
		{ array_of({ int64_t(1), int64_t(2) }), "pop_at", { int64_t(0) }, int64_t(1) },
		{ array_of({ int64_t(1), int64_t(2) }), "resize", { int64_t(5) }, int64_t(OK) },
		{ array_of({ int64_t(1), int64_t(2) }), "hash", {}, int64_t(array_of({ int64_t(1), int64_t(2) }).hash()) },
	};
	run_cases(cases, std::size(cases));

	// Modifying methods change the shared array.
	Array a;
	Variant array = a;
	call_on(array, "push_back", { int64_t(2) });
	call_on(array, "push_front", { int64_t(1) });
	call_on(array, "append", { int64_t(3) });
	call_on(array, "append_array", { array_of({ int64_t(4) }) });
	EXPECT_TRUE(Variant(a).hash_compare(array_of({ int64_t(1), int64_t(2), int64_t(3), int64_t(4) })));
	call_on(array, "reverse", {});
	EXPECT_EQ(int64_t(a[0]), 4);
	call_on(array, "sort", {});
	EXPECT_EQ(int64_t(a[0]), 1);
	call_on(array, "remove_at", { int64_t(0) });
	call_on(array, "erase", { int64_t(3) });
	EXPECT_TRUE(Variant(a).hash_compare(array_of({ int64_t(2), int64_t(4) })));
	call_on(array, "fill", { int64_t(7) });
	EXPECT_TRUE(Variant(a).hash_compare(array_of({ int64_t(7), int64_t(7) })));
	// An Array argument from a non-array: the empty array.
	call_on(array, "assign", { int64_t(5) });
	EXPECT_TRUE(a.is_empty());
	// The method result of a method without result is Nil.
	EXPECT_EQ(call_on(array, "clear", {}).value.get_type(), Variant::NIL);
	// get_typed_script of an untyped array: an Object value holding nothing.
	EXPECT_EQ(call_on(array, "get_typed_script", {}).value.get_validated_object(), nullptr);
}

TEST_F(VariantCallValuesTest, ArrayFunctionalMethods) {
	Variant array = array_of({ int64_t(1), int64_t(2), int64_t(3), int64_t(4) });
	const Callable is_even = make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args[0]) % 2 == 0); });
	const Callable add = make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args[0]) + int64_t(p_args[1])); });
	EXPECT_TRUE(call_on(array, "filter", { is_even }).value.hash_compare(array_of({ int64_t(2), int64_t(4) })));
	EXPECT_EQ(int64_t(call_on(array, "find_custom", { is_even }).value), 1);
	EXPECT_EQ(int64_t(call_on(array, "rfind_custom", { is_even }).value), 3);
	EXPECT_TRUE(bool(call_on(array, "any", { is_even }).value));
	EXPECT_FALSE(bool(call_on(array, "all", { is_even }).value));
	// reduce(f) and reduce(f, null) both start from the first element.
	EXPECT_EQ(int64_t(call_on(array, "reduce", { add }).value), 10);
	EXPECT_EQ(int64_t(call_on(array, "reduce", { add, Variant() }).value), 10);
	EXPECT_EQ(int64_t(call_on(array, "reduce", { add, int64_t(5) }).value), 15);
	EXPECT_TRUE(call_on(array, "map", { is_even }).value.hash_compare(array_of({ false, true, false, true })));
}

TEST_F(VariantCallValuesTest, ArrayReadOnlyRefusesEveryChangeIncludingAssign) {
	Array a = array_of({ int64_t(1), int64_t(2) });
	Variant array = a;
	call_on(array, "make_read_only", {});
	Variant copy = a;
	EXPECT_TRUE(bool(call_on(copy, "is_read_only", {}).value));
	ErrorCapture capture;
	call_on(array, "push_back", { int64_t(3) });
	EXPECT_EQ(int64_t(call_on(array, "resize", { int64_t(3) }).value), int64_t(ERR_LOCKED));
	// A read-only array is a constant: assign is refused like every change.
	call_on(array, "assign", { array_of({ int64_t(9) }) });
	EXPECT_TRUE(Variant(a).hash_compare(array_of({ int64_t(1), int64_t(2) })));
	EXPECT_TRUE(capture.has("Array is in read-only state."));
}

} // namespace
