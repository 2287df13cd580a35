// The binds of signatures that many classes share (boolean, integer, float
// and text setters and getters, commands without parameters), compiled here
// once instead of in every class that binds one.

#include "core/object/method_bind_typed.h"

template class MethodBindTyped<void, false, false>;
template class MethodBindTyped<void, false, false, bool>;
template class MethodBindTyped<void, false, false, int>;
template class MethodBindTyped<void, false, false, float>;
template class MethodBindTyped<void, false, false, const String &>;
template class MethodBindTyped<void, false, false, const StringName &>;
template class MethodBindTyped<bool, true, false>;
template class MethodBindTyped<int, true, false>;
template class MethodBindTyped<float, true, false>;
template class MethodBindTyped<String, true, false>;
template class MethodBindTyped<StringName, true, false>;
