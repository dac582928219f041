// The window builtins: their table, and the values they pass through the window state.
#include <gtest/gtest.h>

#include <iterator>

#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Window.h"
#include "Win32/Win32_Window.h"
#include "engine/Files/Function/Function_TestSupport.h"

TEST(WindowBuiltinTable, NamesAndCountsInOrder) {
    struct WindowRow {
        const char* name;
        int32_t count;
    };
    const WindowRow rows[] = {
        {"window_set_fullscreen", 1}, {"window_get_fullscreen", 0}, {"window_set_caption", 1},
        {"window_get_caption", 0}, {"window_set_cursor", 1}, {"window_get_cursor", 0},
        {"window_set_color", 1}, {"window_set_colour", 1}, {"window_get_color", 0}, {"window_get_colour", 0},
        {"window_set_min_width", 1}, {"window_set_max_width", 1}, {"window_set_min_height", 1},
        {"window_set_max_height", 1}, {"window_set_position", 2}, {"window_set_size", 2},
        {"window_set_rectangle", 4}, {"window_center", 0}, {"window_get_x", 0}, {"window_get_y", 0},
        {"window_get_width", 0}, {"window_get_height", 0}, {"window_get_visible_rects", 4},
        {"window_mouse_get_x", 0}, {"window_mouse_get_y", 0}, {"window_mouse_set", 2},
        {"window_view_mouse_get_x", 1}, {"window_view_mouse_get_y", 1}, {"window_views_mouse_get_x", 0},
        {"window_views_mouse_get_y", 0}, {"window_get_visible", 0}, {"window_get_showborder", 0},
        {"window_get_showicons", 0}, {"window_get_stayontop", 0}, {"window_get_sizeable", 0},
        {"window_set_visible", 1}, {"window_set_showborder", 1}, {"window_set_showicons", 1},
        {"window_set_stayontop", 1}, {"window_set_sizeable", 1}, {"window_default", 0},
        {"window_view_mouse_set", 3}, {"window_views_mouse_set", 2},
    };
    const std::span<const BuiltinTableEntry> registered = Window_BuiltinRows();
    ASSERT_EQ(registered.size(), std::size(rows));
    for (size_t i = 0; i < registered.size(); ++i) {
        EXPECT_STREQ(registered[i].name, rows[i].name);
        EXPECT_EQ(registered[i].argCount, rows[i].count) << rows[i].name;
    }
}

// The colour keeps 24 bits; the caption builtin round-trips through the window state.
class WindowBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Graphics_RegisterBuiltins();
        Window_State() = WindowState{};
    }
};

TEST_F(WindowBuiltins, ColourCaptionAndFixedAnswers) {
    Call("window_set_colour", {0x12345678});
    EXPECT_EQ(Real("window_get_color", {}), 0x345678);
    Call("window_set_caption", {"Depths"});
    EXPECT_EQ(Text("window_get_caption", {}), "Depths");
    EXPECT_EQ(Real("window_get_visible", {}), 1);
    EXPECT_EQ(Real("window_get_stayontop", {}), 0);
    Window_State() = WindowState{};
}
