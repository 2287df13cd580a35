#include "core/object/property_info_dictionary.h"

Dictionary property_info_to_dictionary(const PropertyInfo &p_info) {
	Dictionary d;
	d["name"] = p_info.name;
	d["class_name"] = p_info.class_name;
	d["type"] = int64_t(p_info.type);
	d["hint"] = int64_t(p_info.hint);
	d["hint_string"] = p_info.hint_string;
	d["usage"] = int64_t(p_info.usage);
	return d;
}

Dictionary method_info_to_dictionary(const MethodInfo &p_info) {
	Dictionary d;
	d["name"] = p_info.name;
	TypedArray<Dictionary> args;
	for (const PropertyInfo &argument : p_info.arguments) {
		args.push_back(property_info_to_dictionary(argument));
	}
	d["args"] = args;
	Array defaults;
	for (const Variant &value : p_info.default_arguments) {
		defaults.push_back(value);
	}
	d["default_args"] = defaults;
	d["flags"] = int64_t(p_info.flags);
	d["id"] = int64_t(p_info.id);
	d["return"] = property_info_to_dictionary(p_info.return_val);
	return d;
}

TypedArray<Dictionary> property_list_to_array(const List<PropertyInfo> &p_list) {
	TypedArray<Dictionary> out;
	for (const PropertyInfo &info : p_list) {
		out.push_back(property_info_to_dictionary(info));
	}
	return out;
}

TypedArray<Dictionary> method_list_to_array(const List<MethodInfo> &p_list) {
	TypedArray<Dictionary> out;
	for (const MethodInfo &info : p_list) {
		out.push_back(method_info_to_dictionary(info));
	}
	return out;
}
