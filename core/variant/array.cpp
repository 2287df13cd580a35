#include "core/variant/array.h"

#include "core/error/error_macros.h"
#include "core/math/random_pcg.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/local_vector.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/sort_array.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/math/random_global.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"
#include "core/variant/variant_container_support.h"
#include "core/variant/variant_object_services.h"
#include "core/variant/variant_sort.h"
#include "core/variant/variant_traits.h"

/// Nesting depth past which recursive walks stop (self-containing arrays).
static constexpr int MAX_RECURSION = 100;

/// The block all handles of one array share.
struct ArrayShared {
	SafeRefCount refcount;
	Vector<Variant> array;
	/// Null while writable; the scratch handed out by writable access once frozen.
	Variant *read_only = nullptr;
	ContainerTypeValidate typed;

	ArrayShared() { refcount.init(1); }
	~ArrayShared() {
		if (read_only != nullptr) {
			memdelete(read_only);
		}
	}
};

// ---------------------------------------------------------------------------
// Lifetime.
// ---------------------------------------------------------------------------

void Array::_ref(const Array &p_from) const {
	ArrayShared *_fp = p_from._p;
	ERR_FAIL_NULL(_fp);
	if (_fp == _p) {
		return; // Already sharing: nothing changes, the count included.
	}
	const bool success = _fp->refcount.ref();
	ERR_FAIL_COND(!success);
	_unref();
	_p = _fp;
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
	if (_p == nullptr) {
		_p = memnew(ArrayShared); // A live handle always has a block.
	}
}

Array::Array(const Array &p_base, uint32_t p_type, const StringName &p_class_name, const Variant &p_script) :
		_p(memnew(ArrayShared)) {
	set_typed(p_type, p_class_name, p_script);
	assign(p_base);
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

Array Array::from_variants(const Variant *p_values, int64_t p_count) {
	Array out;
	if (p_count > 0) {
		out._p->array.resize(p_count);
		Variant *w = out._p->array.ptrw();
		for (int64_t i = 0; i < p_count; i++) {
			w[i] = p_values[i];
		}
	}
	return out;
}

// ---------------------------------------------------------------------------
// Size and typing.
// ---------------------------------------------------------------------------

int64_t Array::size() const {
	return _p->array.size();
}

bool Array::is_empty() const {
	return _p->array.is_empty();
}

void Array::clear() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	_p->array.clear();
}

Error Array::resize(int64_t p_new_size) {
	ERR_FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	const int64_t old_size = _p->array.size();
	const Error err = _p->array.resize(p_new_size);
	if (err != OK) {
		return err;
	}
	const Variant::Type type = _p->typed.type;
	if (type != Variant::NIL && type != Variant::OBJECT && p_new_size > old_size) {
		Variant *w = _p->array.ptrw();
		for (int64_t i = old_size; i < p_new_size; i++) {
			w[i] = variant_default_value(type); // A new container per slot.
		}
	}
	return OK;
}

void Array::set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	ERR_FAIL_COND_MSG(_p->array.size() > 0, "Type can only be set when array is empty.");
	ERR_FAIL_COND_MSG(_p->refcount.get() > 1, "Type can only be set when array has no more than one user.");
	ERR_FAIL_COND_MSG(_p->typed.type != Variant::NIL, "Type can only be set once.");
	ERR_FAIL_COND_MSG(p_class_name != StringName() && p_type != Variant::OBJECT, "Class names can only be set for type OBJECT");
	const VariantObjectServices &services = variant_object_services();
	Object *script_object = container_value_object(p_script);
	const bool is_script = script_object != nullptr && services.is_script != nullptr && services.is_script(script_object);
	Variant script = is_script ? p_script : Variant();
	ERR_FAIL_COND_MSG(script.get_type() == Variant::OBJECT && p_class_name == StringName(), "Script class can only be set together with base class name");
	_p->typed.type = Variant::Type(p_type);
	_p->typed.class_name = p_class_name;
	_p->typed.script = script;
	_p->typed.where = "TypedArray";
}

bool Array::is_typed() const {
	return _p->typed.type != Variant::NIL;
}

bool Array::is_same_typed(const Array &p_other) const {
	return _p->typed == p_other._p->typed;
}

