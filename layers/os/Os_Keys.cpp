#include "layers/os/Os_Keys.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    int code;
    bool extended;
};

// Keys identified by their position on the keyboard.
constexpr std::array kScancodeKeys = {
    ScancodeKey{SDL_SCANCODE_BACKSPACE, 8, false},    ScancodeKey{SDL_SCANCODE_TAB, 9, false},
    ScancodeKey{SDL_SCANCODE_CLEAR, 12, false},       ScancodeKey{SDL_SCANCODE_RETURN, 13, false},
    ScancodeKey{SDL_SCANCODE_KP_ENTER, 13, true},     ScancodeKey{SDL_SCANCODE_LSHIFT, 16, false},
    ScancodeKey{SDL_SCANCODE_RSHIFT, 16, false},      ScancodeKey{SDL_SCANCODE_LCTRL, 17, false},
    ScancodeKey{SDL_SCANCODE_RCTRL, 17, true},        ScancodeKey{SDL_SCANCODE_LALT, 18, false},
    ScancodeKey{SDL_SCANCODE_RALT, 18, true},         ScancodeKey{SDL_SCANCODE_PAUSE, 19, false},
    ScancodeKey{SDL_SCANCODE_CAPSLOCK, 20, false},    ScancodeKey{SDL_SCANCODE_ESCAPE, 27, false},
    ScancodeKey{SDL_SCANCODE_SPACE, 32, false},       ScancodeKey{SDL_SCANCODE_PAGEUP, 33, true},
    ScancodeKey{SDL_SCANCODE_PAGEDOWN, 34, true},     ScancodeKey{SDL_SCANCODE_END, 35, true},
    ScancodeKey{SDL_SCANCODE_HOME, 36, true},         ScancodeKey{SDL_SCANCODE_LEFT, 37, true},
    ScancodeKey{SDL_SCANCODE_UP, 38, true},           ScancodeKey{SDL_SCANCODE_RIGHT, 39, true},
    ScancodeKey{SDL_SCANCODE_DOWN, 40, true},         ScancodeKey{SDL_SCANCODE_PRINTSCREEN, 44, true},
    ScancodeKey{SDL_SCANCODE_INSERT, 45, true},       ScancodeKey{SDL_SCANCODE_DELETE, 46, true},
    ScancodeKey{SDL_SCANCODE_LGUI, 91, true},         ScancodeKey{SDL_SCANCODE_RGUI, 92, true},
    ScancodeKey{SDL_SCANCODE_APPLICATION, 93, true},  ScancodeKey{SDL_SCANCODE_KP_0, 96, false},
    ScancodeKey{SDL_SCANCODE_KP_1, 97, false},        ScancodeKey{SDL_SCANCODE_KP_2, 98, false},
    ScancodeKey{SDL_SCANCODE_KP_3, 99, false},        ScancodeKey{SDL_SCANCODE_KP_4, 100, false},
    ScancodeKey{SDL_SCANCODE_KP_5, 101, false},       ScancodeKey{SDL_SCANCODE_KP_6, 102, false},
    ScancodeKey{SDL_SCANCODE_KP_7, 103, false},       ScancodeKey{SDL_SCANCODE_KP_8, 104, false},
    ScancodeKey{SDL_SCANCODE_KP_9, 105, false},       ScancodeKey{SDL_SCANCODE_KP_MULTIPLY, 106, false},
    ScancodeKey{SDL_SCANCODE_KP_PLUS, 107, false},    ScancodeKey{SDL_SCANCODE_KP_COMMA, 108, false},
    ScancodeKey{SDL_SCANCODE_KP_MINUS, 109, false},   ScancodeKey{SDL_SCANCODE_KP_PERIOD, 110, false},
    ScancodeKey{SDL_SCANCODE_KP_DIVIDE, 111, true},   ScancodeKey{SDL_SCANCODE_NUMLOCKCLEAR, 144, true},
    ScancodeKey{SDL_SCANCODE_SCROLLLOCK, 145, false}, ScancodeKey{SDL_SCANCODE_SEMICOLON, 186, false},
    ScancodeKey{SDL_SCANCODE_EQUALS, 187, false},     ScancodeKey{SDL_SCANCODE_COMMA, 188, false},
    ScancodeKey{SDL_SCANCODE_MINUS, 189, false},      ScancodeKey{SDL_SCANCODE_PERIOD, 190, false},
    ScancodeKey{SDL_SCANCODE_SLASH, 191, false},      ScancodeKey{SDL_SCANCODE_GRAVE, 192, false},
    ScancodeKey{SDL_SCANCODE_LEFTBRACKET, 219, false}, ScancodeKey{SDL_SCANCODE_BACKSLASH, 220, false},
    ScancodeKey{SDL_SCANCODE_RIGHTBRACKET, 221, false}, ScancodeKey{SDL_SCANCODE_APOSTROPHE, 222, false},
    ScancodeKey{SDL_SCANCODE_NONUSBACKSLASH, 226, false},
};

