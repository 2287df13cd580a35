#include "core/object/callable_method_pointer.h"

#include "core/templates/hashfuncs.h"
#include "core/templates/vector.h"

uint32_t CallableCustomMethodPointerBase::hash_words(const uint32_t *p_words, uint32_t p_word_count) {
	uint32_t hash = HASH_SEED;
	for (uint32_t i = 0; i < p_word_count; i++) {
		hash = hash_murmur3_one_32(p_words[i], hash);
	}
	return hash;
}

void CallableCustomMethodPointerBase::setup_hash(const uint32_t *p_words, uint32_t p_word_count) {
	compare_words = p_words;
	compare_word_count = p_word_count;
	hash_value = hash_words(p_words, p_word_count);
}

bool CallableCustomMethodPointerBase::_equal_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomMethodPointerBase *a = static_cast<const CallableCustomMethodPointerBase *>(p_a);
	const CallableCustomMethodPointerBase *b = static_cast<const CallableCustomMethodPointerBase *>(p_b);
	return a->compare_word_count == b->compare_word_count &&
			std::memcmp(a->compare_words, b->compare_words, a->compare_word_count * sizeof(uint32_t)) == 0;
}

bool CallableCustomMethodPointerBase::_less_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomMethodPointerBase *a = static_cast<const CallableCustomMethodPointerBase *>(p_a);
	const CallableCustomMethodPointerBase *b = static_cast<const CallableCustomMethodPointerBase *>(p_b);
	if (a->compare_word_count != b->compare_word_count) {
		return a->compare_word_count < b->compare_word_count;
	}
	// Byte order, lowest address first: an arbitrary but stable order.
	return std::memcmp(a->compare_words, b->compare_words, a->compare_word_count * sizeof(uint32_t)) < 0;
}

String CallableCustomMethodPointerBase::get_as_text() const {
	return String();
}

void CallableCustomMethodPointerBase::get_bound_arguments(Vector<Variant> &r_arguments) const {
	r_arguments.clear();
}

namespace callable_mp_detail {

bool check_argument_count(int p_given, int p_expected, Callable::CallError &r_call_error) {
	if (p_given < p_expected) {
		r_call_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_call_error.expected = p_expected;
		return false;
	}
	if (p_given > p_expected) {
		r_call_error.error = Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_call_error.expected = p_expected;
		return false;
	}
	return true;
}

void report_freed_instance(uint64_t p_object_id) {
	// The check is written out so that the report names what was looked up.
	struct {
		uint64_t object_id;
	} data = { p_object_id };
	ERR_FAIL_NULL_MSG(ObjectDB::get_instance(ObjectID(data.object_id)), "Invalid Object id '" + String::num_uint64(data.object_id) + "', can't call method.");
}

} // namespace callable_mp_detail
