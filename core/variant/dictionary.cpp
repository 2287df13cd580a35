#include "core/variant/dictionary.h"
#include "core/variant/dictionary_walk.h"
#include "core/variant/dictionary_build.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/local_vector.h"
#include "core/templates/safe_refcount.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"
#include "core/variant/variant_container_support.h"
#include "core/variant/variant_sort.h"
#include "core/variant/variant_object_services.h"
#include "core/variant/variant_traits.h"

/// Nesting depth past which recursive walks stop (self-containing values).
static constexpr int MAX_RECURSION = 100;

/// The keyed store: insertion-ordered Robin Hood map, keys hashed by value
/// and compared with names and texts of the same characters as one key.
/// Key hash: `Variant::recursive_hash`, with ints (the common key) hashed inline.
struct DictionaryKeyHasher {
	static _FORCE_INLINE_ uint32_t hash(const Variant &p_key) {
		if (p_key.get_type() == Variant::INT) {
			return hash_one_uint64(static_cast<uint64_t>(VariantTraits<int64_t>::get(p_key)));
		}
		// Text keys (the usual case) hash as `recursive_hash` would, without its dispatch.
		if (p_key.get_type() == Variant::STRING) {
			return VariantTraits<String>::get(p_key).hash();
		}
		return p_key.recursive_hash(0);
	}
};

/// Key equality: `VariantStringLikeEqual`, with two ints compared inline.
struct DictionaryKeyEqual {
	static _FORCE_INLINE_ bool compare(const Variant &p_a, const Variant &p_b) {
		if (p_a.get_type() == Variant::INT && p_b.get_type() == Variant::INT) {
			return VariantTraits<int64_t>::get(p_a) == VariantTraits<int64_t>::get(p_b);
		}
		return VariantStringLikeEqual::compare(p_a, p_b);
	}
};

using VariantMap = HashMap<Variant, Variant, DictionaryKeyHasher, DictionaryKeyEqual>;

/// The block all handles of one dictionary share.
struct DictionaryPrivate {
	SafeRefCount refcount;
	/// Null while writable; the scratch writable access hands out once frozen.
	Variant *read_only = nullptr;
	VariantMap variant_map;
	ContainerTypeValidate typed_key;
	ContainerTypeValidate typed_value;
	/// Scratch handed out for keys the key rule refuses (made on first need).
	Variant *typed_fallback = nullptr;

	DictionaryPrivate() { refcount.init(1); }
	~DictionaryPrivate() {
		if (read_only != nullptr) {
			memdelete(read_only);
		}
		if (typed_fallback != nullptr) {
			memdelete(typed_fallback);
		}
	}
};

namespace {

/// A short text of a key for messages.
String key_text(const Variant &p_key) {
	switch (p_key.get_type()) {
		case Variant::NIL:
			return String("<null>");
		case Variant::BOOL:
			return String(VariantTraits<bool>::get(p_key) ? "true" : "false");
		case Variant::INT:
			return String::num_int64(VariantTraits<int64_t>::get(p_key));
		case Variant::FLOAT:
			return String::num(VariantTraits<double>::get(p_key));
		case Variant::STRING:
		case Variant::STRING_NAME:
			return variant_text(p_key);
		default:
			return Variant::get_type_name(p_key.get_type());
	}
}

} // namespace

// ---------------------------------------------------------------------------
// Lifetime.
// ---------------------------------------------------------------------------

void Dictionary::_ref(const Dictionary &p_from) const {
	DictionaryPrivate *from = p_from._p;
	ERR_FAIL_NULL(from);
	if (from == _p) {
		return;
	}
	if (!from->refcount.ref()) {
		return; // Being freed elsewhere: keep the current block.
	}
	if (_p != nullptr) { // Null while copy-constructing.
		_unref();
	}
	_p = from;
}

