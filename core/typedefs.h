#pragma once

// Small definitions every engine file uses.

#include <cstddef>
#include <cstdint>
#include <utility>

/// Forces inlining of tiny hot-path helpers.
#define _FORCE_INLINE_ __attribute__((always_inline)) inline
/// Keeps cold paths out of line.
#define _NO_INLINE_ __attribute__((noinline))

/// Branch hints for guard checks (the failing branch is cold).
#define likely(x) __builtin_expect(!!(x), 1)
#define unlikely(x) __builtin_expect(!!(x), 0)

/// Turns a macro argument into a string literal.
#define _STR(m_x) #m_x
#define _MKSTR(m_x) _STR(m_x)

/// Smallest power of two that is at least `x`; 0 gives 0 and values above 2^31 give 0.
constexpr uint32_t next_power_of_2(uint32_t x) {
	x--;
	x |= x >> 1;
	x |= x >> 2;
	x |= x >> 4;
	x |= x >> 8;
	x |= x >> 16;
	return ++x;
}

/// 64-bit form of `next_power_of_2`.
constexpr uint64_t next_power_of_2_64(uint64_t x) {
	x--;
	x |= x >> 1;
	x |= x >> 2;
	x |= x >> 4;
	x |= x >> 8;
	x |= x >> 16;
	x |= x >> 32;
	return ++x;
}
