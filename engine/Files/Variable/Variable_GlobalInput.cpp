#include "Files/Variable/Variable_GlobalInput.h"

#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Value.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "Files/Variable/Variable_GlobalState.h"

namespace {

GlobalInputValues g_Input;

// A character code as UTF-8 text (codes beyond the Unicode range give "").
std::string EncodeUtf8(uint32_t code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

}  // namespace

GlobalInputValues& Variable_InputValues() {
    return g_Input;
}
void Variable_ClearInputValues() {
    g_Input = GlobalInputValues{};
}

bool GV_MouseX(CInstance*, int32_t, RValue* out) {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return Variable_GiveNumber(out, sources.mouseRoomX != nullptr ? sources.mouseRoomX() : 0);
}

bool GV_MouseY(CInstance*, int32_t, RValue* out) {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return Variable_GiveNumber(out, sources.mouseRoomY != nullptr ? sources.mouseRoomY() : 0);
}

bool GV_MouseButton(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, g_Input.mouseButton);
}
bool SV_MouseButton(CInstance*, int32_t, RValue* value) {
    g_Input.mouseButton = Variable_ToInt(value);
    return true;
}

bool GV_MouseLastbutton(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, g_Input.mouseLastButton);
}
bool SV_MouseLastbutton(CInstance*, int32_t, RValue* value) {
    g_Input.mouseLastButton = Variable_ToInt(value);
    return true;
}

bool GV_KeyboardKey(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, g_Input.keyboardKey);
}
bool SV_KeyboardKey(CInstance*, int32_t, RValue* value) {
    g_Input.keyboardKey = Variable_ToInt(value);
    return true;
}

bool GV_KeyboardLastkey(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, g_Input.keyboardLastKey);
}
bool SV_KeyboardLastkey(CInstance*, int32_t, RValue* value) {
    g_Input.keyboardLastKey = Variable_ToInt(value);
    return true;
}

bool GV_KeyboardLastchar(CInstance*, int32_t, RValue* out) {
    // No character typed yet reads as the empty text, not as a NUL character.
    const std::string text =
        g_Input.keyboardLastChar != 0 ? EncodeUtf8(g_Input.keyboardLastChar) : std::string();
    Variable_SetText(out, text.c_str());
    return true;
}

bool SV_KeyboardLastchar(CInstance*, int32_t, RValue* value) {
    const char* text = RValue_GetCString(value);
    if (text == nullptr) return true;
    g_Input.keyboardLastChar = static_cast<unsigned char>(text[0]);
    return true;
}

bool GV_KeyboardString(CInstance*, int32_t, RValue* out) {
    Variable_SetText(out, g_Input.keyboardString.c_str());
    return true;
}

bool SV_KeyboardString(CInstance*, int32_t, RValue* value) {
    const char* text = RValue_GetCString(value);
    g_Input.keyboardString = text != nullptr ? text : "";
    return true;
}

bool GV_CursorSprite(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().cursorSprite);
}
bool SV_CursorSprite(CInstance*, int32_t, RValue* value) {
    Variable_GlobalValues().cursorSprite = Variable_ToInt(value);
    return true;
}
