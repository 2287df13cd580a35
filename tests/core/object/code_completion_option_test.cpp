// Ranking keys of code-completion candidates.

#include "core/object/code_completion_option.h"
#include "core/report_capture.h"
#include "core/string/name_table_environment.h"

#include <gtest/gtest.h>

namespace {

std::vector<int64_t> ints(const Array &p_array) {
	std::vector<int64_t> out;
	for (int i = 0; i < p_array.size(); i++) {
		out.push_back(int64_t(p_array[i]));
	}
	return out;
}

} // namespace

TEST(CodeCompletionOption, CharacteristicsRankMatchesAndCase) {
	struct Case {
		const char *base;
		std::vector<int64_t> expected;
	};
	const Case cases[] = {
		{ "", { 7 } },
		{ "pos", { 1, 0, 0, 7, 0 } },
		{ "POS", { 1, 0, 3, 7, 0 } },
	};
	for (const Case &c : cases) {
		CodeCompletionOption option;
		option.display = "position";
		option.location = 7;
		option.matches.push_back({ 0, 3 });
		EXPECT_EQ(ints(option.compute_option_characteristics(c.base)), c.expected) << c.base;
	}
}

TEST(CodeCompletionOption, CachedUntilTheMatchesChange) {
	CodeCompletionOption option;
	option.display = "position";
	option.location = 2;
	option.matches.push_back({ 1, 2 });
	EXPECT_EQ(ints(option.compute_option_characteristics("os")), std::vector<int64_t>({ 1, 1, 0, 2, 1 }));
	// Same matches, different typed text: the cached key.
	EXPECT_EQ(ints(option.compute_option_characteristics("OS")), std::vector<int64_t>({ 1, 1, 0, 2, 1 }));

	ReportCapture capture;
	EXPECT_EQ(option.get_option_cached_characteristics().size(), 5);
	EXPECT_TRUE(capture.errors.empty());
	option.matches.push_back({ 4, 1 });
	option.get_option_cached_characteristics();
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Characteristics are not up to date." }));
}

TEST(CodeCompletionOption, SegmentsBeyondTheTextsAreNotRead) {
	CodeCompletionOption option;
	option.display = "ab";
	option.matches.push_back({ 1, 5 });
	EXPECT_EQ(ints(option.compute_option_characteristics("b")), std::vector<int64_t>({ 1, 1, 0, 0, 1 }));
	CodeCompletionOption unmatched;
	unmatched.display = "x";
	EXPECT_EQ(ints(unmatched.compute_option_characteristics("q")), std::vector<int64_t>({ 0, 1, 0, 0, 0 }));
}
