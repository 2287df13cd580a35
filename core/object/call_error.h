#pragma once

// The outcome of a dynamic call (a method bind's `call`, `Object::callp`, a
// callable's call): a code, the offending argument and what was expected.

#include "core/variant/variant.h"

/// Result record of a dynamic call. `Callable` exposes it as its nested
/// `CallError` name for callers that expect that spelling.
struct CallError {
	enum Error : int32_t {
		CALL_OK = 0,
		CALL_ERROR_INVALID_METHOD = 1,
		CALL_ERROR_INVALID_ARGUMENT = 2,
		CALL_ERROR_TOO_MANY_ARGUMENTS = 3,
		CALL_ERROR_TOO_FEW_ARGUMENTS = 4,
		CALL_ERROR_INSTANCE_IS_NULL = 5,
		CALL_ERROR_METHOD_NOT_CONST = 6,
	};
	Error error = CALL_OK;
	/// Index of the offending argument (invalid-argument errors).
	int argument = 0;
	/// The expected `Variant::Type` (invalid argument) or argument count (too few/many).
	int expected = 0;
};
