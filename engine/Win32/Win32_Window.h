// The main window: its creation, its state and its window procedure, which turns window
// messages into the engine's input reports, size and focus changes, full-screen toggling and
// quitting.
#pragma once

#include <cstdint>
#include <string>

#include "layers/os/Os_Messages.h"
#include "layers/os/Os_Window.h"

struct OsCursor;

// Header option flags that shape the window.
constexpr uint32_t kHeaderFlagFullscreen = 0x1;
constexpr uint32_t kHeaderFlagKeepAspect = 0x10;
constexpr uint32_t kHeaderFlagShowCursor = 0x20;
constexpr uint32_t kHeaderFlagResizable = 0x40;
constexpr uint32_t kHeaderFlagBorderless = 0x4000;

constexpr int kDisplayResetFrames = 10;
constexpr int kWindowCursorCount = 15;  // 0 arrow, 1 none, 2 cross, ... 14 size all

// Where the window procedure sends what it hears. The input system installs its own
// (Window_SetInput); until it does, the reports go nowhere.
class IWindowInput {
public:
    virtual ~IWindowInput() = default;
    virtual void OnKeyDown(int key, bool repeat) {}
    virtual void OnKeyUp(int key) {}
    virtual void OnChar(uint32_t codePoint) {}
    virtual void OnMouseDown(int button, int x, int y) {}
    virtual void OnMouseUp(int button, int x, int y) {}
    virtual void OnWheelUp() {}
    virtual void OnWheelDown() {}
    // The window mouse position of the input buffer.
    virtual void OnMouseMove(int x, int y) {}
    virtual void ClearKeyboard() {}
    virtual void ResetMouseButtons() {}
    // The program lost the focus to another application: pause event for the next frame.
    virtual void RegisterPause() {}
    virtual void CreateGamepadSlots() {}
    // A joystick or gamepad came or went.
    virtual void DevicesChanged(bool includeDirectInput) {}
};

void Window_SetInput(IWindowInput* input);  // null: reports go nowhere
IWindowInput& Window_Input();

struct WindowState {
    // Set before Window_Create from the game-data header, the game's options and the caption.
    uint32_t headerFlags = 0;
    bool optionsShowCursor = true;
    bool optionsAltEnterFullscreen = true;
    std::string caption;

    OsWindow* handle = nullptr;
    bool videoStarted = false;  // Window_Create started the video driver; Window_Destroy stops it
    OsWindowStyle style = OsWindowStyle::FixedFrame;
    bool alive = false;
    int requestedClientWidth = 0;
    int requestedClientHeight = 0;
    int windowWidth = 0;  // after adjustment for the frame
    int windowHeight = 0;

    bool fullscreen = false;
    bool deviceFullscreen = false;  // what the graphics device last reported
    int windowedWidth = 0;          // the size to return to when leaving full screen
    int windowedHeight = 0;
    bool ignoreNextSize = false;    // set by the display code around its own size changes
    bool sizeLocked = false;

    bool focus = false;
    bool sizing = false;
    int captureCount = 0;
    int pendingClientWidth = -1;    // recorded after a size change (-1 unknown)
    int pendingClientHeight = -1;
    bool sizeChanged = false;
    int displayResetCountdown = 0;  // run down by the frame loop

    bool rectangleSet = false;  // the game placed the window with window_set_rectangle

    int minWidth = 0;  // client-size limits set by the game; 0 or less: none
    int maxWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;

    int cursorConstant = 0;
    OsCursor* cursors[kWindowCursorCount] = {};
    OsCursor* currentCursor = nullptr;
    uint32_t colour = 0xFFFFFFFF;  // the window colour, 0xBBGGRR under an opaque alpha byte
};

WindowState& Window_State();
// The window colour (24 bits) that clears the screen where no room colour is drawn.
uint32_t Window_GetColour();
void Window_SetColour(uint32_t colour);

// Creates the main window with a client area of width x height, fitted to the screen.
// False (and no window) when it cannot be created.
bool Window_Create(int width, int height);
void Window_Destroy(OsWindow* window);

OsResult Window_Proc(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam);
void Window_OnKeyDown(int key, bool repeat);
void Window_OnKeyUp(int key);
void Window_OnMouseDown(uint32_t message, OsWParam wparam, OsLParam lparam);
void Window_OnMouseUp(uint32_t message, OsWParam wparam, OsLParam lparam);
OsResult Window_OnWheel(OsWParam wparam);

// Switches the full-screen flag; switching on remembers the windowed client size. The display
// code applies the change when the countdown runs out.
void Window_SetFullscreen(bool fullscreen);
