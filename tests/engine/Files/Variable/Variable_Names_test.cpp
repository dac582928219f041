#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_String.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_Names.h"

namespace {

// Puts a builtin variable's name into the registry the way registration does.
int32_t AddBuiltinName(const char* name) {
    int32_t index = g_BuiltinVariableCount++;
    g_BuiltinVariables[index].name = QKStrDup(name);
    g_BuiltinVariableNames->Insert(g_BuiltinVariables[index].name, index);
    return index;
}

class VariableNames : public ::testing::Test {
protected:
    void SetUp() override {
        BuiltinVar_InitTable();
        x = AddBuiltinName("x");
        y = AddBuiltinName("y");
        Variable_SetLegacyNames(false);
        Variable_InitTables(2, 8);
    }
    int32_t x = -1, y = -1;
};

}  // namespace

TEST_F(VariableNames, DefinitionIdsByScope) {
    EXPECT_EQ(Variable_DefineFromVARI("hp", VARIABLE_SCOPE_SELF, 0), 100000);
    EXPECT_EQ(Variable_DefineFromVARI("score", VARIABLE_SCOPE_GLOBAL, 1), 100001);
    EXPECT_EQ(Variable_DefineFromVARI("counter", VARIABLE_SCOPE_STATIC, 2), 100002);
    EXPECT_EQ(Variable_DefineFromVARI("elsewhere", -7, 3), 100003);  // nothing stored
    EXPECT_EQ(Variable_DefineFromVARI("odd", -3, 4), 100004);
    EXPECT_EQ(Variable_DefineFromVARI("i", VARIABLE_SCOPE_LOCAL, 5), 1000005);

    for (auto [name, id] : {std::pair{"hp", 100000}, {"score", 100001}, {"counter", 100002}, {"i", 1000005}}) {
        EXPECT_EQ(Variable_FindInstanceName(name), id) << name;
        EXPECT_STREQ(Variable_GetName(id), name);
    }
    EXPECT_EQ(Variable_FindInstanceName("elsewhere"), -1);
    EXPECT_EQ(Variable_FindInstanceName2(nullptr, "odd"), -1);
    EXPECT_STREQ(Variable_GetName(100003), "<unknown variable>");
}

TEST_F(VariableNames, LocalDefinitionsResolveToExistingNamesFirst) {
    Variable_AddGlobalVariableName("g_first");
    Variable_AddGlobalVariableName("g_second");
    Variable_DefineFromVARI("hp", VARIABLE_SCOPE_SELF, 0);
    // A global variable's name gives its position in the global-variable list.
    EXPECT_EQ(Variable_DefineFromVARI("g_second", VARIABLE_SCOPE_LOCAL, 3), 1);
    EXPECT_EQ(Variable_DefineFromVARI("hp", VARIABLE_SCOPE_LOCAL, 4), 100000);
    EXPECT_EQ(Variable_DefineFromVARI("y", VARIABLE_SCOPE_LOCAL, 5), y);
    EXPECT_EQ(Variable_DefineFromVARI("i", VARIABLE_SCOPE_LOCAL, 0), 1000000);
    EXPECT_EQ(Variable_DefineFromVARI("i", VARIABLE_SCOPE_LOCAL, 0), 1000000);
}

TEST_F(VariableNames, LocalNeverHidesAGameVariableOfTheSameIndex) {
    Variable_DefineFromVARI("hp", VARIABLE_SCOPE_SELF, 0);
    Variable_DefineFromVARI("i", VARIABLE_SCOPE_LOCAL, 0);
    EXPECT_STREQ(Variable_GetName(100000), "hp");
    EXPECT_STREQ(Variable_GetName(1000000), "i");
}

TEST_F(VariableNames, StructMembersShareIdsWithBuiltinsAndGlobals) {
    EXPECT_EQ(Variable_FindOrAddInstanceName("x"), x);
    int32_t fresh = Variable_FindOrAddInstanceName("speed_bonus");
    EXPECT_EQ(fresh, 100000);
    EXPECT_EQ(Variable_FindOrAddInstanceName("speed_bonus"), fresh);
    EXPECT_EQ(Variable_DefineFromVARI("score", VARIABLE_SCOPE_GLOBAL, 6), 100006);
    EXPECT_EQ(Variable_FindOrAddInstanceName("score"), 100006);
    // New names are appended after the highest index set.
    EXPECT_EQ(Variable_FindOrAddInstanceName("later"), 100007);
    EXPECT_STREQ(Variable_GetName(100007), "later");
}

