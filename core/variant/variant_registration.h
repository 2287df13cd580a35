#pragma once

// Start-up and shut-down of the `Variant` tables (operators, constructors, member access,
// destructors, and the other topics' tables as they join). Called once, on
// the main thread, before any other thread reads a table; the name table must
// be set up first (members are interned names).

/// Fills every `Variant` table (a second call does nothing).
void register_variant_tables();
/// Empties the tables that hold names (called before the name table goes).
void unregister_variant_tables();
