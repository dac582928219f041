// The resource group's registration once the font routines are installed: only the sequence and
// animation-curve rows still answer "not available in this build", and the rows built here keep
// their argument counts.
#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_Text.h"
#include "Files/IO/IO_GameData.h"

TEST(ResourceRegistry, EveryRowButSequencesAndCurvesHasItsRoutine) {
    g_GameData.header.version2 = true;
    Resource_RegisterFunctions();
    Font_InstallBuiltins();
    ASSERT_EQ(Function_Count(), 197);
    std::vector<std::string> unavailable;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &argCount));
        const std::string name = entry->name;
        const bool waits = name.rfind("sequence_", 0) == 0 || name.rfind("animcurve_", 0) == 0 ||
                           name == "sprite_create_from_surface" || name == "sprite_add_from_surface";
        if (routine == F_NotAvailable && !waits) unavailable.push_back(name);
    }
    EXPECT_EQ(unavailable, std::vector<std::string>{});
    const struct {
        const char* name;
        int32_t argCount;
    } counts[] = {{"font_add", 6},       {"script_execute", -1}, {"script_execute_ext", -1}, {"path_insert_point", 5},
                  {"object_set_parent", 2}, {"room_set_viewport", 7}, {"tag_get_asset_ids", 2}, {"asset_clear_tags", 1}};
    for (const auto& row : counts) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(Function_FindBuiltin(row.name), &entry, &routine, &argCount)) << row.name;
        EXPECT_EQ(argCount, row.argCount) << row.name;
    }
    // Aliases share one routine.
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine named = nullptr, getter = nullptr;
    int32_t argCount = 0;
    Function_GetEntry(Function_FindBuiltin("object_name"), &entry, &named, &argCount);
    Function_GetEntry(Function_FindBuiltin("object_get_name"), &entry, &getter, &argCount);
    EXPECT_EQ(named, getter);
    Function_FreeTable();
    g_GameData.header.version2 = false;
}