TEST_F(VariableNames, NamesOfIdsOutsideTheTables) {
    EXPECT_STREQ(Variable_GetName(99999), "<unknown built-in variable>");
    EXPECT_STREQ(Variable_GetName(-4), "<unknown built-in variable>");
    EXPECT_STREQ(Variable_GetName(y), "y");
    EXPECT_STREQ(Variable_GetName(100000), "<unknown variable>");
    EXPECT_STREQ(Variable_GetName(5000000), "<unknown variable>");
}

TEST_F(VariableNames, FarIndexKeepsIdsAndNames) {
    EXPECT_EQ(Variable_DefineFromVARI("arguments", VARIABLE_SCOPE_SELF, 10000000), 10100000);
    EXPECT_STREQ(Variable_GetName(10100000), "arguments");
    EXPECT_STREQ(Variable_GetName(100123), "<unknown variable>");
    EXPECT_EQ(Variable_FindOrAddInstanceName("member"), 10100001);
    EXPECT_STREQ(Variable_GetName(10100001), "member");
}

TEST_F(VariableNames, DefinitionsThatCannotBeStored) {
    EXPECT_EQ(Variable_DefineFromVARI(nullptr, VARIABLE_SCOPE_SELF, 0), -1);
    EXPECT_EQ(Variable_DefineFromVARI("a", VARIABLE_SCOPE_SELF, -1), -1);
    EXPECT_EQ(Variable_DefineFromVARI("b", VARIABLE_SCOPE_LOCAL, -6), -1);
    EXPECT_EQ(Variable_DefineFromVARI("c", VARIABLE_SCOPE_GLOBAL, INT32_MAX), -1);
    EXPECT_EQ(Variable_FindInstanceName("a"), -1);
}

TEST_F(VariableNames, InitTablesForgetsTheGamesNames) {
    Variable_DefineFromVARI("hp", VARIABLE_SCOPE_SELF, 0);
    Variable_AddGlobalVariableName("g_first");
    Variable_InitTables(1, 1);
    EXPECT_EQ(Variable_FindInstanceName("hp"), -1);
    EXPECT_STREQ(Variable_GetName(100000), "<unknown variable>");
    EXPECT_EQ(Variable_DefineFromVARI("g_first", VARIABLE_SCOPE_LOCAL, 2), 1000002);
    EXPECT_EQ(BuiltinVar_Find("x"), x);  // the builtins stay
}

TEST_F(VariableNames, LegacyGlobalNames) {
    EXPECT_EQ(Variable_FindOrAddGlobalName("x"), x);
    int32_t first = Variable_FindOrAddGlobalName("lives");
    int32_t second = Variable_FindOrAddGlobalName("gold");
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Variable_FindOrAddGlobalName("lives"), first);
    EXPECT_GE(first, 100000);

    Variable_SetLegacyNames(true);
    EXPECT_STREQ(Variable_GetName(first), "lives");
    EXPECT_STREQ(Variable_GetName(second), "gold");
    EXPECT_STREQ(Variable_GetName(second + 1), "<unknown variable>");
    EXPECT_STREQ(Variable_GetName(x), "x");
}

TEST_F(VariableNames, DebuggerWatchLookup) {
    Variable_DefineFromVARI("hp", VARIABLE_SCOPE_SELF, 0);
    const struct {
        const char* name;
        int32_t kind;
        int32_t id;
    } cases[] = {
        {"x", VARIABLE_WATCH_LOCAL, x},       {"hp", VARIABLE_WATCH_ANY, 100000},
        {"hp", VARIABLE_WATCH_INSTANCE, 100000}, {"hp", VARIABLE_WATCH_GLOBAL, 100000},
        {"hp", VARIABLE_WATCH_LOCAL, -1},     {"missing", VARIABLE_WATCH_ANY, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Variable_FindForDebugger(c.name, c.kind), c.id) << c.name << " kind " << c.kind;
    }
}
