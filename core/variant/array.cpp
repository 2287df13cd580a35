#include "core/variant/array.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

/// Nesting depth past which recursive walks stop (self-containing arrays).
static constexpr int MAX_RECURSION = 100;

/// The block all handles of one array share.
struct ArrayShared {
	SafeRefCount refcount;
	Vector<Variant> array;

	ArrayShared() { refcount.init(1); }
};

void Array::_ref(const Array &p_from) const {
	ArrayShared *from = p_from._p;
	if (from == _p) {
		return;
	}
	if (from == nullptr || !from->refcount.ref()) {
		return; // The source is being destroyed: keep the current data.
	}
	_unref();
	_p = from;
}

void Array::_unref() const {
	if (_p == nullptr) {
		return;
	}
	if (_p->refcount.unref()) {
		memdelete(_p);
	}
	_p = nullptr;
}

Array::Array() :
		_p(memnew(ArrayShared)) {}

Array::Array(const Array &p_from) {
	_ref(p_from);
}

Array &Array::operator=(const Array &p_from) {
	if (this != &p_from) {
		_ref(p_from);
	}
	return *this;
}

Array::~Array() {
	_unref();
}

int64_t Array::size() const {
	return _p != nullptr ? _p->array.size() : 0;
}

void Array::push_back(const Variant &p_value) {
	ERR_FAIL_NULL(_p);
	_p->array.push_back(p_value);
}

const Variant &Array::operator[](int64_t p_index) const {
	CRASH_COND(_p == nullptr);
	return _p->array[p_index];
}

Variant &Array::operator[](int64_t p_index) {
	CRASH_COND(_p == nullptr);
	return _p->array.write[p_index];
}

const void *Array::id() const {
	return _p;
}

uint32_t Array::get_reference_count() const {
	return _p != nullptr ? _p->refcount.get() : 0;
}

uint32_t Array::recursive_hash(int p_depth) const {
	if (p_depth > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_one_32(Variant::ARRAY);
	for (int64_t i = 0; i < size(); i++) {
		h = hash_murmur3_one_32(_p->array[i].recursive_hash(p_depth + 1), h);
	}
	return hash_fmix32(h);
}

bool Array::recursive_equal(const Array &p_other, int p_recursion_count) const {
	if (_p == p_other._p) {
		return true;
	}
	const int64_t count = size();
	if (count != p_other.size()) {
		return false;
	}
	if (p_recursion_count > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return true;
	}
	for (int64_t i = 0; i < count; i++) {
		if (!_p->array[i].equals_for_hash(p_other._p->array[i], p_recursion_count + 1, false)) {
			return false;
		}
	}
	return true;
}
