// The main window on SDL's offscreen driver (headless), driven by injected window events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "Files/Option/Option_CommandLine.h"
#include "Win32_WindowTestSupport.h"
#include "layers/os/Os_Display.h"

namespace {

using Events = std::vector<std::string>;

class HeadlessMainWindow : public MainWindowTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        MainWindowTest::SetUp();
    }
};

TEST_F(HeadlessMainWindow, CreationFitsTheClientAreaAndCentresIt) {
    Window_State().caption = "Tessel Test";
    CreateWindow(640, 480, kHeaderFlagShowCursor);
    const WindowState& state = Window_State();
    ASSERT_NE(state.handle, nullptr);
    EXPECT_TRUE(state.alive);
    EXPECT_EQ(state.style, OsWindowStyle::FixedFrame);
    OsRect client, screen;
    ASSERT_TRUE(Os_GetClientRect(state.handle, client));
    ASSERT_TRUE(Os_GetDisplayBounds(0, screen));
    EXPECT_EQ(client.Width(), 640);
    EXPECT_EQ(client.Height(), 480);
    int x = 0, y = 0;
    Os_GetClientOrigin(state.handle, x, y);
    EXPECT_EQ(x, (screen.Width() - 640) / 2);
    EXPECT_EQ(y, (screen.Height() - 480) / 2);
    EXPECT_EQ(Os_GetWindowTitle(state.handle), "Tessel Test");
    EXPECT_EQ(state.cursorConstant, 0);
}

TEST_F(HeadlessMainWindow, AHeaderSizeLargerThanTheScreenShrinksKeepingTheAspectOnlyWhenAsked) {
    ASSERT_TRUE(Os_VideoInit());
    OsRect screen;
    ASSERT_TRUE(Os_GetDisplayBounds(0, screen));
    const int width = screen.Width() * 3;
    const int height = screen.Height();
    CreateWindow(width, height, kHeaderFlagKeepAspect);
    EXPECT_EQ(Window_State().requestedClientWidth, screen.Width());
    EXPECT_EQ(Window_State().requestedClientHeight, screen.Height() / 3);
    Window_Destroy(Window_State().handle);
    Window_State() = WindowState{};
    CreateWindow(width, height, 0);
    EXPECT_EQ(Window_State().requestedClientWidth, screen.Width());
    EXPECT_EQ(Window_State().requestedClientHeight, screen.Height());
}

TEST_F(HeadlessMainWindow, StylesFollowTheHeaderAndFullScreenRemembersTheHeaderSize) {
    CreateWindow(320, 240, kHeaderFlagBorderless | kHeaderFlagResizable);
    EXPECT_EQ(Window_State().style, OsWindowStyle::Popup);
    Window_Destroy(Window_State().handle);
    Window_State() = WindowState{};
    CreateWindow(320, 240, kHeaderFlagResizable);
    EXPECT_EQ(Window_State().style, OsWindowStyle::Resizable);
    Window_Destroy(Window_State().handle);
    Window_State() = WindowState{};
    CreateWindow(320, 240, kHeaderFlagFullscreen);
    EXPECT_EQ(Window_State().style, OsWindowStyle::Popup);
    EXPECT_EQ(Window_State().windowedWidth, 320);
    EXPECT_EQ(Window_State().windowedHeight, 240);
    EXPECT_EQ(Window_State().cursorConstant, -1) << "the header does not show the cursor";
}

TEST_F(HeadlessMainWindow, AltAndControlAreReportedTwiceAsGenericThenLeftOrRight) {
    CreateWindow(320, 240, 0);
    PushKey(SDL_SCANCODE_RALT, SDLK_RALT, true, KMOD_RALT);
    PushKey(SDL_SCANCODE_RALT, SDLK_RALT, false);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL);
    PushKey(SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, KMOD_RCTRL | KMOD_LCTRL);
    Win32_ProcessMessages();
    EXPECT_EQ(m_input.events, (Events{"down 18", "down 165", "up 18", "up 165", "down 18", "down 164",
                                      "down 17", "down 162", "down 17", "down 163"}));
}

