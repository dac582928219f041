#include "layers/os/Os_Display.h"

#include <SDL.h>

#include "layers/os/Os_WindowInternal.h"

namespace {

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

OsRect FromSDL(const SDL_Rect& rect) { return OsRect{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h}; }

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
