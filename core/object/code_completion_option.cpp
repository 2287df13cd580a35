#include "core/object/code_completion_option.h"

#include "core/error/error_macros.h"

Array CodeCompletionOption::compute_option_characteristics(const String &p_base) {
	if (last_matches == matches) {
		return characteristics;
	}
	characteristics.clear();

	if (p_base.is_empty()) {
		characteristics.push_back(Variant(int64_t(location)));
		last_matches = matches;
		return characteristics;
	}

	characteristics.push_back(Variant(int64_t(matches.size())));
	// Without any matched segment there is no first segment to rank by; such
	// a candidate sorts after every candidate that matched at its start.
	const int first_start = matches.is_empty() ? 0 : matches[0].first;
	characteristics.push_back(Variant(int64_t(matches.is_empty() || first_start != 0 ? 1 : 0)));

	int mismatches = 0;
	int cursor = 0;
	const int display_length = display.length();
	const int base_length = p_base.length();
	for (const Pair<int, int> &segment : matches) {
		for (int j = 0; j < segment.second; j++) {
			const int index = segment.first + j;
			// Segments reaching past either text are a language's mistake;
			// characters that are not there are not compared.
			if (index < 0 || index >= display_length || cursor >= base_length) {
				cursor++;
				continue;
			}
			if (display[index] != p_base[cursor]) {
				mismatches++;
			}
			cursor++;
		}
	}
	characteristics.push_back(Variant(int64_t(mismatches)));
	characteristics.push_back(Variant(int64_t(location)));
	characteristics.push_back(Variant(int64_t(first_start)));
	last_matches = matches;
	return characteristics;
}

Array CodeCompletionOption::get_option_cached_characteristics() const {
	if (last_matches != matches) {
		WARN_PRINT("Characteristics are not up to date.");
	}
	return characteristics;
}
