// String.prototype's case mapping (the simple mappings of the Unicode character data, through
// utf8proc) and trim.
#include <utf8proc.h>

#include <string>

#include "Files/Code/Code_String.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/ScriptObjects/JS_String.h"
#include "Files/ScriptObjects/JS_String16.h"

namespace {

// The white space trim removes: exactly these code points.
bool StringCase_IsTrimSpace(int32_t codePoint) {
    switch (codePoint) {
        case 0x09: case 0x0A: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x2028: case 0x2029:
            return true;
        default: return false;
    }
}

// The simple case mapping of a code point. utf8proc maps ß (U+00DF) to ẞ (U+1E9E), though the
// Unicode character data gives ß no simple uppercase; it stays as it is.
int32_t StringCase_MapCodePoint(int32_t codePoint, bool upper) {
    if (!upper) return utf8proc_tolower(codePoint);
    return codePoint == 0xDF ? codePoint : utf8proc_toupper(codePoint);
}

void StringCase_Map(RValue* result, CInstance* self, bool upper) {
    ScopedRValue text;
    JS_String_ThisText(self, &text.value, false);
    const char* chars = RValue_GetCString(&text.value);
    UTF8_Reader reader{nullptr, chars != nullptr ? chars : ""};
    std::string mapped;
    while (const int32_t codePoint = reader.Next()) {
        UTF8_Append(mapped, static_cast<uint32_t>(StringCase_MapCodePoint(codePoint, upper)));
    }
    RValue_SetString(result, mapped.c_str());
}

}  // namespace

void JS_String_toLowerCase(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    StringCase_Map(result, self, false);
}

void JS_String_toUpperCase(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    StringCase_Map(result, self, true);
}

void JS_String_trim(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ScopedRValue text;
    JS_String_ThisText(self, &text.value, false);
    const char* chars = RValue_GetCString(&text.value);
    UTF8_Reader reader{nullptr, chars != nullptr ? chars : ""};
    std::string trimmed;
    size_t keep = 0;  // length up to the last character that is not white space
    bool started = false;
    while (const int32_t codePoint = reader.Next()) {
        const bool space = StringCase_IsTrimSpace(codePoint);
        if (!started && space) continue;
        started = true;
        UTF8_Append(trimmed, static_cast<uint32_t>(codePoint));
        if (!space) keep = trimmed.size();
    }
    trimmed.resize(keep);
    RValue_SetString(result, trimmed.c_str());
}
