// Stand-in bodies for variant_object_text.h until the object model defines
// them: no object can be alive yet, so no live target ever reaches these.
// Remove this file when the object model provides the two functions.

#include "core/variant/variant_object_text.h"

#include "core/string/ustring.h"

namespace ObjectValueText {

String callable_target_label(Object *) {
	return String("Object");
}

String signal_emitter_label(Object *) {
	return String("Object");
}

} // namespace ObjectValueText
