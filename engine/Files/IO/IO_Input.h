// The input state block: keyboard and mouse state in two halves. The window procedure writes
// the pending half as messages arrive (through the IWindowInput that IO_Init installs); once per
// frame IO_StartFrame turns it into the frame half, with this frame's pressed and released
// edges, which builtins, events and gestures read. The block also holds the key map, the
// keyboard string, per-device mouse tables, the pointer block, the virtual keys and the
// recording and playback of the frame half ("-record" / "-playback").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IniFile;

constexpr int kIOKeyCount = 256;
constexpr int kIOMouseDevices = 10;
constexpr int kIOMouseButtons = 5;  // 1 left, 2 right, 3 middle, 4 and 5 the extra buttons
constexpr int kIOKeyboardStringCapacity = 1025;
constexpr int kIOKeyboardStringMaxChars = 1024;  // the most a set string holds
constexpr int kIOPointerRecords = 128;
constexpr int kIOVirtualKeyCount = 128;
// One "-record" frame record.
constexpr size_t kIOFrameRecordBytes = 5146;
constexpr int32_t kIOPointerDown = static_cast<int32_t>(0x80000000u);

struct IOPointerRecord {
    int32_t flags;  // bit 31 set while the pointer is down
    int32_t x;
    int32_t y;
    int32_t extra;
    int32_t zero;
};

struct VirtualKey {
    uint16_t flags;  // bit 0 active, bit 1 shown
    uint16_t id;     // the entry's own index
    int32_t left, top, right, bottom;
    int32_t width, height;
    int32_t u, v;
    int32_t key;     // key code; 0: the mouse button below
    int32_t button;  // 1-5
};
constexpr uint16_t kVirtualKeyActive = 0x1;
constexpr uint16_t kVirtualKeyShown = 0x2;

// The frame half.
struct IOInputState {
    uint32_t lastChar;
    uint32_t keyboardString[kIOKeyboardStringCapacity];
    int32_t keyboardStringLength;  // shared with the pending half
    int32_t lastKey;
    int32_t currentKey;
    uint8_t keyDown[kIOKeyCount];
    uint8_t keyReleased[kIOKeyCount];
    uint8_t keyPressed[kIOKeyCount];
    int32_t mouseLastButton[kIOMouseDevices];
    int32_t mouseButton[kIOMouseDevices];
    uint8_t mouseDown[kIOMouseDevices][kIOMouseButtons];
    uint8_t mouseReleased[kIOMouseDevices][kIOMouseButtons];
    uint8_t mousePressed[kIOMouseDevices][kIOMouseButtons];
    uint8_t wheelUp[kIOMouseDevices];
    uint8_t wheelDown[kIOMouseDevices];
    int32_t keyMap[kIOKeyCount];
    int32_t cursorScreenX, cursorScreenY;
    int32_t windowMouseX, windowMouseY;
    int32_t mouseX[kIOMouseDevices];
    int32_t mouseY[kIOMouseDevices];
    int32_t frameCounter;
    IOPointerRecord pointers[kIOPointerRecords];  // the main loop's copy of the live block
    uint32_t previousHitMask;                     // virtual keys hit in the previous frame
};

// The pending half: what the window messages wrote since the last frame (device 0 only).
struct IOPendingInput {
    uint8_t wheelUp;
    uint8_t wheelDown;
    uint32_t lastChar;
    uint32_t keyboardString[kIOKeyboardStringCapacity];
    int32_t previousKey;
    int32_t lastKey;
    int32_t currentKey;
    uint8_t keyDown[kIOKeyCount];
    uint8_t keyReleased[kIOKeyCount];
    uint8_t keyPressed[kIOKeyCount];
    int32_t mouseLastButton;
    int32_t mouseButton;
    uint8_t mouseDown[kIOMouseButtons];
    uint8_t mouseReleased[kIOMouseButtons];
    uint8_t mousePressed[kIOMouseButtons];
    int32_t windowMouseX;
    int32_t windowMouseY;
};