uint32_t Array::get_typed_builtin() const {
	return _p->typed.type;
}

StringName Array::get_typed_class_name() const {
	return _p->typed.class_name;
}

Variant Array::get_typed_script() const {
	return _p->typed.script;
}

const ContainerTypeValidate &Array::get_typed_rule() const {
	return _p->typed;
}

void Array::make_read_only() {
	if (_p->read_only == nullptr) {
		_p->read_only = memnew(Variant);
	}
}

bool Array::is_read_only() const {
	return _p->read_only != nullptr;
}

// ---------------------------------------------------------------------------
// Element access.
// ---------------------------------------------------------------------------

const Variant &Array::operator[](int64_t p_index) const {
	static const Variant nil;
	ERR_FAIL_INDEX_V(p_index, _p->array.size(), nil);
	return _p->array[p_index];
}

Variant &Array::operator[](int64_t p_index) {
	// A caller's range error gets a scratch to write into, never a stray element.
	static thread_local Variant out_of_range;
	ERR_FAIL_INDEX_V(p_index, _p->array.size(), out_of_range);
	if (unlikely(_p->read_only)) {
		*_p->read_only = _p->array[p_index];
		return *_p->read_only;
	}
	return _p->array.write[p_index];
}

void Array::set(int64_t p_index, const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "set"));
	ERR_FAIL_INDEX(p_index, _p->array.size());
	_p->array.write[p_index] = std::move(value);
}

Variant Array::get(int64_t p_index) const {
	return operator[](p_index);
}

Variant Array::front() const {
	ERR_FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	return _p->array[0];
}

Variant Array::back() const {
	ERR_FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	return _p->array[_p->array.size() - 1];
}

Variant Array::pick_random() const {
	ERR_FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	const uint32_t r = Math::rand();
	return _p->array[int64_t(r % uint64_t(_p->array.size()))];
}

// ---------------------------------------------------------------------------
// Element changes.
// ---------------------------------------------------------------------------

void Array::push_back(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "push_back"));
	_p->array.push_back(std::move(value));
}

void Array::push_front(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "push_front"));
	_p->array.insert(0, value);
}

void Array::append_array(const Array &p_array) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (!is_typed() || _p->typed.can_share_from(p_array._p->typed)) {
		_p->array.append_array(p_array._p->array);
		return;
	}
	Vector<Variant> validated = p_array._p->array;
	Variant *write = validated.ptrw();
	for (int64_t i = 0; i < validated.size(); ++i) {
		ERR_FAIL_COND(!_p->typed.validate(write[i], "append_array"));
	}
	_p->array.append_array(validated);
}

Error Array::insert(int64_t p_pos, const Variant &p_value) {
	ERR_FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "insert"), ERR_INVALID_PARAMETER);
	const int64_t size = _p->array.size();
	if (p_pos < 0) {
		p_pos += size;
	}
	ERR_FAIL_INDEX_V_MSG(p_pos, _p->array.size() + 1, ERR_INVALID_PARAMETER,
			String("The calculated index ") + String::num_int64(p_pos) + " is out of bounds (the array has " + String::num_int64(size) + " elements). Leaving the array untouched.");
	const Error err = _p->array.insert(p_pos, value);
	ERR_FAIL_COND_V(err, err);
	return OK;
}

void Array::remove_at(int64_t p_pos) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t size = _p->array.size();
	if (p_pos < 0) {
		p_pos += size;
	}
	ERR_FAIL_INDEX_MSG(p_pos, _p->array.size(),
			String("The calculated index ") + String::num_int64(p_pos) + " is out of bounds (the array has " + String::num_int64(size) + " elements). Leaving the array untouched.");
	_p->array.remove_at(p_pos);
}

void Array::erase(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "erase"));
	const Variant *elements = _p->array.ptr();
	for (int64_t i = 0; i < _p->array.size(); i++) {
		if (elements[i].equals_for_hash(value, 0, false)) {
			_p->array.remove_at(i);
			return;
		}
	}
}

Variant Array::pop_back() {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	const int64_t last = _p->array.size() - 1;
	Variant out = _p->array[last];
	_p->array.resize(last);
	return out;
}

Variant Array::pop_front() {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	Variant out = _p->array[0];
	_p->array.remove_at(0);
	return out;
}

