// The process-wide table of object and resource services for the text value
// reader and writer.

#include "core/variant/variant_text_object_hooks.h"

VariantTextObjectHooks &variant_text_object_hooks() {
	static VariantTextObjectHooks hooks;
	return hooks;
}