void Dictionary::_unref() const {
	if (_p == nullptr) {
		return; // A handle being constructed has no block yet.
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
	if (_p == nullptr) {
		_p = memnew(DictionaryPrivate); // A live handle always has a block.
	}
}

Dictionary::Dictionary(const Dictionary &p_base, uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
		uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) :
		_p(memnew(DictionaryPrivate)) {
	set_typed(p_key_type, p_key_class_name, p_key_script, p_value_type, p_value_class_name, p_value_script);
	assign(p_base);
}

Dictionary &Dictionary::operator=(const Dictionary &p_from) {
	if (this != &p_from) {
		_ref(p_from);
	}
	return *this;
}

Dictionary::~Dictionary() {
	if (_p != nullptr) {
		_unref();
	}
}

// ---------------------------------------------------------------------------
// Size, state and typing.
// ---------------------------------------------------------------------------

int64_t Dictionary::size() const {
	return _p->variant_map.size();
}

bool Dictionary::is_empty() const {
	return _p->variant_map.is_empty();
}

void Dictionary::clear() {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	_p->variant_map.clear();
}

void Dictionary::make_read_only() {
	if (_p->read_only == nullptr) {
		_p->read_only = memnew(Variant);
	}
}

bool Dictionary::is_read_only() const {
	return _p->read_only != nullptr;
}

void Dictionary::set_typed(uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
		uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	ERR_FAIL_COND_MSG(_p->variant_map.size() > 0, "Type can only be set when dictionary is empty.");
	ERR_FAIL_COND_MSG(_p->refcount.get() > 1, "Type can only be set when dictionary has no more than one user.");
	ERR_FAIL_COND_MSG(_p->typed_key.type != Variant::NIL || _p->typed_value.type != Variant::NIL, "Type can only be set once.");
	ERR_FAIL_COND_MSG((p_key_class_name != StringName() && p_key_type != Variant::OBJECT) || (p_value_class_name != StringName() && p_value_type != Variant::OBJECT), "Class names can only be set for type OBJECT.");

	const VariantObjectServices &services = variant_object_services();
	auto as_script = [&services](const Variant &p_script) -> Variant {
		Object *object = container_value_object(p_script);
		return (object != nullptr && services.is_script != nullptr && services.is_script(object)) ? p_script : Variant();
	};
	const Variant key_script = as_script(p_key_script);
	const Variant value_script = as_script(p_value_script);
	ERR_FAIL_COND_MSG(key_script.get_type() == Variant::OBJECT && p_key_class_name == StringName(), "Script class can only be set together with base class name.");
	ERR_FAIL_COND_MSG(value_script.get_type() == Variant::OBJECT && p_value_class_name == StringName(), "Script class can only be set together with base class name.");

	_p->typed_key.type = Variant::Type(p_key_type);
	_p->typed_key.class_name = p_key_class_name;
	_p->typed_key.script = key_script;
	_p->typed_key.where = "TypedDictionary.Key";

	_p->typed_value.type = Variant::Type(p_value_type);
	_p->typed_value.class_name = p_value_class_name;
	_p->typed_value.script = value_script;
	_p->typed_value.where = "TypedDictionary.Value";
}

void Dictionary::set_typed(const ContainerTypeInfo &p_key_rule, const ContainerTypeInfo &p_value_rule) {
	set_typed(p_key_rule.type, p_key_rule.class_name, p_key_rule.script, p_value_rule.type, p_value_rule.class_name, p_value_rule.script);
}

bool Dictionary::is_typed() const {
	return is_typed_key() || is_typed_value();
}

bool Dictionary::is_typed_key() const {
	return _p->typed_key.type != Variant::NIL;
}

bool Dictionary::is_typed_value() const {
	return _p->typed_value.type != Variant::NIL;
}

bool Dictionary::is_same_typed(const Dictionary &p_other) const {
	return is_same_typed_key(p_other) && is_same_typed_value(p_other);
}

bool Dictionary::is_same_typed_key(const Dictionary &p_other) const {
	return _p->typed_key == p_other._p->typed_key;
}

bool Dictionary::is_same_typed_value(const Dictionary &p_other) const {
	return _p->typed_value == p_other._p->typed_value;
}

uint32_t Dictionary::get_typed_key_builtin() const {
	return _p->typed_key.type;
}

uint32_t Dictionary::get_typed_value_builtin() const {
	return _p->typed_value.type;
}

StringName Dictionary::get_typed_key_class_name() const {
	return _p->typed_key.class_name;
}

StringName Dictionary::get_typed_value_class_name() const {
	return _p->typed_value.class_name;
}

Variant Dictionary::get_typed_key_script() const {
	return _p->typed_key.script;
}

Variant Dictionary::get_typed_value_script() const {
	return _p->typed_value.script;
}

ContainerTypeInfo Dictionary::get_typed_key_rule() const {
	return { _p->typed_key.type, _p->typed_key.class_name, _p->typed_key.script };
}

ContainerTypeInfo Dictionary::get_typed_value_rule() const {
	return { _p->typed_value.type, _p->typed_value.class_name, _p->typed_value.script };
}

const ContainerTypeValidate &Dictionary::get_key_validator() const {
	return _p->typed_key;
}

const ContainerTypeValidate &Dictionary::get_value_validator() const {
	return _p->typed_value;
}

// ---------------------------------------------------------------------------
// Element access.
// ---------------------------------------------------------------------------

Variant &Dictionary::_fallback() const {
	if (_p->typed_fallback == nullptr) {
		_p->typed_fallback = memnew(Variant);
	}
	*_p->typed_fallback = variant_default_value(_p->typed_value.type);
	return *_p->typed_fallback;
}

Variant &Dictionary::operator[](const Variant &p_key) {
	Variant key = p_key;
	if (unlikely(!_p->typed_key.validate(key, "use `operator[]`"))) {
		return _fallback();
	}
	if (unlikely(_p->read_only)) {
		const Variant *stored = _p->variant_map.getptr(key);
		*_p->read_only = stored != nullptr ? *stored : variant_default_value(_p->typed_value.type);
		return *_p->read_only;
	}
	const uint32_t before = _p->variant_map.size();
	Variant &value = _p->variant_map[key];
	if (_p->variant_map.size() > before && _p->typed_value.type != Variant::NIL) {
		value = variant_default_value(_p->typed_value.type);
	}
	return value;
}

const Variant &Dictionary::operator[](const Variant &p_key) const {
	static const Variant nil;
	if (likely(_p->typed_key.type == Variant::NIL)) {
		const Variant *stored = _p->variant_map.getptr(p_key);
		return stored != nullptr ? *stored : nil;
	}
	Variant key = p_key;
	if (unlikely(!_p->typed_key.validate(key, "use `operator[]`"))) {
		return _fallback();
	}
	// A read never adds the key, whatever the dictionary's state.
	const Variant *stored = _p->variant_map.getptr(key);
	return stored != nullptr ? *stored : nil;
}

const Variant *Dictionary::getptr(const Variant &p_key) const {
	if (_p->typed_key.type == Variant::NIL) {
		return _p->variant_map.getptr(p_key); // Nothing to check or convert.
	}
	Variant key = p_key;
	if (unlikely(!_p->typed_key.validate(key, "getptr"))) {
		return nullptr;
	}
	return _p->variant_map.getptr(key);
}

Variant *Dictionary::getptr(const Variant &p_key) {
	Variant *stored;
	if (likely(_p->typed_key.type == Variant::NIL)) {
		stored = _p->variant_map.getptr(p_key); // No key rule: no copy to convert.
	} else {
		Variant key = p_key;
		if (unlikely(!_p->typed_key.validate(key, "getptr"))) {
			return nullptr;
		}
		stored = _p->variant_map.getptr(key);
	}
	if (stored != nullptr && unlikely(_p->read_only)) {
		*_p->read_only = *stored;
		return _p->read_only;
	}
	return stored;
}

Variant Dictionary::get_valid(const Variant &p_key) const {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get_valid"), Variant());
	const Variant *stored = _p->variant_map.getptr(key);
	return stored != nullptr ? *stored : Variant();
}

Variant Dictionary::get(const Variant &p_key, const Variant &p_default) const {
	if (likely(_p->typed_key.type == Variant::NIL)) {
		const Variant *stored = _p->variant_map.getptr(p_key);
		return stored != nullptr ? *stored : p_default;
	}
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get"), p_default);
	const Variant *stored = _p->variant_map.getptr(key);
	return stored != nullptr ? *stored : p_default;
}

Variant Dictionary::get_or_add(const Variant &p_key, const Variant &p_default) {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get"), p_default);
	const Variant *stored = getptr(key);
	if (stored != nullptr) {
		return *stored;
	}
	Variant value = p_default;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "add"), value);
	operator[](key) = value;
	return value;
}