Variant Array::pop_at(int64_t p_pos) {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	const int64_t size = _p->array.size();
	if (p_pos < 0) {
		p_pos += size;
	}
	ERR_FAIL_INDEX_V_MSG(p_pos, _p->array.size(), Variant(),
			String("The calculated index ") + String::num_int64(p_pos) + " is out of bounds (the array has " + String::num_int64(size) + " elements). Leaving the array untouched and returning `null`.");
	Variant out = _p->array[p_pos];
	_p->array.remove_at(p_pos);
	return out;
}

void Array::fill(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "fill"));
	_p->array.fill(value);
}

void Array::reverse() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t n = _p->array.size();
	if (n < 2) {
		return;
	}
	Variant *w = _p->array.ptrw();
	for (int64_t i = 0; i < n / 2; i++) {
		std::swap(w[i], w[n - 1 - i]);
	}
}

void Array::shuffle() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t n = _p->array.size();
	if (n < 2) {
		return;
	}
	Variant *w = _p->array.ptrw();
	for (int64_t i = n; i >= 2; i--) {
		const uint32_t j = Math::rand() % uint32_t(i);
		std::swap(w[i - 1], w[j]);
	}
}

void Array::assign(const Array &p_array) {
	// Replacing the contents is a change like any other: a read-only array
	// (a constant, a shared default) must refuse it.
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const ContainerTypeValidate &typed = _p->typed;
	const ContainerTypeValidate &source_typed = p_array._p->typed;

	if (typed == source_typed || typed.type == Variant::NIL) {
		_p->array = p_array._p->array;
		return;
	}
	const Variant *source = p_array._p->array.ptr();
	const int64_t size = p_array._p->array.size();

	if (typed.type == Variant::OBJECT && source_typed.type == Variant::OBJECT && typed.can_share_from(source_typed)) {
		_p->array = p_array._p->array;
		return;
	}
	if ((typed.type == Variant::OBJECT && source_typed.type == Variant::OBJECT && source_typed.can_share_from(typed)) ||
			(source_typed.type == Variant::NIL && typed.type == Variant::OBJECT)) {
		// The elements might fit: check each one.
		for (int64_t i = 0; i < size; i++) {
			const Variant &element = source[i];
			const bool fits = element.get_type() == Variant::NIL ||
					(element.get_type() == Variant::OBJECT && typed.validate_object(element, "assign"));
			if (!fits) {
				ERR_FAIL_MSG(String("Unable to convert array index ") + String::num_int64(i) + " from \"" + Variant::get_type_name(element.get_type()) + "\" to \"" + Variant::get_type_name(typed.type) + "\".");
			}
		}
		_p->array = p_array._p->array;
		return;
	}
	if ((typed.type == Variant::OBJECT || source_typed.type == Variant::OBJECT) && source_typed.type != Variant::NIL) {
		ERR_FAIL_MSG(String("Cannot assign contents of \"Array[") + Variant::get_type_name(source_typed.type) + "]\" to \"Array[" + Variant::get_type_name(typed.type) + "]\".");
	}
	if (source_typed.type != Variant::NIL && !Variant::can_convert_strict(source_typed.type, typed.type)) {
		ERR_FAIL_MSG(String("Cannot assign contents of \"Array[") + Variant::get_type_name(source_typed.type) + "]\" to \"Array[" + Variant::get_type_name(typed.type) + "]\".");
	}
	// Element by element into a new vector, swapped in only when all convert.
	Vector<Variant> converted;
	converted.resize(size);
	Variant *w = converted.ptrw();
	for (int64_t i = 0; i < size; i++) {
		const Variant &element = source[i];
		if (element.get_type() == typed.type) {
			w[i] = element;
			continue;
		}
		if (element.get_type() == Variant::NIL || !Variant::can_convert_strict(element.get_type(), typed.type)) {
			ERR_FAIL_MSG(String("Unable to convert array index ") + String::num_int64(i) + " from \"" + Variant::get_type_name(element.get_type()) + "\" to \"" + Variant::get_type_name(typed.type) + "\".");
		}
		const bool ok = variant_construct_strict(typed.type, element, w[i]);
		if (!ok) {
			ERR_FAIL_MSG(String("Unable to convert array index ") + String::num_int64(i) + " from \"" + Variant::get_type_name(element.get_type()) + "\" to \"" + Variant::get_type_name(typed.type) + "\".");
		}
	}
	_p->array = converted;
}

