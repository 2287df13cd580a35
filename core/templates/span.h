#pragma once

// Non-owning view of a counted run of elements.

#include "core/typedefs.h"

/// A pointer and an element count; owns nothing. The viewed memory must
/// outlive the span.
template <typename T>
class Span {
	const T *_ptr = nullptr;
	uint64_t _len = 0;

public:
	constexpr Span() = default;
	constexpr Span(const T *p_ptr, uint64_t p_len) : _ptr(p_ptr), _len(p_len) {}

	/// Number of elements.
	_FORCE_INLINE_ constexpr uint64_t size() const { return _len; }
	_FORCE_INLINE_ constexpr bool is_empty() const { return _len == 0; }
	_FORCE_INLINE_ constexpr const T *ptr() const { return _ptr; }
	/// Unchecked element access.
	_FORCE_INLINE_ constexpr const T &operator[](uint64_t p_idx) const { return _ptr[p_idx]; }
	_FORCE_INLINE_ constexpr const T *begin() const { return _ptr; }
	_FORCE_INLINE_ constexpr const T *end() const { return _ptr + _len; }
};
