// String objects, the String constructor and the String.prototype methods that count UTF-16
// code units.
#include "Files/ScriptObjects/JS_String.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_String16.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSStringPrototype = nullptr;

namespace {

constexpr char kStringPrimitiveValue[] = "[[PrimitiveValue]]";
constexpr char kStringUTF16Value[] = "[[PrimitiveValue_UTF16]]";

// The one-unit strings the get-own hook hands out: a hook gives a bitwise copy without a
// reference of its own, so each string lives here, made on first use, until game end.
std::vector<RValue>& String_UnitTexts() {
    static std::vector<RValue> texts;
    return texts;
}

const RValue* String_UnitText(uint16_t unit) {
    std::vector<RValue>& texts = String_UnitTexts();
    if (texts.empty()) {
        texts.resize(0x10000);
        for (RValue& text : texts) RValue_SetUnset(&text);
    }
    RValue& text = texts[unit];
    if (RValue_KindOf(&text) == KIND_UNSET) {
        RValue_InitString(&text, JS_String_FromCharCodes(&unit, 1).c_str());
        text.flags = 0;
    }
    return &text;
}

// ToInteger truncated to 32 bits; values outside the range (infinities included) give -2^31.
int32_t String_IntegerArgument(const RValue* value) {
    const double number = F_JS_ToInteger(value);
    if (!(number >= -2147483648.0 && number < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(number);
}

const C_UTF16String* String_Units(QKObjectBase* object) {
    const int32_t id = Variable_FindInstanceName(kStringUTF16Value);
    const RValue* cell = id >= 0 ? JS_FindVariableCell(object, id) : nullptr;
    if (cell == nullptr || RValue_KindOf(cell) != KIND_PTR) return nullptr;
    return static_cast<const C_UTF16String*>(static_cast<COwnedObject*>(cell->owned));
}

// toString and valueOf: only a String object's own text.
void String_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    if (!JS_HasClass(self, "String")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const int32_t id = Variable_FindInstanceName(kStringPrimitiveValue);
    const RValue* cell = id >= 0 ? JS_FindVariableCell(Self_AsObject(self), id) : nullptr;
    if (cell != nullptr) RValue_CopyAssign(result, cell);
}

// The UTF-16 copy of S (the this text) for the unit-counting methods.
struct StringUnitsOfThis {
    explicit StringUnitsOfThis(const RValue* text)
        : units(RValue_GetCString(text) != nullptr ? RValue_GetCString(text) : "") {}
    C_UTF16String units;
};

void String_CharAtOrCode(RValue* result, CInstance* self, int32_t argc, RValue* args, bool code) {
    ScopedRValue text;
    if (!JS_String_ThisText(self, &text.value, true)) return;
    const int32_t position = String_IntegerArgument(JS_Argument(argc, args, 0));
    const int32_t unit = UTF16_CodeUnitAt(&text.value, position);
    if (code) {
        RValue_SetReal(result, unit);
        return;
    }
    const auto single = static_cast<uint16_t>(unit);
    RValue_SetString(result, JS_String_FromCharCodes(&single, 1).c_str());
}

void String_charAt(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    String_CharAtOrCode(result, self, argc, args, false);
}
void String_charCodeAt(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    String_CharAtOrCode(result, self, argc, args, true);
}

void String_concat(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ScopedRValue text;
    JS_String_ThisText(self, &text.value, false);
    const char* chars = RValue_GetCString(&text.value);
    std::string joined = chars != nullptr ? chars : "";
    for (int32_t i = 0; i < argc; ++i) {
        ScopedRValue part;
        if (F_JS_ToString(&part.value, &args[i]) != JS_STATUS_OK) return;
        const char* partChars = RValue_GetCString(&part.value);
        joined += partChars != nullptr ? partChars : "";
    }
    RValue_SetString(result, joined.c_str());
}

// A value's text, for a UTF-16 copy.
std::string String_TextOfValue(const RValue* value) {
    ScopedRValue text;
    F_JS_ToString(&text.value, value);
    const char* chars = RValue_GetCString(&text.value);
    return chars != nullptr ? chars : "";
}

void String_indexOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ScopedRValue text;
    JS_String_ThisText(self, &text.value, false);
    const StringUnitsOfThis subject(&text.value);
    const C_UTF16String needle(String_TextOfValue(JS_Argument(argc, args, 0)).c_str());
    int32_t start = argc >= 2 ? String_IntegerArgument(&args[1]) : 0;
    start = start < 0 ? 0 : (start > subject.units.length ? subject.units.length : start);
    RValue_SetReal(result, subject.units.IndexOf(&needle, start));
}

void String_lastIndexOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ScopedRValue text;
    JS_String_ThisText(self, &text.value, false);
    const StringUnitsOfThis subject(&text.value);
    const C_UTF16String needle(String_TextOfValue(JS_Argument(argc, args, 0)).c_str());
    const int32_t n = subject.units.length;
    const int32_t m = needle.length;
    // NaN reads as 0 here, not as the end.
    int64_t position = argc >= 2 ? String_IntegerArgument(&args[1]) : n;
    if (position > n - m) position = n - m;
    for (; position >= 0; --position) {
        if (m == 0 || std::memcmp(subject.units.units + position, needle.units,
                                  sizeof(uint16_t) * size_t(m)) == 0) {
            RValue_SetReal(result, static_cast<double>(position));
            return;
        }
    }
    RValue_SetReal(result, -1);
}

void String_localeCompare(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ScopedRValue text;
    JS_String_ThisText(self, &text.value, false);
    ScopedRValue other;
    F_JS_ToString(&other.value, JS_Argument(argc, args, 0));
    const char* a = RValue_GetCString(&text.value);
    const char* b = RValue_GetCString(&other.value);
    const int order = std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
    RValue_SetReal(result, order < 0 ? -1 : (order > 0 ? 1 : 0));
}

// slice (negative positions count from the end) and substring (clamped, in either order).
void String_Range(RValue* result, CInstance* self, int32_t argc, RValue* args, bool slice) {
    ScopedRValue text;
    JS_String_ThisText(self, &text.value, false);
    const StringUnitsOfThis subject(&text.value);
    const int32_t n = subject.units.length;
    const RValue* endArgument = JS_Argument(argc, args, 1);
    int64_t start = String_IntegerArgument(JS_Argument(argc, args, 0));
    int64_t end = RValue_KindOf(endArgument) == KIND_UNDEFINED ? n : String_IntegerArgument(endArgument);
    if (slice) {
        start = start < 0 ? (n + start > 0 ? n + start : 0) : (start < n ? start : n);
        end = end < 0 ? (n + end > 0 ? n + end : 0) : (end < n ? end : n);
        if (end <= start) end = start;
    } else {
        start = start < 0 ? 0 : (start > n ? n : start);
        end = end < 0 ? 0 : (end > n ? n : end);
        if (end < start) std::swap(start, end);
    }
    subject.units.ToUTF8(result, static_cast<int32_t>(start), static_cast<int32_t>(end - start));
}

void String_slice(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    String_Range(result, self, argc, args, true);
}
void String_substring(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    String_Range(result, self, argc, args, false);
}

}  // namespace

