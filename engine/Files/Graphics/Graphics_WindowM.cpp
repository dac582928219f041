#include "Files/Graphics/Graphics_WindowM.h"

#include <algorithm>
#include <cerrno>

#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/IO/IO_Input.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Cursor.h"
#include "layers/os/Os_Display.h"

namespace {

// A size change already due in the next frame is not put off again.
constexpr int kWindowCountdownDueNextFrame = 1;

// The client area while there is no window: the size the display code last gave it.
bool WindowClientRect(OsRect& client) {
    const WindowState& state = Window_State();
    if (state.handle == nullptr) {
        const DisplayState& display = GR_D3D_Display();
        client = OsRect{0, 0, display.windowWidth, display.windowHeight};
        return true;
    }
    if (Os_GetClientRect(state.handle, client)) return true;
    Console_Debug().Output("GetClientRect failed (%d)\n", errno);
    return false;
}

bool WindowMovable() {
    const WindowState& state = Window_State();
    return state.handle != nullptr && !state.fullscreen;
}

int32_t ClampedWindowDevice(int32_t device) { return device >= 0 && device < kIOMouseDevices ? device : -1; }

}  // namespace

int32_t Window_GetX() {
    int x = 0, y = 0;
    const WindowState& state = Window_State();
    if (state.handle != nullptr) Os_GetClientOrigin(state.handle, x, y);
    return x;
}

int32_t Window_GetY() {
    int x = 0, y = 0;
    const WindowState& state = Window_State();
    if (state.handle != nullptr) Os_GetClientOrigin(state.handle, x, y);
    return y;
}

int32_t Window_GetClientWidth() {
    OsRect client;
    return WindowClientRect(client) ? client.Width() : 0;
}

int32_t Window_GetClientHeight() {
    OsRect client;
    return WindowClientRect(client) ? client.Height() : 0;
}

void Window_Center() {
    if (!WindowMovable()) return;
    OsWindow* window = Window_State().handle;
    OsRect frame, screen;
    int clientX = 0, clientY = 0;
    if (!Os_GetWindowRect(window, frame) || !Os_GetClientOrigin(window, clientX, clientY)) return;
    const int display = std::max(0, Os_GetWindowDisplay(window));
    if (!Os_GetDisplayBounds(display, screen)) return;
    const int left = screen.left + (screen.Width() - frame.Width()) / 2;
    const int top = screen.top + (screen.Height() - frame.Height()) / 2;
    // The frame moves to (left, top); the client area keeps its place inside the frame.
    Os_SetClientOrigin(window, left + (clientX - frame.left), top + (clientY - frame.top));
}

void Window_SetPosition(int32_t x, int32_t y) {
    if (!WindowMovable()) return;
    Os_SetClientOrigin(Window_State().handle, x, y);
}

void Window_SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    WindowState& state = Window_State();
    state.requestedClientWidth = width;
    state.requestedClientHeight = height;
    if (state.fullscreen) return;
    if (width == Window_GetClientWidth() && height == Window_GetClientHeight()) return;
    if (state.displayResetCountdown <= kDisplayResetFrames &&
        state.displayResetCountdown != kWindowCountdownDueNextFrame) {
        state.displayResetCountdown = kDisplayResetFrames;
    }
}

void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
    Window_State().rectangleSet = true;
}

bool Window_GetFullscreen() { return Window_State().fullscreen; }

void Window_SetCursor(int32_t constant) {
    WindowState& state = Window_State();
    state.cursorConstant = constant;
    const int32_t index = Window_CursorForConstant(constant);
    if (index < 0 || index >= kWindowCursorCount) return;
    state.currentCursor = state.cursors[index];
    if (state.optionsShowCursor && state.handle != nullptr) Os_SetCursor(state.currentCursor);
}

int32_t Window_GetCursor() { return Window_State().cursorConstant; }

void Window_SetCaption(const char* caption) {
    WindowState& state = Window_State();
    state.caption = caption != nullptr ? caption : "";
    if (state.handle != nullptr) Os_SetWindowTitle(state.handle, state.caption.c_str());
}

std::string Window_GetCaption() { return Window_State().caption; }

void Window_SetMinWidth(int32_t value) { Window_State().minWidth = value; }
void Window_SetMaxWidth(int32_t value) { Window_State().maxWidth = value; }
void Window_SetMinHeight(int32_t value) { Window_State().minHeight = value; }
void Window_SetMaxHeight(int32_t value) { Window_State().maxHeight = value; }