// ---------------------------------------------------------------------------
// Searches.
// ---------------------------------------------------------------------------

namespace {

/// Plain equality, or a String and a StringName of the same text.
bool string_like_equal(const Variant &p_a, const Variant &p_b) {
	return VariantStringLikeEqual::compare(p_a, p_b);
}

/// Reports a failed call of an array operation's callable.
void report_call_failure(const char *p_function, const char *p_condition, const char *p_operation, const Callable &p_callable,
		const Variant **p_args, int p_argcount, const Callable::CallError &p_error) {
	const String message = String("Error calling method from '") + p_operation + "': " + Callable::callable_call_error_text(p_callable, p_args, p_argcount, p_error) + ".";
	report_error(p_function, __FILE__, __LINE__, p_condition, message);
}

} // namespace

int64_t Array::find(const Variant &p_value, int64_t p_from) const {
	if (_p->array.is_empty()) {
		return -1;
	}
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "find"), -1);
	const int64_t n = _p->array.size();
	if (p_from < 0 || p_from >= n) {
		return -1;
	}
	const Variant *elements = _p->array.ptr();
	for (int64_t i = p_from; i < n; i++) {
		if (string_like_equal(elements[i], value)) {
			return i;
		}
	}
	return -1;
}

int64_t Array::rfind(const Variant &p_value, int64_t p_from) const {
	if (_p->array.is_empty()) {
		return -1;
	}
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "rfind"), -1);
	const int64_t n = _p->array.size();
	if (p_from < 0) {
		p_from += n;
	}
	if (p_from < 0 || p_from >= n) {
		p_from = n - 1;
	}
	const Variant *elements = _p->array.ptr();
	for (int64_t i = p_from; i >= 0; i--) {
		if (string_like_equal(elements[i], value)) {
			return i;
		}
	}
	return -1;
}

int64_t Array::count(const Variant &p_value) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "count"), 0);
	int64_t amount = 0;
	const Variant *elements = _p->array.ptr();
	for (int64_t i = 0; i < _p->array.size(); i++) {
		if (string_like_equal(elements[i], value)) {
			amount++;
		}
	}
	return amount;
}

bool Array::has(const Variant &p_value) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "use 'has'"), false);
	return find(value, 0) != -1;
}

int64_t Array::find_custom(const Callable &p_callable, int64_t p_from) const {
	int64_t ret = -1;
	if (p_from < 0 || _p->array.is_empty() || p_from >= _p->array.size()) {
		return ret;
	}
	for (int64_t i = p_from; i < _p->array.size(); i++) {
		// A copy, not a pointer into the storage: the callable may resize the array.
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant res;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, res, ce);
		if (unlikely(ce.error != Callable::CallError::CALL_OK)) {
			report_call_failure("find_custom", "Method/function failed. Returning: ret", "find_custom", p_callable, argptrs, 1, ce);
			return ret;
		}
		ERR_FAIL_COND_V_MSG(res.get_type() != Variant::Type::BOOL, ret, "Error on method from 'find_custom': Return type of callable must be boolean.");
		if (res.booleanize()) {
			return i;
		}
	}
	return ret;
}

int64_t Array::rfind_custom(const Callable &p_callable, int64_t p_from) const {
	if (_p->array.is_empty()) {
		return -1;
	}
	const int64_t n = _p->array.size();
	if (p_from < 0) {
		p_from += n;
	}
	if (p_from < 0 || p_from >= n) {
		p_from = n - 1;
	}
	for (int64_t i = p_from; i >= 0; i--) {
		if (i >= _p->array.size()) {
			return -1; // The callable shortened the array.
		}
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant res;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, res, ce);
		if (unlikely(ce.error != Callable::CallError::CALL_OK)) {
			report_call_failure("rfind_custom", "Method/function failed. Returning: -1", "rfind_custom", p_callable, argptrs, 1, ce);
			return -1;
		}
		ERR_FAIL_COND_V_MSG(res.get_type() != Variant::Type::BOOL, -1, "Error on method from 'rfind_custom': Return type of callable must be boolean.");
		if (res.booleanize()) {
			return i;
		}
	}
	return -1;
}

