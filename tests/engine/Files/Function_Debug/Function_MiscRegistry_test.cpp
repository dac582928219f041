#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Misc.h"

namespace {

struct Expected {
    int32_t index;
    const char* name;
    int32_t argCount;
};

QKBuiltinEntry* EntryAt(int32_t index) {
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine routine = nullptr;
    int32_t argCount = 0;
    EXPECT_TRUE(Function_GetEntry(index, &entry, &routine, &argCount));
    return entry;
}

QKBuiltinRoutine RoutineOf(const char* name) { return EntryAt(Function_FindBuiltin(name))->routine; }

TEST(MiscRegistry, RegistersNinetyBuiltinsInOrder) {
    Function_Misc_Init();
    ASSERT_EQ(Function_Count(), 90);
    const Expected samples[] = {
        {0, "event_inherited", 0},         {9, "show_debug_message", 1},
        {11, "debug_event", 1},            {12, "debug_get_callstack", 0},
        {19, "variable_global_exists", 1}, {34, "variable_struct_remove", 2},
        {35, "gc_collect", 0},             {40, "gc_get_target_frame_time", 1},
        {43, "clipboard_get_text", 0},     {44, "date_current_datetime", 0},
        {86, "date_get_timezone", 0},      {87, "game_set_speed", 2},
        {88, "game_get_speed", 2},         {89, "extension_get_string", 2},
    };
    for (const Expected& e : samples) {
        QKBuiltinEntry* entry = EntryAt(e.index);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(std::string(entry->name), e.name) << e.index;
        EXPECT_EQ(entry->argCount, e.argCount) << e.name;
    }
    for (int32_t i = 0; i < 90; ++i) {
        EXPECT_EQ(Function_FindBuiltin(EntryAt(i)->name), i) << EntryAt(i)->name;
    }
    EXPECT_NE(RoutineOf("gc_collect"), RoutineOf("event_inherited"));
    Function_FreeTable();
}

}  // namespace
