// The global builtin variables' own behaviour: conversions of written values, score, lives and
// health with their events, rooms and room speed, and the stored settings.
#include <cmath>
#include <cstring>

#include "Files/IO/IO_FileHelpers.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "Files/Variable/Variable_GlobalDirectories.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/Variable_Globals/Variable_Globals_TestSupport.h"

TEST(GlobalVariableConventions, IntegersRoundTiesToEvenAndFlagsCompareTheRoundedNumber) {
    const std::pair<double, int32_t> rounding[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2},      {-0.5, 0}, {-1.5, -2},
        {2.6, 3}, {NAN, 0}, {INFINITY, 0}, {3e9, 0},  {-3e9, 0},
    };
    for (const auto& [number, expected] : rounding)
        EXPECT_EQ(Variable_RoundToInt(number), expected) << number;

    const std::pair<double, bool> flags[] = {
        {0.4, false}, {0.5, false}, {0.6, true}, {1.5, true}, {-3, false}};
    for (const auto& [number, expected] : flags) {
        RValue value = NumberValue(number);
        EXPECT_EQ(Variable_ToFlag(&value), expected) << number;
    }

    // Slot indices of the eight background or view slots: out of range and "no index" are slot 0.
    EXPECT_EQ(Variable_SlotIndex(7, 8), 7);
    for (int32_t index : {8, 9, -1, ARRAY_NO_INDEX})
        EXPECT_EQ(Variable_SlotIndex(index, 8), 0) << index;
}

TEST(GlobalVariableConventions, FolderStringsEndInOneSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\games\\x", "C:\\games\\x\\"},
        {"/tmp/", "/tmp/"},
        {"D:\\a\\", "D:\\a\\"},
        {"", ""},
    };
    for (const auto& [path, expected] : cases) {
        ScopedRValue out;
        Variable_SetFolderString(&out.value, path);
        EXPECT_STREQ(RValue_GetCString(&out.value), expected) << path;
    }
}

TEST_F(GlobalVariables, StartValuesAndConstants) {
    EXPECT_EQ(GetNumber("score"), 0);
    EXPECT_EQ(GetNumber("lives"), -1);
    EXPECT_EQ(GetNumber("health"), 100);
    EXPECT_EQ(GetNumber("show_score"), 1);
    EXPECT_EQ(GetNumber("cursor_sprite"), -1);
    EXPECT_EQ(GetText("caption_score"), "");
    EXPECT_EQ(GetText("caption_health"), "Health: ");

    ScopedRValue nan;
    Read("NaN", nan);
    uint64_t bits = 0;
    std::memcpy(&bits, &nan.value.real, sizeof bits);
    EXPECT_EQ(bits, 0xFFF8000000000000ull);
    EXPECT_TRUE(std::isinf(GetNumber("infinity")));

    ScopedRValue pointer;
    Read("pointer_invalid", pointer);
    EXPECT_EQ(RValue_KindOf(&pointer.value), KIND_PTR);
    EXPECT_EQ(reinterpret_cast<intptr_t>(pointer.value.ptr), -1);
    ScopedRValue undefinedValue;
    Read("undefined", undefinedValue);
    EXPECT_EQ(RValue_KindOf(&undefinedValue.value), KIND_UNDEFINED);

    g_GameData.header.debuggerDisabled = 0;
    EXPECT_EQ(GetNumber("debug_mode"), 1);
    g_GameData.header.debuggerDisabled = 3;
    EXPECT_EQ(GetNumber("debug_mode"), 0);
}

TEST_F(GlobalVariables, ScoreIsRoundedAndHealthIsNot) {
    EXPECT_TRUE(Set("score", NumberValue(12.5)));
    EXPECT_EQ(GetNumber("score"), 12);
    EXPECT_TRUE(SetText("score", "7"));
    EXPECT_EQ(GetNumber("score"), 7);
    EXPECT_TRUE(Set("health", NumberValue(42.25)));
    EXPECT_EQ(GetNumber("health"), 42.25);
}

TEST_F(GlobalVariables, RoomAsksForTheChangeOrStopsTheGameForARoomThatDoesNotExist) {
    EXPECT_EQ(GetNumber("room"), 1);
    EXPECT_EQ(GetNumber("room_first"), 0);
    EXPECT_EQ(GetNumber("room_last"), 2);

    Variable_GlobalValues().transitionKind = 3;
    EXPECT_TRUE(Set("room", NumberValue(2.4)));
    EXPECT_EQ(Run_GetPendingRoom(), 2);
    EXPECT_EQ(GetNumber("transition_kind"), 0);

    EXPECT_EQ(RaisedBy([&] { Set("room", NumberValue(9)); }), "Unexisting room number: 9");
    EXPECT_EQ(Run_GetPendingRoom(), kRoomAbort);

    g_probe.hasRoom = false;
    EXPECT_EQ(GetNumber("room"), -1);
}

