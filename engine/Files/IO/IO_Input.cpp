#include "Files/IO/IO_Input.h"

#include <cstring>

#include "Files/Function/Function_UTF8.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/IO/IO_Events.h"
#include "Files/IO/IO_Gamepad.h"
#include "Files/IO/IO_InputInternal.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Cursor.h"
#include "layers/os/Os_Keys.h"

namespace {

constexpr int kIOKeyLeftShift = 160;
constexpr int kIOKeyRightShift = 161;

uint8_t g_state[kIOInputStateBytes];
uint8_t g_previous[kIOInputStateBytes];

// Forwards the window procedure's reports to the pending half.
class CIOWindowInput : public IWindowInput {
public:
    void OnKeyDown(int key, bool repeat) override { IO_OnKeyDown(key, repeat); }
    void OnKeyUp(int key) override { IO_OnKeyUp(key); }
    void OnChar(uint32_t codePoint) override { IO_OnChar(codePoint); }
    void OnMouseDown(int button, int x, int y) override { IO_OnMouseDown(button, x, y); }
    void OnMouseUp(int button, int x, int y) override { IO_OnMouseUp(button, x, y); }
    void OnWheelUp() override { IO_OnWheelUp(); }
    void OnWheelDown() override { IO_OnWheelDown(); }
    void OnMouseMove(int x, int y) override { IO_OnMouseMove(x, y); }
    void ClearKeyboard() override { IO_ClearKeyboard(); }
    void ResetMouseButtons() override { IO_ClearMouseDevice(0); }
    void RegisterPause() override { PauseEvent_Register(); }
    void DevicesChanged(bool includeDirectInput) override {
        if (includeDirectInput) IO_JoystickRequestDetect();
    }
};

CIOWindowInput g_windowInput;

bool IOValidKey(int key) { return key >= 0 && key < kIOKeyCount; }
bool IOValidDevice(int device) { return device >= 0 && device < kIOMouseDevices; }
bool IOValidButton(int button) { return button >= 1 && button <= kIOMouseButtons; }

void IOClearDeviceButtons(IOInputState& frame, int device) {
    std::memset(frame.mouseDown[device], 0, kIOMouseButtons);
    std::memset(frame.mousePressed[device], 0, kIOMouseButtons);
    std::memset(frame.mouseReleased[device], 0, kIOMouseButtons);
}

// The pending half starts as a copy of the frame half on the process's first frame.
void IOCopyFrameToPending(const IOInputState& frame, IOPendingInput& pending) {
    pending.lastChar = frame.lastChar;
    std::memcpy(pending.keyboardString, frame.keyboardString, sizeof(pending.keyboardString));
    pending.lastKey = frame.lastKey;
    pending.currentKey = frame.currentKey;
    std::memcpy(pending.keyDown, frame.keyDown, kIOKeyCount);
    std::memcpy(pending.keyReleased, frame.keyReleased, kIOKeyCount);
    std::memcpy(pending.keyPressed, frame.keyPressed, kIOKeyCount);
    pending.mouseLastButton = frame.mouseLastButton[0];
    pending.mouseButton = frame.mouseButton[0];
    std::memcpy(pending.mouseDown, frame.mouseDown[0], kIOMouseButtons);
    std::memcpy(pending.mouseReleased, frame.mouseReleased[0], kIOMouseButtons);
    std::memcpy(pending.mousePressed, frame.mousePressed[0], kIOMouseButtons);
    pending.wheelUp = frame.wheelUp[0];
    pending.wheelDown = frame.wheelDown[0];
}

// Window messages carry only the undivided shift code: the two sides are polled.
void IOPollShiftKey(int key, const IOInputState& frame, IOPendingInput& pending) {
    if (Os_IsVirtualKeyDown(key)) {
        pending.keyDown[key] = 1;
        pending.keyReleased[key] = 0;
        if (frame.keyDown[key] == 0) pending.keyPressed[key] = 1;
    } else {
        pending.keyDown[key] = 0;
        pending.keyPressed[key] = 0;
        if (frame.keyDown[key] != 0) pending.keyReleased[key] = 1;
    }
}

void IOPendingToFrame() {
    IOInputState& frame = IO_FrameStateForWrite();
    IOPendingInput& pending = IO_PendingForWrite();
    if (IO_TakeFirstFrame()) IOCopyFrameToPending(frame, pending);
    Os_GetCursorScreenPosition(frame.cursorScreenX, frame.cursorScreenY);
    frame.windowMouseX = frame.mouseX[0] = frame.pointers[0].x = pending.windowMouseX;
    frame.windowMouseY = frame.mouseY[0] = frame.pointers[0].y = pending.windowMouseY;
    frame.pointers[0].extra = 0;
    IOPollShiftKey(kIOKeyLeftShift, frame, pending);
    IOPollShiftKey(kIOKeyRightShift, frame, pending);

    frame.lastChar = pending.lastChar;
    std::memcpy(frame.keyboardString, pending.keyboardString, sizeof(frame.keyboardString));
    frame.lastKey = pending.lastKey;
    frame.currentKey = pending.currentKey;
    std::memcpy(frame.keyDown, pending.keyDown, kIOKeyCount);
    for (int key = 0; key < kIOKeyCount; ++key) {
        frame.keyPressed[key] |= pending.keyPressed[key];
        frame.keyReleased[key] |= pending.keyReleased[key];
    }
    frame.mouseLastButton[0] = pending.mouseLastButton;
    frame.mouseButton[0] = pending.mouseButton;
    std::memcpy(frame.mouseDown[0], pending.mouseDown, kIOMouseButtons);
    frame.wheelUp[0] = pending.wheelUp;
    frame.wheelDown[0] = pending.wheelDown;
    for (int b = 0; b < kIOMouseButtons; ++b) {
        frame.mousePressed[0][b] |= pending.mousePressed[b];
        frame.mouseReleased[0][b] |= pending.mouseReleased[b];
    }

    std::memset(pending.keyPressed, 0, kIOKeyCount);
    std::memset(pending.keyReleased, 0, kIOKeyCount);
    std::memset(pending.mousePressed, 0, kIOMouseButtons);
    std::memset(pending.mouseReleased, 0, kIOMouseButtons);
    pending.wheelUp = 0;
    pending.wheelDown = 0;
}

}  // namespace

