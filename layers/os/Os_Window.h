// Top-level windows and their message queue. Each window has a window procedure; the layer
// turns the system's events into the messages of Os_Messages.h and hands them out through
// Os_PeekMessage, and Os_DispatchMessage passes them to the procedure. Everything here runs on
// the thread that called Os_VideoInit, except Os_PostMessage and Os_PostQuitMessage.
#pragma once

#include <string>

#include "layers/os/Os_Messages.h"

struct SDL_Window;

enum class OsWindowStyle {
    Popup,       // no frame and no caption
    Resizable,   // caption, frame that can be dragged, minimise and maximise boxes
    FixedFrame,  // caption and minimise box; the size is the program's
};

enum class OsShowCommand { Hide, Show, Minimize, Maximize, Restore };

struct OsRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct OsWindowDesc {
    std::string title;
    int clientX = 0;  // screen position of the client area's top-left corner
    int clientY = 0;
    int clientWidth = 640;
    int clientHeight = 480;
    OsWindowStyle style = OsWindowStyle::FixedFrame;
    bool openGL = true;  // the window can take an OpenGL context
    bool visible = true;
    OsWindowProc proc = nullptr;
    void* userData = nullptr;
};

// Creates a window; null on failure (Os_LastError tells why).
OsWindow* Os_CreateWindow(const OsWindowDesc& desc);
// Sends WM_DESTROY to the procedure, then destroys the window and drops its queued messages.
void Os_DestroyWindow(OsWindow* window);
const char* Os_LastError();

SDL_Window* Os_GetSDLWindow(OsWindow* window);
void* Os_GetWindowUserData(OsWindow* window);
OsWindowStyle Os_GetWindowStyle(OsWindow* window);

void Os_SetWindowTitle(OsWindow* window, const char* utf8Title);
std::string Os_GetWindowTitle(OsWindow* window);

// The client area: (0, 0, width, height).
bool Os_GetClientRect(OsWindow* window, OsRect& out);
// The window with its frame, in screen coordinates.
bool Os_GetWindowRect(OsWindow* window, OsRect& out);
// Screen position of the client area's top-left corner.
bool Os_GetClientOrigin(OsWindow* window, int& x, int& y);
void Os_SetClientOrigin(OsWindow* window, int x, int y);
void Os_SetClientSize(OsWindow* window, int width, int height);
void Os_ShowWindow(OsWindow* window, OsShowCommand command);
bool Os_IsWindowMinimized(OsWindow* window);
void Os_SetWindowFullscreen(OsWindow* window, bool fullscreen);
bool Os_IsWindowFullscreen(OsWindow* window);
void Os_SetWindowOnTop(OsWindow* window, bool onTop);

// Asks the procedure for the size limits (WM_GETMINMAXINFO) and applies them. Called at
// creation and after every size change; call it again after changing the limits.
void Os_RefreshSizeLimits(OsWindow* window);

// Frame sizes of decorated windows, as far as the window manager has shown them (0 before
// the first decorated window appears, and under no window manager at all).
struct OsFrameMetrics {
    int captionHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};
OsFrameMetrics Os_GetFrameMetrics();
// Grows a client rectangle to the window rectangle of a window of that style.
void Os_AdjustWindowRect(OsRect& rect, OsWindowStyle style);

void Os_SetFocus(OsWindow* window);
bool Os_HasFocus(OsWindow* window);

// Keeps mouse events coming to the window while a button is held outside it.
void Os_CaptureMouse(bool capture);
void Os_WarpMouse(OsWindow* window, int clientX, int clientY);
void Os_GetGlobalMousePosition(int& x, int& y);

// The message queue. Posted messages come first, in order; then the system's events,
// translated; WM_QUIT only when nothing else is waiting.
bool Os_PeekMessage(OsMessage& out);
OsResult Os_DispatchMessage(const OsMessage& message);
OsResult Os_SendMessage(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam);
void Os_PostMessage(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam);
void Os_PostQuitMessage(int exitCode);
// What a procedure does with messages it does not handle: Alt+F4 becomes WM_CLOSE, and
// WM_CLOSE destroys the window.
OsResult Os_DefWindowProc(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam);
