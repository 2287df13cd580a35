#pragma once

// Start-up and shut-down of the tables around `Variant` (constructors,
// operators, members, ...). Each topic adds its own register call here.

/// Fills every `Variant` table. Main thread, once, before any lookup.
void register_variant_tables();
/// Empties the tables again (shut-down, and tests).
void unregister_variant_tables();
