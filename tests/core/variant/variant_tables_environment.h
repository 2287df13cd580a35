#pragma once

// Test helper: the `Variant` tables for tests that use them.
//
// Tests call `ensure_variant_tables()` first; the tables are filled once, in
// the processes that need them only (a process that never fills them keeps
// the name table free of their names, which the name-table life-cycle tests
// count). The environment empties them at the end, before the name table
// goes.

#include "core/string/name_table_environment.h"
#include "core/variant/variant_registration.h"

#include <gtest/gtest.h>

/// Fills the `Variant` tables unless already done (idempotent).
inline void ensure_variant_tables() {
	register_variant_tables();
}

/// Empties the `Variant` tables after the last test.
class VariantTablesEnvironment : public testing::Environment {
public:
	void TearDown() override { unregister_variant_tables(); }
};

inline testing::Environment *const variant_tables_environment =
		testing::AddGlobalTestEnvironment(new VariantTablesEnvironment);
