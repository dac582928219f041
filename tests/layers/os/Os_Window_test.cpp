// Windows and their messages on SDL's offscreen driver: the same code path as on a desktop,
// without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "layers/os/Os_Clipboard.h"
#include "layers/os/Os_Display.h"
#include "layers/os/Os_Keys.h"
#include "layers/os/Os_Video.h"
#include "layers/os/Os_Window.h"
#include "support/Graphics_Drivers.h"

namespace {

struct Received {
    uint32_t message;
    OsWParam wparam;
    OsLParam lparam;
};

std::vector<Received> g_received;

OsResult RecordingProc(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam) {
    g_received.push_back({message, wparam, lparam});
    return Os_DefWindowProc(window, message, wparam, lparam);
}

class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(Os_VideoInit()) << SDL_GetError();
        g_received.clear();
    }
    void TearDown() override {
        if (m_window != nullptr) Os_DestroyWindow(m_window);
        Os_VideoShutdown();
    }

    OsWindow* Create(OsWindowStyle style = OsWindowStyle::FixedFrame) {
        OsWindowDesc desc;
        desc.title = "test";
        desc.clientWidth = 320;
        desc.clientHeight = 200;
        desc.style = style;
        desc.proc = RecordingProc;
        m_window = Os_CreateWindow(desc);
        Test_KeepGraphicsDriversLoaded();
        PumpAll();
        g_received.clear();
        return m_window;
    }

    static void PumpAll() {
        OsMessage message;
        while (Os_PeekMessage(message)) {
            if (message.message == WM_QUIT) {
                g_received.push_back({WM_QUIT, message.wparam, 0});
                continue;
            }
            Os_DispatchMessage(message);
        }
    }

    void PushKey(SDL_Scancode scancode, SDL_Keycode key, bool down, Uint16 modifiers = 0, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(Os_GetSDLWindow(m_window));
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }

    std::vector<uint32_t> MessageIds() const {
        std::vector<uint32_t> ids;
        for (const Received& r : g_received) ids.push_back(r.message);
        return ids;
    }

    OsWindow* m_window = nullptr;
};

TEST_F(OffscreenWindow, HeadlessStartUsesTheOffscreenDriverWithOpenGL) {
    EXPECT_STREQ(Os_VideoDriverName(), "offscreen");
    EXPECT_TRUE(Os_VideoIsHeadless());
    OsWindow* window = Create();
    ASSERT_NE(window, nullptr) << Os_LastError();
    OsRect client;
    ASSERT_TRUE(Os_GetClientRect(window, client));
    EXPECT_EQ(client.Width(), 320);
    EXPECT_EQ(client.Height(), 200);
    // The renderer draws into this window through an OpenGL context, headless too.
    SDL_GLContext context = SDL_GL_CreateContext(Os_GetSDLWindow(window));
    EXPECT_NE(context, nullptr) << SDL_GetError();
    Test_KeepGraphicsDriversLoaded();
    if (context != nullptr) SDL_GL_DeleteContext(context);
}

TEST_F(OffscreenWindow, DisplaysAndClipboardWorkHeadless) {
    ASSERT_GE(Os_GetDisplayCount(), 1);
    OsRect bounds;
    ASSERT_TRUE(Os_GetDisplayBounds(0, bounds));
    EXPECT_GT(bounds.Width(), 0);
    EXPECT_GT(bounds.Height(), 0);
    EXPECT_FALSE(Os_GetDisplayBounds(99, bounds));
    ASSERT_TRUE(Os_SetClipboardText("copied text \xC3\xA9"));
    EXPECT_TRUE(Os_HasClipboardText());
    EXPECT_EQ(Os_GetClipboardText(), "copied text \xC3\xA9");
}

