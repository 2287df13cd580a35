#pragma once

// The object names that the text forms of callables and signals print. They
// need the class of a live object and its script, which belong to the object
// model; this header is the whole interface the value texts use, and
// variant_object_text_stand_in.cpp gives bodies until the object model
// provides them (no object can be alive before it does).

class Object;
class String;

namespace ObjectValueText {

/// How a callable names its live target: the class name, then "(" + the
/// script's global class name + ")" when it has one, else "(" + the script's
/// file name + ")" when the script's path is a resource file.
String callable_target_label(Object *p_object);

/// How a signal names its live emitter: the class name, then "(" + the
/// script's file name + ")" when the script's path is a resource file.
String signal_emitter_label(Object *p_object);

} // namespace ObjectValueText
