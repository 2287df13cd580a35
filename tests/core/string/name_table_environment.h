#pragma once

// Test helpers for code that builds interned names.
//
// Including this header sets the name table up once for the whole test run
// (unless something else already did) and cleans it up at the end. Tests of
// the table's own start and stop run in a forked child (`run_isolated`) so
// that the shared table of the test process is never torn down under other
// tests.

#include "core/string/string_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

/// Sets the name table up before the first test and cleans it up after the last.
class NameTableEnvironment : public testing::Environment {
public:
	void SetUp() override {
		if (!StringName::is_configured()) {
			StringName::setup();
			owns_table = true;
		}
	}
	void TearDown() override {
		if (owns_table) {
			StringName::cleanup();
			owns_table = false;
		}
	}

private:
	bool owns_table = false;
};

inline testing::Environment *const name_table_environment =
		testing::AddGlobalTestEnvironment(new NameTableEnvironment);

/// Failure collector for checks made inside a forked child.
struct ChildChecks {
	int failures = 0;
	void check(bool p_ok, const std::string &p_what) {
		if (!p_ok) {
			failures++;
			fprintf(stderr, "child check failed: %s\n", p_what.c_str());
		}
	}
	template <typename A, typename B>
	void check_eq(const A &p_actual, const B &p_expected, const std::string &p_what) {
		check(p_actual == p_expected, p_what);
	}
};

/// Runs `p_body(ChildChecks &)` in a forked child and expects every check to
/// pass; the failing checks are shown in the test output.
#define RUN_ISOLATED(p_body)                                          \
	EXPECT_EXIT(                                                      \
			{                                                         \
				ChildChecks checks;                                   \
				p_body(checks);                                       \
				fflush(stdout);                                       \
				_exit(checks.failures == 0 ? 0 : 1);                  \
			},                                                        \
			testing::ExitedWithCode(0), "")
