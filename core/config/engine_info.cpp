// `Engine` facts for scripts and the start-up header: version, donors,
// copyright of the engine and the libraries it contains. The tables are
// compiled in; the queries give them shape.

#include "core/config/engine.h"

namespace {

struct VersionConstants {
	int major;
	int minor;
	int patch;
	const char *status;
	const char *build;
	/// 40 hexadecimal digits, or empty for a build without a commit hash.
	const char *hash;
	int64_t timestamp;
};

constexpr VersionConstants version = { 0, 1, 0, "dev", "custom_build", "", 0 };

const char *const no_names[] = { nullptr };

struct DonorList {
	const char *key;
	const char *const *names;
};

const DonorList donor_lists[] = {
	{ "patrons", no_names },
	{ "platinum_sponsors", no_names },
	{ "gold_sponsors", no_names },
	{ "silver_sponsors", no_names },
	{ "diamond_members", no_names },
	{ "titanium_members", no_names },
	{ "platinum_members", no_names },
	{ "gold_members", no_names },
};

struct CopyrightPart {
	const char *license;
	const char *const *files;
	int file_count;
	const char *const *statements;
	int statement_count;
};

struct CopyrightComponent {
	const char *name;
	const CopyrightPart *parts;
	int part_count;
};

const char *const engine_files[] = { "*" };
const char *const engine_statements[] = { "Ormel Engine contributors." };
const CopyrightPart engine_parts[] = { { "Expat", engine_files, 1, engine_statements, 1 } };

const CopyrightComponent components[] = {
	{ "Ormel Engine", engine_parts, 1 },
};

struct License {
	const char *id;
	const char *text;
};

const License licenses[] = {
	{ "Expat",
			"Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
			"documentation files (the \"Software\"), to deal in the Software without restriction, including without "
			"limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of the "
			"Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
			"conditions:\n\nThe above copyright notice and this permission notice shall be included in all copies or "
			"substantial portions of the Software.\n\nTHE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, "
			"EXPRESS OR IMPLIED." },
};

Array utf8_array(const char *const *p_texts, int p_count) {
	Array out;
	for (int i = 0; i < p_count; i++) {
		out.push_back(String::utf8(p_texts[i]));
	}
	return out;
}

} // namespace

Dictionary Engine::get_version_info() const {
	Dictionary info;
	info["major"] = version.major;
	info["minor"] = version.minor;
	info["patch"] = version.patch;
	info["hex"] = version.major * 65536 + version.minor * 256 + version.patch;
	info["status"] = String(version.status);
	info["build"] = String(version.build);
	const String hash = String::utf8(version.hash);
	info["hash"] = hash.is_empty() ? String("unknown") : hash;
	info["timestamp"] = version.timestamp;
	String text = String(info["major"]) + "." + String(info["minor"]);
	if (int(info["patch"]) != 0) {
		text += "." + String(info["patch"]);
	}
	text += "-" + String(info["status"]) + " (" + String(info["build"]) + ")";
	info["string"] = text;
	return info;
}

Dictionary Engine::get_donor_info() const {
	Dictionary donors;
	for (const DonorList &list : donor_lists) {
		Array names;
		for (const char *const *name = list.names; *name != nullptr; name++) {
			names.push_back(String::utf8(*name));
		}
		donors[list.key] = names;
	}
	return donors;
}

TypedArray<Dictionary> Engine::get_copyright_info() const {
	TypedArray<Dictionary> components_info;
	for (const CopyrightComponent &component : components) {
		Dictionary component_info;
		component_info["name"] = String::utf8(component.name);
		Array parts;
		for (int i = 0; i < component.part_count; i++) {
			const CopyrightPart &part = component.parts[i];
			Dictionary part_info;
			part_info["files"] = utf8_array(part.files, part.file_count);
			part_info["copyright"] = utf8_array(part.statements, part.statement_count);
			part_info["license"] = String::utf8(part.license);
			parts.push_back(part_info);
		}
		component_info["parts"] = parts;
		components_info.push_back(component_info);
	}
	return components_info;
}

Dictionary Engine::get_license_info() const {
	Dictionary info;
	for (const License &license : licenses) {
		info[String::utf8(license.id)] = String::utf8(license.text);
	}
	return info;
}
