// Display changes (fullscreen switches and window resizes, applied when the frame loop's
// countdown runs out) and the display-mode helpers of the display builtins.
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Console.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Display.h"
#include "layers/os/Os_Window.h"

namespace {

OsRect ScreenRect() {
    OsRect screen{0, 0, 0, 0};
    if (!Os_GetDisplayBounds(0, screen)) {
        const DisplayState& display = GR_D3D_Display();
        screen = OsRect{0, 0, display.displayWidth, display.displayHeight};
    }
    return screen;
}

// The client area centred on the screen; the window procedure is told not to take the size
// change it causes as the user's.
void PlaceWindow(OsWindow* window, int32_t width, int32_t height) {
    if (window == nullptr) return;
    const OsRect screen = ScreenRect();
    Window_State().ignoreNextSize = true;
    Os_SetClientSize(window, width, height);
    Os_SetClientOrigin(window, screen.left + (screen.Width() - width) / 2, screen.top + (screen.Height() - height) / 2);
}

OsDisplayMode ModeRequest(int32_t width, int32_t height, int32_t frequency, int32_t bits) {
    return OsDisplayMode{width > 0 ? width : 0, height > 0 ? height : 0, frequency > 0 ? frequency : 0, bits > 0 ? bits : 0};
}

}  // namespace

bool GR_D3D_ResetDisplay() {
    GR_D3D_ApplyDisplayChange();
    return true;
}

void GR_D3D_ApplyDisplayChange() {
    DisplayState& display = GR_D3D_Display();
    WindowState& window = Window_State();
    display.vsyncFallback = false;
    Display_TakeRequestedSettings();

    const bool fullscreen = window.fullscreen;
    const bool leavingFullscreen = display.fullscreenWanted && !fullscreen;
    int32_t pendingWidth = window.pendingClientWidth, pendingHeight = window.pendingClientHeight;
    if (leavingFullscreen && display.fullscreenStartWidth != -1) {
        if (pendingWidth == -1) {
            pendingWidth = display.fullscreenStartWidth;
            pendingHeight = display.fullscreenStartHeight;
        }
        display.fullscreenStartWidth = display.fullscreenStartHeight = -1;
    }
    const bool pending = pendingWidth != -1 && pendingHeight != -1;
    const int32_t newWidth = pending ? pendingWidth : display.swapWidth;
    const int32_t newHeight = pending ? pendingHeight : display.swapHeight;
    if (newWidth == display.swapWidth && newHeight == display.swapHeight) display.keepPlacement = true;
    display.fullscreenWanted = fullscreen;

    if (fullscreen) {
        const OsRect screen = ScreenRect();
        if (pending) {
            window.windowedWidth = pendingWidth;
            window.windowedHeight = pendingHeight;
        }
        display.windowWidth = screen.Width();
        display.windowHeight = screen.Height();
        if (!display.keepPlacement) {
            Console_Debug().Output("Resizing fullscreen window...");
            PlaceWindow(display.window, screen.Width(), screen.Height());
        }
        GR_D3D_CreateSwapChain(display.window, screen.Width(), screen.Height(), display.flags);
    } else {
        int32_t width = pending ? pendingWidth : window.windowedWidth;
        int32_t height = pending ? pendingHeight : window.windowedHeight;
        if (width <= 0 || height <= 0) {
            width = display.swapWidth;
            height = display.swapHeight;
        }
        window.windowedWidth = width;
        window.windowedHeight = height;
        if (!display.keepPlacement) {
            display.windowWidth = width;
            display.windowHeight = height;
        }
        GR_D3D_CreateSwapChain(display.window, width, height, display.flags);
        if (!display.keepPlacement) {
            Console_Debug().Output("Resizing window...");
            PlaceWindow(display.window, width, height);
        }
    }
    window.deviceFullscreen = display.fullscreenAchieved;
    display.keepPlacement = false;

    GR_D3D_RecreateScreenTexture();
    GR_SetScreenSize(display.swapWidth, display.swapHeight);
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour | kClearDepth);
    window.pendingClientWidth = window.pendingClientHeight = -1;
}

// ------------------------------------------------------------------------------------------------
// Display modes.

int32_t Display_GetColourDepth() {
    OsDisplayMode mode;
    return Os_GetCurrentDisplayMode(0, mode) && mode.bitsPerPixel > 0 ? mode.bitsPerPixel : -1;
}

int32_t Display_GetFrequency() {
    OsDisplayMode mode;
    return Os_GetCurrentDisplayMode(0, mode) && mode.refreshRate > 0 ? mode.refreshRate : -1;
}

int32_t Display_GetMouseX() {
    int x = 0, y = 0;
    Os_GetGlobalMousePosition(x, y);
    return x;
}

int32_t Display_GetMouseY() {
    int x = 0, y = 0;
    Os_GetGlobalMousePosition(x, y);
    return y;
}

void Display_SetMouse(int32_t x, int32_t y) {
    OsWindow* window = GR_D3D_Display().window;
    if (window == nullptr || !Os_HasFocus(window)) return;
    int originX = 0, originY = 0;
    Os_GetClientOrigin(window, originX, originY);
    Os_WarpMouse(window, x - originX, y - originY);
}

bool Display_SetAll(int32_t width, int32_t height, int32_t frequency, int32_t bits) {
    return Os_SetWindowDisplayMode(GR_D3D_Display().window, ModeRequest(width, height, frequency, bits));
}

bool Display_SetSize(int32_t width, int32_t height) { return Display_SetAll(width, height, 0, 0); }

bool Display_SetColourDepth(int32_t bits) { return Display_SetAll(0, 0, 0, bits); }

bool Display_SetFrequency(int32_t frequency) { return Display_SetAll(0, 0, frequency, 0); }

bool Display_TestAll(int32_t width, int32_t height, int32_t frequency, int32_t bits) {
    return Os_HasDisplayMode(0, ModeRequest(width, height, frequency, bits));
}
