// The window operations without a window: requested sizes and the display-change countdown,
// caption, cursor constants and the mouse in room coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/IO/IO_Input.h"
#include "Files/Room/Room_Main.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Video.h"

namespace {

class WindowOperations : public ::testing::Test {
protected:
    void SetUp() override {
        Window_State() = WindowState{};
        DisplayState& display = GR_D3D_Display();
        display.windowWidth = 640;
        display.windowHeight = 480;
        display.screenWidth = 640;
        display.screenHeight = 480;
        ViewTable_Reset();
    }
    void TearDown() override {
        Window_State() = WindowState{};
        g_RunRoom = nullptr;
        IO_Clear();
    }
};

}  // namespace

TEST_F(WindowOperations, SizeRequestsAndTheDisplayChangeCountdown) {
    struct SizeCase {
        const char* what;
        int countdownBefore;
        bool fullscreen;
        int width, height;
        int countdownAfter;
        int requestedWidth;
    };
    const SizeCase cases[] = {
        {"a new size: ten frames", 0, false, 800, 600, 10, 800},
        {"the current size: no change", 0, false, 640, 480, 0, 640},
        {"zero: nothing at all", 0, false, 0, 600, 0, 0},
        {"negative: nothing at all", 0, false, 800, -1, 0, 0},
        {"due next frame stays due", 1, false, 800, 600, 1, 800},
        {"a longer wait stays", 25, false, 800, 600, 25, 800},
        {"a shorter wait grows to ten", 4, false, 800, 600, 10, 800},
        {"full screen: stored only", 0, true, 800, 600, 0, 800},
    };
    for (const SizeCase& c : cases) {
        WindowState& state = Window_State();
        state = WindowState{};
        state.displayResetCountdown = c.countdownBefore;
        state.fullscreen = c.fullscreen;
        Window_SetSize(c.width, c.height);
        EXPECT_EQ(state.displayResetCountdown, c.countdownAfter) << c.what;
        EXPECT_EQ(state.requestedClientWidth, c.requestedWidth) << c.what;
    }
    Window_SetRectangle(0, 0, 320, 200);
    EXPECT_TRUE(Window_State().rectangleSet);
}

TEST_F(WindowOperations, CaptionAndCursorConstants) {
    Window_SetCaption("Crawl");
    EXPECT_EQ(Window_GetCaption(), "Crawl");
    Window_SetCaption(nullptr);
    EXPECT_EQ(Window_GetCaption(), "");
    WindowState& state = Window_State();
    OsCursor* const marker = reinterpret_cast<OsCursor*>(&state);  // stands for a loaded cursor
    state.cursors[13] = marker;
    Window_SetCursor(-20);  // cr_help
    EXPECT_EQ(Window_GetCursor(), -20);
    EXPECT_EQ(state.currentCursor, marker);
    Window_SetCursor(-23);  // no such cursor: only stored
    EXPECT_EQ(Window_GetCursor(), -23);
    EXPECT_EQ(state.currentCursor, marker);
    state.cursors[13] = nullptr;
}

// Without a room the mouse is the window position; with one and no views it is scaled to the
// room; devices past 9 are 0.
TEST_F(WindowOperations, TheMouseInRoomCoordinates) {
    IO_OnMouseMove(320, 120);
    IO_StartFrame();
    EXPECT_EQ(Window_GetMouseX(), 320);
    EXPECT_EQ(Window_GetMouseRoomX(0), 320);
    CRoom room;
    room.m_width = 1280;
    room.m_height = 960;
    g_RunRoom = &room;
    EXPECT_EQ(Window_GetMouseRoomX(0), 640);
    EXPECT_EQ(Window_GetMouseRoomY(0), 240);
    EXPECT_EQ(Window_GetMouseRoomX(10), 0);
    EXPECT_EQ(Window_GetMouseRoomY(-1), 0);
}

TEST(WindowVisibleRects, ThePartOnEachMonitorThenItsDesktopRectangle) {
    ASSERT_TRUE(Os_VideoInit());  // the dummy driver's one monitor where no display runs
    const std::vector<double> all = Display_GetVisibleRects(-1e9, -1e9, 1e9, 1e9);
    ASSERT_FALSE(all.empty());
    ASSERT_EQ(all.size() % 8, 0u);
    for (size_t i = 0; i < all.size(); i += 8) {
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(all[i + k], all[i + 4 + k]);  // covered whole
    }
    const double left = all[4], top = all[5];
    const std::vector<double> part = Display_GetVisibleRects(left + 10, top + 10, left + 20, top + 30);
    EXPECT_EQ(std::vector<double>(part.begin(), part.begin() + 4),
              (std::vector<double>{left + 10, top + 10, left + 20, top + 30}));
    const std::vector<double> away = Display_GetVisibleRects(-1e9, -1e9, -1e9 + 5, -1e9 + 5);
    EXPECT_EQ(std::vector<double>(away.begin(), away.begin() + 4), (std::vector<double>{0, 0, 0, 0}));
}
