// The loader and saver front ends with a tiny text format registered by the
// test: registry order and limits, type hints and extensions, cache modes,
// redirect files, threaded requests, missing files and path changes on save.

#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/register_resource_loader_types.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/object/class_db.h"
#include "core/object/object_test_classes.h"
#include "core/object/worker_thread_pool.h"
#include "core/report_capture.h"
#include "drivers/unix/file_test_env.h"

#include <gtest/gtest.h>

namespace {

/// A resource holding one line of text.
class TextNote : public Resource {
	ORMCLASS(TextNote, Resource);

protected:
	static void _bind_methods() {}

public:
	String text;
	Error copy_from(const Ref<Resource> &p_resource) override {
		const TextNote *other = Object::cast_to<TextNote>(p_resource.ptr());
		if (other != nullptr) {
			text = other->text;
		}
		return OK;
	}
};

/// Reads ".note" files: the first line is the text. "fail" makes it fail.
class NoteLoader : public ResourceFormatLoader {
public:
	int loads = 0;
	Ref<Resource> load(const String &p_path, const String &, Error *r_error, bool, float *r_progress, CacheMode) override {
		loads++;
		Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
		if (file.is_null()) {
			if (r_error) {
				*r_error = ERR_CANT_OPEN;
			}
			return Ref<Resource>();
		}
		if (r_progress) {
			*r_progress = 0.5f;
		}
		Ref<TextNote> note;
		note.instantiate();
		note->text = file->get_line();
		if (r_error) {
			*r_error = OK;
		}
		return note;
	}
	void get_recognized_extensions(List<String> *p_extensions) const override { p_extensions->push_back("note"); }
	bool handles_type(const String &p_type) const override { return p_type == "TextNote" || p_type == "Resource"; }
	String get_resource_type(const String &p_path) const override {
		return p_path.get_extension().to_lower() == "note" ? String("TextNote") : String();
	}
};

/// Writes ".note" files; refuses texts equal to "refuse".
class NoteSaver : public ResourceFormatSaver {
public:
	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t) override {
		const TextNote *note = Object::cast_to<TextNote>(p_resource.ptr());
		if (note->text == "refuse") {
			Ref<FileAccess> partial = FileAccess::open(p_path, FileAccess::WRITE);
			partial->store_string("half");
			return ERR_FILE_CANT_WRITE;
		}
		Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE);
		if (file.is_null()) {
			return ERR_CANT_CREATE;
		}
		file->store_string(note->text + "\n");
		return OK;
	}
	bool recognize(const Ref<Resource> &p_resource) const override { return Object::cast_to<TextNote>(p_resource.ptr()) != nullptr; }
	void get_recognized_extensions(const Ref<Resource> &, List<String> *p_extensions) const override { p_extensions->push_back("note"); }
};

class ResourceLoaderTest : public FileTest {
protected:
	Ref<NoteLoader> loader;
	Ref<NoteSaver> saver;
	static inline WorkerThreadPool *pool = nullptr;

	void SetUp() override {
		FileTest::SetUp();
		register_object_test_classes();
		ClassDB::register_class<Resource>();
		ClassDB::register_class<TextNote>();
		register_resource_loader_types();
		if (WorkerThreadPool::get_singleton() == nullptr) {
			ClassDB::register_class<WorkerThreadPool>();
			pool = memnew(WorkerThreadPool);
			pool->init(4);
		}
		loader.instantiate();
		saver.instantiate();
		ResourceLoader::add_resource_format_loader(loader);
		ResourceSaver::add_resource_format_saver(saver);
	}
	void TearDown() override {
		ResourceLoader::remove_resource_format_loader(loader);
		ResourceSaver::remove_resource_format_saver(saver);
		FileTest::TearDown();
	}
	void write(const String &p_path, const String &p_text) {
		Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE);
		ASSERT_TRUE(file.is_valid());
		file->store_string(p_text);
	}
	static String text_of(const Ref<Resource> &p_resource) {
		const TextNote *note = Object::cast_to<TextNote>(p_resource.ptr());
		return note != nullptr ? note->text : String("<none>");
	}
};

TEST_F(ResourceLoaderTest, LocalPathsOfRelativeAndDottedPaths) {
	EXPECT_EQ(ResourceLoader::_to_local_path("a/b.note"), "res://a/b.note");
	EXPECT_EQ(ResourceLoader::_to_local_path("res://a/../b.note"), "res://b.note");
}

