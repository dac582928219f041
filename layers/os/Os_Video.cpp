#include "layers/os/Os_Video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kOffscreenDriver = "offscreen";

bool HasDisplayEnvironment() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

bool DriverChosenByUser() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && driver[0] != '\0';
}

bool StartVideo() { return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }

}  // namespace

bool Os_VideoInit() {
    // The engine minimises and restores its full-screen window itself on focus changes.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A fallback chosen by an earlier start must not outlive the reason for it.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!DriverChosenByUser() && !HasDisplayEnvironment()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, kOffscreenDriver);
    }
    if (StartVideo()) return true;
    if (DriverChosenByUser()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, kOffscreenDriver);
    return StartVideo();
}

void Os_VideoShutdown() {
    if (Os_VideoIsRunning()) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Os_VideoIsRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

const char* Os_VideoDriverName() {
    const char* name = Os_VideoIsRunning() ? SDL_GetCurrentVideoDriver() : nullptr;
    return name != nullptr ? name : "";
}

bool Os_VideoIsHeadless() {
    const char* name = Os_VideoDriverName();
    return std::strcmp(name, kOffscreenDriver) == 0 || std::strcmp(name, "dummy") == 0;
}
