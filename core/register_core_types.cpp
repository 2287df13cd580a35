#include "core/register_core_types.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_bind.h"
#include "core/core_bind_logger.h"
#include "core/core_constants.h"
#include "core/core_string_names.h"
#include "core/crypto/aes_context.h"
#include "core/crypto/crypto.h"
#include "core/crypto/crypto_key.h"
#include "core/crypto/hashing_context.h"
#include "core/crypto/hmac_context.h"
#include "core/crypto/tls_options.h"
#include "core/crypto/x509_certificate.h"
#include "core/debugger/engine_profiler.h"
#include "core/input/input_map.h"
#include "core/input/register_input_types.h"
#include "core/io/config_file.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/core_io_glue.h"
#include "core/io/core_resource_formats.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/json.h"
#include "core/io/marshalls.h"
#include "core/io/missing_resource.h"
#include "core/io/packed_data_container.h"
#include "core/io/packet_peer.h"
#include "core/io/packet_peer_stream.h"
#include "core/io/pck_packer.h"
#include "core/io/register_network_types.h"
#include "core/io/tcp_connect_timeout.h"
#include "core/io/image.h"
#include "core/io/image_format_loader_extension.h"
#include "core/io/image_loader.h"
#include "core/io/ip.h"
#include "core/io/register_core_resource_classes.h"
#include "core/io/resource_format_binary.h"
#include "core/io/register_resource_loader_types.h"
#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_format_loader.h"
#include "core/io/resource_importer.h"
#include "core/io/resource_saver.h"
#include "core/io/resource_uid.h"
#include "core/io/stream_peer.h"
#include "core/io/stream_peer_extension.h"
#include "core/io/stream_peer_gzip.h"
#include "core/io/stream_peer_tls.h"
#include "core/io/xml_parser.h"
#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"
#include "core/math/expression.h"
#include "core/math/random_number_generator.h"
#include "core/math/triangle_mesh.h"
#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/object/script.h"
#include "core/object/script_backtrace.h"
#include "core/object/script_extension.h"
#include "core/object/script_language.h"
#include "core/object/script_language_extension.h"
#include "core/object/undo_redo.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/main_loop.h"
#include "core/os/process_diagnostics.h"
#include "core/os/time.h"
#include "core/string/optimized_translation.h"
#include "core/string/translation.h"
#include "core/string/translation_domain.h"
#include "core/string/translation_server.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "core/variant/variant_registration.h"

// Everything created here is owned here and destroyed by
// `unregister_core_types`, in the reverse dependency order.

