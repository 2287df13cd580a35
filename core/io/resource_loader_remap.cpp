// Path remapping before a load: locale variant, identifier, redirect file.

#include "core/io/file_access.h"
#include "core/string/vformat.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/string/translation_server.h"
#include "core/variant/variant_parser.h"

namespace {

/// Written once at start-up, read without a lock afterwards.
HashMap<String, Vector<String>> locale_remaps;

/// The text of the redirect file's "path" in section "remap", or `p_path`.
String read_redirect(const String &p_path, const String &p_current) {
	Ref<FileAccess> file = FileAccess::open(p_current + ".remap", FileAccess::READ);
	if (file.is_null()) {
		return p_current;
	}
	VariantParser::StreamBuffer stream(file->get_buffer(file->get_length()));
	int line = 0;
	while (true) {
		String assign;
		Variant value;
		VariantParser::Tag tag;
		String error_text;
		const Error err = VariantParser::parse_tag_or_assignment(&stream, line, error_text, tag, assign, value);
		if (err == ERR_FILE_EOF) {
			return p_current;
		}
		if (err != OK) {
			ERR_PRINT(vformat("Parse error: %s.remap:%d error: %s.", p_path, line, error_text));
			return p_current;
		}
		if (assign == "path") {
			return String(value);
		}
		if (!assign.is_empty() || tag.name != "remap") {
			return p_current;
		}
	}
}

} // namespace

void ResourceLoader::set_locale_remaps(const HashMap<String, Vector<String>> &p_remaps) {
	locale_remaps = p_remaps;
}

void ResourceLoader::clear_locale_remaps() {
	locale_remaps.clear();
}

String ResourceLoader::_path_remap(const String &p_path, bool *r_translation_remapped) {
	String result = p_path;
	if (const Vector<String> *entries = locale_remaps.getptr(p_path)) {
		TranslationServer *server = TranslationServer::get_singleton();
		const String locale = server != nullptr ? server->get_locale() : String();
		ERR_FAIL_COND_V_MSG(locale.length() < 2, p_path,
				vformat("Could not remap path '%s' for translation as configured locale '%s' is invalid.", p_path, locale));
		int best_score = 0;
		for (const String &entry : *entries) {
			const int split = entry.rfind(":");
			if (split == -1) {
				continue;
			}
			const String entry_locale = entry.substr(split + 1).strip_edges();
			const int score = entry_locale == locale ? 10 : (server != nullptr ? server->compare_locales(locale, entry_locale) : 0);
			if (score > 0 && score >= best_score) {
				result = entry.left(split);
				if (score == 10) {
					break;
				}
				best_score = score;
			}
		}
		if (r_translation_remapped != nullptr) {
			*r_translation_remapped = true;
		}
		if (!FileAccess::exists(result) && !FileAccess::exists(result + ".import") && !FileAccess::exists(result + ".remap")) {
			WARN_PRINT(vformat("Translation remap '%s' does not exist. Falling back to '%s'.", result, p_path));
			result = p_path;
		}
	}
	if (result.begins_with("uid://")) {
		const ResourceUID *uids = ResourceUID::get_singleton();
		result = uids != nullptr ? uids->get_id_path(ResourceUID::text_to_id_static(result)) : String();
	}
	if (FileAccess::exists(result + ".remap")) {
		result = read_redirect(p_path, result);
	}
	return result;
}