void JS_String_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ScopedRValue text;
    RValue_SetString(&text.value, "");
    if (argc > 0) {
        const int32_t status = F_JS_ToString(&text.value, &args[0]);
        if (status == JS_STATUS_EXCEPTION) return;
        if (status == JS_STATUS_FAILED) {
            JS_ThrowTypeError("Could not convert argument to a string in new String");
            return;
        }
    }
    JS_NewStringObject(result, &text.value);
}

void JS_String_FromCharCode(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::vector<uint16_t> units(static_cast<size_t>(argc));
    for (int32_t i = 0; i < argc; ++i) {
        ScopedRValue number;
        double value = 0;
        if (F_JS_ToNumber(&number.value, &args[i], false) == JS_STATUS_OK) {
            value = RValue_ToReal(&number.value);
        }
        if (!std::isfinite(value)) value = 0;
        const double truncated = std::trunc(value);
        units[size_t(i)] = static_cast<uint16_t>(static_cast<int64_t>(std::fmod(truncated, 65536.0)));
    }
    RValue_SetString(result, JS_String_FromCharCodes(units.data(), argc).c_str());
}

std::string JS_String_FromCharCodes(const uint16_t* units, int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t unit = units[i];
        if (unit == 0) break;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
            const uint32_t next = units[i + 1];
            if (next >= 0xDC00 && next <= 0xDFFF) {
                unit = ((unit - 0xD800) << 10) + (next - 0xDC00) + 0x10000;
                ++i;
            } else {
                // The waiting high surrogate is dropped; the next unit stands by itself.
                continue;
            }
        }
        UTF8_Append(text, unit);
    }
    return text;
}

