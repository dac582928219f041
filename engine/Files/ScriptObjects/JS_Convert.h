// The type conversions of the script-object runtime (ECMA-262 ToObject, ToPrimitive,
// ToNumber, ToInteger, ToInt32, ToUint32, ToString, ToBoolean and typeof) over the engine's
// value kinds, and the white-space test of number texts.
//
// Conversions write into a caller-provided value and return a status: 0 success, 1 failure
// (the caller raises its own error, usually TypeError "NoMessage"), 2 a script exception is
// pending (the caller returns at once and passes 2 on). The output value must hold a valid
// value: it is released before it is written and may be the input itself.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

constexpr int32_t JS_STATUS_OK = 0;
constexpr int32_t JS_STATUS_FAILED = 1;
constexpr int32_t JS_STATUS_EXCEPTION = 2;

// Hints of ToPrimitive: a kind number. 1 asks for a string, 0, 7 and 10 for a number; any other
// value asks for a string for Date objects and for a number otherwise.
constexpr int32_t JS_HINT_NUMBER = 0;
constexpr int32_t JS_HINT_STRING = 1;

// The runtime's NaN: every mantissa bit set.
double JS_NaN();

// True for the white space skipped around number texts: the ASCII and Latin-1 spaces and line
// ends, U+2028, and above U+00A0 the code points of the categories Mc, Zs, Zl, Zp, Cc, Cf, Cs
// and Co.
bool JS_IsWhiteSpace(int32_t codePoint);

// Primitive kinds: number, string, undefined, int32, int64, null and bool.
bool JS_IsPrimitive(const RValue* value);
// 0 when the two kinds count as one type for strict equality (equal, or both among number,
// int32, int64 and bool), else 1.
int32_t JS_TypeDiffers(uint32_t kindA, uint32_t kindB);
// The text of typeof: "number", "string", "undefined", "function", "object", "boolean" or
// "[[unknown]]".
const char* JS_TypeOfText(const RValue* value);

// out := value as an object: numbers, strings and bools become their wrapper objects, objects
// are copied; undefined and null fail; other kinds raise "unhandled type (%d) for F_JS_ToObject".
int32_t F_JS_ToObject(RValue* out, const RValue* value);
// The Object constructor called as a function with one argument (args[0]).
int32_t JS_ToObjectForCall(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                           RValue* args);
// Objects only (a bitwise copy); every other kind fails.
int32_t JS_ToObjectStrict(RValue* out, const RValue* value);

// out := value when primitive (reference taken); an object gives its default value.
int32_t F_JS_ToPrimitive(RValue* out, const RValue* value, int32_t hint);
// The object's "valueOf" and "toString" in the hint's order; the first primitive result wins.
int32_t JS_Object_DefaultValue(QKObjectBase* object, RValue* out, int32_t hint);

// out := value as a number. Numbers and bools give their payload, int32 and int64 their value,
// null 0, undefined NaN; a string is parsed as a number text (a hexadecimal text beyond the
// int32 range, or any hexadecimal text when hexAsInt64 is set, gives an int64); an object goes
// to the object conversion; any other kind leaves out as it was.
int32_t F_JS_ToNumber(RValue* out, const RValue* value, bool hexAsInt64);
// The number a converted value holds (ToNumber may give an int64 for a long hexadecimal text);
// otherwise for any other kind.
double JS_ConvertedNumberOr(const RValue* value, double otherwise);
// ToNumber truncated toward zero; NaN (and a failed conversion) gives 0, infinities stay.
double F_JS_ToInteger(const RValue* value);
// ToNumber wrapped into the signed or unsigned 32-bit range; out is a number.
int32_t F_JS_ToInt32(RValue* out, const RValue* value);
int32_t F_JS_ToUint32(RValue* out, const RValue* value);
// out := value as a string value.
int32_t F_JS_ToString(RValue* out, const RValue* value);
// ToBoolean; kinds without a truth value raise "unhandled type (%d) for JS_ToBoolean".
bool JS_ToBoolean(const RValue* value);

// The object branch of F_JS_ToNumber: instances give their id, other objects their primitive
// value (valueOf, then toString) converted again; writes a number (or int64) into out. The
// object runtime installs it; while none is installed, objects do not convert (status 1).
using JSObjectToNumberFn = int32_t (*)(RValue* out, const RValue* value, bool hexAsInt64);
extern JSObjectToNumberFn g_JSObjectToNumber;
int32_t JS_ObjectToNumber(RValue* out, const RValue* value, bool hexAsInt64);

// The builders of the wrapper objects of primitive values (Number, String and Boolean
// objects); each class's set-up installs its own. A conversion that needs a missing one fails.
struct JSPrimitiveObjectBuilders {
    void (*number)(RValue* out, double value);
    void (*string)(RValue* out, const RValue* text);
    void (*boolean)(RValue* out, bool value);
};
extern JSPrimitiveObjectBuilders g_JSPrimitiveObjectBuilders;

// Native routines of the global values and of the String constructor called as a function.
// "isNaN" and "isFinite": argument 0 through ToNumber (a failure counts as 0), a bool result.
void JS_isNaN(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_isFinite(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// String(x): the empty string without an argument (or with an unset one), else the string of
// argument 0; a failed conversion raises TypeError "NoMessage".
void JS_StringCall(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
