#include "core/io/core_resource_formats.h"

#include "core/crypto/crypto_resource_format.h"
#include "core/io/json_resource_format.h"
#include "core/io/resource_format_binary.h"
#include "core/io/resource_format_loader_image.h"
#include "core/io/resource_importer.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/io/translation_loader_po.h"

namespace {

struct CoreFormats {
	Ref<TranslationLoaderPO> translation_loader;
	Ref<ResourceFormatSaverBinary> binary_saver;
	Ref<ResourceFormatLoaderBinary> binary_loader;
	Ref<ResourceFormatImporter> importer;
	Ref<ResourceFormatImporterSaver> importer_saver;
	Ref<ResourceFormatLoaderImage> image_loader;
	Ref<ResourceFormatSaverCrypto> crypto_saver;
	Ref<ResourceFormatLoaderCrypto> crypto_loader;
	Ref<ResourceFormatSaverJSON> json_saver;
	Ref<ResourceFormatLoaderJSON> json_loader;
};

CoreFormats formats;

template <class T>
void install_loader(Ref<T> &r_format) {
	r_format.instantiate();
	ResourceLoader::add_resource_format_loader(r_format);
}

template <class T>
void install_saver(Ref<T> &r_format) {
	r_format.instantiate();
	ResourceSaver::add_resource_format_saver(r_format);
}

template <class T>
void uninstall_loader(Ref<T> &r_format) {
	if (r_format.is_valid()) {
		ResourceLoader::remove_resource_format_loader(r_format);
		r_format.unref();
	}
}

template <class T>
void uninstall_saver(Ref<T> &r_format) {
	if (r_format.is_valid()) {
		ResourceSaver::remove_resource_format_saver(r_format);
		r_format.unref();
	}
}

} // namespace

void install_core_resource_formats_first() {
	if (formats.translation_loader.is_valid()) {
		return;
	}
	install_loader(formats.translation_loader);
	install_saver(formats.binary_saver);
	install_loader(formats.binary_loader);
	install_loader(formats.importer);
	install_saver(formats.importer_saver);
	install_loader(formats.image_loader);
}

void install_core_resource_formats_second() {
	if (formats.crypto_saver.is_valid()) {
		return;
	}
	install_saver(formats.crypto_saver);
	install_loader(formats.crypto_loader);
	install_saver(formats.json_saver);
	install_loader(formats.json_loader);
}

void uninstall_core_resource_formats() {
	uninstall_loader(formats.image_loader);
	uninstall_saver(formats.binary_saver);
	uninstall_loader(formats.binary_loader);
	uninstall_loader(formats.importer);
	uninstall_saver(formats.importer_saver);
	uninstall_loader(formats.translation_loader);
	uninstall_saver(formats.crypto_saver);
	uninstall_loader(formats.crypto_loader);
	uninstall_saver(formats.json_saver);
	uninstall_loader(formats.json_loader);
}
