#include "layers/os/Os_Display.h"

#include <SDL.h>

#include "layers/os/Os_WindowInternal.h"

namespace {

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

OsRect FromSDL(const SDL_Rect& rect) { return OsRect{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h}; }

OsDisplayMode FromSDL(const SDL_DisplayMode& mode) {
    return OsDisplayMode{mode.w, mode.h, mode.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(mode.format))};
}

// 24-bit colour is reported by SDL for 32-bit pixel formats without alpha; both mean "32".
bool Matches(const OsDisplayMode& mode, const OsDisplayMode& wanted) {
    const int bits = mode.bitsPerPixel == 24 ? 32 : mode.bitsPerPixel;
    return (wanted.width <= 0 || mode.width == wanted.width) && (wanted.height <= 0 || mode.height == wanted.height) &&
           (wanted.refreshRate <= 0 || mode.refreshRate == wanted.refreshRate) &&
           (wanted.bitsPerPixel <= 0 || bits == wanted.bitsPerPixel);
}

// The display's listed modes, then the mode it shows now (some drivers list none).
bool FindMode(int display, const OsDisplayMode& wanted, SDL_DisplayMode* found) {
    if (!VideoRunning()) return false;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && Matches(FromSDL(mode), wanted)) {
            *found = mode;
            return true;
        }
    }
    SDL_DisplayMode current;
    if (SDL_GetCurrentDisplayMode(display, &current) == 0 && Matches(FromSDL(current), wanted)) {
        *found = current;
        return true;
    }
    return false;
}

}  // namespace

int Os_GetDisplayCount() {
    if (!VideoRunning()) return 0;
    const int count = SDL_GetNumVideoDisplays();
    return count > 0 ? count : 0;
}

bool Os_GetDisplayBounds(int display, OsRect& out) {
    SDL_Rect rect;
    if (!VideoRunning() || SDL_GetDisplayBounds(display, &rect) != 0) return false;
    out = FromSDL(rect);
    return true;
}

bool Os_GetDisplayUsableBounds(int display, OsRect& out) {
    SDL_Rect rect;
    if (!VideoRunning() || SDL_GetDisplayUsableBounds(display, &rect) != 0) return false;
    out = FromSDL(rect);
    return true;
}

int Os_GetDisplayRefreshRate(int display) {
    SDL_DisplayMode mode;
    if (!VideoRunning() || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool Os_GetDisplayDpi(int display, float& horizontal, float& vertical) {
    float diagonal = 0, x = 0, y = 0;
    if (!VideoRunning() || SDL_GetDisplayDPI(display, &diagonal, &x, &y) != 0) return false;
    if (!(x > 0) || !(y > 0)) return false;
    horizontal = x;
    vertical = y;
    return true;
}

int Os_GetWindowDisplay(OsWindow* window) {
    if (window == nullptr) return 0;
    const int display = SDL_GetWindowDisplayIndex(window->sdl);
    return display >= 0 ? display : 0;
}

bool Os_GetCurrentDisplayMode(int display, OsDisplayMode& out) {
    SDL_DisplayMode mode;
    if (!VideoRunning() || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
    out = FromSDL(mode);
    if (out.bitsPerPixel == 24) out.bitsPerPixel = 32;
    return true;
}

bool Os_HasDisplayMode(int display, const OsDisplayMode& wanted) {
    SDL_DisplayMode found;
    return FindMode(display, wanted, &found);
}

bool Os_SetWindowDisplayMode(OsWindow* window, const OsDisplayMode& wanted) {
    SDL_DisplayMode found;
    if (window == nullptr || !FindMode(Os_GetWindowDisplay(window), wanted, &found)) return false;
    return SDL_SetWindowDisplayMode(window->sdl, &found) == 0;
}
