#include "core/templates/cowdata.h"
#include "core/templates/vector.h"

#include "core/string/ustring.h"
#include "tests/core/report_capture.h"

#include <gtest/gtest.h>

TEST(CowData, HeaderSitsInFrontOfElements) {
	Vector<int32_t> v;
	v.push_back(7);
	const uint8_t *elements = reinterpret_cast<const uint8_t *>(v.ptr());
	EXPECT_EQ(*reinterpret_cast<const uint64_t *>(elements - 16), 1u); // Reference count.
	EXPECT_EQ(*reinterpret_cast<const int64_t *>(elements - 8), 1); // Element count.
	Vector<int32_t> copy = v;
	EXPECT_EQ(*reinterpret_cast<const uint64_t *>(elements - 16), 2u);
	EXPECT_EQ(sizeof(Vector<int32_t>), 2 * sizeof(void *));
	EXPECT_EQ(sizeof(String), sizeof(void *));
}

TEST(CowData, AllocationSizeIsNextPowerOfTwoOfBytes) {
	EXPECT_EQ(CowData<int32_t>::get_alloc_size(1), 4u);
	EXPECT_EQ(CowData<int32_t>::get_alloc_size(2), 8u);
	EXPECT_EQ(CowData<int32_t>::get_alloc_size(3), 16u);
	EXPECT_EQ(CowData<int32_t>::get_alloc_size(4), 16u);
	EXPECT_EQ(CowData<uint8_t>::get_alloc_size(1000), 1024u);
	// Overflowing sizes are invalid.
	EXPECT_EQ(CowData<int64_t>::get_alloc_size(INT64_MAX), 0u);
}

TEST(CowData, OverflowingResizeFailsWithOutOfMemory) {
	ReportCapture capture;
	CowData<int64_t> data;
	EXPECT_EQ(data.resize(INT64_MAX / 4), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(data.size(), 0);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0],
			"Condition \"!_get_alloc_size_checked(p_size, &alloc_size)\" is true. Returning: ERR_OUT_OF_MEMORY");
}

TEST(CowData, ResizeToZeroFreesBuffer) {
	CowData<int32_t> data;
	ASSERT_EQ(data.resize(3), OK);
	EXPECT_NE(data.ptr(), nullptr);
	ASSERT_EQ(data.resize(0), OK);
	EXPECT_EQ(data.ptr(), nullptr);
	EXPECT_EQ(data.size(), 0);
}

TEST(CowData, ResizeZeroesNewPlainElements) {
	CowData<int32_t> data;
	ASSERT_EQ(data.resize(5), OK);
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(data.get(i), 0);
	}
}

TEST(CowData, SameSizeResizeKeepsSharing) {
	CowData<int32_t> a;
	ASSERT_EQ(a.resize(2), OK);
	a.set(0, 11);
	a.set(1, 12);
	CowData<int32_t> b = a;
	ASSERT_EQ(b.resize(2), OK);
	EXPECT_EQ(a.ptr(), b.ptr());
	EXPECT_EQ(a.get_reference_count(), 2u);

	ASSERT_EQ(b.resize(3), OK);
	EXPECT_NE(a.ptr(), b.ptr());
	EXPECT_EQ(a.size(), 2);
	EXPECT_EQ(a.get(0), 11);
	EXPECT_EQ(a.get(1), 12);
	EXPECT_EQ(b.get(0), 11);
	EXPECT_EQ(b.get(1), 12);
	EXPECT_EQ(a.get_reference_count(), 1u);
	EXPECT_EQ(b.get_reference_count(), 1u);
}

TEST(CowData, WriteThroughSharedCopyForks) {
	CowData<int32_t> a;
	ASSERT_EQ(a.resize(1), OK);
	a.set(0, 1);
	CowData<int32_t> b = a;
	b.set(0, 2);
	EXPECT_EQ(a.get(0), 1);
	EXPECT_EQ(b.get(0), 2);
	EXPECT_NE(a.ptr(), b.ptr());
}

TEST(CowData, NegativeResizeIsRefused) {
	ReportCapture capture;
	CowData<int32_t> data;
	ASSERT_EQ(data.resize(2), OK);
	EXPECT_EQ(data.resize(-1), ERR_INVALID_PARAMETER);
	EXPECT_EQ(data.size(), 2);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER");
}

TEST(CowData, InsertAtEndAppendsAndPastEndIsRefused) {
	ReportCapture capture;
	CowData<int32_t> data;
	EXPECT_EQ(data.insert(0, 5), OK);
	EXPECT_EQ(data.insert(1, 6), OK);
	EXPECT_EQ(data.insert(0, 4), OK);
	ASSERT_EQ(data.size(), 3);
	EXPECT_EQ(data.get(0), 4);
	EXPECT_EQ(data.get(1), 5);
	EXPECT_EQ(data.get(2), 6);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(data.insert(4, 9), ERR_INVALID_PARAMETER);
	EXPECT_EQ(data.size(), 3);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Index p_pos = 4 is out of bounds (new_size = 4).");
}

TEST(CowData, RemoveAtAndSetIndexErrors) {
	ReportCapture capture;
	CowData<int32_t> data;
	data.insert(0, 1);
	data.insert(1, 2);
	data.remove_at(2);
	data.set(-1, 0);
	EXPECT_EQ(data.size(), 2);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Index p_index = 2 is out of bounds (size() = 2).");
	EXPECT_EQ(capture.errors[1], "Index p_index = -1 is out of bounds (size() = 2).");
	data.remove_at(0);
	ASSERT_EQ(data.size(), 1);
	EXPECT_EQ(data.get(0), 2);
}

TEST(CowData, CopyingEmptyTouchesNothing) {
	CowData<int32_t> a;
	CowData<int32_t> b = a;
	EXPECT_EQ(b.ptr(), nullptr);
	EXPECT_EQ(b.size(), 0);
}

namespace {
/// Element type that records its destructions.
struct Tracked {
	int value = 0;
	static std::vector<int> *destroyed;
	Tracked() = default;
	explicit Tracked(int p_value) : value(p_value) {}
	Tracked(const Tracked &) = default;
	Tracked &operator=(const Tracked &) = default;
	~Tracked() {
		if (destroyed != nullptr && value != 0) {
			destroyed->push_back(value);
		}
	}
};
std::vector<int> *Tracked::destroyed = nullptr;
} // namespace

TEST(CowData, ShrinkDestroysRemovedElementsLastFirst) {
	std::vector<int> destroyed;
	{
		CowData<Tracked> data;
		ASSERT_EQ(data.resize(4), OK);
		for (int i = 0; i < 4; i++) {
			data.set(i, Tracked(i + 1));
		}
		Tracked::destroyed = &destroyed;
		ASSERT_EQ(data.resize(1), OK);
		EXPECT_EQ(destroyed, (std::vector<int>{ 4, 3, 2 }));
		destroyed.clear();
	}
	EXPECT_EQ(destroyed, (std::vector<int>{ 1 }));
	Tracked::destroyed = nullptr;
}

TEST(CowData, StringElementsShareAndRelease) {
	const String text = "shared";
	{
		CowData<String> data;
		ASSERT_EQ(data.resize(3), OK);
		EXPECT_TRUE(data.get(2).is_empty());
		data.set(0, text);
		EXPECT_EQ(text.get_reference_count(), 2u);
		CowData<String> copy = data;
		copy.set(1, text); // Forks: the copy holds its own references.
		EXPECT_EQ(text.get_reference_count(), 4u);
	}
	EXPECT_EQ(text.get_reference_count(), 1u);
}
