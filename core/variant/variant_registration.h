#pragma once

// Start-up and shut-down of the Variant tables (operators first; the member,
// constructor and destructor tables join here as they are built).

/// Fills every Variant table. Call once at start-up on the main thread,
/// before any other thread evaluates, reads members of or constructs values.
void register_variant_tables();
/// Empties the tables filled by `register_variant_tables`.
void unregister_variant_tables();