bool Dictionary::set(const Variant &p_key, const Variant &p_value) {
	ERR_FAIL_COND_V_MSG(_p->read_only, false, "Dictionary is in read-only state.");
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "set"), false);
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "set"), false);
	_p->variant_map[key] = std::move(value);
	return true;
}

bool Dictionary::has(const Variant &p_key) const {
	if (likely(_p->typed_key.type == Variant::NIL)) {
		return _p->variant_map.has(p_key); // No key rule: nothing to convert.
	}
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "use 'has'"), false);
	return _p->variant_map.has(key);
}

bool Dictionary::has_all(const Array &p_keys) const {
	for (int64_t i = 0; i < p_keys.size(); i++) {
		Variant key = p_keys[i];
		ERR_FAIL_COND_V(!_p->typed_key.validate(key, "use 'has_all'"), false);
		if (!_p->variant_map.has(key)) {
			return false;
		}
	}
	return true;
}

Variant Dictionary::find_key(const Variant &p_value) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "find_key"), Variant());
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		if (entry.value.equals_for_hash(value, 0, true)) {
			return entry.key;
		}
	}
	return Variant();
}

bool Dictionary::erase(const Variant &p_key) {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "erase"), false);
	ERR_FAIL_COND_V_MSG(_p->read_only, false, "Dictionary is in read-only state.");
	return _p->variant_map.erase(key);
}

