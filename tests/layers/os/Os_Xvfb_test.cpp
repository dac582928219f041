// The layer on a real X server (a private Xvfb): the system driver, windows, messages, the
// clipboard and an OpenGL context.
#include <SDL.h>
#include <gtest/gtest.h>

#include "layers/os/Os_Clipboard.h"
#include "layers/os/Os_Cursor.h"
#include "layers/os/Os_Display.h"
#include "layers/os/Os_Video.h"
#include "layers/os/Os_Window.h"
#include "support/Graphics_Drivers.h"
#include "support/Xvfb_Server.h"

namespace {

int g_closeRequests = 0;

OsResult CountingProc(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam) {
    if (message == WM_CLOSE) {
        ++g_closeRequests;
        return 0;
    }
    return Os_DefWindowProc(window, message, wparam, lparam);
}

class OsOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!m_server.Start(why)) GTEST_SKIP() << "No X server for this test: " << why;
        ASSERT_TRUE(Os_VideoInit()) << SDL_GetError();
    }

    XvfbServer m_server;
};

TEST_F(OsOnXvfb, WindowOpensOnTheX11DriverAndTakesAGLContext) {
    EXPECT_STREQ(Os_VideoDriverName(), "x11");
    EXPECT_FALSE(Os_VideoIsHeadless());
    OsRect screen;
    ASSERT_TRUE(Os_GetDisplayBounds(0, screen));
    EXPECT_EQ(screen.Width(), 1280);
    EXPECT_EQ(screen.Height(), 1024);

    OsWindowDesc desc;
    desc.title = "Tessel test";
    desc.clientX = 100;
    desc.clientY = 50;
    desc.clientWidth = 400;
    desc.clientHeight = 300;
    desc.proc = CountingProc;
    OsWindow* window = Os_CreateWindow(desc);
    ASSERT_NE(window, nullptr) << Os_LastError();
    EXPECT_EQ(Os_GetWindowTitle(window), "Tessel test");
    SDL_GLContext context = SDL_GL_CreateContext(Os_GetSDLWindow(window));
    EXPECT_NE(context, nullptr) << SDL_GetError();

    OsCursor* hand = Os_LoadCursor(OsCursorShape::Hand);
    EXPECT_NE(hand, nullptr);
    Os_SetCursor(nullptr);
    EXPECT_FALSE(Os_IsCursorVisible());
    Os_SetCursor(hand);
    EXPECT_TRUE(Os_IsCursorVisible());

    // The server's events (map, expose, focus) pass through the pump; a close request from
    // the window system reaches the procedure.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Os_GetSDLWindow(window));
    SDL_PushEvent(&close);
    OsMessage message;
    while (Os_PeekMessage(message)) Os_DispatchMessage(message);
    EXPECT_EQ(g_closeRequests, 1);

    ASSERT_TRUE(Os_SetClipboardText("from the test"));
    EXPECT_EQ(Os_GetClipboardText(), "from the test");

    Os_SetCursor(nullptr);
    Os_FreeCursor(hand);
    Test_KeepGraphicsDriversLoaded();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    Os_DestroyWindow(window);
}

}  // namespace
