#include "core/io/translation_loader_po.h"

#include "core/error/error_macros.h"
#include "core/string/locale_rules.h"
#include "core/string/translation_po.h"
#include "core/string/vformat.h"

namespace {

constexpr uint32_t MO_MAGIC = 0x950412de;

/// The plural rule named in a catalogue header: from "Plural-Forms" up to
/// the next line feed. A rule on the header's last line without a line feed
/// after it is empty unless the header starts with it (then it runs to the end).
String plural_rule_of(const String &p_config, int p_at) {
	const int end = p_config.find("\n", p_at);
	if (end >= 0) {
		return p_config.substr(p_at, end - p_at);
	}
	return p_at == 0 ? p_config : String();
}

/// Reads string `p_index` of the MO table at `p_table_offset` into
/// `r_bytes` (its length plus one zero byte). False when the table entry or
/// the string lies past the end of the file: offsets and lengths come from
/// the file and are never trusted.
bool read_mo_string(const Ref<FileAccess> &p_file, uint64_t p_table_offset, uint32_t p_index, Vector<uint8_t> &r_bytes) {
	const uint64_t file_length = p_file->get_length();
	const uint64_t entry = p_table_offset + uint64_t(p_index) * 8;
	if (entry + 8 > file_length) {
		return false;
	}
	p_file->seek(entry);
	const uint64_t length = p_file->get_32();
	const uint64_t offset = p_file->get_32();
	if (offset + length > file_length) {
		return false;
	}
	r_bytes.resize(int64_t(length) + 1);
	p_file->seek(offset);
	if (uint64_t(p_file->get_buffer(r_bytes.ptrw(), length)) != length) {
		return false;
	}
	r_bytes.write[int64_t(length)] = 0;
	return true;
}

String utf8_of(const Vector<uint8_t> &p_bytes, int64_t p_from, int64_t p_to) {
	return String::utf8(reinterpret_cast<const char *>(p_bytes.ptr() + p_from), int(p_to - p_from));
}

enum Status {
	STATUS_NONE,
	STATUS_READING_ID,
	STATUS_READING_STRING,
	STATUS_READING_CONTEXT,
	STATUS_READING_PLURAL,
};

} // namespace

