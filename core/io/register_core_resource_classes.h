#pragma once

// Class registration of the core's resource-like classes (images,
// translation catalogues, keys and certificates) and their resource formats.

/// Registers `Image`, `ImageFormatLoader`, `ImageFormatLoaderExtension`, `Translation`, `TranslationPO`,
/// `OptimizedTranslation`, `TranslationDomain`, `TranslationServer`, the
/// format classes `ResourceFormatLoaderImage`, `TranslationLoaderPO`,
/// `ResourceFormatLoaderCrypto` and `ResourceFormatSaverCrypto`, and adds one
/// instance of each format to the resource loader and saver registries.
/// Call after `Resource` and the crypto classes are registered. Idempotent;
/// main thread, start-up.
/// `p_install_formats` false registers the classes only (the core
/// registration installs the formats itself, in its own order).
void register_core_resource_classes(bool p_install_formats = true);
/// Removes and releases the format instances (shut-down). Idempotent.
void unregister_core_resource_classes();
