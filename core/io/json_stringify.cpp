// The JSON writer: renders a Variant as JSON text that the reader accepts.
//
// Output is written into a chain of blocks that never move (each twice the
// last, up to a cap) and copied once, at its exact size, into the String that
// is returned. Growing one block by doubling instead copies the text again at
// every step and touches fresh memory about twice its size; the capped blocks
// are the same sizes from call to call, so the allocator hands them back
// without new pages.

#include "core/io/json.h"

#include "core/error/error_macros.h"
#include "core/io/json_number.h"
#include "core/os/memory.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/dictionary_walk.h"
#include "core/variant/variant_traits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

/// The string-like key order: texts by code point, else lower type number
/// first, else the type's own less-than.
struct KeyLess {
	static bool is_text(const Variant &p_v) {
		return p_v.get_type() == Variant::STRING || p_v.get_type() == Variant::STRING_NAME;
	}
	bool operator()(const Variant &p_a, const Variant &p_b) const {
		if (p_a.get_type() == Variant::STRING && p_b.get_type() == Variant::STRING) {
			return VariantTraits<String>::get(p_a) < VariantTraits<String>::get(p_b);
		}
		if (is_text(p_a) && is_text(p_b)) {
			return String(p_a) < String(p_b);
		}
		if (p_a.get_type() != p_b.get_type()) {
			return p_a.get_type() < p_b.get_type();
		}
		Variant result;
		bool valid = false;
		Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
		return valid && result.booleanize();
	}
};

/// The containers being written, outermost first: one met again while it is
/// open contains itself. Paths are short in practice, so the outer few are
/// compared directly (cheaper than hashing every container on the way in and
/// out); the deeper ones are also kept in a set, so that a deep path does not
/// cost its length at every level.
class OpenPath {
	static constexpr uint32_t SCANNED = 32;
	LocalVector<const void *> path;
	HashSet<const void *> deep;

public:
	bool has(const void *p_id) const {
		const uint32_t scanned = path.size() < SCANNED ? path.size() : SCANNED;
		for (uint32_t i = 0; i < scanned; i++) {
			if (path[i] == p_id) {
				return true;
			}
		}
		return path.size() > SCANNED && deep.has(p_id);
	}
	void push(const void *p_id) {
		if (path.size() >= SCANNED) {
			deep.insert(p_id);
		}
		path.push_back(p_id);
	}
	/// Closes the innermost container.
	void pop() {
		const uint32_t last = path.size() - 1;
		if (last >= SCANNED) {
			deep.erase(path[last]);
		}
		path.resize(last);
	}
};

class Writer {
public:
	/// Smallest and largest block, in characters.
	static constexpr int64_t FIRST_BLOCK = 256;
	static constexpr int64_t BLOCK_CAP = int64_t(1) << 18;

	/// A block written to the end (its unused tail is skipped).
	struct FilledBlock {
		char32_t *chars;
		int64_t count;
	};
	/// Blocks already full, in order, and the characters they hold in all.
	LocalVector<FilledBlock> filled;
	int64_t filled_count = 0;
	/// The block being written: its first `used` characters are written,
	/// the rest up to `capacity` is room.
	char32_t *buffer = nullptr;
	int64_t used = 0;
	int64_t capacity = 0;
	const char32_t *indent = nullptr;
	int64_t indent_length = 0;
	bool sort_keys = true;
	OpenPath open;

	Writer() = default;
	Writer(const Writer &) = delete;
	Writer &operator=(const Writer &) = delete;
	~Writer() { release_blocks(); }

	/// Room for `p_count` more characters in a row; the pointer is valid
	/// until the next call.
	_FORCE_INLINE_ char32_t *room(int64_t p_count) {
		if (unlikely(used + p_count > capacity)) {
			next_block(p_count);
		}
		return buffer + used;
	}
	/// Closes the current block and opens one with room for `p_count`.
	void next_block(int64_t p_count) {
		if (buffer != nullptr) {
			filled.push_back({ buffer, used });
			filled_count += used;
		}
		int64_t size = capacity < FIRST_BLOCK ? FIRST_BLOCK : std::min(capacity * 2, BLOCK_CAP);
		size = std::max(size, p_count);
		buffer = static_cast<char32_t *>(Memory::alloc_static(size_t(size) * sizeof(char32_t)));
		CRASH_COND_MSG(buffer == nullptr, "Out of memory writing JSON.");
		used = 0;
		capacity = size;
	}
	void release_blocks() {
		for (const FilledBlock &block : filled) {
			Memory::free_static(block.chars);
		}
		filled.clear();
		filled_count = 0;
		if (buffer != nullptr) {
			Memory::free_static(buffer);
		}
		buffer = nullptr;
		used = 0;
		capacity = 0;
	}
	/// The finished text, made at its exact size; the writer is left empty.
	String finish() {
		const int64_t total = filled_count + used;
		String text;
		if (total > 0) {
			CRASH_COND_MSG(text.resize(String::Size(total + 1)) != OK, "Out of memory writing JSON.");
			char32_t *out = text.ptrw();
			for (const FilledBlock &block : filled) {
				std::memcpy(out, block.chars, size_t(block.count) * sizeof(char32_t));
				out += block.count;
			}
			std::memcpy(out, buffer, size_t(used) * sizeof(char32_t));
			out[used] = 0;
		}
		release_blocks();
		return text;
	}

