#pragma once

// Registration of the core's script-visible helper classes (path finders,
// random number generator, main loop, expression evaluator). Part of core type registration at
// start-up; idempotent, so tests may call it before using the classes.

/// Registers `AStar3D`, `AStar2D`, `AStarGrid2D`, `RandomNumberGenerator`
/// `MainLoop` and `Expression` (with `Object` and `RefCounted` first) in `ClassDB`.
void register_core_bound_classes();
