#include "core/os/memory.h"
#include "core/os/ticks.h"

#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint64_t header_word(void *p_block, size_t p_offset) {
	uint64_t word;
	memcpy(&word, static_cast<uint8_t *>(p_block) - Memory::PAD_ALIGN + p_offset, sizeof(word));
	return word;
}

struct Counted {
	static inline int constructed = 0;
	static inline int destroyed = 0;
	int value = 7;
	Counted() { constructed++; }
	~Counted() { destroyed++; }
};

TEST(Memory, PaddedBlockKeepsSizeInFirstHeaderWordAndStaysAligned) {
	for (size_t size : { size_t(0), size_t(1), size_t(24), size_t(1000) }) {
		void *block = Memory::alloc_static(size, true);
		ASSERT_NE(block, nullptr);
		EXPECT_EQ(header_word(block, Memory::SIZE_OFFSET), size);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
		Memory::free_static(block, true);
	}
}

TEST(Memory, ZeroSizedPlainAllocationIsUniqueAndSilent) {
	ErrorCapture capture;
	void *a = Memory::alloc_static(0, false);
	void *b = Memory::alloc_static(0, false);
	EXPECT_NE(a, nullptr);
	EXPECT_NE(a, b);
	Memory::free_static(a);
	Memory::free_static(b);
	EXPECT_TRUE(capture.reports.empty());
}

TEST(Memory, ZeroedAllocationIsZero) {
	uint8_t *block = static_cast<uint8_t *>(Memory::alloc_static_zeroed(64));
	ASSERT_NE(block, nullptr);
	for (int i = 0; i < 64; i++) {
		EXPECT_EQ(block[i], 0);
	}
	Memory::free_static(block);
}

TEST(Memory, ReallocOfNullAllocatesAndReallocToZeroFreesSilently) {
	ErrorCapture capture;
	uint8_t *block = static_cast<uint8_t *>(Memory::realloc_static(nullptr, 16));
	ASSERT_NE(block, nullptr);
	memset(block, 0xAB, 16);
	block = static_cast<uint8_t *>(Memory::realloc_static(block, 4096));
	ASSERT_NE(block, nullptr);
	EXPECT_EQ(block[15], 0xAB);
	EXPECT_EQ(Memory::realloc_static(block, 0), nullptr);
	EXPECT_TRUE(capture.reports.empty());
}

TEST(Memory, FailedAllocationsReportAndReturnNull) {
	ErrorCapture capture;
	// Far beyond any address space: malloc refuses it outright.
	const size_t huge = SIZE_MAX / 2;
	EXPECT_EQ(Memory::alloc_static(huge, false), nullptr);
	EXPECT_EQ(Memory::alloc_static_zeroed(huge), nullptr);
	EXPECT_EQ(Memory::realloc_static(nullptr, huge), nullptr);
	ASSERT_EQ(capture.reports.size(), 3u);
	for (const CapturedReport &report : capture.reports) {
		EXPECT_EQ(report.function, "alloc_static");
		EXPECT_EQ(report.error, "Parameter \"mem\" is null.");
	}

	capture.reports.clear();
	void *block = Memory::alloc_static(8);
	EXPECT_EQ(Memory::realloc_static(block, huge), nullptr);
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].function, "realloc_static");
	EXPECT_EQ(capture.reports[0].error, "Condition \"mem == nullptr && p_bytes > 0\" is true. Returning: nullptr");
	// The old block still belongs to the caller.
	Memory::free_static(block);
}

TEST(Memory, PaddedSizeThatWouldWrapIsRefused) {
	ErrorCapture capture;
	EXPECT_EQ(Memory::alloc_static(SIZE_MAX - 4, true), nullptr);
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].function, "alloc_static");
}

TEST(Memory, FreeOfNullIsReported) {
	ErrorCapture capture;
	Memory::free_static(nullptr, false);
	Memory::free_static(nullptr, true);
	ASSERT_EQ(capture.reports.size(), 2u);
	for (const CapturedReport &report : capture.reports) {
		EXPECT_EQ(report.function, "free_static");
		EXPECT_EQ(report.error, "Parameter \"p_ptr\" is null.");
	}
}

TEST(Memory, ArrayKeepsCountInSecondHeaderWordAndConstructsEveryElement) {
	Counted::constructed = 0;
	Counted::destroyed = 0;
	Counted *array = memnew_arr(Counted, 5);
	ASSERT_NE(array, nullptr);
	EXPECT_EQ(header_word(array, Memory::SIZE_OFFSET), 5 * sizeof(Counted));
	EXPECT_EQ(header_word(array, Memory::ELEMENT_OFFSET), 5u);
	EXPECT_EQ(memarr_len(array), 5u);
	EXPECT_EQ(Counted::constructed, 5);
	EXPECT_EQ(array[4].value, 7);
	memdelete_arr(array);
	EXPECT_EQ(Counted::destroyed, 5);
}

TEST(Memory, ArrayOfZeroElementsIsNullAndSilent) {
	ErrorCapture capture;
	Counted::constructed = 0;
	EXPECT_EQ(memnew_arr(Counted, 0), nullptr);
	EXPECT_EQ(memnew_arr(int, 0), nullptr);
	EXPECT_EQ(Counted::constructed, 0);
	EXPECT_TRUE(capture.reports.empty());
}

TEST(Memory, FailedArrayReportsAllocatorThenHelper) {
	ErrorCapture capture;
	EXPECT_EQ(memnew_arr(uint64_t, SIZE_MAX / 32), nullptr);
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[0].function, "alloc_static");
	EXPECT_EQ(capture.reports[1].function, "memnew_arr_template");
	EXPECT_EQ(capture.reports[1].error, "Parameter \"mem\" is null.");
}

TEST(Memory, ArrayWhoseByteSizeWouldWrapIsRefused) {
	ErrorCapture capture;
	// 2^61 + 1 elements of 8 bytes wrap to 8 bytes in 64-bit arithmetic.
	EXPECT_EQ(memnew_arr(uint64_t, (SIZE_MAX >> 3) + 2), nullptr);
	EXPECT_FALSE(capture.reports.empty());
}

TEST(Memory, MemnewAndMemdeleteRunConstructorAndDestructor) {
	Counted::constructed = 0;
	Counted::destroyed = 0;
	Counted *object = memnew(Counted);
	EXPECT_EQ(Counted::constructed, 1);
	memdelete(object);
	EXPECT_EQ(Counted::destroyed, 1);
}

TEST(Ticks, NeverGoBackwardsOnOneThread) {
	uint64_t previous = get_ticks_usec();
	for (int i = 0; i < 10000; i++) {
		const uint64_t now = get_ticks_usec();
		ASSERT_GE(now, previous);
		previous = now;
	}
}

TEST(Ticks, CountFromTheOrigin) {
	const uint64_t saved = get_ticks_origin();
	const uint64_t raw = get_raw_monotonic_usec();
	set_ticks_origin(raw);
	const uint64_t ticks = get_ticks_usec();
	const uint64_t raw_after = get_raw_monotonic_usec();
	EXPECT_LE(ticks, raw_after - raw);
	setup_ticks_origin();
	EXPECT_GE(get_ticks_origin(), raw);
	set_ticks_origin(saved);
}

} // namespace