// ---------------------------------------------------------------------------
// Sorting.
// ---------------------------------------------------------------------------

namespace {

/// The callable order: func(a, b) true means a before b. A failed call
/// reports and counts as not less.
struct CallableLess {
	const Callable *func = nullptr;

	bool operator()(const Variant &p_a, const Variant &p_b) const {
		const Variant *args[2] = { &p_a, &p_b };
		Callable::CallError err;
		Variant res;
		func->callp(args, 2, res, err);
		if (err.error != Callable::CallError::CALL_OK) {
			report_error("operator()", __FILE__, __LINE__, "Condition \"err.error != Callable::CallError::CALL_OK\" is true. Returning: false",
					String("Error calling compare method: ") + Callable::callable_call_error_text(*func, args, 2, err));
			return false;
		}
		return res.booleanize();
	}
};

template <class Less>
int64_t binary_search(const Variant *p_elements, int64_t p_size, const Variant &p_value, bool p_before, const Less &p_less) {
	uint64_t lo = 0;
	uint64_t hi = uint64_t(p_size);
	while (lo < hi) {
		const uint64_t mid = (lo + hi) / 2;
		if (p_before) {
			if (p_less(p_elements[mid], p_value)) {
				lo = mid + 1;
			} else {
				hi = mid;
			}
		} else {
			if (p_less(p_value, p_elements[mid])) {
				hi = mid;
			} else {
				lo = mid + 1;
			}
		}
	}
	return int64_t(lo);
}

} // namespace

void Array::sort() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return;
	}
	Variant *w = _p->array.ptrw(); // Forks shared storage, even for one element.
	const int64_t n = _p->array.size();
	if (n < 2) {
		return;
	}
	// All ints (the common case): sort the bare numbers and write them back.
	// Ints are totally ordered by the table's "<" and equal ints are
	// indistinguishable, so the result is exactly that of sorting the values,
	// without a table dispatch per comparison.
	bool all_ints = true;
	for (int64_t i = 0; i < n && all_ints; i++) {
		all_ints = w[i].get_type() == Variant::INT;
	}
	if (all_ints) {
		LocalVector<int64_t> numbers;
		numbers.resize(uint32_t(n));
		for (int64_t i = 0; i < n; i++) {
			numbers[uint32_t(i)] = VariantTraits<int64_t>::get(w[i]);
		}
		SortArray<int64_t> int_sorter;
		int_sorter.sort(numbers.ptr(), n);
		for (int64_t i = 0; i < n; i++) {
			VariantTraits<int64_t>::get(w[i]) = numbers[uint32_t(i)];
		}
		return;
	}
	// The default order is partial (an int and a String are not less than each
	// other either way), so the scans keep their bounds, silently: an unsorted
	// stretch is the expected result there, not a fault to report.
	SortArray<Variant, VariantSortLess, true, false> sorter;
	sorter.sort(w, n);
}

void Array::sort_custom(const Callable &p_callable) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return;
	}
	(void)_p->array.ptrw(); // Other handles sharing the storage keep the old order.
	const int64_t n = _p->array.size();
	if (n < 2) {
		return;
	}
	// The callable may change this very array (resize, clear, write): sort a
	// private copy that no script can reach, and store it back at the end.
	Vector<Variant> work = _p->array;
	Variant *w = work.ptrw();
	SortArray<Variant, CallableLess, true> sorter;
	sorter.compare.func = &p_callable;
	sorter.sort(w, n);
	if (_p->read_only == nullptr) {
		_p->array = work;
	}
}

int64_t Array::bsearch(const Variant &p_value, bool p_before) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "binary search"), -1);
	if (_p->array.is_empty()) {
		return 0;
	}
	return binary_search(_p->array.ptr(), _p->array.size(), value, p_before, VariantSortLess());
}

int64_t Array::bsearch_custom(const Variant &p_value, const Callable &p_callable, bool p_before) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "custom binary search"), -1);
	if (_p->array.is_empty()) {
		return 0;
	}
	// Pin the storage: if the callable changes the array, its writes fork
	// away from this buffer, which stays alive and unchanged until we finish.
	const Vector<Variant> pinned = _p->array;
	CallableLess less;
	less.func = &p_callable;
	return binary_search(pinned.ptr(), pinned.size(), value, p_before, less);
}