void Dictionary::merge(const Dictionary &p_dictionary, bool p_overwrite) {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	if (p_dictionary._p == _p) {
		return; // Every key is already here with its own value.
	}
	for (const KeyValue<Variant, Variant> &entry : p_dictionary._p->variant_map) {
		Variant key = entry.key;
		Variant value = entry.value;
		ERR_FAIL_COND(!_p->typed_key.validate(key, "merge"));
		ERR_FAIL_COND(!_p->typed_value.validate(value, "merge"));
		if (p_overwrite || !has(key)) {
			_p->variant_map[key] = value;
		}
	}
}

Dictionary Dictionary::merged(const Dictionary &p_dictionary, bool p_overwrite) const {
	Dictionary ret = duplicate();
	ret.merge(p_dictionary, p_overwrite);
	return ret;
}

const Variant *Dictionary::next(const Variant *p_key) const {
	if (p_key == nullptr) {
		const VariantMap &map = _p->variant_map;
		VariantMap::ConstIterator first = map.begin();
		return first ? &first->key : nullptr;
	}
	Variant key = *p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "next"), nullptr);
	const VariantMap &map = _p->variant_map;
	VariantMap::ConstIterator it = map.find(key);
	if (!it) {
		return nullptr;
	}
	++it;
	return it ? &it->key : nullptr;
}

Array Dictionary::keys() const {
	Array out;
	if (is_typed_key()) {
		out.set_typed(_p->typed_key.type, _p->typed_key.class_name, _p->typed_key.script);
	}
	if (_p->variant_map.is_empty()) {
		return out;
	}
	LocalVector<Variant> list = get_key_vector();
	Array untyped = Array::from_variants(list.ptr(), int64_t(list.size()));
	out.assign(untyped);
	return out;
}

Array Dictionary::values() const {
	Array out;
	if (is_typed_value()) {
		out.set_typed(_p->typed_value.type, _p->typed_value.class_name, _p->typed_value.script);
	}
	if (_p->variant_map.is_empty()) {
		return out;
	}
	LocalVector<Variant> list;
	list.reserve(_p->variant_map.size());
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		list.push_back(entry.value);
	}
	out.assign(Array::from_variants(list.ptr(), int64_t(list.size())));
	return out;
}

LocalVector<Variant> Dictionary::get_key_vector() const {
	LocalVector<Variant> list;
	if (!_p->variant_map.is_empty()) {
		list.reserve(_p->variant_map.size() > 2 ? _p->variant_map.size() : 2);
		for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
			list.push_back(entry.key);
		}
	}
	return list;
}

