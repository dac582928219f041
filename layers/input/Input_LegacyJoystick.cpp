#include "layers/input/Input_LegacyJoystick.h"

#include <SDL.h>

namespace {

constexpr int kLegacyJoystickCount = 2;
SDL_Joystick* g_legacyJoysticks[kLegacyJoystickCount] = {};

// SDL axes run -32768..32767; the legacy scale runs 0..65535.
uint32_t LegacyAxis(int16_t value) { return static_cast<uint32_t>(static_cast<int32_t>(value) + 32768); }

SDL_Joystick* LegacyJoystickOpen(int id) {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
    SDL_JoystickUpdate();
    SDL_Joystick*& slot = g_legacyJoysticks[id];
    if (slot != nullptr && !SDL_JoystickGetAttached(slot)) {
        SDL_JoystickClose(slot);
        slot = nullptr;
    }
    if (slot == nullptr && id < SDL_NumJoysticks()) slot = SDL_JoystickOpen(id);
    return slot;
}

}  // namespace

bool Input_LegacyJoystickRead(int id, LegacyJoystickPosition& out) {
    if (id < 0 || id >= kLegacyJoystickCount) return false;
    SDL_Joystick* joystick = LegacyJoystickOpen(id);
    if (joystick == nullptr) return false;
    out = LegacyJoystickPosition{};
    if (SDL_JoystickNumAxes(joystick) > 0) out.x = LegacyAxis(SDL_JoystickGetAxis(joystick, 0));
    if (SDL_JoystickNumAxes(joystick) > 1) out.y = LegacyAxis(SDL_JoystickGetAxis(joystick, 1));
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int b = 0; b < buttons && b < 32; ++b) {
        if (SDL_JoystickGetButton(joystick, b)) out.buttons |= 1u << b;
    }
    return true;
}

void Input_LegacyJoystickClose() {
    for (SDL_Joystick*& joystick : g_legacyJoysticks) {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
}
