// Conversions of values to native types and the builtin argument readers.
//
// Pointers are full width in this process: where a pointer value meets a 64-bit integer
// (int64 of a pointer, a pointer from an int64, a pointer-or-int argument holding an int64),
// all 64 bits are kept so that addresses and handles survive the round trip.
#include "Files/Code/Code_Convert.h"

#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Platform/MemoryManager.h"

namespace {

int32_t LowBits32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

int64_t PointerBits(const void* pointer) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
}

void* PointerFromBits(int64_t bits) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(bits));
}

// A string without a record or without text converts to the zero of the target silently.
bool HasText(const RValue* value) { return RValue_GetCString(value) != nullptr; }

// Number conversion of an object into out: true when out holds a number to convert again.
// An object without a number raises the incorrect-type message of the target named by
// targetName ("I32", "I64", "REAL"); a pending script exception raises nothing more.
bool ObjectToNumber(const RValue* object, RValue* out, const char* targetName) {
    const int32_t status = F_JS_ToNumber(out, object, false);
    if (status == JS_STATUS_OK && RValue_KindOf(out) != KIND_OBJECT) return true;
    if (status != JS_STATUS_EXCEPTION) {
        Code_Error("%s argument incorrect type %d", targetName, static_cast<int>(KIND_OBJECT));
    }
    return false;
}

}  // namespace

bool RValue_ToBool(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: return value->real > 0.5;
        case KIND_STRING: {
            if (!HasText(value)) return false;
            bool result = false;
            if (String_ToBool(RValue_GetCString(value), &result)) return result;
            Code_Error("unable to convert string \"%s\" to bool", RValue_GetCString(value));
            return false;
        }
        case KIND_ARRAY: Code_Error("bool argument is array"); return false;
        case KIND_PTR: Code_Error("bool argument is ptr"); return false;
        case KIND_UNDEFINED: return false;
        case KIND_OBJECT: return value->object != nullptr;
        case KIND_INT32: return value->i32 > 0;
        case KIND_INT64: return value->i64 > 0;
        case KIND_UNSET: Code_Error("bool argument is unset"); return false;
        default:
            Code_Error("bool argument incorrect type %d", static_cast<int>(RValue_KindOf(value)));
            return false;
    }
}

int32_t RValue_ToInt32(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: return Real_TruncateToInt32(value->real);
        case KIND_STRING: {
            if (!HasText(value)) return 0;
            int32_t result = 0;
            if (String_ToInt32(RValue_GetCString(value), &result)) return result;
            Code_Error("unable to convert string \"%s\" to integer", RValue_GetCString(value));
            return 0;
        }
        case KIND_ARRAY: Code_Error("I32 argument is array"); return 0;
        case KIND_PTR: return LowBits32(PointerBits(value->ptr));
        case KIND_UNDEFINED: Code_Error("I32 argument is undefined"); return 0;
        case KIND_OBJECT: {
            ScopedRValue number;
            if (!ObjectToNumber(value, &number.value, "I32")) return 0;
            return RValue_ToInt32(&number.value);
        }
        case KIND_INT32: return value->i32;
        case KIND_INT64: return LowBits32(value->i64);
        case KIND_UNSET: Code_Error("I32 argument is unset"); return 0;
        default:
            Code_Error("I32 argument incorrect type %d", static_cast<int>(RValue_KindOf(value)));
            return 0;
    }
}

int64_t RValue_ToInt64(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: return Real_TruncateToInt64(value->real);
        case KIND_STRING: {
            if (!HasText(value)) return 0;
            int64_t result = 0;
            if (String_ToInt64(RValue_GetCString(value), &result)) return result;
            Code_Error("unable to convert string \"%s\" to int64", RValue_GetCString(value));
            return 0;
        }
        case KIND_ARRAY: Code_Error("INT64 argument is array"); return 0;
        case KIND_PTR: return PointerBits(value->ptr);
        case KIND_UNDEFINED: Code_Error("I64 argument is undefined"); return 0;
        case KIND_OBJECT: {
            ScopedRValue number;
            if (!ObjectToNumber(value, &number.value, "I64")) return 0;
            return RValue_ToInt64(&number.value);
        }
        case KIND_INT32: return value->i32;
        case KIND_INT64: return value->i64;
        case KIND_UNSET: Code_Error("I64 argument is unset"); return 0;
        default:
            Code_Error("I64 argument incorrect type %d", static_cast<int>(RValue_KindOf(value)));
            return 0;
    }
}

double RValue_ToReal(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: return value->real;
        case KIND_STRING: {
            if (!HasText(value)) return 0.0;
            double result = 0.0;
            if (String_ToReal(RValue_GetCString(value), &result)) return result;
            Code_Error("unable to convert string \"%s\" to number", RValue_GetCString(value));
            return 0.0;
        }
        case KIND_ARRAY: Code_Error("REAL argument is array"); return 0.0;
        case KIND_PTR: return static_cast<double>(PointerBits(value->ptr));
        case KIND_UNDEFINED: Code_Error("REAL argument is undefined"); return 0.0;
        case KIND_OBJECT: {
            ScopedRValue number;
            if (!ObjectToNumber(value, &number.value, "REAL")) return 0.0;
            return RValue_ToReal(&number.value);
        }
        case KIND_INT32: return static_cast<double>(value->i32);
        case KIND_INT64: return static_cast<double>(value->i64);
        case KIND_UNSET: Code_Error("REAL argument is unset"); return 0.0;
        default:
            Code_Error("REAL argument incorrect type %d", static_cast<int>(RValue_KindOf(value)));
            return 0.0;
    }
}