TEST_F(OffscreenWindow, PostedMessagesComeFirstAndQuitComesLast) {
    OsWindow* window = Create();
    ASSERT_NE(window, nullptr);
    Os_PostQuitMessage(3);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Os_GetSDLWindow(window));
    SDL_PushEvent(&close);
    Os_PostMessage(window, WM_USER + 1, 7, 8);
    Os_PostMessage(window, WM_USER + 2, 0, 0);
    OsMessage message;
    ASSERT_TRUE(Os_PeekMessage(message));
    EXPECT_EQ(message.message, WM_USER + 1);
    EXPECT_EQ(message.wparam, 7u);
    ASSERT_TRUE(Os_PeekMessage(message));
    EXPECT_EQ(message.message, WM_USER + 2);
    ASSERT_TRUE(Os_PeekMessage(message));
    EXPECT_EQ(message.message, WM_CLOSE);
    ASSERT_TRUE(Os_PeekMessage(message));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wparam, 3u);
    EXPECT_FALSE(Os_PeekMessage(message));
}

TEST_F(OffscreenWindow, DestroySendsDestroyAndDropsQueuedMessages) {
    OsWindow* window = Create();
    ASSERT_NE(window, nullptr);
    Os_PostMessage(window, WM_USER, 0, 0);
    Os_DestroyWindow(window);
    m_window = nullptr;
    EXPECT_EQ(MessageIds(), std::vector<uint32_t>{WM_DESTROY});
    OsMessage message;
    EXPECT_FALSE(Os_PeekMessage(message));
}

TEST_F(OffscreenWindow, KeysCarryRepeatExtendedAndAltBits) {
    ASSERT_NE(Create(), nullptr);
    PushKey(SDL_SCANCODE_A, SDLK_a, true);
    PushKey(SDL_SCANCODE_A, SDLK_a, true, 0, true);
    PushKey(SDL_SCANCODE_A, SDLK_a, false);
    PushKey(SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, KMOD_RCTRL);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PumpAll();
    ASSERT_EQ(g_received.size(), 5u);
    EXPECT_EQ(g_received[0].message, WM_KEYDOWN);
    EXPECT_EQ(g_received[0].wparam, 65u);
    EXPECT_EQ(g_received[0].lparam & OsKey_Repeat, 0);
    EXPECT_NE(g_received[1].lparam & OsKey_Repeat, 0);
    EXPECT_EQ(g_received[2].message, WM_KEYUP);
    EXPECT_EQ(g_received[3].wparam, 17u);
    EXPECT_NE(g_received[3].lparam & OsKey_Extended, 0);
    EXPECT_EQ(g_received[4].message, WM_SYSKEYDOWN);
    EXPECT_EQ(g_received[4].wparam, 18u);
    EXPECT_EQ(g_received[4].lparam & OsKey_Extended, 0);
}

