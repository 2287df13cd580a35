#pragma once

/// Registers the loader and saver classes with the class database and
/// installs the loader's entry points that `Resource` calls. Idempotent.
void register_resource_loader_types();
/// Fails pending loads and releases the loader's tasks (shut-down).
void unregister_resource_loader_types();
