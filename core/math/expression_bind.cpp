// Script interface of `Expression`.

#include "core/math/expression.h"

#include "core/object/class_db_bind.h"

void Expression::_bind_methods() {
	ClassDB::bind_method("parse", &Expression::parse, PackedStringArray());
	ClassDB::bind_method("execute", &Expression::execute, Array(), static_cast<Object *>(nullptr), true, false);
	ClassDB::bind_method("has_execute_failed", &Expression::has_execute_failed);
	ClassDB::bind_method("get_error_text", &Expression::get_error_text);
}
