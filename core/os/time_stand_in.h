#pragma once

// Stand-in for the one `Time` query the file layer needs (the `Time`
// singleton does not exist yet): the local date and time as digits. Replaced
// by `Time::get_datetime_string_from_system` with "-", "T" and ":" removed
// once `Time` lands.

#include "core/string/ustring.h"

namespace TimeStandIn {

/// The local date and time as fourteen digits, YYYYMMDDhhmmss.
String local_datetime_digits();

} // namespace TimeStandIn
