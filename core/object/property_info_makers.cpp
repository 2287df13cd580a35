#include "core/object/property_info_makers.h"

namespace {

PropertyInfo plain(Variant::Type p_type) {
	return PropertyInfo(p_type, String());
}

PropertyInfo typed_array(Variant::Type p_element) {
	return PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, Variant::get_type_name(p_element));
}

void fill_argument(Variant::Type p_type, int p_index, int *r_counter, PropertyInfo &r_out) {
	if (p_index == *r_counter) {
		r_out = plain(p_type);
	}
	(*r_counter)++;
}

} // namespace

PropertyInfo make_packed_byte_array_property_info() {
	return plain(Variant::PACKED_BYTE_ARRAY);
}

PropertyInfo make_packed_string_array_property_info() {
	return plain(Variant::PACKED_STRING_ARRAY);
}

PropertyInfo make_packed_int32_array_property_info() {
	return plain(Variant::PACKED_INT32_ARRAY);
}

PropertyInfo make_packed_float32_array_property_info() {
	return plain(Variant::PACKED_FLOAT32_ARRAY);
}

PropertyInfo make_dictionary_property_info() {
	return plain(Variant::DICTIONARY);
}

PropertyInfo make_dictionary_array_property_info() {
	return typed_array(Variant::DICTIONARY);
}

PropertyInfo make_rid_array_property_info() {
	return typed_array(Variant::RID);
}

void fill_packed_byte_array_argument_info(int p_index, int *r_counter, PropertyInfo &r_out) {
	fill_argument(Variant::PACKED_BYTE_ARRAY, p_index, r_counter, r_out);
}

void fill_packed_string_array_argument_info(int p_index, int *r_counter, PropertyInfo &r_out) {
	fill_argument(Variant::PACKED_STRING_ARRAY, p_index, r_counter, r_out);
}