TEST_F(ResourceLoaderTest, LoadsThroughTheRegisteredFormatAndCaches) {
	write("res://one.note", "hello\n");
	Error err = FAILED;
	Ref<Resource> first = ResourceLoader::load("res://one.note", "", ResourceFormatLoader::CACHE_MODE_REUSE, &err);
	ASSERT_EQ(err, OK);
	EXPECT_EQ(text_of(first), "hello");
	EXPECT_EQ(first->get_path(), "res://one.note");
	EXPECT_TRUE(ResourceLoader::has_cached("res://one.note"));
	Ref<Resource> second = ResourceLoader::load("one.note");
	EXPECT_EQ(first.ptr(), second.ptr());
	EXPECT_EQ(loader->loads, 1);
	EXPECT_EQ(ResourceLoader::get_resource_type("res://one.note"), "TextNote");
	EXPECT_TRUE(ResourceLoader::exists("res://one.note"));
}

TEST_F(ResourceLoaderTest, CacheModesIgnoreAndReplace) {
	write("res://modes.note", "v1\n");
	Ref<Resource> cached = ResourceLoader::load("res://modes.note");
	write("res://modes.note", "v2\n");
	Ref<Resource> ignored = ResourceLoader::load("res://modes.note", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	EXPECT_NE(ignored.ptr(), cached.ptr());
	EXPECT_EQ(text_of(ignored), "v2");
	EXPECT_EQ(ignored->get_path(), "res://modes.note");
	EXPECT_EQ(ResourceLoader::get_cached_ref("res://modes.note").ptr(), cached.ptr());
	Ref<Resource> replaced = ResourceLoader::load("res://modes.note", "", ResourceFormatLoader::CACHE_MODE_REPLACE);
	EXPECT_EQ(replaced.ptr(), cached.ptr());
	EXPECT_EQ(text_of(cached), "v2");
}

TEST_F(ResourceLoaderTest, MissingFileGivesNullAndTheEngineMessage) {
	ReportCapture capture;
	Error err = OK;
	Ref<Resource> none = ResourceLoader::load("res://missing.note", "", ResourceFormatLoader::CACHE_MODE_REUSE, &err);
	EXPECT_TRUE(none.is_null());
	EXPECT_EQ(err, ERR_CANT_OPEN);
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors.back(), "Failed loading resource: res://missing.note.");

	Ref<Resource> unknown = ResourceLoader::load("res://missing.unknownext", "", ResourceFormatLoader::CACHE_MODE_REUSE, &err);
	EXPECT_TRUE(unknown.is_null());
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(capture.errors.back(), "No loader found for resource: res://missing.unknownext (expected type: unknown)");
}

TEST_F(ResourceLoaderTest, TypeHintsAndRecognisedExtensions) {
	EXPECT_TRUE(loader->recognize_path("res://X.NOTE"));
	EXPECT_TRUE(loader->recognize_path("res://x.note", "TextNote"));
	EXPECT_FALSE(loader->recognize_path("res://x.note", "Image"));
	EXPECT_FALSE(loader->recognize_path("res://note"));
	List<String> extensions;
	ResourceLoader::get_recognized_extensions_for_type("TextNote", &extensions);
	ASSERT_EQ(extensions.size(), 1);
	EXPECT_EQ(extensions.front()->get(), "note");
}

