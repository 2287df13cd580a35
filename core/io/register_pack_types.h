#pragma once

// Registration of the resource pack classes that scripts see.

/// Registers `PCKPacker`. Idempotent.
void register_pack_types();
/// Counterpart of `register_pack_types`; nothing to undo today.
void unregister_pack_types();