TEST_F(OffscreenWindow, AltEnterAsksForTheKeyMenuAndAltF4Closes) {
    ASSERT_NE(Create(), nullptr);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);
    PumpAll();
    ASSERT_EQ(MessageIds(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSCOMMAND}));
    EXPECT_EQ(g_received[1].wparam, OsSysCommand_KeyMenu);
    EXPECT_EQ(g_received[1].lparam, 13);
    g_received.clear();
    // The default procedure turns Alt+F4 into a close request and WM_CLOSE into destruction.
    PushKey(SDL_SCANCODE_F4, SDLK_F4, true, KMOD_LALT);
    PumpAll();
    EXPECT_EQ(MessageIds(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    m_window = nullptr;
}

TEST_F(OffscreenWindow, TextBecomesOneCharacterPerCodePoint) {
    OsWindow* window = Create();
    ASSERT_NE(window, nullptr);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(Os_GetSDLWindow(window));
    std::strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, é, €, an emoji
    SDL_PushEvent(&text);
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    PumpAll();
    std::vector<OsWParam> characters;
    for (const Received& r : g_received) {
        if (r.message == WM_CHAR) characters.push_back(r.wparam);
    }
    EXPECT_EQ(characters, (std::vector<OsWParam>{0x61, 0xE9, 0x20AC, 0x1F600, 8}));
}

TEST_F(OffscreenWindow, MouseButtonsWheelAndMotionCarryPositions) {
    OsWindow* window = Create();
    ASSERT_NE(window, nullptr);
    const Uint32 id = SDL_GetWindowID(Os_GetSDLWindow(window));
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = id;
    event.button.button = SDL_BUTTON_X2;
    event.button.x = 12;
    event.button.y = 34;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = id;
    event.motion.x = -3;
    event.motion.y = 40;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = id;
    event.wheel.y = -2;
    SDL_PushEvent(&event);
    PumpAll();
    ASSERT_EQ(MessageIds(), (std::vector<uint32_t>{WM_XBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEWHEEL}));
    EXPECT_EQ(Os_HighWord(g_received[0].wparam), OsXButton_2);
    EXPECT_EQ(Os_SignedLowWord(g_received[0].lparam), 12);
    EXPECT_EQ(Os_SignedHighWord(g_received[0].lparam), 34);
    EXPECT_EQ(Os_SignedLowWord(g_received[1].lparam), -3);
    EXPECT_EQ(Os_SignedHighWord(g_received[2].wparam), -2 * kOsWheelDelta);
}

TEST_F(OffscreenWindow, ResizingReportsTheNewClientSize) {
    OsWindow* window = Create(OsWindowStyle::Resizable);
    ASSERT_NE(window, nullptr);
    Os_SetClientSize(window, 500, 300);
    PumpAll();
    bool sawSize = false;
    for (const Received& r : g_received) {
        if (r.message != WM_SIZE) continue;
        sawSize = true;
        EXPECT_EQ(r.wparam, OsSize_Restored);
        EXPECT_EQ(Os_LowWord(r.lparam), 500u);
        EXPECT_EQ(Os_HighWord(r.lparam), 300u);
    }
    EXPECT_TRUE(sawSize);
}

}  // namespace

// A key sent by its engine code reaches the window as that key's message; a Num Lock press
// flips the toggle.
TEST_F(OffscreenWindow, SentKeysArriveAsKeyMessages) {
    ASSERT_NE(Create(), nullptr);
    struct SentKeyCase {
        int code;
        uint32_t downMessage;
        OsWParam wparam;
    };
    const SentKeyCase cases[] = {
        {65, WM_KEYDOWN, 65}, {48, WM_KEYDOWN, 48}, {13, WM_KEYDOWN, 13},
        {112, WM_KEYDOWN, 112}, {37, WM_KEYDOWN, 37}, {160, WM_KEYDOWN, 16},
    };
    for (const SentKeyCase& c : cases) {
        g_received.clear();
        ASSERT_TRUE(Os_SendVirtualKey(c.code, true)) << c.code;
        ASSERT_TRUE(Os_SendVirtualKey(c.code, false)) << c.code;
        PumpAll();
        std::vector<Received> keys;
        for (const Received& r : g_received) {
            if (r.message == WM_KEYDOWN || r.message == WM_KEYUP) keys.push_back(r);
        }
        ASSERT_EQ(keys.size(), 2u) << c.code;
        EXPECT_EQ(keys[0].message, c.downMessage) << c.code;
        EXPECT_EQ(keys[0].wparam, c.wparam) << c.code;
        EXPECT_EQ(keys[1].message, WM_KEYUP) << c.code;
    }
    EXPECT_FALSE(Os_SendVirtualKey(0, true));
    EXPECT_FALSE(Os_SendVirtualKey(300, true));

    const bool before = Os_IsNumLockOn();
    ASSERT_TRUE(Os_SendVirtualKey(144, true));
    ASSERT_TRUE(Os_SendVirtualKey(144, false));
    PumpAll();
    EXPECT_NE(Os_IsNumLockOn(), before);
}
