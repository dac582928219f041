// Virtual keys: screen rectangles hit by the pointers act as keys or mouse buttons.
#include <cstring>

#include "Files/IO/IO_InputInternal.h"

namespace {

VirtualKey g_virtualKeys[kIOVirtualKeyCount];
// Only the first 32 entries fit the hit mask.
constexpr int kVirtualKeyMaskBits = 32;
float g_windowToGUI[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool VirtualKeyIsActive(const VirtualKey& key) { return (key.flags & kVirtualKeyActive) != 0; }

// Sets the bits of the active keys under one pointer, given in window pixels.
uint32_t VirtualKeyHits(int32_t x, int32_t y) {
    const float* m = g_windowToGUI;
    const auto gx = static_cast<int32_t>(m[0] * x + m[4] * y + m[12]);
    const auto gy = static_cast<int32_t>(m[1] * x + m[5] * y + m[13]);
    uint32_t mask = 0;
    for (int i = 0; i < kVirtualKeyMaskBits; ++i) {
        const VirtualKey& key = g_virtualKeys[i];
        if (VirtualKeyIsActive(key) && key.left <= gx && gx < key.right && key.top <= gy && gy < key.bottom) {
            mask |= 1u << i;
        }
    }
    return mask;
}

void VirtualKeyApply(IOInputState& frame, const VirtualKey& key, bool hit, bool changed) {
    uint8_t* down = nullptr;
    uint8_t* pressed = nullptr;
    uint8_t* released = nullptr;
    if (key.key != 0) {
        if (key.key < 0 || key.key >= kIOKeyCount) return;
        down = &frame.keyDown[key.key];
        pressed = &frame.keyPressed[key.key];
        released = &frame.keyReleased[key.key];
    } else {
        if (key.button < 1 || key.button > kIOMouseButtons) return;
        down = &frame.mouseDown[0][key.button - 1];
        pressed = &frame.mousePressed[0][key.button - 1];
        released = &frame.mouseReleased[0][key.button - 1];
    }
    *pressed |= static_cast<uint8_t>(hit && changed);
    *down |= static_cast<uint8_t>(hit && !changed);
    *released |= static_cast<uint8_t>(!hit && changed);
}

}  // namespace

void IO_VirtualKeys_EnsureTable() {
    for (int i = 0; i < kIOVirtualKeyCount; ++i) g_virtualKeys[i].id = static_cast<uint16_t>(i);
}

VirtualKey* IO_VirtualKey_FindFree() {
    IO_VirtualKeys_EnsureTable();
    for (VirtualKey& key : g_virtualKeys) {
        if (!VirtualKeyIsActive(key)) return &key;
    }
    return nullptr;
}

VirtualKey* IO_VirtualKey_At(int index) {
    return index >= 0 && index < kIOVirtualKeyCount ? &g_virtualKeys[index] : nullptr;
}

void IO_VirtualKey_Delete(int index) {
    if (index >= 0 && index < kIOVirtualKeyCount) g_virtualKeys[index].flags = 0;
}

void IO_VirtualKeys_ClearAll() {
    for (VirtualKey& key : g_virtualKeys) key.flags = 0;
}

void IO_SetWindowToGUI(const float matrix[16]) { std::memcpy(g_windowToGUI, matrix, sizeof(g_windowToGUI)); }

void IO_VirtualKeys_Update() {
    IOInputState& frame = IO_FrameStateForWrite();
    uint32_t mask = 0;
    for (IOPointerRecord& pointer : frame.pointers) {
        if ((pointer.flags & kIOPointerDown) == 0) continue;
        mask |= VirtualKeyHits(pointer.x, pointer.y);
        pointer.flags = 0;
    }
    const uint32_t changedBits = mask ^ frame.previousHitMask;
    for (int i = 0; i < kVirtualKeyMaskBits; ++i) {
        const VirtualKey& key = g_virtualKeys[i];
        if (!VirtualKeyIsActive(key)) continue;
        VirtualKeyApply(frame, key, ((mask >> i) & 1u) != 0, ((changedBits >> i) & 1u) != 0);
    }
    frame.previousHitMask = mask;
}