void IO_Init() {
    std::memset(IO_FrameStateForWrite().pointers, 0, sizeof(IOInputState::pointers));
    IO_Clear();
    IO_ResetKeyMap();
    const CommandLineOptions& options = Options_Get();
    if (options.playback && !options.playbackFile.empty()) {
        IO_OpenRecordFile(options.playbackFile, true);
    } else if (options.recording && !options.recordFile.empty()) {
        IO_OpenRecordFile(options.recordFile, false);
    }
    IO_VirtualKeys_EnsureTable();
    Gamepad_InitSlots(!options.noDirectInput);
    Window_SetInput(&g_windowInput);
}

void IO_Shutdown() {
    IO_OpenRecordFile("", false);
    IO_VirtualKeys_ClearAll();
    IO_ResetEventState();
    Gamepad_Shutdown();
    Window_SetInput(nullptr);
}

void IO_Clear() {
    IOInputState& frame = IO_FrameStateForWrite();
    IOPendingInput& pending = IO_PendingForWrite();
    frame.keyboardStringLength = 0;
    frame.keyboardString[0] = 0;
    pending.keyboardString[0] = 0;
    IO_ClearKeyboard();
    IO_ClearMouseDevice(0);
}

void IO_ClearKeyboard() {
    IOInputState& frame = IO_FrameStateForWrite();
    IOPendingInput& pending = IO_PendingForWrite();
    frame.lastChar = pending.lastChar = 0;
    frame.lastKey = pending.lastKey = 0;
    frame.currentKey = pending.currentKey = 0;
    for (uint8_t* keys : {frame.keyDown, frame.keyPressed, frame.keyReleased, pending.keyDown, pending.keyPressed,
                          pending.keyReleased}) {
        std::memset(keys, 0, kIOKeyCount);
    }
}

void IO_ClearKey(int key) {
    if (!IOValidKey(key)) return;
    IOInputState& frame = IO_FrameStateForWrite();
    IOPendingInput& pending = IO_PendingForWrite();
    frame.keyDown[key] = frame.keyPressed[key] = frame.keyReleased[key] = 0;
    pending.keyDown[key] = pending.keyPressed[key] = pending.keyReleased[key] = 0;
}

void IO_ClearMouseDevice(int device) {
    if (!IOValidDevice(device)) return;
    IOInputState& frame = IO_FrameStateForWrite();
    frame.mouseLastButton[device] = frame.mouseButton[device] = 0;
    IOClearDeviceButtons(frame, device);
    frame.wheelUp[device] = frame.wheelDown[device] = 0;
    if (device != 0) return;
    IOPendingInput& pending = IO_PendingForWrite();
    pending.mouseLastButton = pending.mouseButton = 0;
    std::memset(pending.mouseDown, 0, kIOMouseButtons);
    std::memset(pending.mousePressed, 0, kIOMouseButtons);
    std::memset(pending.mouseReleased, 0, kIOMouseButtons);
    pending.wheelUp = pending.wheelDown = 0;
}

void IO_ClearMouseButton(int button, int device) {
    if (!IOValidButton(button) || !IOValidDevice(device)) return;
    IOInputState& frame = IO_FrameStateForWrite();
    const int b = button - 1;
    frame.mouseDown[device][b] = frame.mousePressed[device][b] = frame.mouseReleased[device][b] = 0;
    if (device != 0) return;
    IOPendingInput& pending = IO_PendingForWrite();
    pending.mouseDown[b] = pending.mousePressed[b] = pending.mouseReleased[b] = 0;
}

