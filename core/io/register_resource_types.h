#pragma once

// Registration of the resource base classes: `Resource`, `MissingResource`,
// `PackedDataContainer`, `PackedDataContainerRef` and the `ResourceUID`
// singleton. Called once by core registration, before any resource loads.

/// Registers the classes and creates the `ResourceUID` singleton (idempotent).
void register_resource_types();
/// Destroys the `ResourceUID` singleton and empties the resource cache's map.
void unregister_resource_types();
