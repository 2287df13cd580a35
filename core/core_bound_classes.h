#pragma once

// Registration of the core's script-visible helper classes (path finders,
// random number generator, main loop). Part of core type registration at
// start-up; idempotent, so tests may call it before using the classes.

/// Registers `AStar3D`, `AStar2D`, `AStarGrid2D`, `RandomNumberGenerator`
/// and `MainLoop` (with `Object` and `RefCounted` first) in `ClassDB`.
void register_core_bound_classes();
