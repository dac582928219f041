// Virtual keys: screen rectangles hit by the pointers act as keys or mouse buttons.
#include <cctype>
#include <cstring>
#include <string>

#include "Files/Base/Base_IniFile.h"
#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/IO/IO_InputInternal.h"

namespace {

VirtualKey g_virtualKeys[kIOVirtualKeyCount];
// Only the first 32 entries fit the hit mask.
constexpr int kVirtualKeyMaskBits = 32;
std::string g_virtualKeyTexture;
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

// The value of a builtin constant named by the text, ignoring case; 0 when there is none.
int32_t VirtualKeyConstant(const char* name) {
    const RValue* value = Code_Constant_FindNoCase(name);
    return value != nullptr ? RValue_ToInt32(value) : 0;
}

// "KEY": a "VK_" constant's low byte, 0 for "MB_" texts and texts starting with white space,
// else the code of the first character.
int32_t VirtualKeyParseKey(const char* text) {
    if (std::strncmp(text, "VK_", 3) == 0) return VirtualKeyConstant(text) & 0xFF;
    if (std::strncmp(text, "MB_", 3) == 0 || std::isspace(static_cast<unsigned char>(text[0])) != 0) return 0;
    return UTF8_Decode(&text);
}

// "BUTTON": an "MB_" constant's value, else 0.
int32_t VirtualKeyParseButton(const char* text) {
    return std::strncmp(text, "MB_", 3) == 0 ? VirtualKeyConstant(text) : 0;
}

}  // namespace

void IO_VirtualKeys_Load(const IniFile& ini) {
    const int count = ini.ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    g_virtualKeyTexture = ini.ReadString("IO_VIRTUAL_BUTTONS", "TEXTURE", "");
    for (int i = 0; i < count; ++i) {
        VirtualKey* key = IO_VirtualKey_FindFree();
        if (key == nullptr) break;  // the table is full: later buttons find no entry either
        const std::string section = "IO_BUTTON_" + std::to_string(i);
        const char* name = section.c_str();
        key->left = ini.ReadInt(name, "X", 0);
        key->top = ini.ReadInt(name, "Y", 0);
        key->width = ini.ReadInt(name, "W", 0);
        key->height = ini.ReadInt(name, "H", 0);
        key->u = ini.ReadInt(name, "U", 0);
        key->v = ini.ReadInt(name, "V", 0);
        key->right = key->left + key->width;
        key->bottom = key->top + key->height;
        key->key = VirtualKeyParseKey(ini.ReadString(name, "KEY", ""));
        key->button = VirtualKeyParseButton(ini.ReadString(name, "BUTTON", ""));
        key->flags = kVirtualKeyActive;
    }
}

const std::string& IO_VirtualKeys_TextureName() { return g_virtualKeyTexture; }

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