TEST_F(HeadlessMainWindow, HeldKeysRepeatAndTypingReportsCharacters) {
    CreateWindow(320, 240, 0);
    PushKey(SDL_SCANCODE_A, SDLK_a, true);
    PushKey(SDL_SCANCODE_A, SDLK_a, true, 0, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = WindowId();
    std::strcpy(text.text.text, "a");
    SDL_PushEvent(&text);
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    PushKey(SDL_SCANCODE_A, SDLK_a, false);
    Win32_ProcessMessages();
    EXPECT_EQ(m_input.events, (Events{"down 65", "down 65 repeat", "char 97", "down 8", "char 8", "up 65"}));
}

TEST_F(HeadlessMainWindow, CaptureIsHeldUntilTheLastButtonIsReleased) {
    CreateWindow(320, 240, 0);
    PushButton(SDL_BUTTON_LEFT, true, 10, 20);
    PushButton(SDL_BUTTON_RIGHT, true, 11, 21);
    Win32_ProcessMessages();
    EXPECT_EQ(Window_State().captureCount, 2);
    PushButton(SDL_BUTTON_LEFT, false, 12, 22);
    Win32_ProcessMessages();
    EXPECT_EQ(Window_State().captureCount, 1);
    PushButton(SDL_BUTTON_RIGHT, false, -4, 23);
    PushButton(SDL_BUTTON_X1, true, 1, 1);
    PushButton(SDL_BUTTON_X2, false, 2, 2);
    PushButton(SDL_BUTTON_MIDDLE, false, 3, 3);  // a release without a press stays at 0
    Win32_ProcessMessages();
    EXPECT_EQ(Window_State().captureCount, 0);
    EXPECT_EQ(m_input.events, (Events{"press 1 at 10,20", "press 2 at 11,21", "release 1 at 12,22",
                                      "release 2 at -4,23", "press 4 at 1,1", "release 5 at 2,2",
                                      "release 3 at 3,3"}));
}

TEST_F(HeadlessMainWindow, WheelAndMotionReachTheInput) {
    CreateWindow(320, 240, 0);
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId();
    event.wheel.y = 1;
    SDL_PushEvent(&event);
    event.wheel.y = -3;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = 100;
    event.motion.y = 50;
    SDL_PushEvent(&event);
    Win32_ProcessMessages();
    EXPECT_EQ(m_input.events, (Events{"wheel up", "wheel down", "move 100,50"}));
    EXPECT_EQ(Window_OnWheel(0), 1) << "no movement: nothing reported";
}

TEST_F(HeadlessMainWindow, ClosingPostsQuitAndThePumpClearsTheRunningFlag) {
    CreateWindow(320, 240, 0);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Win32_ProcessMessages();
    EXPECT_FALSE(Runner_IsRunning());
    EXPECT_TRUE(Win32_QuitReceived());
    EXPECT_NE(Window_State().handle, nullptr) << "the window stays until shutdown destroys it";
}

TEST_F(HeadlessMainWindow, AltF4ClosesThroughTheSystem) {
    CreateWindow(320, 240, 0);
    PushKey(SDL_SCANCODE_F4, SDLK_F4, true, KMOD_LALT);
    Win32_ProcessMessages();
    EXPECT_FALSE(Runner_IsRunning());
    EXPECT_TRUE(m_input.events.empty()) << "F4 as a system key is not reported";
}

TEST_F(HeadlessMainWindow, AltEnterSwitchesFullScreenWhenTheOptionsAllowIt) {
    CreateWindow(320, 240, 0);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);
    Win32_ProcessMessages();
    EXPECT_TRUE(Window_State().fullscreen);
    EXPECT_EQ(Window_State().displayResetCountdown, kDisplayResetFrames);
    EXPECT_EQ(Window_State().windowedWidth, 320);
    Window_State().optionsAltEnterFullscreen = false;
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);
    Win32_ProcessMessages();
    EXPECT_TRUE(Window_State().fullscreen);
}

TEST_F(HeadlessMainWindow, SizeChangesRecordTheClientSizeOncePerCountdown) {
    CreateWindow(320, 240, kHeaderFlagResizable);
    WindowState& state = Window_State();
    Os_SetClientSize(state.handle, 500, 300);
    Win32_ProcessMessages();
    EXPECT_TRUE(state.sizeChanged);
    EXPECT_EQ(state.pendingClientWidth, 500);
    EXPECT_EQ(state.pendingClientHeight, 300);
    EXPECT_EQ(state.displayResetCountdown, kDisplayResetFrames);
    // While the countdown runs, a further size is noticed but not recorded.
    Os_SendMessage(state.handle, WM_SIZE, OsSize_Restored, Os_MakeLParam(600, 400));
    EXPECT_EQ(state.pendingClientWidth, 500);
    state.displayResetCountdown = 0;
    Os_SendMessage(state.handle, WM_SIZE, OsSize_Maximized, Os_MakeLParam(0, 400));
    EXPECT_EQ(state.pendingClientWidth, -1);
    EXPECT_EQ(state.pendingClientHeight, -1);
    // Minimising, a locked size and a size the display code announced are ignored.
    state.displayResetCountdown = 0;
    state.sizeChanged = false;
    Os_SendMessage(state.handle, WM_SIZE, OsSize_Minimized, 0);
    state.sizeLocked = true;
    Os_SendMessage(state.handle, WM_SIZE, OsSize_Restored, Os_MakeLParam(1, 1));
    state.sizeLocked = false;
    state.ignoreNextSize = true;
    Os_SendMessage(state.handle, WM_SIZE, OsSize_Restored, Os_MakeLParam(2, 2));
    EXPECT_FALSE(state.ignoreNextSize);
    EXPECT_FALSE(state.sizeChanged);
    EXPECT_EQ(state.displayResetCountdown, 0);
}

