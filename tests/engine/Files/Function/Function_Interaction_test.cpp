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

TEST(InteractionRegistry, TheOnScreenKeyboardOnlyInNewerGames) {
    const char* const always[] = {"mouse_check_button", "mouse_check_button_pressed", "mouse_check_button_released",
                                  "keyboard_check_direct", "keyboard_get_numlock", "keyboard_set_numlock",
                                  "keyboard_key_press", "keyboard_key_release", "show_error"};
    const char* const newer[] = {"keyboard_virtual_show", "keyboard_virtual_hide", "keyboard_virtual_status",
                                 "keyboard_virtual_height"};
    const int32_t counts[] = {1, 1, 1, 1, 0, 1, 1, 1, 2, 4, 0, 0, 0};
    for (bool version2 : {false, true}) {
        g_GameData.header.version2 = version2;
        Function_Interaction_Init();
        ASSERT_EQ(Function_Count(), version2 ? 13 : 9);
        for (int32_t i = 0; i < Function_Count(); ++i) {
            QKBuiltinEntry* entry = nullptr;
            QKBuiltinRoutine routine = nullptr;
            int32_t argCount = 0;
            ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &argCount));
            EXPECT_STREQ(entry->name, i < 9 ? always[i] : newer[i - 9]);
            EXPECT_EQ(argCount, counts[i]) << entry->name;
        }
        Function_FreeTable();
    }
    g_GameData.header.version2 = false;
}

// The text is raised as it is, never read as a format, whatever the abort flag says.
TEST_F(InteractionBuiltinTest, ShowErrorRaisesItsTextUnchanged) {
    EXPECT_EQ(Error("show_error", {"Unit ID hasn't been defined by define_unit()\n ", 1}),
              "Unit ID hasn't been defined by define_unit()\n ");
    EXPECT_EQ(Error("show_error", {"100% %s %d", 0}), "100% %s %d");
}
