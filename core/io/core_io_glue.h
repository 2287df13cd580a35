#pragma once

// Start-up wiring between the file, pack, resource and project-settings
// layers. Each layer is built without knowing the layers above it and offers
// hooks; this is the one place that connects them, in dependency order:
//
// 1. file containers: `FileAccess`'s compressed and encrypted openers;
// 2. packs: the pack registry (created here when start-up has not made one),
//    its file-access hooks, the encrypted-block opener, the ZIP source, and
//    the hooks through which `ProjectSettings` mounts packs;
// 3. resources: the loader's entry points for `Resource` and `ResourceUID`,
//    the project-settings queries of `ResourceUID`, and the built-in format
//    loaders and savers (".json", ".import" remaps) with their classes.
//
// The resource classes themselves (`Resource`, then `JSON`, whose parent it
// is) must be registered before this runs.

/// Installs every hook above. Idempotent; call once from core registration,
/// after the classes are registered and before any pack or resource is used.
/// `p_install_formats` false leaves the JSON and import-remap formats out
/// (the core registration installs them itself, in its own order).
void register_core_io_glue(bool p_install_formats = true);
/// Removes the hooks and format loaders again and deletes the pack registry
/// when `register_core_io_glue` created it. Call at shut-down, after every
/// packed file is closed.
void unregister_core_io_glue();
