#pragma once

// The outcome of a dynamic call (a method bind's `call`, `Object::callp`, a
// callable's call). One record serves callables and the object model alike.

#include "core/variant/callable.h"

/// A dynamic call's outcome: `CALL_OK` or the failure kind, the offending
/// argument and the expected count or type.
using CallError = CallableCallError;