int32_t Window_GetMouseX() { return IO_FrameState().mouseX[0]; }
int32_t Window_GetMouseY() { return IO_FrameState().mouseY[0]; }

void Window_SetMousePos(int32_t x, int32_t y) {
    const WindowState& state = Window_State();
    if (state.handle == nullptr || !state.focus) return;
    Os_WarpMouse(state.handle, x, y);
}

WindowGeometry Window_CurrentGeometry() {
    WindowGeometry geometry;
    geometry.clientWidth = Window_GetClientWidth();
    geometry.clientHeight = Window_GetClientHeight();
    const DisplayState& display = GR_D3D_Display();
    geometry.backBufferWidth = display.screenWidth > 0 ? display.screenWidth : geometry.clientWidth;
    geometry.backBufferHeight = display.screenHeight > 0 ? display.screenHeight : geometry.clientHeight;
    // Rooms are drawn into the application surface while it is in use, else straight into the
    // back buffer, which is then the surface.
    const AppSurfaceSwitches& app = AppSurface_Switches();
    const bool appSurface = AppSurface_CurrentId() >= 0 && app.width > 0 && app.height > 0;
    geometry.surfaceWidth = appSurface ? app.width : geometry.backBufferWidth;
    geometry.surfaceHeight = appSurface ? app.height : geometry.backBufferHeight;
    geometry.scaleX = Draw_GetState().portScaleX;
    geometry.scaleY = Draw_GetState().portScaleY;
    geometry.keepAspect = (Window_State().headerFlags & kHeaderFlagKeepAspect) != 0;
    geometry.surfaceDrawn = appSurface && app.drawEnabled;
    return geometry;
}

int32_t Window_GetMouseRoomX(int32_t device) {
    device = ClampedWindowDevice(device);
    if (device < 0) return 0;
    const IOInputState& input = IO_FrameState();
    if (g_RunRoom == nullptr) return input.mouseX[device];
    return Window_ScreenToRoom(Window_CurrentGeometry(), input.mouseX[device], input.mouseY[device]).x;
}

int32_t Window_GetMouseRoomY(int32_t device) {
    device = ClampedWindowDevice(device);
    if (device < 0) return 0;
    const IOInputState& input = IO_FrameState();
    if (g_RunRoom == nullptr) return input.mouseY[device];
    return Window_ScreenToRoom(Window_CurrentGeometry(), input.mouseX[device], input.mouseY[device]).y;
}

int32_t Window_GetViewMouseX(int32_t view) {
    RoomPoint point{Window_GetMouseX(), Window_GetMouseY()};
    Window_ScreenToRoomInView(Window_CurrentGeometry(), view, point.x, point.y, point);
    return point.x;
}

int32_t Window_GetViewMouseY(int32_t view) {
    RoomPoint point{Window_GetMouseX(), Window_GetMouseY()};
    Window_ScreenToRoomInView(Window_CurrentGeometry(), view, point.x, point.y, point);
    return point.y;
}

std::vector<double> Display_GetVisibleRects(double x1, double y1, double x2, double y2) {
    std::vector<double> rects;
    const int count = Os_GetDisplayCount();
    for (int display = 0; display < count; ++display) {
        OsRect bounds;
        if (!Os_GetDisplayBounds(display, bounds)) continue;
        const double left = std::max(x1, static_cast<double>(bounds.left));
        const double top = std::max(y1, static_cast<double>(bounds.top));
        const double right = std::min(x2, static_cast<double>(bounds.right));
        const double bottom = std::min(y2, static_cast<double>(bounds.bottom));
        if (left < right && top < bottom) {
            rects.insert(rects.end(), {left, top, right, bottom});
        } else {
            rects.insert(rects.end(), {0.0, 0.0, 0.0, 0.0});
        }
        rects.insert(rects.end(), {static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                                   static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)});
    }
    return rects;
}

void Window_InstallMouseSources() {
    GlobalVariableSources sources;
    sources.mouseRoomX = [] { return static_cast<double>(Window_GetMouseRoomX(0)); };
    sources.mouseRoomY = [] { return static_cast<double>(Window_GetMouseRoomY(0)); };
    Variable_SetGlobalSources(sources);
}
