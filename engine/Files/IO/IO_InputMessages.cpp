// The two halves of the input state and the window messages' rules for the pending half.
#include <cstring>

#include "Files/IO/IO_InputInternal.h"

namespace {

IOInputState g_ioFrame;
IOPendingInput g_ioPending;
IOPointerRecord g_ioLivePointers[kIOPointerRecords];
bool g_ioFirstFrame = true;

// The code a message's key is stored under; -1 when the mapped code is outside 0-255.
int IOMappedKey(int code) {
    if (code < 0 || code >= kIOKeyCount) return -1;
    const int key = g_ioFrame.keyMap[code];
    return key >= 0 && key < kIOKeyCount ? key : -1;
}

constexpr int32_t kIOPointerDownLeft = static_cast<int32_t>(0x80000003u);
constexpr uint32_t kIOBackspace = 8;
constexpr uint32_t kIOFirstPrintable = 32;

}  // namespace

const IOInputState& IO_FrameState() { return g_ioFrame; }
IOInputState& IO_FrameStateForWrite() { return g_ioFrame; }
const IOPendingInput& IO_PendingState() { return g_ioPending; }
IOPendingInput& IO_PendingForWrite() { return g_ioPending; }

bool IO_TakeFirstFrame() {
    const bool first = g_ioFirstFrame;
    g_ioFirstFrame = false;
    return first;
}

IOPointerRecord* IO_LivePointers() { return g_ioLivePointers; }

void IO_CopyPointerBlock() { std::memcpy(g_ioFrame.pointers, g_ioLivePointers, sizeof(g_ioLivePointers)); }

void IO_OnKeyDown(int code, bool repeat) {
    const int key = IOMappedKey(code);
    if (key < 0) return;
    g_ioPending.previousKey = g_ioPending.currentKey;
    g_ioPending.lastKey = key;
    g_ioPending.currentKey = key;
    if (g_ioPending.keyDown[key] == 0 && !repeat) g_ioPending.keyPressed[key] = 1;
    g_ioPending.keyDown[key] = 1;
}

void IO_OnKeyUp(int code) {
    const int key = IOMappedKey(code);
    if (key < 0) return;
    if (key == g_ioPending.currentKey) {
        // A key still held from before takes over as the current key.
        const int previous = g_ioPending.previousKey;
        const bool previousHeld = previous != key && previous >= 0 && previous < kIOKeyCount &&
                                  g_ioPending.keyDown[previous] != 0;
        g_ioPending.currentKey = previousHeld ? previous : 0;
    }
    g_ioPending.keyDown[key] = 0;
    g_ioPending.keyReleased[key] = 1;
}

void IO_OnChar(uint32_t code) {
    g_ioPending.lastChar = code;
    int32_t& length = g_ioFrame.keyboardStringLength;
    uint32_t* text = g_ioPending.keyboardString;
    if (length >= kIOKeyboardStringMaxChars - 1) {
        // A full string restarts from its last character.
        text[0] = text[length - 1];
        length = 1;
    }
    if (code == kIOBackspace) {
        if (length > 0) --length;
    } else if (code >= kIOFirstPrintable) {
        text[length++] = code;
    }
    text[length] = 0;
}

void IO_OnMouseDown(int button, int x, int y) {
    if (button < 1 || button > kIOMouseButtons) return;
    g_ioPending.mouseLastButton = button;
    g_ioPending.mouseButton = button;
    if (g_ioPending.mouseDown[button - 1] == 0) g_ioPending.mousePressed[button - 1] = 1;
    g_ioPending.mouseDown[button - 1] = 1;
    if (button == 1) g_ioLivePointers[0] = {kIOPointerDownLeft, x, y, 0, 0};
}

void IO_OnMouseUp(int button, int x, int y) {
    if (button < 1 || button > kIOMouseButtons) return;
    g_ioPending.mouseButton = 0;
    g_ioPending.mouseDown[button - 1] = 0;
    g_ioPending.mousePressed[button - 1] = 0;  // a click within one frame leaves the release only
    g_ioPending.mouseReleased[button - 1] = 1;
    if (button == 1) {
        g_ioLivePointers[0].flags = 0;
        g_ioLivePointers[0].x = x;
        g_ioLivePointers[0].y = y;
    }
}

void IO_OnMouseMove(int x, int y) {
    g_ioPending.windowMouseX = x;
    g_ioPending.windowMouseY = y;
}

void IO_OnWheelUp() { g_ioPending.wheelUp = 1; }
void IO_OnWheelDown() { g_ioPending.wheelDown = 1; }