TEST_F(ResourceLoaderTest, RegistryOrderLimitAndRemoval) {
	ReportCapture capture;
	const int before = ResourceLoader::get_loader_count();
	Ref<NoteLoader> front;
	front.instantiate();
	ResourceLoader::add_resource_format_loader(front, true);
	EXPECT_EQ(ResourceLoader::get_loader(0).ptr(), front.ptr());
	write("res://order.note", "x\n");
	ResourceLoader::load("res://order.note", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	EXPECT_EQ(front->loads, 1);
	EXPECT_EQ(loader->loads, 0);
	ResourceLoader::remove_resource_format_loader(front);
	EXPECT_EQ(ResourceLoader::get_loader_count(), before);
	ResourceLoader::remove_resource_format_loader(front);
	EXPECT_EQ(capture.errors.back(), "Condition \"i >= loader_count\" is true.");

	std::vector<Ref<NoteLoader>> extra;
	while (ResourceLoader::get_loader_count() < ResourceLoader::MAX_LOADERS) {
		extra.emplace_back();
		extra.back().instantiate();
		ResourceLoader::add_resource_format_loader(extra.back());
	}
	Ref<NoteLoader> one_too_many;
	one_too_many.instantiate();
	ResourceLoader::add_resource_format_loader(one_too_many, true);
	EXPECT_EQ(capture.errors.back(), "Condition \"loader_count >= MAX_LOADERS\" is true.");
	EXPECT_EQ(ResourceLoader::get_loader_count(), ResourceLoader::MAX_LOADERS);
	for (const Ref<NoteLoader> &each : extra) {
		ResourceLoader::remove_resource_format_loader(each);
	}
}

TEST_F(ResourceLoaderTest, RedirectFileRemapsThePath) {
	write("res://real.note", "real\n");
	write("res://alias.note.remap", "[remap]\npath=\"res://real.note\"\n");
	EXPECT_EQ(ResourceLoader::_path_remap("res://alias.note"), "res://real.note");
	write("res://other.note.remap", "[remap]\nkey=1\npath=\"res://real.note\"\n");
	EXPECT_EQ(ResourceLoader::_path_remap("res://other.note"), "res://other.note");
	Ref<Resource> loaded = ResourceLoader::load("res://alias.note", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	EXPECT_EQ(text_of(loaded), "real");
}

TEST_F(ResourceLoaderTest, ThreadedRequestStatusAndResult) {
	write("res://threaded.note", "async\n");
	EXPECT_EQ(ResourceLoader::load_threaded_get_status("res://threaded.note"), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE);
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://threaded.note"), OK);
	float progress = -1.0f;
	ResourceLoader::ThreadLoadStatus status = ResourceLoader::load_threaded_get_status("res://threaded.note", &progress);
	EXPECT_TRUE(status == ResourceLoader::THREAD_LOAD_IN_PROGRESS || status == ResourceLoader::THREAD_LOAD_LOADED);
	EXPECT_GE(progress, 0.0f);
	Error err = FAILED;
	Ref<Resource> result = ResourceLoader::load_threaded_get("res://threaded.note", &err);
	EXPECT_EQ(err, OK);
	EXPECT_EQ(text_of(result), "async");
	EXPECT_EQ(ResourceLoader::load_threaded_get_status("res://threaded.note"), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE);
}

/// A loader that asks, while loading, for its own path.
class SelfLoader : public ResourceFormatLoader {
public:
	Error inner_error = OK;
	Ref<Resource> load(const String &p_path, const String &, Error *r_error, bool, float *, CacheMode) override {
		ResourceLoader::load(p_path, "", CACHE_MODE_REUSE, &inner_error);
		Ref<TextNote> note;
		note.instantiate();
		if (r_error) {
			*r_error = OK;
		}
		return note;
	}
	void get_recognized_extensions(List<String> *p_extensions) const override { p_extensions->push_back("cycle"); }
};

TEST_F(ResourceLoaderTest, CyclicLoadIsBusyNotADeadlock) {
	Ref<SelfLoader> self;
	self.instantiate();
	ResourceLoader::add_resource_format_loader(self);
	Ref<Resource> outer = ResourceLoader::load("res://a.cycle", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	EXPECT_TRUE(outer.is_valid());
	EXPECT_EQ(self->inner_error, ERR_BUSY);
	ResourceLoader::remove_resource_format_loader(self);
}

TEST_F(ResourceLoaderTest, SaveWritesThroughTheSaverAndRoundTrips) {
	Ref<TextNote> note;
	note.instantiate();
	note->text = "saved";
	EXPECT_EQ(ResourceSaver::save(note, "res://saved.NOTE"), OK);
	EXPECT_FALSE(FileAccess::exists(ResourceSaver::get_temporary_save_path("res://saved.NOTE")));
	Ref<Resource> loaded = ResourceLoader::load("res://saved.NOTE", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	EXPECT_EQ(text_of(loaded), "saved");
	EXPECT_EQ(ResourceSaver::save(note, "res://saved.unknown"), ERR_FILE_UNRECOGNIZED);
	ReportCapture capture;
	EXPECT_EQ(ResourceSaver::save(note, ""), ERR_INVALID_PARAMETER);
	EXPECT_EQ(ResourceSaver::save(Ref<Resource>(), "res://x.note"), ERR_INVALID_PARAMETER);
}

TEST_F(ResourceLoaderTest, ChangePathKeptOnSuccessRestoredOnFailure) {
	Ref<TextNote> note;
	note.instantiate();
	note->text = "moving";
	EXPECT_EQ(ResourceSaver::save(note, "res://moved.note", ResourceSaver::FLAG_CHANGE_PATH), OK);
	EXPECT_EQ(note->get_path(), "res://moved.note");

	write("res://kept.note", "previous\n");
	Ref<TextNote> refused;
	refused.instantiate();
	refused->text = "refuse";
	EXPECT_EQ(ResourceSaver::save(refused, "res://kept.note", ResourceSaver::FLAG_CHANGE_PATH), ERR_FILE_CANT_WRITE);
	EXPECT_EQ(refused->get_path(), "");
	// The failed save left the previous file whole and no temporary file.
	EXPECT_EQ(FileAccess::get_file_as_string("res://kept.note"), "previous\n");
	EXPECT_FALSE(FileAccess::exists(ResourceSaver::get_temporary_save_path("res://kept.note")));
}

} // namespace
