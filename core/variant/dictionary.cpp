#include "core/variant/dictionary.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/vector.h"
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