TEST_F(GlobalVariables, RoomSpeedRefusesValuesBelowOneAndGoesToTheFrameTimerInVersion2Games) {
    // Older games: the room's own speed, truncated.
    EXPECT_EQ(GetNumber("room_speed"), 30);
    EXPECT_TRUE(Set("room_speed", NumberValue(45.9)));
    EXPECT_EQ(g_probe.roomSpeed, 45);
    EXPECT_EQ(RaisedBy([&] { EXPECT_FALSE(Set("room_speed", NumberValue(0.4))); }),
              "Trying to set the room speed to a value <= 0.");
    EXPECT_EQ(g_probe.roomSpeed, 45);
    g_probe.hasRoom = false;
    EXPECT_EQ(GetNumber("room_speed"), -1);
    EXPECT_TRUE(Set("room_speed", NumberValue(20)));  // no room: nothing to change

    // Version-2 games: the frame timer, with the unrounded number.
    g_GameData.header.version2 = true;
    EXPECT_TRUE(Set("room_speed", NumberValue(0.6)));
    EXPECT_DOUBLE_EQ(FrameTimer_Game().GetFPSSetting(), 0.6);
    EXPECT_DOUBLE_EQ(GetNumber("room_speed"), 0.6);
    EXPECT_EQ(RaisedBy([&] { Set("room_speed", NumberValue(-2)); }),
              "Trying to set the room speed to a value <= 0.");
    EXPECT_DOUBLE_EQ(FrameTimer_Game().GetFPSSetting(), 0.6);
}

TEST_F(GlobalVariables, InstanceIdWalksTheActiveInstancesOfTheRoom) {
    CObjectTS* object = AddObject(0, "oThing");
    AddInstance(100001, object);
    CInstance* deactivated = AddInstance(100002, object);
    deactivated->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    AddInstance(100003, object);

    EXPECT_EQ(GetNumber("instance_count"), 2);
    EXPECT_EQ(GetNumber("instance_id", 0), 100001);
    EXPECT_EQ(GetNumber("instance_id", 1), 100003);
    for (int32_t index : {2, -1, ARRAY_NO_INDEX})
        EXPECT_EQ(GetNumber("instance_id", index), -4) << index;

    g_RunRoom = nullptr;
    EXPECT_EQ(GetNumber("instance_count"), 0);
    EXPECT_EQ(GetNumber("instance_id", 0), -4);
}

TEST_F(GlobalVariables, StoredSettingsKeepWhatTheirWritesAllow) {
    Set("transition_kind", NumberValue(5));
    EXPECT_EQ(GetNumber("transition_kind"), 0);
    Set("transition_steps", NumberValue(5));
    EXPECT_EQ(GetNumber("transition_steps"), 0);

    EXPECT_TRUE(SetText("keyboard_lastchar", "xyz"));
    EXPECT_EQ(GetText("keyboard_lastchar"), "x");
    EXPECT_TRUE(Set("keyboard_lastchar", NumberValue(65)));
    EXPECT_EQ(GetText("keyboard_lastchar"), "x");
    SetText("keyboard_lastchar", "");
    EXPECT_EQ(GetText("keyboard_lastchar"), "");

    SetText("keyboard_string", "typed");
    EXPECT_EQ(GetText("keyboard_string"), "typed");
    Set("keyboard_string", NumberValue(3));
    EXPECT_EQ(GetText("keyboard_string"), "");

    Variable_GlobalValues().scoreShownSet = false;
    Set("show_score", NumberValue(0.4));
    EXPECT_EQ(GetNumber("show_score"), 0);
    EXPECT_TRUE(Variable_GlobalValues().scoreShownSet);

    SetText("caption_lives", "Lives: ");
    EXPECT_EQ(GetText("caption_lives"), "Lives: ");
    Set("caption_lives", NumberValue(1));
    EXPECT_EQ(GetText("caption_lives"), "");

    Set("error_occurred", NumberValue(0.5));
    EXPECT_EQ(GetNumber("error_occurred"), 1);
    SetText("error_last", "broken");
    EXPECT_EQ(GetText("error_last"), "broken");
    Set("error_occurred", NumberValue(0.49));
    EXPECT_EQ(GetNumber("error_occurred"), 0);
    SetText("error_last", "");

    Set("font_texture_page_size", NumberValue(4096.7));
    ScopedRValue size;
    Read("font_texture_page_size", size);
    EXPECT_EQ(RValue_KindOf(&size.value), KIND_INT64);
    EXPECT_EQ(size.value.i64, 4096);
}

