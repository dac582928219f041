// Shared by the main-window tests: a recording input sink and helpers that feed the window
// system's events in.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "Files/Support/Support_Thread.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Video.h"
#include "support/Graphics_Drivers.h"

class RecordingInput final : public IWindowInput {
public:
    void OnKeyDown(int key, bool repeat) override { Log("down " + std::to_string(key) + (repeat ? " repeat" : "")); }
    void OnKeyUp(int key) override { Log("up " + std::to_string(key)); }
    void OnChar(uint32_t codePoint) override { Log("char " + std::to_string(codePoint)); }
    void OnMouseDown(int button, int x, int y) override { Log(Mouse("press", button, x, y)); }
    void OnMouseUp(int button, int x, int y) override { Log(Mouse("release", button, x, y)); }
    void OnWheelUp() override { Log("wheel up"); }
    void OnWheelDown() override { Log("wheel down"); }
    void OnMouseMove(int x, int y) override { Log("move " + std::to_string(x) + "," + std::to_string(y)); }
    void ClearKeyboard() override { Log("clear keyboard"); }
    void ResetMouseButtons() override { Log("reset buttons"); }
    void RegisterPause() override { Log("pause"); }
    void CreateGamepadSlots() override { Log("gamepad slots"); }
    void DevicesChanged(bool includeDirectInput) override {
        Log(includeDirectInput ? "devices with directinput" : "devices");
    }

    std::vector<std::string> events;

private:
    void Log(const std::string& line) { events.push_back(line); }
    static std::string Mouse(const char* what, int button, int x, int y) {
        return std::string(what) + " " + std::to_string(button) + " at " + std::to_string(x) + "," +
               std::to_string(y);
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window_State() = WindowState{};
        Window_SetInput(&m_input);
        Thread_SetMainMarker(1);
        Runner_SetRunning(true);
        Win32_ClearQuitReceived();
    }
    void TearDown() override {
        DestroyWindow();
        Os_VideoShutdown();
    }

    void DestroyWindow() {
        if (Window_State().handle != nullptr) Window_Destroy(Window_State().handle);
        Win32_ProcessMessages();
        Window_SetInput(nullptr);
        Thread_SetMainMarker(0);
    }

    // Creates the window and forgets what its creation reported.
    void CreateWindow(int width, int height, uint32_t headerFlags) {
        Window_State().headerFlags = headerFlags;
        ASSERT_TRUE(Window_Create(width, height));
        Test_KeepGraphicsDriversLoaded();
        Win32_ProcessMessages();
        m_input.events.clear();
    }

    Uint32 WindowId() const { return SDL_GetWindowID(Os_GetSDLWindow(Window_State().handle)); }

    void PushKey(SDL_Scancode scancode, SDL_Keycode key, bool down, Uint16 modifiers = 0, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = WindowId();
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }

    void PushButton(Uint8 button, bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = WindowId();
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        event.window.windowID = WindowId();
        SDL_PushEvent(&event);
    }

    RecordingInput m_input;
};