Variant Dictionary::get_key_at_index(int64_t p_index) const {
	int64_t i = 0;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		if (i++ == p_index) {
			return entry.key;
		}
	}
	return Variant();
}

Variant Dictionary::get_value_at_index(int64_t p_index) const {
	int64_t i = 0;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		if (i++ == p_index) {
			return entry.value;
		}
	}
	return Variant();
}

// ---------------------------------------------------------------------------
// Assignment.
// ---------------------------------------------------------------------------

namespace {

/// How elements (keys or values) move from rule S to rule T.
enum class RuleFit {
	SHARE, ///< Copied unchanged.
	CHECK_OBJECTS, ///< Each element must be nil or pass T's object check.
	CONVERT, ///< Each element built as T's type.
	REFUSE, ///< The whole assignment is refused.
};

RuleFit fit_rules(const ContainerTypeValidate &p_target, const ContainerTypeValidate &p_source) {
	if (p_target.type == Variant::NIL || p_target == p_source) {
		return RuleFit::SHARE;
	}
	if (p_target.type == Variant::OBJECT && p_source.type == Variant::OBJECT) {
		if (p_target.can_share_from(p_source)) {
			return RuleFit::SHARE;
		}
		// The source is looser: its objects might still fit.
		return p_source.can_share_from(p_target) ? RuleFit::CHECK_OBJECTS : RuleFit::REFUSE;
	}
	if (p_target.type == Variant::OBJECT) {
		return p_source.type == Variant::NIL ? RuleFit::CHECK_OBJECTS : RuleFit::REFUSE;
	}
	if (p_source.type == Variant::OBJECT) {
		return RuleFit::REFUSE;
	}
	if (p_source.type == Variant::NIL || Variant::can_convert_strict(p_source.type, p_target.type)) {
		return RuleFit::CONVERT;
	}
	return RuleFit::REFUSE;
}

} // namespace

void Dictionary::assign(const Dictionary &p_dictionary) {
	// Replacing every entry is a change like any other: a frozen dictionary
	// must not have its contents swapped under its readers.
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	const ContainerTypeValidate &typed_key = _p->typed_key;
	const ContainerTypeValidate &typed_value = _p->typed_value;
	const ContainerTypeValidate &source_key = p_dictionary._p->typed_key;
	const ContainerTypeValidate &source_value = p_dictionary._p->typed_value;
	const RuleFit key_fit = fit_rules(typed_key, source_key);
	const RuleFit value_fit = fit_rules(typed_value, source_value);

	if (key_fit == RuleFit::SHARE && value_fit == RuleFit::SHARE) {
		if (p_dictionary._p != _p) {
			_p->variant_map = p_dictionary._p->variant_map;
		}
		return;
	}
	const String types = String("\"Dictionary[") + Variant::get_type_name(source_key.type) + ", " + Variant::get_type_name(source_value.type) + "]\" to \"Dictionary[" + Variant::get_type_name(typed_key.type) + ", " + Variant::get_type_name(typed_value.type) + "]";
	if (key_fit == RuleFit::REFUSE || value_fit == RuleFit::REFUSE) {
		const bool object_involved = typed_key.type == Variant::OBJECT || source_key.type == Variant::OBJECT ||
				typed_value.type == Variant::OBJECT || source_value.type == Variant::OBJECT;
		// The engine's two texts differ in their closing quote.
		ERR_FAIL_MSG(String("Cannot assign contents of ") + types + (object_involved ? "\"." : "."));
	}

	const int64_t n = p_dictionary.size();
	LocalVector<Variant> keys;
	LocalVector<Variant> values;
	keys.resize(uint32_t(n));
	values.resize(uint32_t(n));
	{
		uint32_t i = 0;
		for (const KeyValue<Variant, Variant> &entry : p_dictionary._p->variant_map) {
			keys[i] = entry.key;
			values[i] = entry.value;
			i++;
		}
	}

	// Converts `r_elements` in place by `p_fit`; false after a report.
	auto convert = [&](LocalVector<Variant> &r_elements, RuleFit p_fit, const ContainerTypeValidate &p_rule, bool p_is_key) -> bool {
		for (uint32_t i = 0; i < r_elements.size(); i++) {
			Variant &element = r_elements[i];
			const Variant::Type element_type = element.get_type();
			bool ok = true;
			if (p_fit == RuleFit::SHARE) {
				continue;
			} else if (p_fit == RuleFit::CHECK_OBJECTS) {
				ok = element_type == Variant::NIL || (element_type == Variant::OBJECT && p_rule.validate_object(element, "assign"));
			} else if (element_type != p_rule.type) {
				Variant built;
				ok = element_type != Variant::NIL && Variant::can_convert_strict(element_type, p_rule.type) && variant_construct_strict(p_rule.type, element, built);
				if (ok) {
					element = built;
				}
			}
			if (!ok) {
				const String to = Variant::get_type_name(p_rule.type);
				const String from = Variant::get_type_name(element_type);
				if (p_is_key) {
					ERR_FAIL_V_MSG(false, String("Unable to convert key from \"") + from + "\" to \"" + to + "\".");
				}
				ERR_FAIL_V_MSG(false, String("Unable to convert value at key \"") + key_text(keys[i]) + "\" from \"" + from + "\" to \"" + to + "\".");
			}
		}
		return true;
	};
	if (!convert(keys, key_fit, typed_key, true) || !convert(values, value_fit, typed_value, false)) {
		return;
	}
	VariantMap fresh;
	for (uint32_t i = 0; i < keys.size(); i++) {
		fresh.insert(keys[i], values[i]); // A repeated converted key keeps its place, takes the last value.
	}
	_p->variant_map = fresh;
}