void* RValue_ToPointer(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: return PointerFromBits(Real_TruncateToInt64(value->real));
        case KIND_STRING: {
            // Base-16 text; a text that does not parse gives null.
            if (!HasText(value)) return nullptr;
            const unsigned long long bits = std::strtoull(RValue_GetCString(value), nullptr, 16);
            return PointerFromBits(static_cast<int64_t>(bits));
        }
        case KIND_ARRAY: Code_Error("PTR argument is array"); return nullptr;
        case KIND_PTR: return value->ptr;
        case KIND_UNDEFINED: Code_Error("PTR argument is undefined"); return nullptr;
        case KIND_OBJECT: return value->object;
        case KIND_INT32: return PointerFromBits(value->i32);
        case KIND_INT64: return PointerFromBits(value->i64);
        case KIND_UNSET: Code_Error("PTR argument is unset"); return nullptr;
        default:
            Code_Error("PTR argument incorrect type %d", static_cast<int>(RValue_KindOf(value)));
            return nullptr;
    }
}

// ---- Argument readers ----

namespace {

// What each reader's message says it expected.
constexpr const char* kExpectBoolean = "Boolean (QKGB)";
constexpr const char* kExpectFloat = "Number (QKGF)";
constexpr const char* kExpectInt32 = "Number (QKGI32)";
constexpr const char* kExpectInt64 = "Number";
constexpr const char* kExpectPtrOrInt = "Number or Pointer";
constexpr const char* kExpectReal = "Number (QKGR)";
constexpr const char* kExpectUint32 = "Number (QKGU32)";
constexpr const char* kExpectString = "String (QKGS)";

void RaiseIncorrectType(const RValue* value, int32_t index, const char* expected) {
    Code_Error("%s argument %d incorrect type (%s) expecting a %s", Function_CurrentBuiltinName(),
               index + 1, RValue_KindName(value), expected);
}

// A string the numeric readers accept: its text starts with a decimal digit.
bool IsDigitText(const char* text) { return text != nullptr && text[0] >= '0' && text[0] <= '9'; }

// The float reader also takes a minus sign followed by a digit.
bool IsSignedDigitText(const char* text) {
    return IsDigitText(text) || (text != nullptr && text[0] == '-' && IsDigitText(text + 1));
}

// Number conversion of a digit text or an object for a reader, into out: true when out holds
// a value to read again. An object without a number counts as the wrong kind.
bool ConvertForReader(const RValue* value, RValue* out, int32_t index, const char* expected) {
    const int32_t status = F_JS_ToNumber(out, value, false);
    if (status == JS_STATUS_OK && RValue_KindOf(out) != KIND_OBJECT) return true;
    if (status != JS_STATUS_EXCEPTION) RaiseIncorrectType(value, index, expected);
    return false;
}

bool IsNaNNumber(const RValue* value) {
    return RValue_KindOf(value) == KIND_NUMBER && std::isnan(value->real);
}

bool ReadBool(const RValue* value, int32_t index) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER: return value->real > 0.5;
        case KIND_BOOL: return value->real != 0.0;  // NaN counts as true
        case KIND_OBJECT: return value->object != nullptr;
        case KIND_INT32: return value->i32 > 0;
        case KIND_INT64: return value->i64 > 0;
        case KIND_UNDEFINED: return false;
        default: RaiseIncorrectType(value, index, kExpectBoolean); return false;
    }
}

float ReadFloat(const RValue* value, int32_t index) {
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL: return Real_ToSingle(value->real);
        case KIND_INT32: return static_cast<float>(value->i32);
        case KIND_INT64: return static_cast<float>(value->i64);
        case KIND_STRING:
        case KIND_OBJECT: {
            if (kind == KIND_STRING && !IsSignedDigitText(RValue_GetCString(value))) break;
            ScopedRValue number;
            if (!ConvertForReader(value, &number.value, index, kExpectFloat)) return 0.0f;
            return ReadFloat(&number.value, index);
        }
        default: break;
    }
    RaiseIncorrectType(value, index, kExpectFloat);
    return 0.0f;
}

