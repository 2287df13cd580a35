#include "core/io/resource.h"

#include "core/io/resource_cache.h"
#include "core/io/resource_test_classes.h"
#include "core/variant/callable.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

namespace {

class ResourceTest : public testing::Test {
protected:
	void SetUp() override { ensure_resource_test_types(); }
};

Ref<TestResource> make_test_resource() {
	Ref<TestResource> r;
	r.instantiate();
	return r;
}

TestResource *as_test(const Variant &p_value) {
	return Object::cast_to<TestResource>(p_value.get_validated_object());
}

// Paths and the resource cache ------------------------------------------------

TEST_F(ResourceTest, SetPathRegistersAndEmptyPathUnregisters) {
	Ref<TestResource> a = make_test_resource();
	a->set_path("res://test_cache/a.tres");
	EXPECT_EQ(a->get_path(), String("res://test_cache/a.tres"));
	EXPECT_TRUE(ResourceCache::get_ref("res://test_cache/a.tres") == a);
	a->set_path("");
	EXPECT_TRUE(a->get_path().is_empty());
	EXPECT_FALSE(ResourceCache::has("res://test_cache/a.tres"));
}

TEST_F(ResourceTest, SecondResourceOnPathIsRefusedAndTakeOverMovesIt) {
	Ref<TestResource> a = make_test_resource();
	Ref<TestResource> b = make_test_resource();
	const String path = "res://test_cache/shared.tres";
	a->set_path(path);
	b->set_path("res://test_cache/b_old.tres");
	{
		ErrorCapture capture;
		b->set_path(path);
		EXPECT_TRUE(capture.has("Another resource is loaded from path 'res://test_cache/shared.tres' (possible cyclic resource inclusion)."));
	}
	// Its old path was dropped before the refusal.
	EXPECT_TRUE(b->get_path().is_empty());
	EXPECT_FALSE(ResourceCache::has("res://test_cache/b_old.tres"));
	EXPECT_TRUE(ResourceCache::get_ref(path) == a);

	b->take_over_path(path);
	EXPECT_EQ(b->get_path(), path);
	EXPECT_TRUE(a->get_path().is_empty());
	EXPECT_TRUE(ResourceCache::get_ref(path) == b);

	// Destroying the former holder leaves the new entry alone.
	a.unref();
	EXPECT_TRUE(ResourceCache::get_ref(path) == b);
	b.unref();
	EXPECT_FALSE(ResourceCache::has(path));
}

TEST_F(ResourceTest, TakeOverWithEmptyPathClearsThePath) {
	Ref<TestResource> a = make_test_resource();
	a->set_path("res://test_cache/c.tres");
	a->take_over_path("");
	EXPECT_TRUE(a->get_path().is_empty());
	EXPECT_FALSE(ResourceCache::has("res://test_cache/c.tres"));
}

TEST_F(ResourceTest, SetPathCacheDoesNotTouchTheCache) {
	Ref<TestResource> a = make_test_resource();
	a->set_path_cache("res://test_cache/d.tres");
	EXPECT_EQ(a->get_path(), String("res://test_cache/d.tres"));
	EXPECT_FALSE(ResourceCache::has("res://test_cache/d.tres"));
}

TEST_F(ResourceTest, IsBuiltIn) {
	struct Case {
		const char *path;
		bool built_in;
	};
	const Case cases[] = {
		{ "", true },
		{ "res://scene.tscn::Mesh_1", true },
		{ "local://3", true },
		{ "res://icon.png", false },
	};
	for (const Case &c : cases) {
		Ref<TestResource> r = make_test_resource();
		r->set_path_cache(c.path);
		EXPECT_EQ(r->is_built_in(), c.built_in) << c.path;
	}
}

// Changed signal ----------------------------------------------------------------

TEST_F(ResourceTest, ChangedEmissionBlockCoalesces) {
	Ref<TestResource> r = make_test_resource();
	ChangeCounter *counter = memnew(ChangeCounter);
	r->connect_changed_signal(Callable(counter, "on_changed"));
	r->connect_changed_signal(Callable(counter, "on_changed")); // flags 0: not twice

	r->set_name(r->get_name()); // same name still emits
	EXPECT_EQ(counter->count, 1);

	r->block_changed_emission();
	r->emit_changed();
	r->emit_changed();
	r->emit_changed();
	EXPECT_EQ(counter->count, 1);
	r->unblock_changed_emission();
	EXPECT_EQ(counter->count, 2);

	r->block_changed_emission();
	r->unblock_changed_emission();
	EXPECT_EQ(counter->count, 2);

	r->disconnect_changed(Callable(counter, "on_changed"));
	r->disconnect_changed(Callable(counter, "on_changed")); // not connected: silent
	r->emit_changed();
	EXPECT_EQ(counter->count, 2);
	memdelete(counter);
}

TEST_F(ResourceTest, CopyFromCopiesStoredPropertiesOnly) {
	Ref<TestResource> src = make_test_resource();
	src->value = 7;
	src->transient = 9;
	src->set_path("res://test_cache/copy_src.tres");
	Ref<TestResource> dst = make_test_resource();
	ChangeCounter *counter = memnew(ChangeCounter);
	dst->connect_changed_signal(Callable(counter, "on_changed"));

	EXPECT_EQ(dst->copy_from(src), OK);
	EXPECT_EQ(dst->value, 7);
	EXPECT_EQ(dst->transient, 0);
	EXPECT_TRUE(dst->get_path().is_empty());
	EXPECT_EQ(dst->reset_calls, 1);
	EXPECT_EQ(counter->count, 1); // one emission for the whole copy

	Ref<OtherTestResource> other;
	other.instantiate();
	EXPECT_EQ(dst->copy_from(other), ERR_INVALID_PARAMETER);
	{
		ErrorCapture capture;
		EXPECT_EQ(dst->copy_from(Ref<Resource>()), ERR_INVALID_PARAMETER);
		EXPECT_FALSE(capture.reports.empty());
	}
	memdelete(counter);
}

TEST_F(ResourceTest, PlainResourceHooks) {
	Ref<TestResource> r = make_test_resource();
	EXPECT_FALSE(r->get_rid().is_valid());
	r->set_id_for_path("res://a.tres", "x");
	EXPECT_TRUE(r->get_id_for_path("res://a.tres").is_empty());
	EXPECT_EQ(r->get_resource_extension(), String("res"));
}

// Scene-unique ids --------------------------------------------------------------

TEST_F(ResourceTest, GeneratedSceneUniqueIdsUseTheUidAlphabet) {
	const String first = Resource::generate_scene_unique_id();
	const String second = Resource::generate_scene_unique_id();
	for (const String &id : { first, second }) {
		ASSERT_EQ(id.length(), 5);
		for (int i = 0; i < id.length(); i++) {
			const char32_t c = id[i];
			EXPECT_TRUE((c >= 'a' && c <= 'y') || (c >= '0' && c <= '8')) << int(c);
		}
	}
}

TEST_F(ResourceTest, SetSceneUniqueIdValidates) {
	Ref<TestResource> r = make_test_resource();
	r->set_scene_unique_id("Mesh_ab1");
	EXPECT_EQ(r->get_scene_unique_id(), String("Mesh_ab1"));
	r->set_scene_unique_id("");
	EXPECT_TRUE(r->get_scene_unique_id().is_empty());
	ErrorCapture capture;
	r->set_scene_unique_id("bad id!");
	EXPECT_TRUE(capture.has("The scene unique ID must contain only letters, numbers, and underscores."));
	EXPECT_EQ(r->get_scene_unique_id().length(), 5);
}

// Duplication -------------------------------------------------------------------

TEST_F(ResourceTest, SelfReferenceLandsOnTheCopy) {
	Ref<TestResource> r = make_test_resource();
	r->value = 3;
	r->sub = Variant(r.ptr());
	Ref<Resource> copy = r->duplicate_deep(Resource::DEEP_DUPLICATE_INTERNAL);
	ASSERT_TRUE(copy.is_valid());
	TestResource *c = Object::cast_to<TestResource>(copy.ptr());
	EXPECT_EQ(c->value, 3);
	EXPECT_EQ(as_test(c->sub), c);
	r->sub = Variant(); // break the cycle so both are freed
	c->sub = Variant();
}

TEST_F(ResourceTest, SharedBuiltInSubResourceBecomesOneCopy) {
	Ref<TestResource> r = make_test_resource();
	Ref<TestResource> sub = make_test_resource();
	r->sub = Variant(sub.ptr());
	r->other = Variant(sub.ptr());
	Ref<Resource> copy = r->duplicate_deep(Resource::DEEP_DUPLICATE_INTERNAL);
	TestResource *c = Object::cast_to<TestResource>(copy.ptr());
	ASSERT_NE(c, nullptr);
	EXPECT_NE(as_test(c->sub), sub.ptr());
	EXPECT_EQ(as_test(c->sub), as_test(c->other));
}

TEST_F(ResourceTest, FileSubResourceSharedByInternalCopiedByAll) {
	Ref<TestResource> r = make_test_resource();
	Ref<TestResource> file_sub = make_test_resource();
	file_sub->set_path("res://test_cache/file_sub.tres");
	r->sub = Variant(file_sub.ptr());

	Ref<Resource> internal = r->duplicate_deep(Resource::DEEP_DUPLICATE_INTERNAL);
	EXPECT_EQ(as_test(Object::cast_to<TestResource>(internal.ptr())->sub), file_sub.ptr());
	Ref<Resource> all = r->duplicate_deep(Resource::DEEP_DUPLICATE_ALL);
	TestResource *copied = as_test(Object::cast_to<TestResource>(all.ptr())->sub);
	EXPECT_NE(copied, file_sub.ptr());
	EXPECT_TRUE(copied->get_path().is_empty()); // resource_path is not stored
	Ref<Resource> none = r->duplicate_deep(Resource::DEEP_DUPLICATE_NONE);
	EXPECT_EQ(as_test(Object::cast_to<TestResource>(none.ptr())->sub), file_sub.ptr());
}

TEST_F(ResourceTest, ShallowSharesContainersDeepCopiesThem) {
	Ref<TestResource> r = make_test_resource();
	Ref<TestResource> inner = make_test_resource();
	r->arr.push_back(Variant(inner.ptr()));
	r->dict[Variant("k")] = Variant(inner.ptr());

	Ref<Resource> shallow = r->duplicate(false);
	TestResource *s = Object::cast_to<TestResource>(shallow.ptr());
	EXPECT_EQ(s->arr.id(), r->arr.id());
	EXPECT_EQ(s->dict.id(), r->dict.id());

	Ref<Resource> deep = r->duplicate(true);
	TestResource *d = Object::cast_to<TestResource>(deep.ptr());
	EXPECT_NE(d->arr.id(), r->arr.id());
	EXPECT_NE(d->dict.id(), r->dict.id());
	TestResource *arr_copy = as_test(d->arr[0]);
	EXPECT_NE(arr_copy, inner.ptr());
	// One source reached twice in one operation gives one copy.
	EXPECT_EQ(as_test(d->dict[Variant("k")]), arr_copy);
}

TEST_F(ResourceTest, DuplicateUsageFlags) {
	Ref<TestResource> r = make_test_resource();
	Ref<TestResource> a = make_test_resource();
	a->set_path("res://test_cache/always.tres");
	Ref<TestResource> n = make_test_resource();
	r->always = Variant(a.ptr());
	r->never = Variant(n.ptr());
	Ref<Resource> shallow = r->duplicate(false);
	EXPECT_NE(as_test(Object::cast_to<TestResource>(shallow.ptr())->always), a.ptr());
	Ref<Resource> all = r->duplicate_deep(Resource::DEEP_DUPLICATE_ALL);
	EXPECT_EQ(as_test(Object::cast_to<TestResource>(all.ptr())->never), n.ptr());
}

TEST_F(ResourceTest, DuplicateDeepRejectsInvalidModes) {
	Ref<TestResource> r = make_test_resource();
	for (int mode : { 3, -1 }) {
		ErrorCapture capture;
		EXPECT_TRUE(r->duplicate_deep(Resource::DeepDuplicateMode(mode)).is_null());
		ASSERT_EQ(capture.reports.size(), 1u);
	}
}

TEST_F(ResourceTest, CopiesAreNotReusedAcrossCalls) {
	Ref<TestResource> r = make_test_resource();
	Ref<TestResource> sub = make_test_resource();
	r->sub = Variant(sub.ptr());
	Ref<Resource> first = r->duplicate(true);
	Ref<Resource> second = r->duplicate(true);
	EXPECT_NE(as_test(Object::cast_to<TestResource>(first.ptr())->sub), as_test(Object::cast_to<TestResource>(second.ptr())->sub));
}

TEST_F(ResourceTest, DeepArrayDuplicationCopiesAResourceOnce) {
	Ref<TestResource> sub = make_test_resource();
	Array source;
	source.push_back(Variant(sub.ptr()));
	source.push_back(Variant(sub.ptr()));
	Array copy = source.duplicate_deep(Resource::DEEP_DUPLICATE_ALL);
	ASSERT_EQ(copy.size(), 2);
	EXPECT_NE(as_test(copy[0]), sub.ptr());
	EXPECT_EQ(as_test(copy[0]), as_test(copy[1]));
	// The table is gone: a second duplication makes new copies.
	Array again = source.duplicate_deep(Resource::DEEP_DUPLICATE_ALL);
	EXPECT_NE(as_test(again[0]), as_test(copy[0]));
	// Mode NONE shares nested resources.
	Array shared = source.duplicate_deep(Resource::DEEP_DUPLICATE_NONE);
	EXPECT_EQ(as_test(shared[0]), sub.ptr());
}

} // namespace
