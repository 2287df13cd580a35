#include "core/variant/dictionary.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

/// The block all handles of one dictionary share. First cut: entries in
/// insertion order, looked up by a linear scan with the value's equality;
/// the hashed store replaces it.
struct DictionaryPrivate {
	SafeRefCount refcount;
	Vector<Variant> keys;
	Vector<Variant> values;

	DictionaryPrivate() { refcount.init(1); }

	int64_t find(const Variant &p_key) const;
};

void Dictionary::_ref(const Dictionary &p_from) const {
	DictionaryPrivate *from = p_from._p;
	if (from == nullptr || !from->refcount.ref()) {
		return; // The source is being destroyed: keep the current state.
	}
	if (from == _p) {
		// Already shared: undo the extra reference.
		(void)from->refcount.unref();
		return;
	}
	_unref();
	_p = from;
}

void Dictionary::_unref() const {
	if (_p == nullptr) {
		return;
	}
	if (_p->refcount.unref()) {
		memdelete(_p);
	}
	_p = nullptr;
}

Dictionary::Dictionary() :
		_p(memnew(DictionaryPrivate)) {}

Dictionary::Dictionary(const Dictionary &p_from) {
	_ref(p_from);
}

Dictionary &Dictionary::operator=(const Dictionary &p_from) {
	if (this != &p_from) {
		_ref(p_from);
	}
	return *this;
}

Dictionary::~Dictionary() {
	_unref();
}

int64_t Dictionary::size() const {
	return _p != nullptr ? _p->keys.size() : 0;
}

const void *Dictionary::id() const {
	return _p;
}

uint32_t Dictionary::get_reference_count() const {
	return _p != nullptr ? _p->refcount.get() : 0;
}

/// Nesting depth past which recursive walks stop (self-containing values).
static constexpr int MAX_RECURSION = 100;

int64_t DictionaryPrivate::find(const Variant &p_key) const {
	for (int64_t i = 0; i < keys.size(); i++) {
		if (VariantStringLikeEqual::compare(keys[i], p_key)) {
			return i;
		}
	}
	return -1;
}

void Dictionary::set(const Variant &p_key, const Variant &p_value) {
	ERR_FAIL_NULL(_p);
	const int64_t index = _p->find(p_key);
	if (index >= 0) {
		_p->values.set(index, p_value);
		return;
	}
	_p->keys.push_back(p_key);
	_p->values.push_back(p_value);
}

bool Dictionary::has(const Variant &p_key) const {
	return _p != nullptr && _p->find(p_key) >= 0;
}

Variant Dictionary::get(const Variant &p_key, const Variant &p_default) const {
	const int64_t index = _p != nullptr ? _p->find(p_key) : -1;
	return index >= 0 ? _p->values[index] : p_default;
}

Array Dictionary::keys() const {
	Array out;
	for (int64_t i = 0; i < size(); i++) {
		out.push_back(_p->keys[i]);
	}
	return out;
}

Array Dictionary::values() const {
	Array out;
	for (int64_t i = 0; i < size(); i++) {
		out.push_back(_p->values[i]);
	}
	return out;
}

uint32_t Dictionary::recursive_hash(int p_depth) const {
	if (p_depth > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_one_32(Variant::DICTIONARY);
	for (int64_t i = 0; i < size(); i++) {
		h = hash_murmur3_one_32(_p->keys[i].recursive_hash(p_depth + 1), h);
		h = hash_murmur3_one_32(_p->values[i].recursive_hash(p_depth + 1), h);
	}
	return hash_fmix32(h);
}

bool Dictionary::recursive_equal(const Dictionary &p_other, int p_recursion_count) const {
	if (_p == p_other._p) {
		return true;
	}
	if (size() != p_other.size()) {
		return false;
	}
	if (p_recursion_count > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return true;
	}
	for (int64_t i = 0; i < size(); i++) {
		const int64_t j = p_other._p->find(_p->keys[i]);
		if (j < 0 || !_p->values[i].equals_for_hash(p_other._p->values[j], p_recursion_count + 1, false)) {
			return false;
		}
	}
	return true;
}