Ref<Resource> TranslationLoaderPO::load_translation(const Ref<FileAccess> &p_file, Error *r_error) {
	if (r_error != nullptr) {
		*r_error = ERR_FILE_CORRUPT;
	}
	const Ref<FileAccess> &f = p_file;
	const String path = f->get_path();
	Ref<TranslationPO> translation;
	translation.instantiate();
	String config;

	const uint32_t magic = f->get_32();
	if (magic == MO_MAGIC) {
		const uint16_t version_maj = f->get_16();
		const uint16_t version_min = f->get_16();
		ERR_FAIL_COND_V_MSG(version_maj > 1, Ref<Resource>(), vformat("Unsupported MO file %s, version %d.%d.", path, version_maj, version_min));
		const uint32_t num_strings = f->get_32();
		const uint64_t id_table_offset = f->get_32();
		const uint64_t trans_table_offset = f->get_32();
		const uint64_t file_length = f->get_length();
		// Both tables must lie inside the file before any string is read, so a
		// forged count cannot make the loop run for billions of entries.
		const bool tables_fit = f->get_position() <= file_length && id_table_offset + uint64_t(num_strings) * 8 <= file_length &&
				trans_table_offset + uint64_t(num_strings) * 8 <= file_length;
		ERR_FAIL_COND_V_MSG(!tables_fit, Ref<Resource>(), vformat("Corrupt MO file %s: its string tables run past the end of the file.", path));

		Vector<uint8_t> id_bytes;
		Vector<uint8_t> text_bytes;
		for (uint32_t i = 0; i < num_strings; i++) {
			const bool id_ok = read_mo_string(f, id_table_offset, i, id_bytes);
			ERR_FAIL_COND_V_MSG(!id_ok, Ref<Resource>(), vformat("Corrupt MO file %s: string %d runs past the end of the file.", path, int64_t(i)));
			String msg_id;
			String msg_id_plural;
			String msg_context;
			bool id_taken = false;
			int64_t start = 0;
			for (int64_t j = 0; j < id_bytes.size(); j++) {
				if (id_bytes[j] == 0x04) {
					msg_context = utf8_of(id_bytes, 0, j);
					start = j + 1;
				} else if (id_bytes[j] == 0) {
					const String piece = utf8_of(id_bytes, start, j);
					if (!id_taken) {
						msg_id = piece;
						id_taken = true;
					} else {
						msg_id_plural = piece;
					}
					start = j + 1;
				}
			}

			const bool text_ok = read_mo_string(f, trans_table_offset, i, text_bytes);
			ERR_FAIL_COND_V_MSG(!text_ok, Ref<Resource>(), vformat("Corrupt MO file %s: translation %d runs past the end of the file.", path, int64_t(i)));
			if (msg_id.is_empty()) {
				config = utf8_of(text_bytes, 0, text_bytes.size() - 1);
				const int rule_at = config.find("Plural-Forms");
				if (rule_at != -1) {
					translation->set_plural_rule(plural_rule_of(config, rule_at));
				}
				continue;
			}
			Vector<String> pieces;
			start = 0;
			for (int64_t j = 0; j < text_bytes.size(); j++) {
				if (text_bytes[j] != 0) {
					continue;
				}
				const String piece = utf8_of(text_bytes, start, j);
				if (msg_id_plural.is_empty()) {
					translation->add_message(msg_id, piece, msg_context);
				} else {
					pieces.push_back(piece);
				}
				start = j + 1;
			}
			if (!pieces.is_empty()) {
				translation->add_plural_message(msg_id, pieces, msg_context);
			}
		}
	} else {
		if (r_error != nullptr) {
			*r_error = ERR_FILE_CORRUPT;
		}
		f->seek(0);
		Status status = STATUS_NONE;
		String msg_id;
		String msg_str;
		String msg_context;
		Vector<String> msgs_plural;
		int line = 1;
		int plural_forms = 0;
		int plural_index = -1;
		bool entered_context = false;
		bool skip_this = false;
		bool skip_next = false;
		bool is_eof = false;

		// Adds the entry read so far; false (after a report) when its plural
		// texts do not match the header's count.
		auto commit = [&]() -> bool {
			if (status == STATUS_READING_STRING) {
				translation->add_message(msg_id, msg_str, msg_context);
			} else if (status == STATUS_READING_PLURAL) {
				ERR_FAIL_COND_V_MSG(plural_index != plural_forms - 1, false, vformat("Number of 'msgstr[]' doesn't match with number of plural forms: %s:%d.", path, line));
				translation->add_plural_message(msg_id, msgs_plural, msg_context);
			}
			return true;
		};

		while (!is_eof) {
			String l = f->get_line().strip_edges();
			is_eof = f->eof_reached();

			if (is_eof && l.is_empty()) {
				if (status == STATUS_READING_ID || status == STATUS_READING_CONTEXT || (status == STATUS_READING_PLURAL && plural_index != plural_forms - 1)) {
					ERR_FAIL_V_MSG(Ref<Resource>(), vformat("Unexpected EOF while reading PO file at: %s:%d.", path, line));
				}
				break;
			}

			if (l.begins_with("msgctxt")) {
				ERR_FAIL_COND_V_MSG(status != STATUS_READING_STRING && status != STATUS_READING_PLURAL, Ref<Resource>(),
						vformat("Unexpected 'msgctxt', was expecting 'msgid_plural' or 'msgstr' before 'msgctxt' while parsing: %s:%d.", path, line));
				if (!skip_this && !msg_id.is_empty() && !commit()) {
					return Ref<Resource>();
				}
				msg_context = "";
				l = l.substr(7).strip_edges();
				status = STATUS_READING_CONTEXT;
				entered_context = true;
			}

			if (l.begins_with("msgid_plural")) {
				if (plural_forms == 0) {
					ERR_FAIL_V_MSG(Ref<Resource>(), vformat("PO file uses 'msgid_plural' but 'Plural-Forms' is invalid or missing in header: %s:%d.", path, line));
				} else if (status != STATUS_READING_ID) {
					ERR_FAIL_V_MSG(Ref<Resource>(), vformat("Unexpected 'msgid_plural', was expecting 'msgid' before 'msgid_plural' while parsing: %s:%d.", path, line));
				}
				l = l.substr(12).strip_edges();
				plural_index = -1;
				msgs_plural.clear();
				msgs_plural.resize(plural_forms);
				status = STATUS_READING_PLURAL;
			} else if (l.begins_with("msgid")) {
				ERR_FAIL_COND_V_MSG(status == STATUS_READING_ID, Ref<Resource>(), vformat("Unexpected 'msgid', was expecting 'msgstr' while parsing: %s:%d.", path, line));
				if (!msg_id.is_empty()) {
					if (!skip_this && !entered_context && !commit()) {
						return Ref<Resource>();
					}
				} else if (config.is_empty()) {
					config = msg_str;
					const int rule_at = config.find("Plural-Forms");
					if (rule_at != -1) {
						translation->set_plural_rule(plural_rule_of(config, rule_at));
						plural_forms = translation->get_plural_forms();
					}
				}
				l = l.substr(5).strip_edges();
				status = STATUS_READING_ID;
				if (!entered_context) {
					msg_context = "";
				}
				msg_id = "";
				msg_str = "";
				skip_this = skip_next;
				skip_next = false;
				entered_context = false;
			}

			if (l.begins_with("msgstr[")) {
				ERR_FAIL_COND_V_MSG(status != STATUS_READING_PLURAL, Ref<Resource>(), vformat("Unexpected 'msgstr[]', was expecting 'msgid_plural' before 'msgstr[]' while parsing: %s:%d.", path, line));
				plural_index++;
				l = l.substr(9).strip_edges();
			} else if (l.begins_with("msgstr")) {
				ERR_FAIL_COND_V_MSG(status != STATUS_READING_ID, Ref<Resource>(), vformat("Unexpected 'msgstr', was expecting 'msgid' before 'msgstr' while parsing: %s:%d.", path, line));
				l = l.substr(6).strip_edges();
				status = STATUS_READING_STRING;
			}

			if (l.is_empty() || l.begins_with("#")) {
				if (l.find("fuzzy") != -1) {
					skip_next = true;
				}
				line++;
				continue;
			}

			ERR_FAIL_COND_V_MSG(!l.begins_with("\"") || status == STATUS_NONE, Ref<Resource>(), vformat("Invalid line '%s' while parsing: %s:%d.", l, path, line));
			l = l.substr(1);
			int end_pos = -1;
			bool escape_next = false;
			for (int i = 0; i < l.length(); i++) {
				const char32_t c = l[i];
				if (c == '\\' && !escape_next) {
					escape_next = true;
					continue;
				}
				if (c == '"' && !escape_next) {
					end_pos = i;
					break;
				}
				escape_next = false;
			}
			ERR_FAIL_COND_V_MSG(end_pos == -1, Ref<Resource>(), vformat("Expected '\"' at end of message while parsing: %s:%d.", path, line));
			l = l.substr(0, end_pos).c_unescape();

			if (status == STATUS_READING_ID) {
				msg_id += l;
			} else if (status == STATUS_READING_STRING) {
				msg_str += l;
			} else if (status == STATUS_READING_CONTEXT) {
				msg_context += l;
			} else if (status == STATUS_READING_PLURAL && plural_index >= 0) {
				ERR_FAIL_COND_V_MSG(plural_index >= plural_forms, Ref<Resource>(), vformat("Unexpected plural form while parsing: %s:%d.", path, line));
				msgs_plural.write[plural_index] = msgs_plural[plural_index] + l;
			}
			line++;
		}

		// The entry still open when the file ends.
		if (status == STATUS_READING_STRING) {
			if (!msg_id.is_empty()) {
				if (!skip_this) {
					translation->add_message(msg_id, msg_str, msg_context);
				}
			} else if (config.is_empty()) {
				config = msg_str;
			}
		} else if (status == STATUS_READING_PLURAL) {
			if (!skip_this && !msg_id.is_empty()) {
				ERR_FAIL_COND_V_MSG(plural_index != plural_forms - 1, Ref<Resource>(), vformat("Number of 'msgstr[]' doesn't match with number of plural forms: %s:%d.", path, line));
				translation->add_plural_message(msg_id, msgs_plural, msg_context);
			}
		}
	}

	ERR_FAIL_COND_V_MSG(config.is_empty(), Ref<Resource>(), vformat("No config found in file: '%s'.", path));
	const Vector<String> config_lines = config.split("\n");
	for (const String &config_line : config_lines) {
		const String entry = config_line.strip_edges();
		const int colon = entry.find(":");
		if (colon == -1) {
			continue;
		}
		const String property = entry.substr(0, colon).strip_edges();
		const String value = entry.substr(colon + 1).strip_edges();
		if (property == "X-Language" || property == "Language") {
			translation->set_locale(LocaleRules::standardize_locale(value));
		}
	}

	if (r_error != nullptr) {
		*r_error = OK;
	}
	return translation;
}

Ref<Resource> TranslationLoaderPO::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	if (r_error != nullptr) {
		*r_error = ERR_CANT_OPEN;
	}
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND_V_MSG(f.is_null(), Ref<Resource>(), vformat("Cannot open file '%s'.", p_path));
	return load_translation(f, r_error);
}

void TranslationLoaderPO::get_recognized_extensions(List<String> *r_extensions) const {
	r_extensions->push_back("po");
	r_extensions->push_back("mo");
}

bool TranslationLoaderPO::handles_type(const String &p_type) const {
	return p_type == "Translation" || p_type == "TranslationPO";
}

String TranslationLoaderPO::get_resource_type(const String &p_path) const {
	const String extension = p_path.get_extension().to_lower();
	return extension == "po" || extension == "mo" ? String("Translation") : String();
}