void JS_NewStringObject(RValue* out, const RValue* text) {
    QKObjectBase* object = JS_NewPlainObject();
    const RValue made = JS_ObjectValue(object);
    RValue_CopyAssign(out, &made);
    JS_SetPrototype(object, g_JSStringPrototype);
    object->m_className = "String";
    object->m_getOwnProperty = String_GetOwnProperty;
    ScopedRValue primitive;
    RValue_CopyAssign(&primitive.value, text);
    if (RValue_KindOf(&primitive.value) != KIND_STRING) RValue_SetString(&primitive.value, "");
    object->AddRValue(kStringPrimitiveValue, &primitive.value, 0);
    const char* chars = RValue_GetCString(&primitive.value);
    auto* units = new C_UTF16String(chars != nullptr ? chars : "");
    object->AddPtr(kStringUTF16Value, units, RVALUE_FLAG_OWNED_POINTER);
    for (int32_t i = 0; i < units->length; ++i) {
        object->AddRValue(JSIndexName(static_cast<uint32_t>(i)).text, &g_UndefinedValue, JS_ATTR_ALL);
    }
    object->AddReal("length", units->length, 0);
}

void String_GetOwnProperty(QKObjectBase* object, RValue* out, const char* name) {
    const int32_t id = Variable_FindInstanceName(name);
    if (const RValue* cell = id >= 0 ? JS_FindVariableCell(object, id) : nullptr) {
        const uint32_t kind = RValue_KindOf(cell);
        if (kind != KIND_UNDEFINED && kind != KIND_UNSET) {
            *out = *cell;
            return;
        }
    }
    RValue nameValue;
    RValue_InitString(&nameValue, name);
    nameValue.flags = 0;
    const int32_t position = String_IntegerArgument(&nameValue);
    RValue_Free(&nameValue);
    const JSIndexName canonical(static_cast<uint32_t>(position < 0 ? -int64_t{position} : position));
    if (std::strcmp(canonical.text, name) != 0) {
        RValue_SetUnset(out);
        return;
    }
    const C_UTF16String* units = String_Units(object);
    if (units != nullptr && position < units->length) {
        *out = *String_UnitText(units->units[position]);
        out->flags = RVALUE_FLAG_ENUMERABLE;
        return;
    }
    RValue_InitUndefined(out);
}

bool JS_String_ThisText(CInstance* self, RValue* out, bool raiseOnFailure) {
    QKObjectBase* object = Self_AsObject(self);
    const RValue thisValue = object != nullptr ? JS_ObjectValue(object) : g_UndefinedValue;
    const int32_t status = F_JS_ToString(out, &thisValue);
    if (status == JS_STATUS_FAILED && raiseOnFailure) JS_ThrowTypeError("NoMessage");
    if (status != JS_STATUS_OK && RValue_KindOf(out) != KIND_STRING) RValue_SetString(out, "");
    return status == JS_STATUS_OK;
}

void JS_SetupString() {
    QKObjectBase* prototype = JS_NewPlainObject();
    prototype->m_className = "[[String]]";
    prototype->AddReal("length", 0, 0);
    prototype->AddString(kStringPrimitiveValue, "", 0);
    g_JSStringPrototype = prototype;

    static const struct {
        const char* name;
        QKBuiltinRoutine routine;
        int32_t length;
    } kMethods[] = {
        {"toString", String_toString, 0},
        {"valueOf", String_toString, 0},
        {"charAt", String_charAt, 1},
        {"charCodeAt", String_charCodeAt, 1},
        {"concat", String_concat, 1},
        {"indexOf", String_indexOf, 1},
        {"lastIndexOf", String_lastIndexOf, 1},
        {"localeCompare", String_localeCompare, 1},
        {"match", JS_String_match, 1},
        {"replace", JS_String_replace, 2},
        {"search", JS_String_search, 1},
        {"slice", String_slice, 2},
        {"split", JS_String_split, 2},
        {"substring", String_substring, 2},
        {"toLowerCase", JS_String_toLowerCase, 0},
        {"toLocaleLowerCase", JS_Unimplemented, 0},
        {"toUpperCase", JS_String_toUpperCase, 0},
        {"toLocaleUpperCase", JS_Unimplemented, 0},
        {"trim", JS_String_trim, 0},
    };
    for (const auto& method : kMethods) {
        JS_AddNativeMethod(prototype, method.name, method.routine, method.length, JS_ATTR_METHOD);
    }

    CScriptRef* constructor = JS_NewConstructor(JS_StringCall, JS_String_Construct, 1);
    JS_AddNativeMethod(constructor, "fromCharCode", JS_String_FromCharCode, 1, 0);
    JS_InstallConstructor(prototype, constructor, 0, "String");
}

void JS_String_ReleaseGlobals() {
    g_JSStringPrototype = nullptr;
    for (RValue& text : String_UnitTexts()) RValue_Free(&text);
    String_UnitTexts().clear();
}
