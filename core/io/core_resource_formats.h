#pragma once

// The resource format loaders and savers that the core installs at start-up.
// Loaders are tried in list order and the first that recognises a path and
// delivers a resource wins, so the order in which these are installed decides
// between formats that read the same file. This module owns one reference to
// each format; the loader and saver registries hold a second one while the
// format is installed.

/// Installs, in this order: the PO translation loader, the binary saver, the
/// binary loader, the import-remap loader, the import-remap saver and the
/// image loader. Main thread, start-up; a second call does nothing.
void install_core_resource_formats_first();
/// Installs, in this order: the crypto saver, the crypto loader, the JSON
/// saver and the JSON loader. Call after `install_core_resource_formats_first`.
void install_core_resource_formats_second();
/// Removes every format installed above from its registry and drops this
/// module's reference (a format is freed when its last reference goes), in
/// the order: image loader, binary saver, binary loader, import-remap loader,
/// import-remap saver, PO loader, crypto saver, crypto loader, JSON saver,
/// JSON loader. Shut-down; safe when nothing was installed.
void uninstall_core_resource_formats();