	_FORCE_INLINE_ void put(char32_t p_c) {
		*room(1) = p_c;
		used++;
	}
	void put_ascii(const char *p_text, int64_t p_length) {
		char32_t *dst = room(p_length);
		used += p_length;
		for (int64_t i = 0; i < p_length; i++) {
			dst[i] = char32_t(uint8_t(p_text[i]));
		}
	}
	void put_ascii(const char *p_text) { put_ascii(p_text, int64_t(std::strlen(p_text))); }
	void line_end() {
		if (indent_length > 0) {
			put('\n');
		}
	}
	void put_indent(int p_level) {
		for (int i = 0; i < p_level; i++) {
			for (int64_t j = 0; j < indent_length; j++) {
				put(indent[j]);
			}
		}
	}
	void put_colon() {
		put(':');
		if (indent_length > 0) {
			put(' ');
		}
	}

	void put_int(int64_t p_value) {
		char digits[24];
		const std::to_chars_result result = std::to_chars(digits, digits + sizeof(digits), p_value);
		put_ascii(digits, result.ptr - digits);
	}

	void put_float(double p_value) {
		if (!std::isfinite(p_value)) {
			WARN_PRINT("JSON has no form for NaN or infinity: the number is written as null.");
			put_ascii("null", 4);
			return;
		}
		char digits[JSON_DOUBLE_TEXT_MAX + 1];
		const int length = json_format_double(p_value, digits);
		put_ascii(digits, length);
	}

	void put_string(const String &p_text) {
		static const char hex[] = "0123456789abcdef";
		put('"');
		const char32_t *chars = p_text.get_data();
		const int64_t length = p_text.length();
		for (int64_t i = 0; i < length; i++) {
			// The run up to the next character that needs an escape is copied
			// in one piece.
			int64_t run = i;
			while (run < length && chars[run] >= 0x20 && chars[run] != '"' && chars[run] != '\\') {
				run++;
			}
			if (run > i) {
				std::memcpy(room(run - i), chars + i, size_t(run - i) * sizeof(char32_t));
				used += run - i;
				i = run;
				if (i == length) {
					break;
				}
			}
			const char32_t c = chars[i];
			put('\\');
			switch (c) {
				case '"':
					put('"');
					break;
				case '\\':
					put('\\');
					break;
				case 0x08:
					put('b');
					break;
				case 0x0c:
					put('f');
					break;
				case 0x0a:
					put('n');
					break;
				case 0x0d:
					put('r');
					break;
				case 0x09:
					put('t');
					break;
				default:
					// Every other control character as a four-digit escape, so
					// the text stays standard JSON.
					put('u');
					put('0');
					put('0');
					put(char32_t(hex[(c >> 4) & 0xf]));
					put(char32_t(hex[c & 0xf]));
					break;
			}
		}
		put('"');
	}

	/// Marks a container open; false (with a report) when it already is,
	/// that is, when it contains itself.
	bool enter(const void *p_id, const char *p_placeholder) {
		if (open.has(p_id)) {
			put_ascii(p_placeholder);
			ERR_FAIL_V_MSG(false, "Converting circular structure to JSON.");
		}
		open.push(p_id);
		return true;
	}

	template <class T, class F>
	void put_packed(const Vector<T> &p_array, int p_level, F p_put_element) {
		const int64_t size = p_array.size();
		if (size == 0) {
			put_ascii("[]", 2);
			return;
		}
		const T *elements = p_array.ptr();
		put('[');
		line_end();
		for (int64_t i = 0; i < size; i++) {
			if (i > 0) {
				put(',');
				line_end();
			}
			put_indent(p_level + 1);
			if (p_level + 1 >= JSON::MAX_WRITE_DEPTH) {
				put_too_deep();
			} else {
				p_put_element(elements[i]);
			}
		}
		line_end();
		put_indent(p_level);
		put(']');
	}

	void put_too_deep() {
		// Quoted, so that the output stays readable JSON.
		put_ascii("\"...\"", 5);
		ERR_PRINT("JSON structure is too deep. Bailing.");
	}

	void put_array(const Array &p_array, int p_level) {
		if (!enter(p_array.id(), "\"[...]\"")) {
			return;
		}
		const int64_t size = p_array.size();
		if (size == 0) {
			put_ascii("[]", 2);
		} else {
			put('[');
			line_end();
			for (int64_t i = 0; i < size; i++) {
				if (i > 0) {
					put(',');
					line_end();
				}
				put_indent(p_level + 1);
				put_value(p_array[i], p_level + 1);
			}
			line_end();
			put_indent(p_level);
			put(']');
		}
		open.pop();
	}