namespace {

Time *time_singleton = nullptr;
ResourceUID *resource_uid = nullptr;
WorkerThreadPool *worker_thread_pool = nullptr;

CoreBind::Geometry2D *geometry_2d = nullptr;
CoreBind::Geometry3D *geometry_3d = nullptr;
CoreBind::ResourceLoader *resource_loader = nullptr;
CoreBind::ResourceSaver *resource_saver = nullptr;
CoreBind::OS *os_wrapper = nullptr;
CoreBind::Engine *engine_wrapper = nullptr;
CoreBind::ClassDB *class_db_wrapper = nullptr;
CoreBind::Marshalls *marshalls = nullptr;

template <class T>
void delete_owned(T *&p_object) {
	if (p_object != nullptr) {
		memdelete(p_object);
		p_object = nullptr;
	}
}

/// Classes registered before the crypto and JSON formats are installed.
/// `p_with_input` adds the input event family, `Shortcut` and `InputMap`
/// (whose registration also creates the input map).
void register_classes_before_formats(bool p_with_input) {
	ClassDB::register_class<Object>();
	ClassDB::register_abstract_class<Script>();
	ClassDB::register_abstract_class<ScriptLanguage>();
	ClassDB::register_class<ScriptBacktrace>();
	ClassDB::register_class<ScriptExtension>(true);
	ClassDB::register_class<ScriptLanguageExtension>(true);
	ClassDB::register_class<RefCounted>();
	ClassDB::register_class<WeakRef>();
	ClassDB::register_class<Resource>();
	ClassDB::register_class<MissingResource>(true);
	ClassDB::register_class<Image>();
	if (p_with_input) {
		register_input_types();
	}
	ClassDB::register_abstract_class<StreamPeer>();
	ClassDB::register_class<StreamPeerExtension>();
	ClassDB::register_class<StreamPeerBuffer>();
	ClassDB::register_class<StreamPeerGZIP>();
	ClassDB::register_abstract_class<PacketPeer>();
	ClassDB::register_class<PacketPeerExtension>();
	ClassDB::register_class<PacketPeerStream>();
	register_network_types();
	ClassDB::register_abstract_class<WorkerThreadPool>();
	ClassDB::register_class<HashingContext>();
	ClassDB::register_class<AESContext>();
	ClassDB::register_custom_instance_class<X509Certificate>();
	ClassDB::register_custom_instance_class<CryptoKey>();
	ClassDB::register_abstract_class<TLSOptions>();
	ClassDB::register_custom_instance_class<HMACContext>();
	ClassDB::register_custom_instance_class<Crypto>();
	ClassDB::register_custom_instance_class<StreamPeerTLS>();
}

/// Classes registered after the crypto and JSON formats are installed.
void register_classes_after_formats() {
	ClassDB::register_class<MainLoop>();
	ClassDB::register_class<Translation>();
	ClassDB::register_class<TranslationDomain>();
	ClassDB::register_class<OptimizedTranslation>();
	ClassDB::register_class<UndoRedo>();
	ClassDB::register_class<TriangleMesh>();
	ClassDB::register_class<ResourceFormatLoader>();
	ClassDB::register_class<ResourceFormatSaver>();
	ClassDB::register_abstract_class<FileAccess>();
	ClassDB::register_abstract_class<DirAccess>();
	ClassDB::register_class<CoreBind::Thread>();
	ClassDB::register_class<CoreBind::Mutex>();
	ClassDB::register_class<CoreBind::Semaphore>();
	ClassDB::register_class<CoreBind::Logger>(true);
	ClassDB::register_class<XMLParser>();
	ClassDB::register_class<JSON>();
	ClassDB::register_class<ConfigFile>();
	ClassDB::register_class<PCKPacker>();
	ClassDB::register_class<AStar3D>();
	ClassDB::register_class<AStar2D>();
	ClassDB::register_class<AStarGrid2D>();
	ClassDB::register_class<EncodedObjectAsID>();
	ClassDB::register_class<RandomNumberGenerator>();
	ClassDB::register_class<PackedDataContainer>();
	ClassDB::register_abstract_class<PackedDataContainerRef>();
	ClassDB::register_abstract_class<ImageFormatLoader>();
	ClassDB::register_class<ImageFormatLoaderExtension>();
	ClassDB::register_abstract_class<ResourceImporter>();
	// QXExtension and QXExtensionManager: the native extension interface is
	// not built yet.
	ClassDB::register_abstract_class<ResourceUID>();
	ClassDB::register_class<EngineProfiler>();
}

} // namespace

void register_core_native_structs() {
	ClassDB::register_native_struct("ObjectID", "uint64_t id = 0", sizeof(ObjectID));
	ClassDB::register_native_struct("AudioFrame", "float left;float right", 2 * sizeof(float));
	// Four 8-byte members plus 8 bytes reserved by the profiler records.
	ClassDB::register_native_struct("ScriptLanguageExtensionProfilingInfo",
			"StringName signature;uint64_t call_count;uint64_t total_time;uint64_t self_time", 40);
}

namespace {

/// The engine-side set-up of the topics whose classes are listed above:
/// the hooks between files, packs, resources and the project settings, and
/// the JSON and import-remap formats.
void install_core_hooks() {
	register_core_io_glue(false);
}

} // namespace

void report_resources_in_use_and_clear_cache() {
	const int count = ResourceCache::get_cached_resource_count();
	if (count > 0) {
		if (is_verbose_output()) {
			ERR_PRINT(vformat("%d resources still in use at exit.", count));
			List<Ref<Resource>> resources;
			ResourceCache::get_cached_resources(&resources);
			for (const Ref<Resource> &resource : resources) {
				print_line(vformat("Resource still in use: %s (%s)", resource->get_path(), String(resource->get_class_name())));
			}
		} else {
			ERR_PRINT(vformat("%d resources still in use at exit (run with --verbose for details).", count));
		}
	}
	// The resources themselves are left alone: their holders leaked them.
	ResourceCache::clear();
}

void register_core_classes() {
	register_classes_before_formats(false);
	register_classes_after_formats();
}

void register_core_types() {
	StringName::setup();
	time_singleton = memnew(Time);
	register_global_constants();
	register_variant_tables();
	CoreNames::create();

	// Loaders are tried in installation order, so the order decides between
	// formats that read the same file: the catalogue, binary, import-remap
	// and image formats first, then crypto and JSON after the classes below.
	install_core_resource_formats_first();
	register_binary_resource_types(false);

	register_classes_before_formats(true);
	// The image, translation catalogue and crypto classes.
	register_core_resource_classes(false);

	install_core_resource_formats_second();

	register_classes_after_formats();
	install_core_hooks();

	if (ResourceUID::get_singleton() == nullptr) {
		resource_uid = memnew(ResourceUID);
	}
	// QXExtensionManager and its resource loader: not built yet.
	create_network_singletons();

	geometry_2d = memnew(CoreBind::Geometry2D);
	geometry_3d = memnew(CoreBind::Geometry3D);
	resource_loader = memnew(CoreBind::ResourceLoader);
	resource_saver = memnew(CoreBind::ResourceSaver);
	os_wrapper = memnew(CoreBind::OS);
	engine_wrapper = memnew(CoreBind::Engine);
	class_db_wrapper = memnew(CoreBind::ClassDB);
	marshalls = memnew(CoreBind::Marshalls);
	// EngineDebugger: the debugger is not built yet.

	register_core_native_structs();

	worker_thread_pool = memnew(WorkerThreadPool);
}

