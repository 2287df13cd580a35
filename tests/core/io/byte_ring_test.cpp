// The byte FIFO under the packet stream and the GZIP stream.

#include "core/io/byte_ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> take(ByteRing &p_ring, int p_count) {
	std::vector<uint8_t> out(size_t(p_count), 0);
	out.resize(size_t(p_ring.read(out.data(), p_count)));
	return out;
}

TEST(ByteRing, KeepsOneByteFreeAndWraps) {
	ByteRing ring;
	EXPECT_EQ(ring.size(), 1);
	EXPECT_EQ(ring.space_left(), 0);
	const uint8_t bytes[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
	EXPECT_EQ(ring.write(bytes, 1), 0);

	ring.resize(3); // 8 bytes, holds 7.
	EXPECT_EQ(ring.write(bytes, 9), 7);
	EXPECT_EQ(ring.data_left(), 7);
	EXPECT_EQ(ring.space_left(), 0);
	EXPECT_EQ(take(ring, 5), std::vector<uint8_t>({ 1, 2, 3, 4, 5 }));
	// The next write wraps around the end of the storage.
	EXPECT_EQ(ring.write(bytes + 7, 2), 2);
	uint8_t peek[3] = {};
	EXPECT_EQ(ring.copy(peek, 1, 3), 3);
	EXPECT_EQ(std::vector<uint8_t>(peek, peek + 3), std::vector<uint8_t>({ 7, 8, 9 }));
	EXPECT_EQ(ring.copy(peek, 4, 3), 0); // Nothing beyond the stored bytes.
	EXPECT_EQ(take(ring, 10), std::vector<uint8_t>({ 6, 7, 8, 9 }));
	EXPECT_EQ(ring.data_left(), 0);
}

TEST(ByteRing, GrowingKeepsWrappedContentInOrder) {
	ByteRing ring;
	ring.resize(2); // 4 bytes, holds 3.
	const uint8_t bytes[] = { 10, 11, 12, 13, 14 };
	ring.write(bytes, 3);
	take(ring, 2);
	ring.write(bytes + 3, 2); // Content 12 13 14, wrapping.
	ring.resize(4);
	EXPECT_EQ(ring.data_left(), 3);
	EXPECT_EQ(take(ring, 3), std::vector<uint8_t>({ 12, 13, 14 }));
}

TEST(ByteRing, DiscardDropsEverything) {
	ByteRing ring;
	ring.resize(4);
	const uint8_t bytes[] = { 1, 2, 3 };
	ring.write(bytes, 3);
	ring.discard();
	EXPECT_EQ(ring.data_left(), 0);
	EXPECT_EQ(ring.space_left(), 15);
}

} // namespace