constexpr int kFirstFunctionKey = 112;  // F1; F1 to F24 are contiguous codes

int FunctionKeyCode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return kFirstFunctionKey + (scancode - SDL_SCANCODE_F1);
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return kFirstFunctionKey + 12 + (scancode - SDL_SCANCODE_F13);
    }
    return 0;
}

// The scancodes the left/right and generic modifier codes stand for.
std::pair<SDL_Scancode, SDL_Scancode> ScancodesOfCode(int code) {
    switch (code) {
        case 16: return {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT};
        case 17: return {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL};
        case 18: return {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT};
        case 160: return {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LSHIFT};
        case 161: return {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RSHIFT};
        case 162: return {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LCTRL};
        case 163: return {SDL_SCANCODE_RCTRL, SDL_SCANCODE_RCTRL};
        case 164: return {SDL_SCANCODE_LALT, SDL_SCANCODE_LALT};
        case 165: return {SDL_SCANCODE_RALT, SDL_SCANCODE_RALT};
        default: return {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
    }
}

}  // namespace

OsVirtualKey Os_VirtualKeyFromSDL(int32_t scancode, int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return {static_cast<int>('A' + (keycode - SDLK_a)), false};
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return {static_cast<int>('0' + (keycode - SDLK_0)), false};
    const auto code = static_cast<SDL_Scancode>(scancode);
    // Letter and digit positions whose layout gives no letter or digit keep the position's code.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return {'A' + (code - SDL_SCANCODE_A), false};
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return {'1' + (code - SDL_SCANCODE_1), false};
    if (code == SDL_SCANCODE_0) return {'0', false};
    if (const int function = FunctionKeyCode(code); function != 0) return {function, false};
    for (const ScancodeKey& key : kScancodeKeys) {
        if (key.scancode == code) return {key.code, key.extended};
    }
    return {};
}

bool Os_IsVirtualKeyDown(int code) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state == nullptr) return false;
    const auto isDown = [&](SDL_Scancode scancode) {
        return scancode != SDL_SCANCODE_UNKNOWN && scancode < count && state[scancode] != 0;
    };
    if (const auto [first, second] = ScancodesOfCode(code); first != SDL_SCANCODE_UNKNOWN) {
        return isDown(first) || isDown(second);
    }
    for (int scancode = 0; scancode < count; ++scancode) {
        if (state[scancode] == 0) continue;
        const OsVirtualKey key =
            Os_VirtualKeyFromSDL(scancode, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
        if (key.code == code) return true;
    }
    return false;
}

namespace {

constexpr int kOsKeyNumLock = 144;

// The scancode that stands for the engine's key code (the left one of a pair).
SDL_Scancode ScancodeForCode(int code) {
    if (code <= 0 || code > 255) return SDL_SCANCODE_UNKNOWN;  // 0 is no key
    if (const auto [first, second] = ScancodesOfCode(code); first != SDL_SCANCODE_UNKNOWN) return first;
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const auto sdl = static_cast<SDL_Scancode>(scancode);
        if (Os_VirtualKeyFromSDL(scancode, SDL_GetKeyFromScancode(sdl)).code == code) return sdl;
    }
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

bool Os_IsNumLockOn() { return (SDL_GetModState() & KMOD_NUM) != 0 && !Os_IsVirtualKeyDown(kOsKeyNumLock); }

bool Os_SendVirtualKey(int code, bool down) {
    const SDL_Scancode scancode = ScancodeForCode(code);
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    if (code == kOsKeyNumLock && down) SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() ^ KMOD_NUM));
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = static_cast<Uint16>(SDL_GetModState());
    return SDL_PushEvent(&event) == 1;
}