// ---------------------------------------------------------------------------
// Functional helpers.
// ---------------------------------------------------------------------------

Variant Array::reduce(const Callable &p_callable, const Variant &p_accum) const {
	int64_t start = 0;
	Variant ret = p_accum;
	if (ret.get_type() == Variant::NIL && !_p->array.is_empty()) {
		ret = _p->array[0];
		start = 1;
	}
	for (int64_t i = start; i < _p->array.size(); i++) {
		const Variant element = _p->array[i];
		const Variant *argptrs[2] = { &ret, &element };
		Variant result;
		Callable::CallError ce;
		p_callable.callp(argptrs, 2, result, ce);
		if (unlikely(ce.error != Callable::CallError::CALL_OK)) {
			report_call_failure("reduce", "Method/function failed. Returning: Variant()", "reduce", p_callable, argptrs, 2, ce);
			return Variant();
		}
		ret = result;
	}
	return ret;
}

bool Array::any(const Callable &p_callable) const {
	for (int64_t i = 0; i < _p->array.size(); i++) {
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant result;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, result, ce);
		if (unlikely(ce.error != Callable::CallError::CALL_OK)) {
			report_call_failure("any", "Method/function failed. Returning: false", "any", p_callable, argptrs, 1, ce);
			return false;
		}
		if (result.booleanize()) {
			return true;
		}
	}
	return false;
}

bool Array::all(const Callable &p_callable) const {
	for (int64_t i = 0; i < _p->array.size(); i++) {
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant result;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, result, ce);
		if (unlikely(ce.error != Callable::CallError::CALL_OK)) {
			report_call_failure("all", "Method/function failed. Returning: false", "all", p_callable, argptrs, 1, ce);
			return false;
		}
		if (!result.booleanize()) {
			return false;
		}
	}
	return true;
}

Array Array::filter(const Callable &p_callable) const {
	Array new_arr;
	new_arr.resize(size());
	new_arr._p->typed = _p->typed;
	Variant *w = new_arr._p->array.ptrw();
	const int64_t capacity = new_arr._p->array.size();
	int64_t accepted_count = 0;
	for (int64_t i = 0; i < _p->array.size(); i++) {
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant result;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, result, ce);
		if (unlikely(ce.error != Callable::CallError::CALL_OK)) {
			report_call_failure("filter", "Method/function failed. Returning: Array()", "filter", p_callable, argptrs, 1, ce);
			return Array();
		}
		// The result was sized at the start: a callable that lengthens the
		// source cannot push writes past its end.
		if (result.booleanize() && accepted_count < capacity) {
			w[accepted_count] = element;
			accepted_count++;
		}
	}
	new_arr._p->array.resize(accepted_count);
	return new_arr;
}

Array Array::map(const Callable &p_callable) const {
	Array new_arr;
	new_arr.resize(size());
	Variant *w = new_arr._p->array.ptrw();
	const int64_t capacity = new_arr._p->array.size();
	for (int64_t i = 0; i < _p->array.size() && i < capacity; i++) {
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, w[i], ce);
		if (unlikely(ce.error != Callable::CallError::CALL_OK)) {
			report_call_failure("map", "Method/function failed. Returning: Array()", "map", p_callable, argptrs, 1, ce);
			return Array();
		}
	}
	return new_arr;
}

namespace {

/// The element `p_op` (`OP_LESS` for the least, `OP_GREATER` for the
/// greatest) picks, the earlier one on ties; nil when a pair has no order.
Variant extreme_element(const Vector<Variant> &p_elements, Variant::Operator p_op) {
	const int64_t n = p_elements.size();
	if (n == 0) {
		return Variant();
	}
	const Variant *elements = p_elements.ptr();
	int64_t best = 0;
	for (int64_t i = 1; i < n; i++) {
		Variant result;
		bool valid = false;
		Variant::evaluate(p_op, elements[i], elements[best], result, valid);
		if (!valid) {
			return Variant();
		}
		if (!result.is_zero()) {
			best = i;
		}
	}
	return elements[best];
}

} // namespace