TEST_F(HeadlessMainWindow, AnInteractiveResizeIsRecordedWhenItEnds) {
    CreateWindow(320, 240, kHeaderFlagResizable);
    WindowState& state = Window_State();
    Os_SendMessage(state.handle, WM_SIZING, 0, 0);
    Os_SendMessage(state.handle, WM_SIZE, OsSize_Restored, Os_MakeLParam(400, 300));
    EXPECT_FALSE(state.sizeChanged) << "ignored while sizing";
    Os_SendMessage(state.handle, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_FALSE(state.sizing);
    EXPECT_TRUE(state.sizeChanged);
    EXPECT_EQ(state.pendingClientWidth, 320);
    EXPECT_EQ(state.displayResetCountdown, kDisplayResetFrames);
}

TEST_F(HeadlessMainWindow, LosingTheFocusToAnotherProgramPausesAndClearsInput) {
    CreateWindow(320, 240, 0);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Win32_ProcessMessages();
    EXPECT_TRUE(Window_State().focus);
    m_input.events.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Win32_ProcessMessages();
    EXPECT_FALSE(Window_State().focus);
    EXPECT_EQ(m_input.events, (Events{"pause", "clear keyboard", "reset buttons"}));
}

TEST_F(HeadlessMainWindow, FullScreenWithoutADeviceInFullScreenAsksForADisplayReset) {
    CreateWindow(320, 240, 0);
    Window_State().fullscreen = true;
    testing::internal::CaptureStdout();
    Os_SendMessage(Window_State().handle, WM_NCACTIVATE, 1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Trying to reset display as we're not in fullscreen\n");
    EXPECT_EQ(Window_State().displayResetCountdown, kDisplayResetFrames);
    EXPECT_TRUE(Window_State().focus);
}

TEST_F(HeadlessMainWindow, SizeLimitsBecomeTrackingSizes) {
    CreateWindow(320, 240, kHeaderFlagResizable);
    Window_State().minWidth = 200;
    Window_State().maxHeight = 900;
    OsMinMaxInfo info;
    Os_SendMessage(Window_State().handle, WM_GETMINMAXINFO, 0, reinterpret_cast<OsLParam>(&info));
    OsRect frame{0, 0, 0, 0};
    Os_AdjustWindowRect(frame, OsWindowStyle::Resizable);
    EXPECT_EQ(info.minTrackWidth, 200 + frame.Width());
    EXPECT_EQ(info.maxTrackHeight, 900 + frame.Height());
    EXPECT_EQ(info.minTrackHeight, 0);
    EXPECT_EQ(info.maxTrackWidth, 0);
}

TEST_F(HeadlessMainWindow, DeviceChangesReachTheInputWithTheDirectInputChoice) {
    CreateWindow(320, 240, 0);
    SDL_Event added{};
    added.type = SDL_JOYDEVICEADDED;
    SDL_PushEvent(&added);
    Win32_ProcessMessages();
    Options_Parse("runner -nodirectinput");
    SDL_PushEvent(&added);
    Win32_ProcessMessages();
    Options_Parse("");
    EXPECT_EQ(m_input.events, (Events{"devices with directinput", "devices"}));
}

TEST_F(HeadlessMainWindow, ThePumpDoesNothingOffTheMainThread) {
    CreateWindow(320, 240, 0);
    Os_PostQuitMessage(0);
    std::thread([] { Win32_ProcessMessages(); }).join();
    EXPECT_TRUE(Runner_IsRunning());
    Win32_ProcessMessages();
    EXPECT_FALSE(Runner_IsRunning());
}

TEST_F(HeadlessMainWindow, CreationAsksTheInputForGamepadSlotsAndDestroyQuits) {
    Window_State().headerFlags = 0;
    ASSERT_TRUE(Window_Create(100, 100));
    Test_KeepGraphicsDriversLoaded();
    EXPECT_EQ(m_input.events.front(), "gamepad slots");
    Window_Destroy(Window_State().handle);
    EXPECT_EQ(Window_State().handle, nullptr);
    EXPECT_FALSE(Window_State().alive);
    EXPECT_FALSE(Os_VideoIsRunning()) << "the video driver the window started stops with it";
    Win32_ProcessMessages();
    EXPECT_FALSE(Runner_IsRunning());
}

}  // namespace
