#include <gtest/gtest.h>

#include <functional>

#include "Files/Function/Function_Interaction.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Input.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class InteractionBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Function_Interaction_Init();
        IO_ResetKeyMap();  // every key to itself, as the input system starts
    }
};

}  // namespace

// The mouse-button builtins over device 0: none (0), any (-1), one button, out of range.
TEST_F(InteractionBuiltinTest, MouseButtonChecks) {
    struct MouseCase {
        const char* what;
        std::function<void()> messages;
        int button;
        double down, pressed, released;
    };
    const MouseCase cases[] = {
        {"nothing held: none is true", [] {}, 0, 1, 1, 1},
        {"nothing held: any is false", [] {}, -1, 0, 0, 0},
        {"left pressed: any", [] { IO_OnMouseDown(1, 0, 0); }, -1, 1, 1, 0},
        {"left pressed: none", [] { IO_OnMouseDown(1, 0, 0); }, 0, 0, 0, 1},
        {"left pressed: that button", [] { IO_OnMouseDown(1, 0, 0); }, 1, 1, 1, 0},
        {"left pressed: another button", [] { IO_OnMouseDown(1, 0, 0); }, 2, 0, 0, 0},
        {"a click between frames: released only",
         [] {
             IO_OnMouseDown(3, 0, 0);
             IO_OnMouseUp(3, 0, 0);
         },
         -1, 0, 0, 1},
        {"a click between frames: none is held", [] { IO_OnMouseDown(3, 0, 0); IO_OnMouseUp(3, 0, 0); }, 0, 1, 1, 0},
        {"button 7 is never held", [] { IO_OnMouseDown(1, 0, 0); }, 7, 0, 0, 0},
    };
    for (const MouseCase& c : cases) {
        IO_Clear();
        IO_StartFrame();
        c.messages();
        IO_StartFrame();
        EXPECT_EQ(Real("mouse_check_button", {c.button}), c.down) << c.what;
        EXPECT_EQ(Real("mouse_check_button_pressed", {c.button}), c.pressed) << c.what;
        EXPECT_EQ(Real("mouse_check_button_released", {c.button}), c.released) << c.what;
    }
}

// keyboard_check and its pressed and released forms: none (0), any (1), one key, out of range.
TEST_F(InteractionBuiltinTest, KeyChecks) {
    struct KeyCase {
        const char* what;
        std::function<void()> messages;
        int key;
        double down, pressed, released;
    };
    const KeyCase cases[] = {
        {"nothing held: none is true", [] {}, 0, 1, 1, 1},
        {"nothing held: any is false", [] {}, 1, 0, 0, 0},
        {"A down: that key", [] { IO_OnKeyDown(65, false); }, 65, 1, 1, 0},
        {"A down: any", [] { IO_OnKeyDown(65, false); }, 1, 1, 1, 0},
        {"A down: none", [] { IO_OnKeyDown(65, false); }, 0, 0, 0, 1},
        {"A down and up within a frame: pressed and released",
         [] {
             IO_OnKeyDown(65, false);
             IO_OnKeyUp(65);
         },
         65, 0, 1, 1},
        {"a repeated key-down presses once", [] { IO_OnKeyDown(66, false); IO_OnKeyDown(66, true); }, 66, 1, 1, 0},
        {"256 is never held", [] { IO_OnKeyDown(65, false); }, 256, 0, 0, 0},
        {"-1 is never held", [] { IO_OnKeyDown(65, false); }, -1, 0, 0, 0},
    };
    for (const KeyCase& c : cases) {
        IO_Clear();
        IO_StartFrame();
        c.messages();
        IO_StartFrame();
        EXPECT_EQ(Real("keyboard_check", {c.key}), c.down) << c.what;
        EXPECT_EQ(Real("keyboard_check_pressed", {c.key}), c.pressed) << c.what;
        EXPECT_EQ(Real("keyboard_check_released", {c.key}), c.released) << c.what;
    }
}

TEST_F(InteractionBuiltinTest, KeyMapsSendKeysOnAndRefuseCodesOutsideTheTable) {
    IO_Clear();
    IO_StartFrame();
    Call("keyboard_set_map", {37, 65});  // left arrow acts as A
    Call("keyboard_set_map", {38, -5});  // ignored: no such key
    Call("keyboard_set_map", {39, 300});
    EXPECT_EQ(Real("keyboard_get_map", {37}), 65);
    EXPECT_EQ(Real("keyboard_get_map", {38}), 38);
    EXPECT_EQ(Real("keyboard_get_map", {39}), 39);
    IO_OnKeyDown(37, false);
    IO_StartFrame();
    EXPECT_EQ(Real("keyboard_check", {65}), 1);
    EXPECT_EQ(Real("keyboard_check", {37}), 0);
    Call("keyboard_unset_map", {});
    EXPECT_EQ(Real("keyboard_get_map", {37}), 37);
}