Variant Array::min() const {
	return extreme_element(_p->array, Variant::OP_LESS);
}

Variant Array::max() const {
	return extreme_element(_p->array, Variant::OP_GREATER);
}

// ---------------------------------------------------------------------------
// Copies.
// ---------------------------------------------------------------------------

Array Array::slice(int64_t p_begin, int64_t p_end, int64_t p_step, bool p_deep) const {
	Array result;
	result._p->typed = _p->typed;

	ERR_FAIL_COND_V_MSG(p_step == 0, result, "Slice step cannot be zero.");

	const int64_t s = size();
	if (s == 0 || (p_begin < -s && p_step < 0) || (p_begin >= s && p_step > 0)) {
		return result;
	}
	int64_t begin = p_begin < -s ? -s : (p_begin > s - 1 ? s - 1 : p_begin);
	if (begin < 0) {
		begin += s;
	}
	int64_t end = p_end < -s - 1 ? -s - 1 : (p_end > s ? s : p_end);
	if (end < 0) {
		end += s;
	}

	ERR_FAIL_COND_V_MSG(p_step > 0 && begin > end, result, "Slice step is positive, but bounds are decreasing.");
	ERR_FAIL_COND_V_MSG(p_step < 0 && begin < end, result, "Slice step is negative, but bounds are increasing.");

	const int64_t span = end - begin;
	const int64_t n = span / p_step + ((span % p_step) != 0 ? 1 : 0);
	result._p->array.resize(n);
	Variant *w = result._p->array.ptrw();
	const Variant *r = _p->array.ptr();
	for (int64_t k = 0; k < n; k++) {
		const Variant &element = r[begin + k * p_step];
		w[k] = p_deep ? variant_recursive_duplicate(element, true, 0, 0) : element;
	}
	return result;
}

Array Array::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, 0, 0);
}

Array Array::duplicate_deep(int p_mode) const {
	return recursive_duplicate(true, p_mode, 0);
}

Array Array::recursive_duplicate(bool p_deep, int p_mode, int p_recursion_count) const {
	Array new_arr;
	new_arr._p->typed = _p->typed;
	if (p_recursion_count > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return new_arr;
	}
	if (!p_deep) {
		new_arr._p->array = _p->array;
		return new_arr;
	}
	const int64_t n = _p->array.size();
	new_arr._p->array.resize(n);
	Variant *w = new_arr._p->array.ptrw();
	const Variant *r = _p->array.ptr();
	for (int64_t i = 0; i < n; i++) {
		w[i] = variant_recursive_duplicate(r[i], true, p_mode, p_recursion_count + 1);
	}
	// The outermost deep duplication frees the sub-resource remap table
	// its elements shared.
	if (p_recursion_count == 0) {
		variant_duplicate_finished();
	}
	return new_arr;
}

// ---------------------------------------------------------------------------
// Comparison and hashing.
// ---------------------------------------------------------------------------

bool Array::recursive_equal(const Array &p_other, int p_recursion_count) const {
	if (_p == p_other._p) {
		return true;
	}
	const int64_t n = _p->array.size();
	if (n != p_other._p->array.size()) {
		return false;
	}
	if (p_recursion_count > MAX_RECURSION) {
		// Past the limit nothing more is known: "equal" would be a guess that
		// two different cyclic structures could pass.
		ERR_PRINT("Max recursion reached");
		return false;
	}
	const Variant *a = _p->array.ptr();
	const Variant *b = p_other._p->array.ptr();
	for (int64_t i = 0; i < n; i++) {
		if (!a[i].equals_for_hash(b[i], p_recursion_count + 1, false)) {
			return false;
		}
	}
	return true;
}

uint32_t Array::recursive_hash(int p_recursion_count) const {
	if (p_recursion_count > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_one_32(Variant::ARRAY);
	const Variant *elements = _p->array.ptr();
	for (int64_t i = 0; i < _p->array.size(); i++) {
		h = hash_murmur3_one_32(elements[i].recursive_hash(p_recursion_count + 1), h);
	}
	return hash_fmix32(h);
}

bool Array::operator<(const Array &p_other) const {
	return array_less(*this, p_other);
}

const void *Array::id() const {
	return _p;
}

uint32_t Array::get_reference_count() const {
	return _p->refcount.get();
}