int32_t ReadInt32(const RValue* value, int32_t index) {
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL: return Real_ToInt32Bits(value->real);
        case KIND_INT32: return value->i32;
        case KIND_INT64: return LowBits32(value->i64);
        case KIND_STRING:
        case KIND_OBJECT: {
            const char* text = RValue_GetCString(value);
            if (kind == KIND_STRING && !IsDigitText(text)) break;
            ScopedRValue number;
            if (!ConvertForReader(value, &number.value, index, kExpectInt32)) return 0;
            if (IsNaNNumber(&number.value)) {
                if (kind == KIND_STRING) {
                    Code_Error("%s argument %d unable to convert to integer from provided string "
                               "(%s), result is nan",
                               Function_CurrentBuiltinName(), index + 1, text);
                } else {
                    Code_Error("%s argument %d unable to convert to integer, result is nan",
                               Function_CurrentBuiltinName(), index + 1);
                }
            }
            return ReadInt32(&number.value, index);
        }
        default: break;
    }
    RaiseIncorrectType(value, index, kExpectInt32);
    return 0;
}

int64_t ReadInt64(const RValue* value, int32_t index) {
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL: return Real_TruncateToInt64(value->real);
        case KIND_INT32: return value->i32;
        case KIND_INT64: return value->i64;
        case KIND_STRING:
        case KIND_OBJECT: {
            if (kind == KIND_STRING && !IsDigitText(RValue_GetCString(value))) break;
            ScopedRValue number;
            if (!ConvertForReader(value, &number.value, index, kExpectInt64)) return 0;
            return ReadInt64(&number.value, index);
        }
        default: break;
    }
    RaiseIncorrectType(value, index, kExpectInt64);
    return 0;
}

double ReadReal(const RValue* value, int32_t index) {
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL: return value->real;
        case KIND_INT32: return static_cast<double>(value->i32);
        case KIND_INT64: return static_cast<double>(value->i64);
        case KIND_STRING:
        case KIND_OBJECT: {
            if (kind == KIND_STRING && !IsDigitText(RValue_GetCString(value))) break;
            ScopedRValue number;
            if (!ConvertForReader(value, &number.value, index, kExpectReal)) return 0.0;
            return ReadReal(&number.value, index);
        }
        default: break;
    }
    RaiseIncorrectType(value, index, kExpectReal);
    return 0.0;
}

uint32_t ReadUint32(const RValue* value, int32_t index) {
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL: return Real_ToUint32Bits(value->real);
        case KIND_INT32: return static_cast<uint32_t>(value->i32);
        case KIND_INT64: return static_cast<uint32_t>(static_cast<uint64_t>(value->i64));
        case KIND_STRING:
        case KIND_OBJECT: {
            if (kind == KIND_STRING && !IsDigitText(RValue_GetCString(value))) break;
            ScopedRValue number;
            if (!ConvertForReader(value, &number.value, index, kExpectUint32)) return 0;
            return ReadUint32(&number.value, index);
        }
        default: break;
    }
    RaiseIncorrectType(value, index, kExpectUint32);
    return 0;
}

// A memory-manager block freed on every path out of its scope.
struct RenderBlock {
    ~RenderBlock() { QK_FREE(start); }
    char* start = nullptr;
};

// The text of value copied into a scratch block as large as the render buffer it was made in.
const char* RenderToScratch(const RValue* value) {
    constexpr int32_t kRenderStart = 16;
    RenderBlock render;
    render.start = static_cast<char*>(QK_ALLOC(kRenderStart));
    if (render.start == nullptr) return "";
    render.start[0] = '\0';
    char* cursor = render.start;
    int32_t capacity = kRenderStart;
    RValue_AppendText(&cursor, &render.start, &capacity, value);

    char* scratch = ScratchString_Alloc(capacity);
    if (scratch == nullptr) return "";
    std::memcpy(scratch, render.start, static_cast<size_t>(cursor - render.start) + 1);
    return scratch;
}

}  // namespace

bool QKGetBool(const RValue* args, int32_t index) { return ReadBool(&args[index], index); }

float QKGetFloat(const RValue* args, int32_t index) { return ReadFloat(&args[index], index); }

int32_t QKGetInt32OtherKind(const RValue* args, int32_t index) { return ReadInt32(&args[index], index); }

int64_t QKGetInt64(const RValue* args, int32_t index) { return ReadInt64(&args[index], index); }

double QKGetReal(const RValue* args, int32_t index) { return ReadReal(&args[index], index); }

uint32_t QKGetUint32(const RValue* args, int32_t index) {
    return ReadUint32(&args[index], index);
}

intptr_t QKGetPtrOrInt(const RValue* args, int32_t index) {
    const RValue* value = &args[index];
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER: return Real_TruncateToInt32(value->real);
        case KIND_INT32: return value->i32;
        case KIND_INT64: return static_cast<intptr_t>(value->i64);
        case KIND_PTR: return reinterpret_cast<intptr_t>(value->ptr);
        default: RaiseIncorrectType(value, index, kExpectPtrOrInt); return -1;
    }
}

const char* QKGetString(const RValue* args, int32_t index) {
    const RValue* value = &args[index];
    switch (RValue_KindOf(value)) {
        case KIND_STRING: {
            const char* text = RValue_GetCString(value);
            return text != nullptr ? text : "";
        }
        case KIND_NUMBER:
        case KIND_BOOL:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_OBJECT: return RenderToScratch(value);
        default: RaiseIncorrectType(value, index, kExpectString); return "";
    }
}