namespace {

/// Publishes `p_object` under `p_name`; objects whose subsystem is not
/// running (null) are left out rather than published as null.
void publish(::Engine *p_engine, const char *p_name, Object *p_object, const StringName &p_class_name = StringName()) {
	if (p_object != nullptr) {
		p_engine->add_singleton(::Engine::Singleton(p_name, p_object, p_class_name));
	}
}

} // namespace

void register_core_settings() {
	if (ProjectSettings::get_singleton() == nullptr) {
		return;
	}
	define_tcp_connect_timeout_setting();
	register_packet_peer_stream_setting();
}

void register_base_singletons() {
	::Engine *engine = ::Engine::get_singleton();
	ERR_FAIL_NULL(engine);

	ClassDB::register_class<CoreBind::Engine>();
	publish(engine, "Engine", CoreBind::Engine::get_singleton());
	// Exactly one settings object exists: scripts reach it, never create it.
	ClassDB::register_abstract_class<ProjectSettings>();
	publish(engine, "ProjectSettings", ProjectSettings::get_singleton());
	ClassDB::register_class<CoreBind::OS>();
	publish(engine, "OS", CoreBind::OS::get_singleton());
	ClassDB::register_class<Time>();
	publish(engine, "Time", Time::get_singleton());
}

void register_core_singletons() {
	::Engine *engine = ::Engine::get_singleton();
	ERR_FAIL_NULL(engine);

	ClassDB::register_class<CoreBind::Geometry2D>();
	ClassDB::register_class<CoreBind::Geometry3D>();
	ClassDB::register_class<CoreBind::ResourceLoader>();
	ClassDB::register_class<CoreBind::ResourceSaver>();
	ClassDB::register_class<CoreBind::ClassDB>();
	ClassDB::register_class<CoreBind::Marshalls>();
	ClassDB::register_class<TranslationServer>();
	// Input (abstract): the input singleton is not built yet. InputMap was
	// registered (abstract: one instance) with the input events.
	ClassDB::register_class<Expression>();
	// EngineDebugger: the debugger is not built yet.

	publish(engine, "IP", IP::get_singleton(), "IP");
	publish(engine, "Geometry2D", CoreBind::Geometry2D::get_singleton());
	publish(engine, "Geometry3D", CoreBind::Geometry3D::get_singleton());
	publish(engine, "ResourceLoader", CoreBind::ResourceLoader::get_singleton());
	publish(engine, "ResourceSaver", CoreBind::ResourceSaver::get_singleton());
	publish(engine, "ClassDB", CoreBind::ClassDB::get_singleton());
	publish(engine, "Marshalls", CoreBind::Marshalls::get_singleton());
	publish(engine, "TranslationServer", TranslationServer::get_singleton());
	// "Input": not built yet.
	publish(engine, "InputMap", InputMap::get_singleton());
	// "EngineDebugger" and "QXExtensionManager": not built yet.
	publish(engine, "ResourceUID", ResourceUID::get_singleton());
	publish(engine, "WorkerThreadPool", WorkerThreadPool::get_singleton());
}

void unregister_core_types() {
	// The pool's threads are joined before anything they might use goes.
	delete_owned(worker_thread_pool);

	delete_owned(marshalls);
	delete_owned(class_db_wrapper);
	delete_owned(engine_wrapper);
	delete_owned(os_wrapper);
	delete_owned(resource_saver);
	delete_owned(resource_loader);
	delete_owned(geometry_3d);
	delete_owned(geometry_2d);
	delete_owned(resource_uid);

	unregister_network_types();
	unregister_input_types();
	uninstall_core_resource_formats();
	unregister_resource_loader_types();
	unregister_core_io_glue();
	unregister_core_resource_classes();
	unregister_binary_resource_types();

	ClassDB::cleanup_defaults();
	delete_owned(time_singleton);

	ObjectDB::cleanup();
	unregister_variant_tables();
	unregister_global_constants();
	report_resources_in_use_and_clear_cache();
	ClassDB::cleanup();
	CoreNames::free();
	StringName::cleanup();
	// Encrypted files share one random generator, made on first use.
	FileAccessEncrypted::release_shared_random_generator();
}