// ---------------------------------------------------------------------------
// Sorting, comparison, hashing, duplication.
// ---------------------------------------------------------------------------

void Dictionary::sort() {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	if (_p->variant_map.size() < 2) {
		return;
	}
	_p->variant_map.reorder_elements([](VariantMapElement *&r_first, VariantMapElement *&r_last) {
		// The longest sorted prefix stays as it is: an already sorted
		// dictionary costs one pass and no relinking.
		VariantMapElement *prefix_last = r_first;
		while (prefix_last->next != nullptr && !variant_sort_less(prefix_last->next->data.key, prefix_last->data.key)) {
			prefix_last = prefix_last->next;
		}
		if (prefix_last->next == nullptr) {
			return;
		}
		VariantMapElement *rest_first = prefix_last->next;
		VariantMapElement *rest_last = r_last;
		prefix_last->next = nullptr;
		rest_first->prev = nullptr;
		merge_sort_elements(rest_first, rest_last);
		merge_elements(r_first, prefix_last, rest_first, rest_last, r_first, r_last);
	});
}

bool Dictionary::recursive_equal(const Dictionary &p_other, int p_recursion_count) const {
	if (_p == p_other._p) {
		return true;
	}
	if (_p->variant_map.size() != p_other._p->variant_map.size()) {
		return false;
	}
	if (p_recursion_count > MAX_RECURSION) {
		// Nothing is known past the limit: answering "equal" would let two
		// different cyclic structures compare equal.
		ERR_PRINT("Max recursion reached");
		return false;
	}
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		const Variant *other = p_other._p->variant_map.getptr(entry.key);
		if (other == nullptr || !entry.value.equals_for_hash(*other, p_recursion_count + 1, false)) {
			return false;
		}
	}
	return true;
}

uint32_t Dictionary::recursive_hash(int p_recursion_count) const {
	if (p_recursion_count > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_one_32(Variant::DICTIONARY); // 0x176E7B6D
	if (_p->variant_map.is_empty()) {
		return hash_fmix32(h);
	}
	// Equality ignores the order of the entries, so the hash must too: each
	// entry is hashed on its own (key before value) and the entry hashes are
	// summed, which no reordering changes.
	uint32_t sum = 0;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		uint32_t e = hash_murmur3_one_32(entry.key.recursive_hash(p_recursion_count + 1));
		e = hash_murmur3_one_32(entry.value.recursive_hash(p_recursion_count + 1), e);
		sum += hash_fmix32(e);
	}
	h = hash_murmur3_one_32(sum, h);
	h = hash_murmur3_one_32(_p->variant_map.size(), h);
	return hash_fmix32(h);
}

