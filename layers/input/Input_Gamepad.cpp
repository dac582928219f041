#include "layers/input/Input_Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

namespace {

struct InputOpenPad {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
};
std::map<int32_t, InputOpenPad> g_inputPads;

constexpr SDL_GameControllerButton kInputStandardButtonOrder[] = {
    SDL_CONTROLLER_BUTTON_DPAD_UP,      SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,   SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};

float InputAxisScale(int16_t value) { return static_cast<float>(value) / 32768.0f; }

// Triggers read 0..32767 in SDL; the standard pad's trigger buttons hold byte / 256.
float InputTriggerValue(int16_t value) {
    return static_cast<float>(std::clamp<int>(value, 0, 32767) >> 7) / 256.0f;
}

int32_t InputHatBits(uint8_t hat) {
    int32_t bits = 0;
    if (hat & SDL_HAT_UP) bits |= 1;
    if (hat & SDL_HAT_RIGHT) bits |= 2;
    if (hat & SDL_HAT_DOWN) bits |= 4;
    if (hat & SDL_HAT_LEFT) bits |= 8;
    return bits;
}

}  // namespace

bool Input_GamepadStart() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void Input_GamepadStop() {
    for (auto& [id, pad] : g_inputPads) {
        if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
        else SDL_JoystickClose(pad.joystick);
    }
    g_inputPads.clear();
}

void Input_GamepadRefresh(std::vector<InputPadDevice>& added, std::vector<int32_t>& removed) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    SDL_GameControllerUpdate();
    for (auto it = g_inputPads.begin(); it != g_inputPads.end();) {
        if (SDL_JoystickGetAttached(it->second.joystick)) {
            ++it;
            continue;
        }
        removed.push_back(it->first);
        if (it->second.controller != nullptr) SDL_GameControllerClose(it->second.controller);
        else SDL_JoystickClose(it->second.joystick);
        it = g_inputPads.erase(it);
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        if (id < 0 || g_inputPads.count(id) != 0) continue;
        InputOpenPad pad;
        InputPadDevice device;
        device.id = id;
        if (SDL_IsGameController(index)) {
            pad.controller = SDL_GameControllerOpen(index);
            pad.joystick = pad.controller != nullptr ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
            device.standard = true;
        } else {
            pad.joystick = SDL_JoystickOpen(index);
        }
        if (pad.joystick == nullptr) continue;
        const SDL_JoystickGUID guid = SDL_JoystickGetGUID(pad.joystick);
        std::memcpy(device.guid, guid.data, sizeof(device.guid));
        const char* name = SDL_JoystickName(pad.joystick);
        device.name = name != nullptr ? name : "";
        g_inputPads[id] = pad;
        added.push_back(device);
    }
}

bool Input_ReadStandard(int32_t id, float buttons[kInputStandardButtons], float axes[kInputStandardAxes]) {
    auto it = g_inputPads.find(id);
    if (it == g_inputPads.end() || it->second.controller == nullptr) return false;
    SDL_GameController* pad = it->second.controller;
    if (!SDL_GameControllerGetAttached(pad)) return false;
    for (int i = 0; i < kInputStandardButtons; ++i) buttons[i] = 0.0f;
    for (size_t i = 0; i < std::size(kInputStandardButtonOrder); ++i)
        buttons[i] = SDL_GameControllerGetButton(pad, kInputStandardButtonOrder[i]) ? 1.0f : 0.0f;
    buttons[10] = InputTriggerValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    buttons[11] = InputTriggerValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    buttons[12] = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) ? 1.0f : 0.0f;
    buttons[13] = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B) ? 1.0f : 0.0f;
    buttons[14] = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X) ? 1.0f : 0.0f;
    buttons[15] = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_Y) ? 1.0f : 0.0f;
    // SDL's y grows downwards; the standard pad's grows upwards.
    axes[0] = InputAxisScale(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    axes[1] = -InputAxisScale(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    axes[2] = InputAxisScale(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    axes[3] = -InputAxisScale(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    return true;
}

bool Input_ReadRaw(int32_t id, std::vector<float>& buttons, std::vector<float>& axes, std::vector<int32_t>& hats) {
    auto it = g_inputPads.find(id);
    if (it == g_inputPads.end() || !SDL_JoystickGetAttached(it->second.joystick)) return false;
    SDL_Joystick* joystick = it->second.joystick;
    buttons.assign(static_cast<size_t>(std::max(SDL_JoystickNumButtons(joystick), 0)), 0.0f);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = SDL_JoystickGetButton(joystick, static_cast<int>(i)) ? 1.0f : 0.0f;
    axes.assign(static_cast<size_t>(std::max(SDL_JoystickNumAxes(joystick), 0)), 0.0f);
    for (size_t i = 0; i < axes.size(); ++i) axes[i] = InputAxisScale(SDL_JoystickGetAxis(joystick, static_cast<int>(i)));
    hats.assign(static_cast<size_t>(std::max(SDL_JoystickNumHats(joystick), 0)), 0);
    for (size_t i = 0; i < hats.size(); ++i) hats[i] = InputHatBits(SDL_JoystickGetHat(joystick, static_cast<int>(i)));
    return true;
}

void Input_SetRumble(int32_t id, float left, float right) {
    auto it = g_inputPads.find(id);
    if (it == g_inputPads.end() || it->second.controller == nullptr) return;
    // Held until the next frame sends the values again.
    SDL_GameControllerRumble(it->second.controller, static_cast<uint16_t>(left * 65535.0f),
                             static_cast<uint16_t>(right * 65535.0f), 100);
}

const char* Input_StandardDescription(int32_t id) {
    auto it = g_inputPads.find(id);
    if (it == g_inputPads.end()) return "XInput device";
    switch (SDL_JoystickGetType(it->second.joystick)) {
        case SDL_JOYSTICK_TYPE_GAMECONTROLLER: return "XInput STANDARD GAMEPAD";
        case SDL_JOYSTICK_TYPE_WHEEL: return "XInput WHEEL";
        case SDL_JOYSTICK_TYPE_ARCADE_STICK: return "XInput ARCADE STICK";
        case SDL_JOYSTICK_TYPE_FLIGHT_STICK: return "XInput FLIGHT STICK";
        case SDL_JOYSTICK_TYPE_DANCE_PAD: return "XInput DANCE PAD";
        case SDL_JOYSTICK_TYPE_GUITAR: return "XInput GUITAR";
        case SDL_JOYSTICK_TYPE_DRUM_KIT: return "XInput DRUM KIT";
        case SDL_JOYSTICK_TYPE_ARCADE_PAD: return "XInput ARCADE PAD";
        default: return "XInput device";
    }
}
