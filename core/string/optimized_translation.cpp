#include "core/string/optimized_translation.h"

#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/string/smaz.h"
#include "core/variant/variant.h"

uint32_t OptimizedTranslation::hash(uint32_t p_seed, const uint8_t *p_bytes, int p_size) {
	constexpr uint32_t FNV_PRIME = 0x01000193;
	uint32_t h = p_seed == 0 ? FNV_PRIME : p_seed;
	for (int i = 0; i < p_size; i++) {
		h = (h * FNV_PRIME) ^ uint32_t(p_bytes[i]);
	}
	return h;
}

bool OptimizedTranslation::_decode_element(int64_t p_element, String &r_text) const {
	const int64_t words = bucket_table.size();
	if (p_element < 0 || p_element + 4 > words) {
		return false;
	}
	const uint32_t *bucket = reinterpret_cast<const uint32_t *>(bucket_table.ptr());
	const uint64_t offset = bucket[p_element + 1];
	const uint64_t stored_length = bucket[p_element + 2];
	const uint64_t text_length = bucket[p_element + 3];
	if (offset + stored_length > uint64_t(strings.size()) || text_length > uint64_t(INT32_MAX - 1)) {
		return false;
	}
	const uint8_t *stored = strings.ptr() + offset;
	if (stored_length == text_length) {
		r_text = String::utf8(reinterpret_cast<const char *>(stored), int(text_length));
		return true;
	}
	Vector<uint8_t> expanded;
	expanded.resize(int64_t(text_length) + 1);
	uint8_t *out = expanded.ptrw();
	int written = Smaz::decompress(stored, int(stored_length), out, int(text_length));
	for (int i = 0; i < written; i++) {
		if (out[i] == 0) {
			written = i; // The text ends at a zero byte.
			break;
		}
	}
	r_text = String::utf8(reinterpret_cast<const char *>(out), written);
	return true;
}

StringName OptimizedTranslation::get_message(const StringName &p_src_text, const StringName &p_context) const {
	const int64_t slots = hash_table.size();
	if (slots == 0) {
		return StringName();
	}
	const CharString source = String(p_src_text).utf8();
	const uint8_t *bytes = reinterpret_cast<const uint8_t *>(source.get_data());
	const int size = source.length();

	const uint32_t slot_hash = hash(0, bytes, size);
	const int32_t bucket_start = hash_table[int64_t(slot_hash % uint64_t(slots))];
	if (bucket_start < 0) {
		return StringName(); // -1 marks an empty slot; other negatives are damage.
	}
	const int64_t words = bucket_table.size();
	if (int64_t(bucket_start) + 2 > words) {
		return StringName();
	}
	const uint32_t *bucket = reinterpret_cast<const uint32_t *>(bucket_table.ptr()) + bucket_start;
	const int32_t count = int32_t(bucket[0]);
	const uint32_t key = hash(bucket[1], bytes, size);
	for (int32_t i = 0; i < count; i++) {
		const int64_t element = int64_t(bucket_start) + 2 + int64_t(i) * 4;
		if (element + 4 > words) {
			return StringName();
		}
		if (bucket_table[element] == int32_t(key)) {
			String text;
			if (!_decode_element(element, text)) {
				return StringName();
			}
			return StringName(text);
		}
	}
	return StringName();
}

StringName OptimizedTranslation::get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n, const StringName &p_context) const {
	return get_message(p_src_text, p_context);
}

Vector<String> OptimizedTranslation::get_translated_message_list() const {
	Vector<String> result;
	const int64_t words = bucket_table.size();
	for (int32_t bucket_start : hash_table) {
		if (bucket_start < 0 || int64_t(bucket_start) + 2 > words) {
			continue;
		}
		const int32_t count = bucket_table[bucket_start];
		for (int32_t i = 0; i < count; i++) {
			String text;
			if (!_decode_element(int64_t(bucket_start) + 2 + int64_t(i) * 4, text)) {
				break;
			}
			result.push_back(text);
		}
	}
	return result;
}

void OptimizedTranslation::generate(const Ref<Translation> &p_from) {
	// Compact catalogues are produced by tools outside the runtime.
}

bool OptimizedTranslation::_set(const StringName &p_name, const Variant &p_value) {
	const String name = p_name;
	if (name == "hash_table") {
		hash_table = p_value;
	} else if (name == "bucket_table") {
		bucket_table = p_value;
	} else if (name == "strings") {
		strings = p_value;
	} else if (name == "load_from") {
		Ref<Translation> from = Ref<Translation>(Object::cast_to<Translation>(p_value.get_validated_object()));
		if (from.is_valid()) {
			generate(from);
		}
	} else {
		return false;
	}
	return true;
}

bool OptimizedTranslation::_get(const StringName &p_name, Variant &r_ret) const {
	const String name = p_name;
	if (name == "hash_table") {
		r_ret = hash_table;
	} else if (name == "bucket_table") {
		r_ret = bucket_table;
	} else if (name == "strings") {
		r_ret = strings;
	} else {
		return false;
	}
	return true;
}

void OptimizedTranslation::_get_property_list(List<PropertyInfo> *p_list) const {
	p_list->push_back(PropertyInfo(Variant::PACKED_INT32_ARRAY, "hash_table"));
	p_list->push_back(PropertyInfo(Variant::PACKED_INT32_ARRAY, "bucket_table"));
	p_list->push_back(PropertyInfo(Variant::PACKED_BYTE_ARRAY, "strings"));
	p_list->push_back(PropertyInfo(Variant::OBJECT, "load_from", PROPERTY_HINT_RESOURCE_TYPE, "Translation", PROPERTY_USAGE_EDITOR));
}
