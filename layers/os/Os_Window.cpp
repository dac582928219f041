#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layers/os/Os_Window.h"
#include "layers/os/Os_WindowInternal.h"

namespace {

std::vector<OsWindow*> g_windows;
std::string g_lastError;
// Border sizes (top, left, bottom, right) of the last decorated window that had them.
int g_borderTop = 0, g_borderLeft = 0, g_borderBottom = 0, g_borderRight = 0;
constexpr int kNoMaximum = 32767;

Uint32 SDLFlagsFor(const OsWindowDesc& desc) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.openGL) flags |= SDL_WINDOW_OPENGL;
    flags |= desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    switch (desc.style) {
        case OsWindowStyle::Popup: flags |= SDL_WINDOW_BORDERLESS; break;
        case OsWindowStyle::Resizable: flags |= SDL_WINDOW_RESIZABLE; break;
        case OsWindowStyle::FixedFrame: break;
    }
    return flags;
}

}  // namespace

OsWindow* OsWindows_FindBySDLId(uint32_t windowId) {
    for (OsWindow* window : g_windows) {
        if (SDL_GetWindowID(window->sdl) == windowId) return window;
    }
    return nullptr;
}

OsWindow* OsWindows_First() { return g_windows.empty() ? nullptr : g_windows.front(); }

void OsWindows_ForEach(void (*visit)(OsWindow* window, void* context), void* context) {
    const std::vector<OsWindow*> snapshot = g_windows;  // a visit may destroy a window
    for (OsWindow* window : snapshot) {
        if (std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end()) {
            visit(window, context);
        }
    }
}

void OsWindows_UpdateFrameMetrics(OsWindow* window) {
    if (window == nullptr || window->style == OsWindowStyle::Popup) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0) return;
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
    g_borderTop = top;
    g_borderLeft = left;
    g_borderBottom = bottom;
    g_borderRight = right;
}

OsWindow* Os_CreateWindow(const OsWindowDesc& desc) {
    SDL_Window* sdl = SDL_CreateWindow(desc.title.c_str(), desc.clientX, desc.clientY,
                                       std::max(1, desc.clientWidth),
                                       std::max(1, desc.clientHeight), SDLFlagsFor(desc));
    if (sdl == nullptr) {
        g_lastError = SDL_GetError();
        return nullptr;
    }
    auto* window = new OsWindow;
    window->sdl = sdl;
    window->proc = desc.proc;
    window->userData = desc.userData;
    window->style = desc.style;
    g_windows.push_back(window);
    OsWindows_UpdateFrameMetrics(window);
    Os_RefreshSizeLimits(window);
    return window;
}

void Os_DestroyWindow(OsWindow* window) {
    auto found = std::find(g_windows.begin(), g_windows.end(), window);
    if (found == g_windows.end()) return;
    Os_SendMessage(window, WM_DESTROY, 0, 0);
    // The procedure may have destroyed the window itself in answer.
    found = std::find(g_windows.begin(), g_windows.end(), window);
    if (found == g_windows.end()) return;
    g_windows.erase(found);
    OsQueue_DropWindow(window);
    SDL_DestroyWindow(window->sdl);
    delete window;
}

const char* Os_LastError() { return g_lastError.c_str(); }

SDL_Window* Os_GetSDLWindow(OsWindow* window) { return window != nullptr ? window->sdl : nullptr; }

void* Os_GetWindowUserData(OsWindow* window) {
    return window != nullptr ? window->userData : nullptr;
}

OsWindowStyle Os_GetWindowStyle(OsWindow* window) { return window->style; }

void Os_SetWindowTitle(OsWindow* window, const char* utf8Title) {
    SDL_SetWindowTitle(window->sdl, utf8Title != nullptr ? utf8Title : "");
}

std::string Os_GetWindowTitle(OsWindow* window) { return SDL_GetWindowTitle(window->sdl); }

bool Os_GetClientRect(OsWindow* window, OsRect& out) {
    if (window == nullptr) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    out = OsRect{0, 0, width, height};
    return true;
}

bool Os_GetClientOrigin(OsWindow* window, int& x, int& y) {
    if (window == nullptr) return false;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    return true;
}

