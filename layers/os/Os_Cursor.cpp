#include "layers/os/Os_Cursor.h"

#include <SDL.h>

struct OsCursor {
    SDL_Cursor* sdl = nullptr;
};

namespace {

SDL_SystemCursor SystemCursorOf(OsCursorShape shape) {
    switch (shape) {
        case OsCursorShape::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
        case OsCursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case OsCursorShape::TextBeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case OsCursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
        case OsCursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
        case OsCursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case OsCursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
        case OsCursorShape::UpArrow: return SDL_SYSTEM_CURSOR_ARROW;
        case OsCursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
        case OsCursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
        case OsCursorShape::No: return SDL_SYSTEM_CURSOR_NO;
        case OsCursorShape::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
        case OsCursorShape::Help: return SDL_SYSTEM_CURSOR_ARROW;
        case OsCursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

OsCursor* Os_LoadCursor(OsCursorShape shape) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    SDL_Cursor* sdl = SDL_CreateSystemCursor(SystemCursorOf(shape));
    if (sdl == nullptr) return nullptr;
    return new OsCursor{sdl};
}

void Os_FreeCursor(OsCursor* cursor) {
    if (cursor == nullptr) return;
    SDL_FreeCursor(cursor->sdl);
    delete cursor;
}

void Os_SetCursor(OsCursor* cursor) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (cursor == nullptr) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SetCursor(cursor->sdl);
    SDL_ShowCursor(SDL_ENABLE);
}

bool Os_IsCursorVisible() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void Os_GetCursorScreenPosition(int32_t& x, int32_t& y) {
    int globalX = 0;
    int globalY = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_GetGlobalMouseState(&globalX, &globalY);
    x = globalX;
    y = globalY;
}
