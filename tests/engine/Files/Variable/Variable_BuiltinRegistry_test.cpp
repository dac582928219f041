#include <gtest/gtest.h>

#include "Files/Variable/Variable_BuiltinRegistry.h"

TEST(BuiltinRegistry, EmptyBeforeAndAfterSetUp) {
    EXPECT_EQ(BuiltinVar_Find("x"), -1);
    EXPECT_STREQ(BuiltinVar_GetName(0), "<unknown built-in variable>");
    BuiltinVar_InitTable();
    ASSERT_NE(g_BuiltinVariableNames, nullptr);
    EXPECT_EQ(g_BuiltinVariableNames->m_capacity, 128);
    EXPECT_EQ(BuiltinVar_Find("x"), -1);
    EXPECT_EQ(BuiltinVar_Find(nullptr), -1);
    EXPECT_STREQ(BuiltinVar_GetName(-1), "<unknown built-in variable>");
    EXPECT_STREQ(BuiltinVar_GetName(BUILTIN_VARIABLE_LIMIT), "<unknown built-in variable>");
}