TEST_F(GlobalVariables, WorkingDirectoryIsTheGameFilesFolderAnnouncedOnce) {
    Variable_ResetWorkingDirectory();
    g_GameData.gameFilePath = "D:\\games\\x\\data.win";
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetText("working_directory"), "D:\\games\\x\\");
    EXPECT_EQ(GetText("working_directory"), "D:\\games\\x\\");
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string rule(73, '#');
    EXPECT_EQ(console, rule + "\n####!!!!$$$$$$ pwd - D:\\games\\x\\\n" + rule + "\n");

    // A path with both separators takes its last "/".
    Variable_ResetWorkingDirectory();
    g_GameData.gameFilePath = "/home/p\\q/data.win";
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetText("working_directory"), "/home/p\\q/");
    testing::internal::GetCapturedStdout();

    Variable_ResetWorkingDirectory();
    g_GameData.gameFilePath = "data.win";
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetText("working_directory"), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Variable_ResetWorkingDirectory();
}

TEST_F(GlobalVariables, RoomRecordPropertiesReadAndWriteTheCurrentRoom) {
    CRoom* current = g_RunRoom;
    EXPECT_TRUE(Set("room_width", NumberValue(800.5)));  // ties to even
    EXPECT_EQ(current->m_width, 800);
    EXPECT_TRUE(SetText("room_caption", "Cellar"));
    EXPECT_EQ(GetText("room_caption"), "Cellar");
    EXPECT_TRUE(Set("room_caption", NumberValue(3)));  // not a string: no caption
    EXPECT_EQ(current->m_caption, nullptr);
    EXPECT_TRUE(Set("room_persistent", NumberValue(0.5)));  // a flag needs more than 0.5
    EXPECT_EQ(GetNumber("room_persistent"), 0);
    EXPECT_TRUE(Set("background_colour", NumberValue(0x102030)));
    EXPECT_EQ(GetNumber("background_color"), 0x102030);
    // Slot variables: a plain access and indices outside 0-7 reach slot 0.
    EXPECT_TRUE(Set("view_xview", NumberValue(10.25), 9));
    EXPECT_EQ(current->m_views[0]->viewX, 10.25f);
    EXPECT_TRUE(Set("view_wport", NumberValue(99.5), 3));
    EXPECT_EQ(current->m_views[3]->portWidth, 100);
    EXPECT_TRUE(Set("background_htiled", NumberValue(0), 7));
    EXPECT_EQ(GetNumber("background_htiled", 7), 0);
    EXPECT_EQ(GetNumber("background_width", 2), 0);  // no such background asset
    EXPECT_EQ(GetNumber("view_camera", 1), -1);

    // Without a current room: -1 ("" for the caption, 0 for view_camera), writes ignored.
    g_RunRoom = nullptr;
    EXPECT_EQ(GetNumber("room_width"), -1);
    EXPECT_EQ(GetNumber("view_xview", 9), -1);
    EXPECT_EQ(GetText("room_caption"), "");
    EXPECT_EQ(GetNumber("view_camera", 0), 0);
    EXPECT_TRUE(Set("view_xview", NumberValue(10)));
    g_RunRoom = current;
}

TEST_F(GlobalVariables, GameIdentityAndFoldersComeFromTheHeaderAndThePlatform) {
    g_GameData.header.gameId = 4242;
    g_GameData.header.gameName = "Dungeon";
    EXPECT_EQ(GetNumber("game_id"), 4242);
    EXPECT_EQ(GetText("game_project_name"), "Dungeon");
    EXPECT_EQ(GetText("game_display_name"), "Made with Tessel: Dadiva");

    const std::string temp = GetText("temp_directory");
    EXPECT_EQ(temp.rfind(Platform_GetTempDir(), 0), 0u) << temp;
    EXPECT_TRUE(temp.back() == '/' || temp.back() == '\\') << temp;
    const std::string program = GetText("program_directory");
    EXPECT_EQ(Platform_GetExePath().rfind(program.substr(0, program.size() - 1), 0), 0u) << program;
    EXPECT_EQ(program.back(), '\\');
}
