// The main window on a real X server (a private Xvfb).
#include <gtest/gtest.h>

#include "Win32_WindowTestSupport.h"
#include "layers/os/Os_Cursor.h"
#include "support/Graphics_Drivers.h"
#include "support/Xvfb_Server.h"

namespace {

class MainWindowOnXvfb : public MainWindowTest {
protected:
    void SetUp() override {
        std::string why;
        if (!m_server.Start(why)) GTEST_SKIP() << "No X server for this test: " << why;
        MainWindowTest::SetUp();
        Os_VideoInit();  // held to the end of the process (see Desktop_LeakSuppressions.h)
    }
    // SDL's video stays up to the end of the process (see Desktop_LeakSuppressions.h).
    void TearDown() override {
        Test_KeepGraphicsDriversLoaded();
        DestroyWindow();
    }
    XvfbServer m_server;
};

TEST_F(MainWindowOnXvfb, CreatesTheMainWindowAndPumpsItsMessages) {
    Window_State().caption = "Tessel on X";
    CreateWindow(800, 600, kHeaderFlagShowCursor | kHeaderFlagResizable);
    const WindowState& state = Window_State();
    ASSERT_NE(state.handle, nullptr);
    EXPECT_STREQ(Os_VideoDriverName(), "x11");
    OsRect client;
    ASSERT_TRUE(Os_GetClientRect(state.handle, client));
    EXPECT_EQ(client.Width(), 800);
    EXPECT_EQ(client.Height(), 600);
    EXPECT_NE(state.currentCursor, nullptr) << "the arrow cursor loads on X";
    for (int i = 0; i < 15; ++i) {
        if (i != 1) {
            EXPECT_NE(state.cursors[i], nullptr) << "cursor " << i;
        }
    }

    // The focus comes from the X server itself, through the pump and the window procedure. A
    // busy machine's server can take its time: the wait ends at the focus, or after 10 seconds.
    Os_SetFocus(state.handle);
    for (int i = 0; i < 2000 && !state.focus; ++i) {
        Win32_ProcessMessages();
        SDL_Delay(5);
    }
    EXPECT_TRUE(state.focus);

    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Win32_ProcessMessages();
    EXPECT_FALSE(Runner_IsRunning());
    EXPECT_TRUE(Win32_QuitReceived());
}

}  // namespace