TEST_F(InteractionBuiltinTest, ClearingKeysAndButtons) {
    IO_Clear();
    IO_StartFrame();
    IO_OnKeyDown(65, false);
    IO_OnKeyDown(66, false);
    for (int button = 1; button <= 5; ++button) IO_OnMouseDown(button, 0, 0);
    IO_StartFrame();
    Call("keyboard_clear", {65});
    EXPECT_EQ(Real("keyboard_check", {65}), 0);
    EXPECT_EQ(Real("keyboard_check", {66}), 1);
    Call("mouse_clear", {2});
    EXPECT_EQ(Real("mouse_check_button", {2}), 0);
    EXPECT_EQ(Real("mouse_check_button", {1}), 1);
    Call("mouse_clear", {-1});
    EXPECT_EQ(Real("mouse_check_button", {0}), 1);  // none held
    Call("io_clear", {});
    EXPECT_EQ(Real("keyboard_check", {0}), 1);
}

TEST_F(InteractionBuiltinTest, TheWheelOfTheFrame) {
    IO_Clear();
    IO_StartFrame();
    IO_OnWheelUp();
    IO_StartFrame();
    EXPECT_EQ(Real("mouse_wheel_up", {}), 1);
    EXPECT_EQ(Real("mouse_wheel_down", {}), 0);
    IO_StartFrame();
    EXPECT_EQ(Real("mouse_wheel_up", {}), 0);
}

TEST(InteractionRegistry, TheGroupInOrderWithTheOnScreenKeyboardOnlyInNewerGames) {
    struct InteractionRow {
        const char* name;
        int32_t count;
    };
    const InteractionRow rows[] = {
        {"keyboard_check", 1}, {"keyboard_check_pressed", 1}, {"keyboard_check_released", 1},
        {"mouse_wheel_up", 0}, {"mouse_wheel_down", 0}, {"keyboard_set_map", 2}, {"keyboard_get_map", 1},
        {"keyboard_unset_map", 0}, {"keyboard_clear", 1}, {"mouse_clear", 1}, {"io_clear", 0},
        {"device_mouse_dbclick_enable", 1}, {"browser_input_capture", 1}, {"show_message", 1},
        {"show_question", 1}, {"show_message_async", 1}, {"show_question_async", 1}, {"get_string", 2},
        {"get_integer", 2}, {"get_string_async", 2}, {"get_integer_async", 2}, {"get_login_async", 2},
        {"get_open_filename", 2}, {"get_open_filename_ext", 4}, {"get_save_filename", 2},
        {"get_save_filename_ext", 4}, {"show_error", 2}, {"show_info", 0}, {"load_info", 1},
        {"splash_set_caption", 1}, {"splash_set_fullscreen", 1}, {"splash_set_border", 1}, {"splash_set_size", 2},
        {"splash_set_adapt", 1}, {"splash_set_top", 1}, {"splash_set_color", 1}, {"splash_set_main", 1},
        {"splash_set_scale", 1}, {"splash_set_cursor", 1}, {"splash_set_interrupt", 1},
        {"splash_set_stop_key", 1}, {"splash_set_stop_mouse", 1}, {"show_image", 3}, {"show_video", 3},
        {"show_text", 4}, {"splash_show_image", 2}, {"splash_show_video", 2}, {"splash_show_text", 2},
        {"mouse_check_button", 1}, {"mouse_check_button_pressed", 1}, {"mouse_check_button_released", 1},
        {"keyboard_check_direct", 1}, {"keyboard_get_numlock", 0}, {"keyboard_set_numlock", 1},
        {"keyboard_key_press", 1}, {"keyboard_key_release", 1},
        // the high-score table
        {"highscore_add", 2}, {"highscore_clear", 0}, {"highscore_name", 1}, {"highscore_value", 1},
        {"draw_highscore", 4},
        // newer games only
        {"keyboard_virtual_show", 4}, {"keyboard_virtual_hide", 0}, {"keyboard_virtual_status", 0},
        {"keyboard_virtual_height", 0},
        // and the gesture settings: setters, then getters
        {"gesture_drag_time", 1}, {"gesture_drag_distance", 1}, {"gesture_flick_speed", 1},
        {"gesture_double_tap_time", 1}, {"gesture_double_tap_distance", 1}, {"gesture_pinch_distance", 1},
        {"gesture_pinch_angle_towards", 1}, {"gesture_pinch_angle_away", 1}, {"gesture_rotate_time", 1},
        {"gesture_rotate_angle", 1}, {"gesture_tap_count", 1}, {"gesture_get_drag_time", 0},
        {"gesture_get_drag_distance", 0}, {"gesture_get_flick_speed", 0}, {"gesture_get_double_tap_time", 0},
        {"gesture_get_double_tap_distance", 0}, {"gesture_get_pinch_distance", 0},
        {"gesture_get_pinch_angle_towards", 0}, {"gesture_get_pinch_angle_away", 0}, {"gesture_get_rotate_time", 0},
        {"gesture_get_rotate_angle", 0}, {"gesture_get_tap_count", 0},
    };
    constexpr int32_t kRowsInEveryGame = 61;
    for (bool version2 : {false, true}) {
        g_GameData.header.version2 = version2;
        Function_Interaction_Init();
        ASSERT_EQ(Function_Count(), version2 ? kRowsInEveryGame + 4 + 22 : kRowsInEveryGame);
        for (int32_t i = 0; i < Function_Count(); ++i) {
            QKBuiltinEntry* entry = nullptr;
            QKBuiltinRoutine routine = nullptr;
            int32_t argCount = 0;
            ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &argCount));
            EXPECT_STREQ(entry->name, rows[i].name);
            EXPECT_EQ(argCount, rows[i].count) << entry->name;
        }
        Function_FreeTable();
    }
    g_GameData.header.version2 = false;
}