// "IO Init": clears the state, makes the key map the identity, opens the record or playback
// file the command line names, makes the virtual-key table and installs the window input.
void IO_Init();
// Game end: closes the record or playback file and frees the virtual-key table.
void IO_Shutdown();
// Empties the keyboard string, clears the keyboard and device 0's mouse state (both halves).
void IO_Clear();
void IO_ClearKeyboard();
void IO_ClearKey(int key);
void IO_ClearMouseDevice(int device);
void IO_ClearMouseButton(int button, int device);
// The per-frame input stage: edges cleared, then the playback record or the pending half with
// the virtual keys, then the record written.
void IO_StartFrame();
// The frame step's input stage: IO_StartFrame, then the platform group's per-frame tick.
void IO_InputStage();
// Makes IO_InputStage the frame step's input stage and clears the virtual keys at every room's end.
void IO_InstallInputStage();

bool IO_KeyDown(int key);
bool IO_KeyPressed(int key);
bool IO_KeyReleased(int key);
bool IO_ButtonDown(int button, int device);
bool IO_ButtonPressed(int button, int device);
bool IO_ButtonReleased(int button, int device);
bool IO_WheelUp(int device);
bool IO_WheelDown(int device);
// The code a key is stored under; mapped codes outside 0-255 are ignored by the messages.
int IO_KeyMap(int key);
void IO_SetKeyMap(int key, int mappedKey);
void IO_ResetKeyMap();
int IO_GetKey();
void IO_SetKey(int key);
int IO_GetLastKey();
void IO_SetLastKey(int key);
int IO_GetLastChar();
void IO_SetLastChar(int code);
// The keyboard string as UTF-8 (valid until the next call).
const char* IO_GetKeyboardString();
void IO_SetKeyboardString(const char* text);
int IO_GetMouseButton(int device);
void IO_SetMouseButton(int device, int button);
int IO_GetLastMouseButton(int device);
void IO_SetLastMouseButton(int device, int button);

// The window messages' rules for the pending half.
void IO_OnKeyDown(int code, bool repeat);
void IO_OnKeyUp(int code);
void IO_OnChar(uint32_t code);
void IO_OnMouseDown(int button, int x, int y);
void IO_OnMouseUp(int button, int x, int y);
void IO_OnMouseMove(int x, int y);
void IO_OnWheelUp();
void IO_OnWheelDown();

// The live pointer block the mouse messages write; the main loop copies it every frame.
IOPointerRecord* IO_LivePointers();
void IO_CopyPointerBlock();

// Virtual keys: screen rectangles that act as keys or mouse buttons.
VirtualKey* IO_VirtualKey_FindFree();
VirtualKey* IO_VirtualKey_At(int index);
void IO_VirtualKey_Delete(int index);
void IO_VirtualKeys_ClearAll();
// Reads the virtual buttons of "options.ini" (section "IO_VIRTUAL_BUTTONS" and one section
// "IO_BUTTON_%d" per button) into free entries; the texture name is kept.
void IO_VirtualKeys_Load(const IniFile& ini);
const std::string& IO_VirtualKeys_TextureName();
// Hit-tests the pointer records against the active keys with the window-to-GUI transform.
void IO_VirtualKeys_Update();
// The window-to-GUI transform the hit test uses (4 x 4, row vectors); the identity until set.
void IO_SetWindowToGUI(const float matrix[16]);

// One frame record: write the frame half, or read one into it (a short record is not applied).
void IO_RecordFrame();
void IO_PlaybackFrame();
// Opens the record (playback false) or playback file; "" closes it.
void IO_OpenRecordFile(const std::string& name, bool playback);

const IOInputState& IO_FrameState();
IOInputState& IO_FrameStateForWrite();
const IOPendingInput& IO_PendingState();

// The copy of the state block the main loop keeps before every frame.
constexpr size_t kIOInputStateBytes = 2560;
void IO_StorePreviousState();
const uint8_t* IO_StateBlock();
const uint8_t* IO_PreviousStateBlock();
