#pragma once

// Start-up wiring of the compressed and encrypted file containers and the
// ZIP pack reader.

/// Installs the container openers that `FileAccess`'s script-level
/// `open_compressed`, `open_encrypted` and `open_encrypted_with_pass` use.
/// Idempotent; call once during core registration.
void register_file_container_types();
/// Removes the openers again (shut-down).
void unregister_file_container_types();
