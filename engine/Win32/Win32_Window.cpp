#include "Win32/Win32_Window.h"

#include <cstdio>

#include "Files/Support/Support_Console.h"
#include "layers/os/Os_Cursor.h"
#include "layers/os/Os_Display.h"
#include "layers/gpu/Gpu.h"
#include "layers/os/Os_Video.h"

namespace {

// Screen size assumed when no display can be read.
constexpr int kFallbackScreenWidth = 1024;
constexpr int kFallbackScreenHeight = 768;

// The cursor table in the order of the window's cursor indices; index 1 is "none".
constexpr OsCursorShape kCursorShapes[kWindowCursorCount] = {
    OsCursorShape::Arrow,    OsCursorShape::Arrow,  OsCursorShape::Cross,     OsCursorShape::TextBeam,
    OsCursorShape::SizeNESW, OsCursorShape::SizeNS, OsCursorShape::SizeNWSE,  OsCursorShape::SizeWE,
    OsCursorShape::UpArrow,  OsCursorShape::Wait,   OsCursorShape::Hand,      OsCursorShape::No,
    OsCursorShape::AppStarting, OsCursorShape::Help, OsCursorShape::SizeAll,
};
constexpr int kCursorNone = 1;

IWindowInput g_silentInput;
IWindowInput* g_input = &g_silentInput;

struct ScreenArea {
    OsRect bounds{0, 0, kFallbackScreenWidth, kFallbackScreenHeight};
    OsRect usable{0, 0, kFallbackScreenWidth, kFallbackScreenHeight};
};

ScreenArea ReadScreen() {
    ScreenArea screen;
    if (Os_GetDisplayBounds(0, screen.bounds)) {
        if (!Os_GetDisplayUsableBounds(0, screen.usable)) screen.usable = screen.bounds;
    }
    return screen;
}

// Shrinks the client size to what the screen can show, keeping the aspect ratio only when the
// header asks for it.
void FitToScreen(const ScreenArea& screen, uint32_t flags, int& width, int& height) {
    const bool keepAspect = (flags & kHeaderFlagKeepAspect) != 0;
    const int screenWidth = screen.bounds.Width();
    if (width > screenWidth) {
        if (keepAspect) height = static_cast<int>(static_cast<double>(height) * screenWidth / width);
        width = screenWidth;
    }
    int usableHeight = screen.usable.Height();
    if ((flags & kHeaderFlagBorderless) == 0) {
        const OsFrameMetrics frame = Os_GetFrameMetrics();
        usableHeight -= frame.captionHeight + 2 * frame.frameHeight;
    }
    if (height > usableHeight && usableHeight > 0) {
        if (keepAspect) width = static_cast<int>(static_cast<double>(width) * usableHeight / height);
        height = usableHeight;
    }
}

OsWindowStyle StyleFor(uint32_t flags) {
    if ((flags & kHeaderFlagBorderless) != 0) return OsWindowStyle::Popup;
    if ((flags & kHeaderFlagResizable) != 0) return OsWindowStyle::Resizable;
    return OsWindowStyle::FixedFrame;
}

void LoadCursors(WindowState& state) {
    for (int i = 0; i < kWindowCursorCount; ++i) {
        state.cursors[i] = i == kCursorNone ? nullptr : Os_LoadCursor(kCursorShapes[i]);
    }
}

void FreeCursors(WindowState& state) {
    for (OsCursor*& cursor : state.cursors) {
        Os_FreeCursor(cursor);
        cursor = nullptr;
    }
    state.currentCursor = nullptr;
}

}  // namespace

void Window_SetInput(IWindowInput* input) { g_input = input != nullptr ? input : &g_silentInput; }

IWindowInput& Window_Input() { return *g_input; }

WindowState& Window_State() {
    static WindowState state;
    return state;
}

uint32_t Window_GetColour() { return Window_State().colour & 0xFFFFFF; }

void Window_SetColour(uint32_t colour) { Window_State().colour = colour | 0xFF000000u; }

bool Window_Create(int width, int height) {
    WindowState& state = Window_State();
    Window_Input().CreateGamepadSlots();
    const bool videoRunning = Os_VideoInit();
    // The window takes the graphics device's swap chain: its GL attributes are set before it is made.
    if (videoRunning) gpu::Device_SetWindowAttributes();
    const ScreenArea screen = ReadScreen();
    const int headerWidth = width;
    const int headerHeight = height;
    FitToScreen(screen, state.headerFlags, width, height);

    state.style = StyleFor(state.headerFlags);
    if ((state.headerFlags & kHeaderFlagFullscreen) != 0) {
        state.windowedWidth = headerWidth;
        state.windowedHeight = headerHeight;
        state.style = OsWindowStyle::Popup;
    }

    // Centre the client area, then centre the framed window.
    OsRect rect{0, 0, width, height};
    Console_Startup().Output("AdjustWindowRectEx\n");
    Os_AdjustWindowRect(rect, state.style);
    const int windowWidth = rect.Width();
    const int windowHeight = rect.Height();
    const int windowX = screen.bounds.left + (screen.bounds.Width() - windowWidth) / 2;
    const int windowY = screen.bounds.top + (screen.bounds.Height() - windowHeight) / 2;

    Console_Startup().Output("RegisterClassEx\n");
    if (!videoRunning) {
        std::printf("RegisterClassEx failed\n");
        std::fflush(stdout);
    }
    Console_Startup().Output("CreateWindowEx\n");
    OsWindowDesc desc;
    desc.clientX = windowX - rect.left;
    desc.clientY = windowY - rect.top;
    desc.clientWidth = width;
    desc.clientHeight = height;
    desc.style = state.style;
    desc.proc = Window_Proc;
    state.requestedClientWidth = width;
    state.requestedClientHeight = height;
    OsWindow* window = videoRunning ? Os_CreateWindow(desc) : nullptr;
    if (window == nullptr) {
        Console_Debug().Output("Failed to create mainwindow\n");
        if (videoRunning) Os_VideoShutdown();
        return false;
    }
    state.videoStarted = true;
    state.handle = window;
    state.alive = true;
    state.windowWidth = windowWidth;
    state.windowHeight = windowHeight;
    Os_SetWindowTitle(window, state.caption.c_str());

    LoadCursors(state);
    const bool showCursor = (state.headerFlags & kHeaderFlagShowCursor) != 0 && state.optionsShowCursor;
    state.cursorConstant = showCursor ? 0 : -1;
    state.currentCursor = showCursor ? state.cursors[0] : nullptr;
    Os_SetCursor(state.currentCursor);
    return true;
}

void Window_Destroy(OsWindow* window) {
    WindowState& state = Window_State();
    Os_DestroyWindow(window);
    if (window == state.handle) {
        state.handle = nullptr;
        state.alive = false;
        FreeCursors(state);
        if (state.videoStarted) Os_VideoShutdown();
        state.videoStarted = false;
    }
}

void Window_SetFullscreen(bool fullscreen) {
    WindowState& state = Window_State();
    if (fullscreen == state.fullscreen) return;
    if (fullscreen && state.handle != nullptr) {
        OsRect client;
        Os_GetClientRect(state.handle, client);
        state.windowedWidth = client.Width();
        state.windowedHeight = client.Height();
    }
    state.fullscreen = fullscreen;
    state.displayResetCountdown = kDisplayResetFrames;
}
