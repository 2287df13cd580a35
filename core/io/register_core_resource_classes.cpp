#include "core/io/register_core_resource_classes.h"

#include "core/crypto/crypto_resource_format.h"
#include "core/io/image.h"
#include "core/io/image_format_loader_extension.h"
#include "core/io/image_loader.h"
#include "core/io/resource_format_loader_image.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/io/translation_loader_po.h"
#include "core/object/class_db.h"
#include "core/string/optimized_translation.h"
#include "core/string/translation_domain.h"
#include "core/string/translation_po.h"
#include "core/string/translation_server.h"

namespace {

struct CoreResourceFormats {
	Ref<ResourceFormatLoaderImage> image_loader;
	Ref<TranslationLoaderPO> translation_loader;
	Ref<ResourceFormatLoaderCrypto> crypto_loader;
	Ref<ResourceFormatSaverCrypto> crypto_saver;
};

CoreResourceFormats &formats() {
	static CoreResourceFormats instance;
	return instance;
}

} // namespace

void register_core_resource_classes(bool p_install_formats) {
	ClassDB::register_class<Image>();
	ClassDB::register_abstract_class<ImageFormatLoader>();
	ClassDB::register_class<ImageFormatLoaderExtension>();
	ClassDB::register_class<Translation>();
	ClassDB::register_class<TranslationPO>();
	ClassDB::register_class<OptimizedTranslation>();
	ClassDB::register_class<TranslationDomain>();
	ClassDB::register_class<TranslationServer>();
	ClassDB::register_class<ResourceFormatLoaderImage>();
	ClassDB::register_class<TranslationLoaderPO>();
	ClassDB::register_class<ResourceFormatLoaderCrypto>();
	ClassDB::register_class<ResourceFormatSaverCrypto>();

	CoreResourceFormats &f = formats();
	if (!p_install_formats || f.image_loader.is_valid()) {
		return;
	}
	f.image_loader.instantiate();
	f.translation_loader.instantiate();
	f.crypto_loader.instantiate();
	f.crypto_saver.instantiate();
	ResourceLoader::add_resource_format_loader(f.image_loader);
	ResourceLoader::add_resource_format_loader(f.translation_loader);
	ResourceLoader::add_resource_format_loader(f.crypto_loader);
	ResourceSaver::add_resource_format_saver(f.crypto_saver);
}

void unregister_core_resource_classes() {
	CoreResourceFormats &f = formats();
	if (f.image_loader.is_null()) {
		return;
	}
	ResourceLoader::remove_resource_format_loader(f.image_loader);
	ResourceLoader::remove_resource_format_loader(f.translation_loader);
	ResourceLoader::remove_resource_format_loader(f.crypto_loader);
	ResourceSaver::remove_resource_format_saver(f.crypto_saver);
	f = CoreResourceFormats();
}
