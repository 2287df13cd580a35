// Fuzz target: `Expression` on arbitrary text.
//
// The input is parsed as one expression (with two input names) and, when it
// parses, executed against two inputs and no base object, with errors kept
// quiet. Properties: nothing crashes, overflows the stack, leaks or reads out
// of bounds, however deep or long the text; a failed parse leaves no tree; a
// successful parse always executes to a value or to a recorded failure.

#include "core/error/error_macros.h"
#include "core/math/expression.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant_registration.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false);
		StringName::setup();
		register_variant_tables();
		return true;
	}();
	(void)ready;
	if (p_size > 16384) {
		return 0;
	}
	const String text = String::utf8(reinterpret_cast<const char *>(p_data), int(p_size));

	Vector<String> names;
	names.push_back("x");
	names.push_back("y");
	Array inputs;
	inputs.push_back(Variant(3));
	inputs.push_back(Variant("text"));

	Ref<Expression> expression(memnew(Expression));
	const Error parsed = expression->parse(text, names);
	if (parsed != OK) {
		if (expression->get_root() != nullptr || expression->get_error_text().is_empty()) {
			abort();
		}
		return 0;
	}
	if (expression->get_root() == nullptr) {
		abort();
	}
	expression->execute(inputs, nullptr, false);
	if (expression->has_execute_failed() && expression->get_error_text().is_empty()) {
		abort();
	}
	return 0;
}
