#pragma once

// Test helper: fills the Variant tables once for the whole test run (after
// the name table, which the tables' names need) and empties them at the end.

#include "core/string/name_table_environment.h"
#include "core/variant/variant_registration.h"

#include <gtest/gtest.h>

/// Registers the Variant tables before the first test.
class VariantTablesEnvironment : public testing::Environment {
public:
	void SetUp() override { register_variant_tables(); }
	void TearDown() override { unregister_variant_tables(); }
};

inline testing::Environment *const variant_tables_environment =
		testing::AddGlobalTestEnvironment(new VariantTablesEnvironment);
