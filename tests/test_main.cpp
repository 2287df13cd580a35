// Entry point of every unit-test executable.

#include <gtest/gtest.h>

// Under AddressSanitizer, let impossible allocations fail with null (as the C
// library does) so the allocator's out-of-memory paths can be tested.
extern "C" const char *__asan_default_options() {
	return "allocator_may_return_null=1";
}

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