Dictionary Dictionary::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, 0, 0);
}

Dictionary Dictionary::duplicate_deep(int p_mode) const {
	return recursive_duplicate(true, p_mode, 0);
}

Dictionary Dictionary::recursive_duplicate(bool p_deep, int p_mode, int p_recursion_count) const {
	Dictionary n;
	n._p->typed_key = _p->typed_key;
	n._p->typed_value = _p->typed_value;
	if (p_recursion_count > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return n;
	}
	if (!p_deep) {
		for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
			n[entry.key] = entry.value;
		}
		return n;
	}
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		const Variant value = variant_recursive_duplicate(entry.value, true, p_mode, p_recursion_count + 1);
		const Variant key = variant_recursive_duplicate(entry.key, true, p_mode, p_recursion_count + 1);
		n[key] = value;
	}
	// The outermost deep duplication frees the sub-resource remap table
	// its entries shared.
	if (p_recursion_count == 0) {
		variant_duplicate_finished();
	}
	return n;
}

const void *Dictionary::id() const {
	return _p;
}

uint32_t Dictionary::get_reference_count() const {
	return _p->refcount.get();
}

// In-order walk without lookups (declared in dictionary_walk.h). The walk
// reaches the entries through the block address that `id` hands out, which
// this file owns, so that the walk needs no member of its own.

bool dictionary_for_each_entry(const Dictionary &p_dictionary, DictionaryEntryVisitor p_visit, void *p_context) {
	const DictionaryPrivate *block = static_cast<const DictionaryPrivate *>(p_dictionary.id());
	for (const KeyValue<Variant, Variant> &entry : block->variant_map) {
		if (!p_visit(p_context, entry.key, entry.value)) {
			return false;
		}
	}
	return true;
}

void dictionary_reserve(Dictionary &p_dictionary, int64_t p_count) {
	DictionaryPrivate *block = static_cast<DictionaryPrivate *>(const_cast<void *>(p_dictionary.id()));
	ERR_FAIL_COND_MSG(block->read_only, "Dictionary is in read-only state.");
	if (p_count <= 0) {
		return;
	}
	// Slots for the count at the table's largest occupancy; a larger table
	// is kept as it is.
	const int64_t slots = p_count + p_count / 3 + 1;
	ERR_FAIL_COND(slots > int64_t(UINT32_MAX));
	if (block->variant_map.is_empty() && uint32_t(slots) < block->variant_map.get_capacity()) {
		// Decoded records are mostly small dictionaries: an empty one starts
		// with a table sized to its count rather than the default, so there
		// are fewer slots to clear, walk and free. Entries keep their
		// insertion order whatever the table size.
		block->variant_map = VariantMap(uint32_t(slots));
		return;
	}
	if (uint32_t(slots) > block->variant_map.get_capacity()) {
		block->variant_map.reserve(uint32_t(slots));
	}
}

bool dictionary_set_moved(Dictionary &p_dictionary, Variant &&p_key, Variant &&p_value) {
	DictionaryPrivate *block = static_cast<DictionaryPrivate *>(const_cast<void *>(p_dictionary.id()));
	ERR_FAIL_COND_V_MSG(block->read_only, false, "Dictionary is in read-only state.");
	// Readers mostly fill untyped dictionaries: skip the rule calls then.
	if (block->typed_key.type != Variant::NIL) {
		ERR_FAIL_COND_V(!block->typed_key.validate(p_key, "set"), false);
	}
	if (block->typed_value.type != Variant::NIL) {
		ERR_FAIL_COND_V(!block->typed_value.validate(p_value, "set"), false);
	}
	// Both are taken: no copy of the key, no reference-count traffic.
	const VariantMap::Iterator entry = block->variant_map.insert_moved(std::move(p_key), std::move(p_value));
	ERR_FAIL_COND_V(entry == block->variant_map.end(), false);
	return true;
}
