// The constructor registry and the `Variant` lookups that read it.

#include "core/variant/variant_construct.h"

#include "core/object/property_info.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"
#include "core/variant/variant_construct_table.gen.h"

namespace {

/// One list per type, in index order. Written only by the start-up
/// registration; read from any thread afterwards.
LocalVector<VariantConstructorRecord> construct_data[Variant::VARIANT_MAX];
bool constructors_registered = false;

} // namespace

const LocalVector<VariantConstructorRecord> &variant_constructors_of(Variant::Type p_type) {
	static const LocalVector<VariantConstructorRecord> none;
	return (p_type >= 0 && p_type < Variant::VARIANT_MAX) ? construct_data[p_type] : none;
}

void add_constructor(Variant::Type p_type, const VariantConstructorRecord &p_record, const Vector<String> &arg_names) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	if (unlikely(arg_names.size() != p_record.argument_count)) {
		// Worded after the registration template's own check, which is
		// what the registering code sees.
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"arg_names.size() != T::get_argument_count()\" is true.",
				vformat("Argument names size mismatch for '%s'.", Variant::get_type_name(p_type)));
		return;
	}
	VariantConstructorRecord record = p_record;
	record.arg_names = arg_names;
	construct_data[p_type].push_back(record);
}

void Variant::register_constructors() {
	if (constructors_registered) {
		return;
	}
	constructors_registered = true;
	register_variant_constructor_table();
}

void Variant::unregister_constructors() {
	for (int i = VARIANT_MAX - 1; i >= 0; i--) {
		construct_data[i].reset();
	}
	constructors_registered = false;
}

void Variant::construct(Type p_type, Variant &r_base, const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	const LocalVector<VariantConstructorRecord> &records = construct_data[p_type];
	for (const VariantConstructorRecord &record : records) {
		if (record.argument_count != p_argcount) {
			continue;
		}
		bool accepted = true;
		for (int i = 0; i < p_argcount; i++) {
			const Type declared = record.get_argument_type(i);
			const Type held = p_args[i]->get_type();
			// A Nil argument fits only an any-value or an Object parameter:
			// no conversion is asked for it.
			if (held == declared || declared == NIL || (held == NIL && declared == OBJECT) ||
					(held != NIL && can_convert_strict(held, declared))) {
				continue;
			}
			accepted = false;
			break;
		}
		if (accepted) {
			record.construct(r_base, p_args, r_error);
			return;
		}
	}
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
}

int Variant::get_constructor_count(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, 0);
	return int(construct_data[p_type].size());
}

Variant::ValidatedConstructor Variant::get_validated_constructor(Type p_type, int p_constructor) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), nullptr);
	return construct_data[p_type][p_constructor].validated_construct;
}

Variant::PtrConstructor Variant::get_ptr_constructor(Type p_type, int p_constructor) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), nullptr);
	return construct_data[p_type][p_constructor].ptr_construct;
}

int Variant::get_constructor_argument_count(Type p_type, int p_constructor) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), -1);
	return construct_data[p_type][p_constructor].argument_count;
}

Variant::Type Variant::get_constructor_argument_type(Type p_type, int p_constructor, int p_argument) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), Variant::VARIANT_MAX);
	return construct_data[p_type][p_constructor].get_argument_type(p_argument);
}

String Variant::get_constructor_argument_name(Type p_type, int p_constructor, int p_argument) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, String());
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), String());
	// Unlike the type query, the name list has an end: past it there is no
	// name to give.
	const Vector<String> &names = construct_data[p_type][p_constructor].arg_names;
	ERR_FAIL_INDEX_V(p_argument, (int)names.size(), String());
	return names[p_argument];
}

void Variant::get_constructor_list(Type p_type, List<MethodInfo> *r_list) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	ERR_FAIL_NULL(r_list);
	const String type_name = get_type_name(p_type);
	for (const VariantConstructorRecord &record : construct_data[p_type]) {
		MethodInfo info;
		info.name = type_name;
		info.return_val.type = p_type;
		for (int i = 0; i < record.argument_count; i++) {
			PropertyInfo argument;
			argument.name = record.arg_names[i];
			argument.type = record.get_argument_type(i);
			info.arguments.push_back(argument);
		}
		r_list->push_back(info);
	}
}