	void put_dictionary(const Dictionary &p_dict, int p_level) {
		if (!enter(p_dict.id(), "\"{...}\"")) {
			return;
		}
		put('{');
		line_end();
		if (sort_keys && p_dict.size() > 1) {
			// Entries are gathered as they are stored (no lookups), then sorted.
			LocalVector<Entry> entries;
			entries.reserve(uint32_t(p_dict.size()));
			dictionary_for_each_entry(p_dict, &gather_entry, &entries);
			std::sort(entries.ptr(), entries.ptr() + entries.size(), [](const Entry &p_a, const Entry &p_b) { return KeyLess()(*p_a.key, *p_b.key); });
			for (uint32_t i = 0; i < entries.size(); i++) {
				put_entry(*entries[i].key, *entries[i].value, i == 0, p_level);
			}
		} else {
			EntryWalk walk{ this, p_level, true };
			dictionary_for_each_entry(p_dict, &EntryWalk::visit, &walk);
		}
		line_end();
		put_indent(p_level);
		put('}');
		open.pop();
	}

	/// One dictionary entry inside a dictionary at `p_level`.
	void put_entry(const Variant &p_key, const Variant &p_value, bool p_first, int p_level) {
		if (!p_first) {
			put(',');
			line_end();
		}
		put_indent(p_level + 1);
		if (p_level + 1 >= JSON::MAX_WRITE_DEPTH) {
			put_too_deep();
		} else if (p_key.get_type() == Variant::STRING) {
			put_string(VariantTraits<String>::get(p_key));
		} else {
			put_string(String(p_key));
		}
		put_colon();
		put_value(p_value, p_level + 1);
	}

	struct Entry {
		const Variant *key;
		const Variant *value;
	};
	static bool gather_entry(void *p_entries, const Variant &p_key, const Variant &p_value) {
		static_cast<LocalVector<Entry> *>(p_entries)->push_back(Entry{ &p_key, &p_value });
		return true;
	}
	/// Writes the entries in stored order.
	struct EntryWalk {
		Writer *writer;
		int level;
		bool first;
		static bool visit(void *p_self, const Variant &p_key, const Variant &p_value) {
			EntryWalk &self = *static_cast<EntryWalk *>(p_self);
			self.writer->put_entry(p_key, p_value, self.first, self.level);
			self.first = false;
			return true;
		}
	};

	void put_value(const Variant &p_value, int p_level) {
		if (p_level >= JSON::MAX_WRITE_DEPTH) {
			put_too_deep();
			return;
		}
		switch (p_value.get_type()) {
			case Variant::NIL:
				put_ascii("null", 4);
				return;
			case Variant::BOOL:
				if (VariantTraits<bool>::get(p_value)) {
					put_ascii("true", 4);
				} else {
					put_ascii("false", 5);
				}
				return;
			case Variant::INT:
				put_int(VariantTraits<int64_t>::get(p_value));
				return;
			case Variant::FLOAT:
				put_float(VariantTraits<double>::get(p_value));
				return;
			case Variant::STRING:
				put_string(VariantTraits<String>::get(p_value));
				return;
			case Variant::ARRAY:
				put_array(VariantTraits<Array>::get(p_value), p_level);
				return;
			case Variant::DICTIONARY:
				put_dictionary(VariantTraits<Dictionary>::get(p_value), p_level);
				return;
			case Variant::PACKED_INT32_ARRAY:
				put_packed(VariantTraits<PackedInt32Array>::get(p_value), p_level, [this](int32_t p_e) { put_int(p_e); });
				return;
			case Variant::PACKED_INT64_ARRAY:
				put_packed(VariantTraits<PackedInt64Array>::get(p_value), p_level, [this](int64_t p_e) { put_int(p_e); });
				return;
			case Variant::PACKED_FLOAT32_ARRAY:
				put_packed(VariantTraits<PackedFloat32Array>::get(p_value), p_level, [this](float p_e) { put_float(double(p_e)); });
				return;
			case Variant::PACKED_FLOAT64_ARRAY:
				put_packed(VariantTraits<PackedFloat64Array>::get(p_value), p_level, [this](double p_e) { put_float(p_e); });
				return;
			case Variant::PACKED_STRING_ARRAY:
				put_packed(VariantTraits<PackedStringArray>::get(p_value), p_level, [this](const String &p_e) { put_string(p_e); });
				return;
			default:
				// JSON has no form of its own for the other types: their text form, quoted.
				put_string(String(p_value));
				return;
		}
	}
};

} // namespace

String JSON::stringify(const Variant &p_value, const String &p_indent, bool p_sort_keys, bool p_precise_floats) {
	// Floats are always written in their shortest exact form, which is what
	// full precision asks for and never less precise than the default.
	(void)p_precise_floats;
	Writer writer;
	writer.indent = p_indent.get_data();
	writer.indent_length = p_indent.length();
	writer.sort_keys = p_sort_keys;
	writer.put_value(p_value, 0);
	return writer.finish();
}
