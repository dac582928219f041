// Translation of SDL's events into window messages.
#include <SDL.h>

#include "layers/os/Os_Keys.h"
#include "layers/os/Os_Window.h"
#include "layers/os/Os_WindowInternal.h"

namespace {

constexpr int kKeyReturn = 13;
constexpr int kKeyAlt = 18;
constexpr int kKeyF10 = 121;

void Post(OsWindow* window, uint32_t message, OsWParam wparam = 0, OsLParam lparam = 0) {
    if (window != nullptr) OsQueue_Append(OsMessage{window, message, wparam, lparam});
}

OsWindow* WindowOf(uint32_t windowId) {
    OsWindow* window = OsWindows_FindBySDLId(windowId);
    return window != nullptr ? window : OsWindows_First();
}

OsLParam ClientSizeParam(OsWindow* window) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    return Os_MakeLParam(width, height);
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    OsWindow* window = OsWindows_FindBySDLId(event.windowID);
    if (window == nullptr) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            OsWindows_UpdateFrameMetrics(window);
            const bool maximized = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MAXIMIZED) != 0;
            Post(window, WM_SIZE, maximized ? OsSize_Maximized : OsSize_Restored,
                 ClientSizeParam(window));
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: Post(window, WM_SIZE, OsSize_Minimized, 0); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            Post(window, WM_SIZE, OsSize_Maximized, ClientSizeParam(window));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Post(window, WM_SIZE, OsSize_Restored, ClientSizeParam(window));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Post(window, WM_ACTIVATEAPP, 1);
            Post(window, WM_NCACTIVATE, 1);
            Post(window, WM_ACTIVATE, Os_MakeWParam(OsActivation_Active, 0), 0);
            Post(window, WM_SETFOCUS);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The system does not say which window took the focus: it is taken to be another
            // application's (lparam 0).
            Post(window, WM_NCACTIVATE, 0);
            Post(window, WM_ACTIVATE, Os_MakeWParam(OsActivation_Inactive, 0), 0);
            Post(window, WM_ACTIVATEAPP, 0);
            Post(window, WM_KILLFOCUS);
            break;
        case SDL_WINDOWEVENT_ENTER: Post(window, WM_SETCURSOR, 0, Os_MakeLParam(OsHit_Client, 0)); break;
        case SDL_WINDOWEVENT_EXPOSED: Post(window, WM_ERASEBKGND); break;
        case SDL_WINDOWEVENT_CLOSE: Post(window, WM_CLOSE); break;
        default: break;
    }
}

void PostCharacter(OsWindow* window, uint32_t codePoint) { Post(window, WM_CHAR, codePoint, 1); }

// Keys that type a control character: SDL's text events leave them out.
int ControlCharacterOf(int virtualKey) {
    switch (virtualKey) {
        case 8: return 8;     // Backspace
        case 9: return 9;     // Tab
        case kKeyReturn: return 13;
        case 27: return 27;   // Escape
        default: return 0;
    }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& event) {
    OsWindow* window = WindowOf(event.windowID);
    if (window == nullptr) return;
    const OsVirtualKey key = Os_VirtualKeyFromSDL(event.keysym.scancode, event.keysym.sym);
    if (key.code == 0) return;
    const bool down = event.type == SDL_KEYDOWN;
    const bool altHeld = (event.keysym.mod & KMOD_ALT) != 0 || key.code == kKeyAlt;
    uint32_t flags = (static_cast<uint32_t>(event.keysym.scancode) & 0xFFu) << 16;
    if (key.extended) flags |= OsKey_Extended;
    if (altHeld) flags |= OsKey_AltDown;
    if (!down || event.repeat != 0) flags |= OsKey_Repeat;  // the previous state was "down"
    if (!down) flags |= OsKey_Up;
    const bool system = altHeld || key.code == kKeyF10;
    const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                  : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(window, message, static_cast<OsWParam>(key.code), static_cast<OsLParam>(flags));
    if (!down) return;
    if (altHeld) {
        if (key.code == kKeyReturn && event.repeat == 0) {
            Post(window, WM_SYSCOMMAND, OsSysCommand_KeyMenu, kKeyReturn);
        }
        return;
    }
    if (const int control = ControlCharacterOf(key.code); control != 0) PostCharacter(window, control);
}

// Decodes UTF-8 text into code points; malformed bytes are skipped.
void TranslateTextEvent(const SDL_TextInputEvent& event) {
    OsWindow* window = WindowOf(event.windowID);
    if (window == nullptr) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(event.text);
    for (size_t i = 0; bytes[i] != 0;) {
        const unsigned char lead = bytes[i];
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0) {
            ++i;
            continue;
        }
        uint32_t codePoint = length == 1 ? lead : (lead & (0x7Fu >> length));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
                length = k;
                break;
            }
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3Fu);
        }
        if (valid) PostCharacter(window, codePoint);
        i += static_cast<size_t>(length);
    }
}

void TranslateMouseButton(const SDL_MouseButtonEvent& event) {
    OsWindow* window = WindowOf(event.windowID);
    if (window == nullptr || event.which == SDL_TOUCH_MOUSEID) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    uint32_t message = 0;
    OsWParam wparam = 0;
    switch (event.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        case SDL_BUTTON_X1:
        case SDL_BUTTON_X2:
            message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            wparam = Os_MakeWParam(0, event.button == SDL_BUTTON_X1 ? OsXButton_1 : OsXButton_2);
            break;
        default: return;
    }
    Post(window, message, wparam, Os_MakeLParam(event.x, event.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& event) {
    OsWindow* window = WindowOf(event.windowID);
    if (window == nullptr || event.which == SDL_TOUCH_MOUSEID) return;
    int notches = event.y;
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return;  // sideways scrolling only
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Post(window, WM_MOUSEWHEEL, Os_MakeWParam(0, notches * kOsWheelDelta), Os_MakeLParam(x, y));
}

void PostToEveryWindow(uint32_t message) {
    OsWindows_ForEach([](OsWindow* window, void* context) {
        Post(window, *static_cast<uint32_t*>(context));
    }, &message);
}

}  // namespace

void OsEvents_Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: TranslateKeyEvent(event.key); break;
        case SDL_TEXTINPUT: TranslateTextEvent(event.text); break;
        case SDL_MOUSEMOTION: {
            OsWindow* window = WindowOf(event.motion.windowID);
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Post(window, WM_MOUSEMOVE, 0, Os_MakeLParam(event.motion.x, event.motion.y));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: TranslateMouseButton(event.button); break;
        case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
        // An interrupt or a session end asks the program to close, as the close button does.
        case SDL_QUIT: Post(OsWindows_First(), WM_CLOSE); break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED: PostToEveryWindow(WM_DEVICECHANGE); break;
        default: break;
    }
}
