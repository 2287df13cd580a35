#pragma once

// Sample receivers and arguments of the non-math value types for the
// table-driven built-in method tests: real values, so every method of the
// tables does real work (a valid callable, a path with names and
// subnames, containers with elements). Argument i gets a slightly
// different value than the receiver (index 0).

#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <cstring>

/// A sample of one of the types below, or Nil for any other type.
inline Variant sample_value_type(Variant::Type p_type, int p_index) {
	switch (p_type) {
		case Variant::STRING_NAME:
			return StringName(p_index == 0 ? "Hello_World" : "lo");
		case Variant::NODE_PATH:
			return NodePath(p_index == 0 ? "/root/a/b:x:y" : "c");
		case Variant::RID:
			return RID::from_uint64(uint64_t(40 + p_index));
		case Variant::CALLABLE:
			// Takes any arguments (extra ones are ignored) and answers a bool,
			// so it serves as predicate, comparator and plain function.
			return Callable::create(String(p_index == 0 ? "abc" : ""), "is_empty");
		case Variant::SIGNAL:
			// No live emitter: the forwarding methods take their failure path.
			return Signal(ObjectID(uint64_t(987654321)), "changed");
		case Variant::DICTIONARY: {
			Dictionary d;
			d["a"] = int64_t(1);
			d[int64_t(p_index)] = "b";
			return d;
		}
		case Variant::ARRAY: {
			Array a;
			a.push_back(int64_t(3 + p_index));
			a.push_back(int64_t(1));
			a.push_back(int64_t(2));
			return a;
		}
		case Variant::PACKED_STRING_ARRAY: {
			Vector<String> parts;
			parts.push_back("x");
			parts.push_back(String::num_int64(p_index));
			return parts;
		}
		default:
			return Variant();
	}
}

/// Methods whose generic call reports a failure status with the samples
/// (remote calls without a multiplayer layer); the forms must still agree.
inline bool three_form_may_fail(Variant::Type p_type, const char *p_method) {
	return p_type == Variant::CALLABLE && (std::strcmp(p_method, "rpc") == 0 || std::strcmp(p_method, "rpc_id") == 0);
}
