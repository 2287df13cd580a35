#pragma once

// Core registration: the first registration step of start-up and the last
// step of shut-down. It configures the name table, fills the global
// constants and the value-type tables, registers the core classes with the
// class database, installs the core resource formats and creates the
// objects the core keeps for the whole run; `unregister_core_types` destroys
// them again and reports what leaked. Main thread only.

/// Start-up: everything above, in order. Call once, after the OS and
/// `Engine` objects exist and before the project settings are created.
void register_core_types();

/// The class registrations of `register_core_types` alone (no name-table
/// set-up, no objects created, and so without the input classes, whose
/// registration creates the input map), in the same order and kinds.
/// Idempotent; tests call it to get the core classes into the class database.
void register_core_classes();

/// Defines the project settings the core classes read ("network/limits/tcp/
/// connect_timeout_seconds", "network/limits/packet_peer_stream/max_buffer_po2")
/// with their defaults and hints. Start-up calls it once the project settings
/// exist; without them it does nothing. Main thread only.
void register_core_settings();

/// Publishes `Engine`, `ProjectSettings`, `OS` and `Time` as engine
/// singletons (first set-up stage, after the project settings are loaded).
void register_base_singletons();

/// Publishes the other core singletons (second set-up stage, once the
/// servers exist).
void register_core_singletons();

/// Shut-down: destroys what `register_core_types` created, reports leaked
/// objects, resources and names, and unconfigures the name table.
void unregister_core_types();

/// Shut-down step: reports the resources still in the resource cache (one
/// error with their number; with verbose output one line per resource) and
/// empties the cache without touching the resources.
void report_resources_in_use_and_clear_cache();

/// Declares the native structures "ObjectID", "AudioFrame" and
/// "ScriptLanguageExtensionProfilingInfo" (part of `register_core_types`).
void register_core_native_structs();
