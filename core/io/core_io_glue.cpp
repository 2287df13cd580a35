#include "core/io/core_io_glue.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/dir_access_pack.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_zip.h"
#include "core/io/file_containers_registration.h"
#include "core/io/json_resource_format.h"
#include "core/io/packed_data.h"
#include "core/io/register_resource_loader_types.h"
#include "core/io/resource_importer.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_loader_hooks.h"
#include "core/io/resource_saver.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"

namespace {

/// What the glue installed, so that unregistering removes exactly that.
struct GlueState {
	bool registered = false;
	PackedData *owned_registry = nullptr;
	Ref<ResourceFormatLoaderJSON> json_loader;
	Ref<ResourceFormatSaverJSON> json_saver;
	Ref<ResourceFormatImporter> importer;
	Ref<ResourceFormatImporterSaver> importer_saver;
};

GlueState state;

// Packs -----------------------------------------------------------------------

Ref<FileAccess> open_encrypted_block(const Ref<FileAccess> &p_base, const Vector<uint8_t> &p_key, bool p_write, Error *r_error) {
	Ref<FileAccessEncrypted> encrypted(memnew(FileAccessEncrypted));
	const FileAccessEncrypted::Mode mode = p_write ? FileAccessEncrypted::MODE_WRITE : FileAccessEncrypted::MODE_READ;
	// Pack blocks carry no magic: the registry records where each starts.
	const Error err = encrypted->open_and_parse(p_base, p_key, mode, false);
	if (r_error != nullptr) {
		*r_error = err;
	}
	return err == OK ? Ref<FileAccess>(encrypted) : Ref<FileAccess>();
}

bool settings_add_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	PackedData *registry = PackedData::get_singleton();
	return registry != nullptr && registry->add_pack(p_path, p_replace_files, p_offset);
}

void settings_use_pack_directories() {
	DirAccess::make_default<DirAccessPack>(DirAccess::ACCESS_RESOURCES);
}

void settings_add_directory_source() {
	PackedData *registry = PackedData::get_singleton();
	if (registry != nullptr) {
		registry->add_pack_source(memnew(PackedSourceDirectory));
	}
}

void settings_reload_uid_cache() {
	if (ResourceUID::get_singleton() != nullptr) {
		ResourceUID::get_singleton()->load_from_cache(false);
	}
}

void install_pack_hooks() {
	if (PackedData::get_singleton() == nullptr) {
		state.owned_registry = memnew(PackedData);
		// The registry owns its sources; ZIP archives come second, after the
		// engine's own pack format.
		state.owned_registry->add_pack_source(ZipArchive::get_singleton());
	}
	PackedData::install_file_access_hooks();
	PackedData::set_encrypted_block_opener(&open_encrypted_block);

	ProjectSettings::PackHooks hooks;
	hooks.add_pack = &settings_add_pack;
	hooks.use_pack_directories = &settings_use_pack_directories;
	hooks.add_directory_source = &settings_add_directory_source;
	hooks.reload_uid_cache = &settings_reload_uid_cache;
	ProjectSettings::set_pack_hooks(hooks);
}

void uninstall_pack_hooks() {
	ProjectSettings::set_pack_hooks(ProjectSettings::PackHooks());
	PackedData::set_encrypted_block_opener(nullptr);
	PackedData::uninstall_file_access_hooks();
	if (state.owned_registry != nullptr) {
		memdelete(state.owned_registry);
		state.owned_registry = nullptr;
	}
}

// Resources -------------------------------------------------------------------

String project_data_dir_name() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->get_project_data_dir_name() : String(".ormel");
}

String project_name() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || !settings->has_setting("application/config/name")) {
		return String();
	}
	return String(settings->get_setting_with_override("application/config/name"));
}

String project_localize_path(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->localize_path(p_path) : p_path.simplify_path();
}

void install_resource_hooks(bool p_install_formats) {
	// The loader's entry points for `Resource` and `ResourceUID`.
	register_resource_loader_types();

	ResourceUIDProjectHooks &project = resource_uid_project_hooks();
	project.get_project_data_dir_name = &project_data_dir_name;
	project.get_project_name = &project_name;
	project.localize_path = &project_localize_path;

	ClassDB::register_class<ResourceFormatLoaderJSON>();
	ClassDB::register_class<ResourceFormatSaverJSON>();
	register_resource_importer_types();

	if (!p_install_formats) {
		return;
	}
	state.json_loader.instantiate();
	state.json_saver.instantiate();
	state.importer.instantiate();
	state.importer_saver.instantiate();
	ResourceLoader::add_resource_format_loader(state.json_loader);
	ResourceSaver::add_resource_format_saver(state.json_saver);
	// Import remaps go last: every format that reads a file itself is asked first.
	ResourceLoader::add_resource_format_loader(state.importer);
	ResourceSaver::add_resource_format_saver(state.importer_saver);
}

void uninstall_resource_hooks() {
	if (state.importer.is_valid()) {
		ResourceLoader::remove_resource_format_loader(state.importer);
		ResourceSaver::remove_resource_format_saver(state.importer_saver);
		ResourceLoader::remove_resource_format_loader(state.json_loader);
		ResourceSaver::remove_resource_format_saver(state.json_saver);
	}
	state.importer.unref();
	state.importer_saver.unref();
	state.json_loader.unref();
	state.json_saver.unref();
	resource_uid_project_hooks() = ResourceUIDProjectHooks();
	resource_loader_hooks() = ResourceLoaderHooks();
}

} // namespace

void register_core_io_glue(bool p_install_formats) {
	if (state.registered) {
		return;
	}
	state.registered = true;
	register_file_container_types();
	install_pack_hooks();
	install_resource_hooks(p_install_formats);
}

void unregister_core_io_glue() {
	if (!state.registered) {
		return;
	}
	state.registered = false;
	uninstall_resource_hooks();
	uninstall_pack_hooks();
	unregister_file_container_types();
}
