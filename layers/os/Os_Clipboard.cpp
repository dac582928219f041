#include "layers/os/Os_Clipboard.h"

#include <SDL.h>

bool Os_SetClipboardText(const std::string& utf8) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string Os_GetClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

bool Os_HasClipboardText() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE;
}