bool Os_GetWindowRect(OsWindow* window, OsRect& out) {
    int x = 0, y = 0;
    if (!Os_GetClientOrigin(window, x, y)) return false;
    OsRect client;
    Os_GetClientRect(window, client);
    out = OsRect{x, y, x + client.Width(), y + client.Height()};
    Os_AdjustWindowRect(out, window->style);
    return true;
}

void Os_SetClientOrigin(OsWindow* window, int x, int y) { SDL_SetWindowPosition(window->sdl, x, y); }

void Os_SetClientSize(OsWindow* window, int width, int height) {
    SDL_SetWindowSize(window->sdl, std::max(1, width), std::max(1, height));
}

void Os_ShowWindow(OsWindow* window, OsShowCommand command) {
    switch (command) {
        case OsShowCommand::Hide: SDL_HideWindow(window->sdl); break;
        case OsShowCommand::Show: SDL_ShowWindow(window->sdl); break;
        case OsShowCommand::Minimize: SDL_MinimizeWindow(window->sdl); break;
        case OsShowCommand::Maximize: SDL_MaximizeWindow(window->sdl); break;
        case OsShowCommand::Restore: SDL_RestoreWindow(window->sdl); break;
    }
}

bool Os_IsWindowMinimized(OsWindow* window) {
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

void Os_SetWindowFullscreen(OsWindow* window, bool fullscreen) {
    SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Os_IsWindowFullscreen(OsWindow* window) {
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Os_SetWindowOnTop(OsWindow* window, bool onTop) {
    SDL_SetWindowAlwaysOnTop(window->sdl, onTop ? SDL_TRUE : SDL_FALSE);
}

void Os_RefreshSizeLimits(OsWindow* window) {
    if (window == nullptr) return;
    OsMinMaxInfo info;
    Os_SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<OsLParam>(&info));
    // The procedure speaks in window sizes; SDL limits the client area.
    OsRect frame{0, 0, 0, 0};
    Os_AdjustWindowRect(frame, window->style);
    const int frameWidth = frame.Width();
    const int frameHeight = frame.Height();
    const auto client = [](int windowSize, int frameSize, int none) {
        return windowSize > 0 ? std::max(1, windowSize - frameSize) : none;
    };
    OsMinMaxInfo limits{client(info.minTrackWidth, frameWidth, 1),
                        client(info.minTrackHeight, frameHeight, 1),
                        client(info.maxTrackWidth, frameWidth, kNoMaximum),
                        client(info.maxTrackHeight, frameHeight, kNoMaximum)};
    const OsMinMaxInfo& applied = window->appliedLimits;
    if (limits.minTrackWidth != applied.minTrackWidth || limits.minTrackHeight != applied.minTrackHeight) {
        SDL_SetWindowMinimumSize(window->sdl, limits.minTrackWidth, limits.minTrackHeight);
    }
    if (limits.maxTrackWidth != applied.maxTrackWidth || limits.maxTrackHeight != applied.maxTrackHeight) {
        SDL_SetWindowMaximumSize(window->sdl, limits.maxTrackWidth, limits.maxTrackHeight);
    }
    window->appliedLimits = limits;
}

OsFrameMetrics Os_GetFrameMetrics() {
    return OsFrameMetrics{std::max(0, g_borderTop - g_borderBottom), g_borderLeft, g_borderBottom};
}

void Os_AdjustWindowRect(OsRect& rect, OsWindowStyle style) {
    if (style == OsWindowStyle::Popup) return;
    rect.left -= g_borderLeft;
    rect.top -= g_borderTop;
    rect.right += g_borderRight;
    rect.bottom += g_borderBottom;
}

void Os_SetFocus(OsWindow* window) {
    SDL_RaiseWindow(window->sdl);
    SDL_SetWindowInputFocus(window->sdl);
}

bool Os_HasFocus(OsWindow* window) {
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Os_CaptureMouse(bool capture) {
    // Not every driver can capture (offscreen cannot); events then stop at the window's edge.
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void Os_WarpMouse(OsWindow* window, int clientX, int clientY) {
    SDL_WarpMouseInWindow(window->sdl, clientX, clientY);
}

void Os_GetGlobalMousePosition(int& x, int& y) { SDL_GetGlobalMouseState(&x, &y); }