void IO_StartFrame() {
    IOInputState& frame = IO_FrameStateForWrite();
    ++frame.frameCounter;
    std::memset(frame.keyPressed, 0, kIOKeyCount);
    std::memset(frame.keyReleased, 0, kIOKeyCount);
    std::memset(frame.mousePressed, 0, sizeof(frame.mousePressed));
    std::memset(frame.mouseReleased, 0, sizeof(frame.mouseReleased));
    std::memset(frame.wheelUp, 0, sizeof(frame.wheelUp));
    std::memset(frame.wheelDown, 0, sizeof(frame.wheelDown));
    if (IO_IsPlayingBack()) {
        IO_PlaybackFrame();
    } else {
        IOPendingToFrame();
        Gamepad_FramePoll();
        IO_VirtualKeys_Update();
    }
    if (IO_IsRecording()) IO_RecordFrame();
}

void IO_InputStage() {
    IO_StartFrame();
    VantorFunctions_Tick();
}

void IO_InstallInputStage() {
    RunStepHooks hooks;
    hooks.inputUpdate = IO_InputStage;
    Run_SetStepHooks(hooks);
    IO_InstallEventPasses();
    RoomSwitchServices services;
    services.clearVirtualKeys = IO_VirtualKeys_ClearAll;
    services.resetGamepads = Gamepad_AnnounceAll;
    Run_SetRoomSwitchServices(services);
}

bool IO_KeyDown(int key) { return IOValidKey(key) && IO_FrameState().keyDown[key] != 0; }
bool IO_KeyPressed(int key) { return IOValidKey(key) && IO_FrameState().keyPressed[key] != 0; }
bool IO_KeyReleased(int key) { return IOValidKey(key) && IO_FrameState().keyReleased[key] != 0; }

bool IO_ButtonDown(int button, int device) {
    return IOValidButton(button) && IOValidDevice(device) && IO_FrameState().mouseDown[device][button - 1] != 0;
}
bool IO_ButtonPressed(int button, int device) {
    return IOValidButton(button) && IOValidDevice(device) && IO_FrameState().mousePressed[device][button - 1] != 0;
}
bool IO_ButtonReleased(int button, int device) {
    return IOValidButton(button) && IOValidDevice(device) && IO_FrameState().mouseReleased[device][button - 1] != 0;
}
bool IO_WheelUp(int device) { return IOValidDevice(device) && IO_FrameState().wheelUp[device] != 0; }
bool IO_WheelDown(int device) { return IOValidDevice(device) && IO_FrameState().wheelDown[device] != 0; }

int IO_KeyMap(int key) { return IOValidKey(key) ? IO_FrameState().keyMap[key] : 0; }
void IO_SetKeyMap(int key, int mappedKey) {
    if (IOValidKey(key)) IO_FrameStateForWrite().keyMap[key] = mappedKey;
}
void IO_ResetKeyMap() {
    for (int key = 0; key < kIOKeyCount; ++key) IO_FrameStateForWrite().keyMap[key] = key;
}

int IO_GetKey() { return IO_FrameState().currentKey; }
void IO_SetKey(int key) {
    if (key < kIOKeyCount) IO_FrameStateForWrite().currentKey = key;
}
int IO_GetLastKey() { return IO_FrameState().lastKey; }
void IO_SetLastKey(int key) {
    IO_FrameStateForWrite().lastKey = key;
    IO_PendingForWrite().lastKey = key;
    IO_PendingForWrite().currentKey = 0;
}
int IO_GetLastChar() { return static_cast<int>(IO_FrameState().lastChar); }
void IO_SetLastChar(int code) {
    const auto value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(code & 0xFF)));
    IO_FrameStateForWrite().lastChar = value;
    IO_PendingForWrite().lastChar = value;
}

const char* IO_GetKeyboardString() {
    static std::string text;
    text.clear();
    for (const uint32_t* c = IO_FrameState().keyboardString; *c != 0; ++c) UTF8_Append(text, *c);
    return text.c_str();
}

void IO_SetKeyboardString(const char* text) {
    IOInputState& frame = IO_FrameStateForWrite();
    int32_t length = 0;
    if (text != nullptr) {
        for (const char* p = text; length < kIOKeyboardStringMaxChars;) {
            const int32_t code = UTF8_Decode(&p);
            if (code == 0) break;
            frame.keyboardString[length++] = static_cast<uint32_t>(code);
        }
    }
    frame.keyboardString[length] = 0;
    frame.keyboardStringLength = length;
    std::memcpy(IO_PendingForWrite().keyboardString, frame.keyboardString, sizeof(frame.keyboardString));
}

int IO_GetMouseButton(int device) { return IOValidDevice(device) ? IO_FrameState().mouseButton[device] : 0; }
void IO_SetMouseButton(int device, int button) {
    if (IOValidDevice(device) && IOValidButton(button)) IO_FrameStateForWrite().mouseButton[device] = button;
}
int IO_GetLastMouseButton(int device) {
    return IOValidDevice(device) ? IO_FrameState().mouseLastButton[device] : 0;
}
void IO_SetLastMouseButton(int device, int button) {
    if (IOValidDevice(device) && IOValidButton(button)) IO_FrameStateForWrite().mouseLastButton[device] = button;
}

void IO_StorePreviousState() { std::memcpy(g_previous, g_state, sizeof g_state); }
const uint8_t* IO_StateBlock() { return g_state; }
const uint8_t* IO_PreviousStateBlock() { return g_previous; }
