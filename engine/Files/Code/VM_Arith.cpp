// The interpreter's arithmetic and bitwise instructions: add, sub, mul, div, rem, mod, and, or,
// xor, shl, shr (two operands) and neg, not (one operand), in typed mode. Each reads its
// operands by the type nibbles of the word, maps variables to a working type, computes by the
// pair of working types and leaves one result on the stack.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/VM_FastPaths.h"
#include "Files/Code/VM_Internal.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Throw.h"

namespace {

// Working types of operands.
enum ArithKind : uint32_t { ARITH_REAL = 0, ARITH_INT32 = 2, ARITH_INT64 = 3, ARITH_BOOL = 4, ARITH_STRING = 6, ARITH_NONE = 99 };

struct ArithOperand {
    uint32_t kind = ARITH_NONE;
    double real = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    RefString* text = nullptr;
};

const char* ArithName(uint32_t index) {
    switch (index) {
        case 8: return "DoMul";
        case 9: return "DoDiv";
        case 10: return "DoRem";
        case 11: return "DoMod";
        case 12: return "DoAdd";
        case 13: return "DoSub";
        case 14: return "DoAnd";
        case 15: return "DoOr";
        case 16: return "DoXor";
        case 17: return "DoNeg";
        case 18: return "DoNot";
        case 19: return "DoShl";
        default: return "DoShr";
    }
}

// The "Execution Error" text of a handler ("DoSub:: Execution Error" has no blank).
const char* ArithExecutionError(uint32_t index) {
    return index == 13 ? "DoSub:: Execution Error" : nullptr;
}

// strtod of a string operand; on failure the float error through Code_Error, then the run stops.
bool ArithParseReal(VMContext* context, const RefString* text, double* out) {
    const char* chars = text != nullptr && text->text != nullptr ? text->text : "";
    char* end = nullptr;
    *out = std::strtod(chars, &end);
    if (end != chars) return true;
    Code_Error("unable to convert string \"%s\" to float", chars);
    VM_Error(context, "unable to convert string \"%s\" to float", chars);
    return false;
}

bool ArithParseInt64(const RefString* text, int64_t* out) {
    const char* chars = text != nullptr && text->text != nullptr ? text->text : "";
    char* end = nullptr;
    errno = 0;
    *out = std::strtoll(chars, &end, 10);
    if (end != chars) return true;
    Code_Error("unable to convert string \"%s\" to int64", chars);
    return false;
}

// The error text for a variable of a refused kind, by handler and operand place (1 top, 2 below).
void ArithKindError(VMContext* context, uint32_t index, int place, uint32_t kind) {
    const char* what = kind == KIND_PTR ? "illegal pointer use"
                       : kind == KIND_UNDEFINED ? "undefined value"
                       : kind == KIND_ARRAY ? "illegal array use"
                                            : "Malformed variable";
    if (index == 8) {
        // DoMul: bare texts; an array below is reported as malformed.
        if (kind != KIND_PTR && kind != KIND_UNDEFINED && (kind != KIND_ARRAY || place == 2)) what = "Variable is malformed";
        VM_Error(context, "%s", what);
    } else if (index == 18) {
        VM_Error(context, "DoNot :: %s", kind == KIND_ARRAY ? "illegal array use" : "Malformed variable");
    } else if (index == 19 && place == 1) {
        VM_Error(context, "DoShl :: %s", what);
    } else {
        VM_Error(context, "%s :%d: %s", ArithName(index), place, what);
    }
}

// Reads the operand at `at` of instruction type `type`; false after an error.
bool ArithRead(VMContext* context, uint32_t index, int place, const uint8_t* at, uint32_t type, ArithOperand* out) {
    const bool keepsString = index == 12 || index == 8;
    if (!VM_RequireSlot(context, at, type)) return false;
    switch (type) {
        case VM_TYPE_DOUBLE: out->kind = ARITH_REAL; out->real = VM_GetDouble(at); return true;
        case VM_TYPE_INT32: out->kind = ARITH_INT32; out->i32 = VM_GetInt32(at); return true;
        case VM_TYPE_INT64: out->kind = ARITH_INT64; out->i64 = VM_GetInt64(at); return true;
        case VM_TYPE_BOOL: out->kind = ARITH_BOOL; out->i32 = VM_GetInt32(at); return true;
        case VM_TYPE_STRING:
            out->text = VM_GetString(at);
            if (keepsString) {
                out->kind = ARITH_STRING;
                return true;
            }
            out->kind = ARITH_REAL;
            return ArithParseReal(context, out->text, &out->real);
        case VM_TYPE_VARIABLE: {
            const RValue* value = reinterpret_cast<const RValue*>(at);
            const uint32_t kind = RValue_KindOf(value);
            switch (kind) {
                case KIND_NUMBER:
                case KIND_BOOL: out->kind = ARITH_REAL; out->real = value->real; return true;
                case KIND_INT32: out->kind = ARITH_INT32; out->i32 = value->i32; return true;
                case KIND_INT64: out->kind = ARITH_INT64; out->i64 = value->i64; return true;
                case KIND_STRING:
                    out->text = value->str;
                    if (keepsString) {
                        out->kind = ARITH_STRING;
                        return true;
                    }
                    out->kind = ARITH_REAL;
                    return ArithParseReal(context, out->text, &out->real);
                default:
                    ArithKindError(context, index, place, kind);
                    return false;
            }
        }
        default:
            out->kind = ARITH_NONE;  // float and the other types: no pair accepts them
            return true;
    }
}

struct ArithResult {
    uint32_t kind = ARITH_NONE;  // ARITH_REAL, INT32, INT64, BOOL, STRING
    double real = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    RefString* text = nullptr;  // a new record
};

int64_t ArithAsInt64(const ArithOperand& operand) {
    switch (operand.kind) {
        case ARITH_REAL: return Real_TruncateToInt64(operand.real);
        case ARITH_INT64: return operand.i64;
        default: return operand.i32;
    }
}

double ArithAsReal(const ArithOperand& operand) {
    switch (operand.kind) {
        case ARITH_REAL: return operand.real;
        case ARITH_INT64: return static_cast<double>(operand.i64);
        default: return operand.i32;
    }
}

bool ArithIsReal(uint32_t kind) { return kind == ARITH_REAL; }
bool ArithIsInt(uint32_t kind) { return kind == ARITH_INT32 || kind == ARITH_INT64; }

// 32- and 64-bit wrapping arithmetic without signed overflow.
int32_t ArithWrap32(uint32_t value) { return static_cast<int32_t>(value); }
int64_t ArithWrap64(uint64_t value) { return static_cast<int64_t>(value); }

// The text repeated count (truncated) times, as the operators of compiled code repeat it (a text
// past the largest block raises its error and gives null).
RefString* ArithRepeat(RefString* text, double count) {
    RValue repeated;
    repeated.real = count;
    repeated.flags = 0;
    repeated.kind = KIND_NUMBER;
    RValue source;
    source.str = text;
    source.flags = 0;
    source.kind = KIND_STRING;
    String_RepeatByNumber(&repeated, &source);
    if (RValue_KindOf(&repeated) != KIND_STRING) {
        RValue_Free(&repeated);
        return nullptr;
    }
    return repeated.str;  // the reference moves to the caller
}

// Integer pairs (int32 with int32 → int32; otherwise int64) of the five integer operators.
bool ArithIntegerPair(VMContext* context, uint32_t index, const ArithOperand& l, const ArithOperand& r, ArithResult* out) {
    const bool narrow = l.kind == ARITH_INT32 && r.kind == ARITH_INT32;
    const int64_t a = ArithAsInt64(l);
    const int64_t b = ArithAsInt64(r);
    int64_t value = 0;
    switch (index) {
        case 12: value = narrow ? ArithWrap32(static_cast<uint32_t>(a) + static_cast<uint32_t>(b))
                                : ArithWrap64(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); break;
        case 13: value = narrow ? ArithWrap32(static_cast<uint32_t>(a) - static_cast<uint32_t>(b))
                                : ArithWrap64(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); break;
        case 8: value = narrow ? ArithWrap32(static_cast<uint32_t>(a) * static_cast<uint32_t>(b))
                               : ArithWrap64(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); break;
        case 9:
        case 10:
        case 11:
            if (b == 0) {
                VM_Error(context, "%s :: Divide by zero", ArithName(index));
                return false;
            }
            // The lowest value divided by -1 would trap the processor: it wraps instead.
            if (b == -1) {
                value = index == 11 ? 0 : (narrow ? ArithWrap32(0u - static_cast<uint32_t>(a)) : ArithWrap64(0u - static_cast<uint64_t>(a)));
            } else {
                value = index == 11 ? a % b : a / b;
            }
            break;
        default: return false;
    }
    out->kind = narrow ? ARITH_INT32 : ARITH_INT64;
    out->i32 = static_cast<int32_t>(value);
    out->i64 = value;
    return true;
}

// Shift count rules: 32-bit shifts count modulo 32; 64-bit ones use the count's low 8 bits and
// give 0 (left) or the sign fill (right) from 64 on.
int64_t ArithShift64(int64_t value, int64_t count, bool left) {
    const uint32_t bits = static_cast<uint32_t>(count) & 0xFFu;
    if (left) return bits >= 64 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(value) << bits);
    if (bits >= 64) return value < 0 ? -1 : 0;
    return value >> bits;
}

int32_t ArithShift32(int32_t value, int64_t count, bool left) {
    const uint32_t bits = static_cast<uint32_t>(count) & 31u;
    return left ? static_cast<int32_t>(static_cast<uint32_t>(value) << bits) : value >> bits;
}

bool ArithShift(uint32_t word, uint32_t index, const ArithOperand& l, const ArithOperand& r, ArithResult* out) {
    const bool left = index == 19;
    const bool clearTop = !left && (word & 0x8000u) != 0;
    if (l.kind == ARITH_INT32 && r.kind == ARITH_INT32) {
        int32_t value = ArithShift32(l.i32, r.i32, left);
        if (clearTop) value = static_cast<int32_t>(static_cast<uint32_t>(value) & 0x7FFFFFFFu);
        out->kind = ARITH_INT32;
        out->i32 = value;
        return true;
    }
    if (ArithIsInt(l.kind) && ArithIsInt(r.kind)) {
        int64_t value = ArithShift64(ArithAsInt64(l), ArithAsInt64(r), left);
        if (clearTop) value = static_cast<int64_t>(static_cast<uint64_t>(value) & 0x7FFFFFFFFFFFFFFFull);
        out->kind = ARITH_INT64;
        out->i64 = value;
        return true;
    }
    const int64_t count = ArithAsInt64(r);
    if (l.kind == ARITH_INT32 && r.kind == ARITH_REAL) {
        uint32_t bits = static_cast<uint32_t>(ArithShift32(l.i32, count, left));
        if (clearTop) bits &= 0x7FFFFFFFu;
        out->kind = ARITH_REAL;
        out->real = left ? static_cast<double>(static_cast<int32_t>(bits)) : static_cast<double>(bits);
        return true;
    }
    if ((l.kind == ARITH_REAL && (r.kind == ARITH_REAL || ArithIsInt(r.kind))) || (l.kind == ARITH_INT64 && r.kind == ARITH_REAL)) {
        uint64_t bits = static_cast<uint64_t>(ArithShift64(ArithAsInt64(l), count, left));
        if (clearTop) bits &= 0x7FFFFFFFFFFFFFFFull;
        out->kind = ARITH_REAL;
        out->real = left ? static_cast<double>(static_cast<int64_t>(bits)) : static_cast<double>(bits);
        return true;
    }
    return false;
}

bool ArithBitwise(uint32_t index, const ArithOperand& l, const ArithOperand& r, ArithResult* out) {
    auto apply = [index](int64_t a, int64_t b) -> int64_t {
        return index == 14 ? (a & b) : index == 15 ? (a | b) : (a ^ b);
    };
    if (l.kind == ARITH_BOOL && r.kind == ARITH_BOOL) {
        const bool a = l.i32 != 0, b = r.i32 != 0;
        out->kind = ARITH_BOOL;
        out->i32 = index == 14 ? (a && b) : index == 15 ? (a || b) : (a != b);
        return true;
    }
    if (ArithIsInt(l.kind) && ArithIsInt(r.kind)) {
        const int64_t value = apply(ArithAsInt64(l), ArithAsInt64(r));
        const bool narrow = l.kind == ARITH_INT32 && r.kind == ARITH_INT32;
        out->kind = narrow ? ARITH_INT32 : ARITH_INT64;
        out->i32 = static_cast<int32_t>(value);
        out->i64 = value;
        return true;
    }
    // Pairs with a real: both as int64, the result a real. A bool counts (for or: only when it
    // equals 1); xor takes no bool.
    const bool lOk = l.kind == ARITH_REAL || ArithIsInt(l.kind) || (l.kind == ARITH_BOOL && index != 16);
    const bool rOk = r.kind == ARITH_REAL || ArithIsInt(r.kind) || (r.kind == ARITH_BOOL && index != 16);
    if (!lOk || !rOk || (l.kind != ARITH_REAL && r.kind != ARITH_REAL)) return false;
    if ((l.kind == ARITH_BOOL && r.kind != ARITH_REAL) || (r.kind == ARITH_BOOL && l.kind != ARITH_REAL)) return false;
    auto operand = [index](const ArithOperand& o) -> int64_t {
        if (o.kind == ARITH_BOOL) return index == 15 ? (o.i32 == 1 ? 1 : 0) : o.i32;
        return ArithAsInt64(o);
    };
    out->kind = ARITH_REAL;
    out->real = static_cast<double>(apply(operand(l), operand(r)));
    return true;
}

bool ArithCompute(VMContext* context, uint32_t word, uint32_t index, const ArithOperand& l, const ArithOperand& r,
                  ArithResult* out) {
    if (index == 14 || index == 15 || index == 16) return ArithBitwise(index, l, r, out);
    if (index == 19 || index == 20) return ArithShift(word, index, l, r, out);
    const bool numbers = (ArithIsReal(l.kind) || ArithIsInt(l.kind)) && (ArithIsReal(r.kind) || ArithIsInt(r.kind));
    if (numbers && (ArithIsReal(l.kind) || ArithIsReal(r.kind))) {
        const double a = ArithAsReal(l);
        const double b = ArithAsReal(r);
        out->kind = ARITH_REAL;
        switch (index) {
            case 12: out->real = a + b; return true;
            case 13: out->real = a - b; return true;
            case 8: out->real = a * b; return true;
            case 9: out->real = a / b; return true;
            case 10: {
                const int64_t divisor = Real_TruncateToInt64(b);
                if (divisor == 0) {
                    VM_Error(context, "%s", "DoRem :: Divide by zero");
                    return false;
                }
                const int64_t dividend = Real_TruncateToInt64(a);
                out->real = divisor == -1 ? -static_cast<double>(dividend) : static_cast<double>(dividend / divisor);
                return true;
            }
            case 11:
                if (std::fabs(b) < 1e-10) {
                    VM_Error(context, "%s", "DoMod :: Divide by zero");
                    return false;
                }
                out->real = std::fmod(a, b);
                return true;
            default: return false;
        }
    }
    if (numbers) return ArithIntegerPair(context, index, l, r, out);
    if (index == 12 && l.kind == ARITH_STRING && r.kind == ARITH_STRING) {
        const char* a = l.text != nullptr && l.text->text != nullptr ? l.text->text : "";
        const char* b = r.text != nullptr && r.text->text != nullptr ? r.text->text : "";
        out->kind = ARITH_STRING;
        out->text = RefString_New((std::string(a) + b).c_str());
        return true;
    }
    if (index == 12 && r.kind == ARITH_STRING && (ArithIsReal(l.kind) || ArithIsInt(l.kind))) {
        if (l.kind == ARITH_REAL) {
            double parsed = 0;
            if (!ArithParseReal(context, r.text, &parsed)) return false;
            out->kind = ARITH_REAL;
            out->real = l.real + Real_TruncateToInt32(parsed);
            return true;
        }
        int64_t parsed = 0;
        if (!ArithParseInt64(r.text, &parsed)) return false;
        if (l.kind == ARITH_INT32) {
            out->kind = ARITH_INT32;
            out->i32 = ArithWrap32(static_cast<uint32_t>(l.i32) + static_cast<uint32_t>(parsed));
        } else {
            out->kind = ARITH_INT64;
            out->i64 = ArithWrap64(static_cast<uint64_t>(l.i64) + static_cast<uint64_t>(parsed));
        }
        return true;
    }
    if (index == 8 && r.kind == ARITH_STRING && (l.kind == ARITH_REAL || l.kind == ARITH_INT32)) {
        out->kind = ARITH_STRING;
        out->text = ArithRepeat(const_cast<RefString*>(r.text), ArithAsReal(l));
        return true;
    }
    return false;
}

// Writes the result into a slot: a variable when either operand was one, else raw.
void ArithStore(uint8_t* slot, bool variable, const ArithResult& result) {
    if (variable) {
        RValue* value = VM_NewVariable(slot);
        value->flags = 0;
        switch (result.kind) {
            case ARITH_REAL: value->real = result.real; value->kind = KIND_NUMBER; break;
            case ARITH_INT32: value->i64 = 0; value->i32 = result.i32; value->kind = KIND_INT32; break;
            case ARITH_INT64: value->i64 = result.i64; value->kind = KIND_INT64; break;
            case ARITH_BOOL: value->real = result.i32 != 0 ? 1.0 : 0.0; value->kind = KIND_BOOL; break;
            default: value->str = result.text; value->kind = KIND_STRING; break;
        }
        return;
    }
    switch (result.kind) {
        case ARITH_REAL: VM_PutDouble(slot, result.real); break;
        case ARITH_INT32:
        case ARITH_BOOL: VM_PutInt32(slot, result.i32); break;
        case ARITH_INT64: VM_PutInt64(slot, result.i64); break;
        default: VM_PutString(slot, result.text); break;
    }
}

}  // namespace

namespace {



// ---- Script-object modes -------------------------------------------------------------------
//
// Words produced for script-object code carry a mode: both operands are read as values and
// converted by the script-object rules; the result is pushed as a variable. Unset operands are
// ReferenceErrors and failed conversions TypeErrors, which try records can catch.

struct ArithObjectTexts {
    const char* unsetLeft;
    const char* unsetRight;  // null: the right operand is not checked
    const char* failLeft;
    const char* failRight;
};

ArithObjectTexts ArithObjectTextsOf(uint32_t index, uint32_t mode) {
    switch (index) {
        case 12:
            if (mode == 2) {
                return {"could not find variable before '+'", "could not find variable after '+'",
                        "Could not convert left-hand-side of add operator to a number # 2",
                        "Could not convert right-hand-side of add operator to a number # 2"};
            }
            return {"could not find variable before '+' operator", "could not find variable after '+' operator",
                    "Could not convert left-hand-side of add operator to a number",
                    "Could not convert right-hand-side of add operator to a number"};
        case 13:
            return {"could not find variable before '-'", "could not find variable after '-'",
                    "Could not convert left-hand-side of subtraction operator to a number",
                    "Could not convert right-hand-side of subtraction operator to a number"};
        case 8:
            return {"could not find lhs variable on multiply", nullptr,
                    "Could not convert left-hand-side of '*' operator to a number",
                    "Could not convert right-hand-side of '*' operator to a number"};
        case 9:
            return {"could not find lhs variable on div", nullptr,
                    "Could not convert left-hand-side of '/' operator to a number",
                    "Could not convert right-hand-side of '/' operator to a number"};
        case 11:
            return {"could not find lhs variable on mod", nullptr,
                    "Could not convert left-hand-side of '%' operator to a number",
                    "Could not convert right-hand-side of '%' operator to a number"};
        case 14:
            return {"could not find variable before '&'", "could not find variable after '&'",
                    "Could not convert left-hand-side of '&' operator to a number",
                    "Could not convert right-hand-side of '&' operator to a number"};
        case 15:
            return {"could not find variable before '|'", "could not find variable after '|'",
                    "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
        case 16:
            return {"could not find variable before '^'", "could not find variable after '^'",
                    "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"};
        case 19:
            return {"could not find variable before '<<'", "could not find variable after '<<'",
                    "Could not convert left-hand-side of '<<' operator to a number",
                    "Could not convert right-hand-side of '<<' operator to a number"};
        default:
            return {"could not find variable before '>>'", "could not find variable after '>>'",
                    "Could not convert left-hand-side of '>>' operator to a number",
                    "Could not convert right-hand-side of '>>' operator to a number"};
    }
}

bool ArithIsObjectMode(uint32_t index, uint32_t mode) {
    if (mode == 0) return false;
    if (index == 12) return mode == 1 || mode == 2;
    if (index == 13 || index == 8 || index == 9 || index == 11) return mode == 1;
    return index == 14 || index == 15 || index == 16 || index == 19 || index == 20;
}

// A conversion's status: true when converted; otherwise the TypeError (status 1) is thrown, or
// an exception is already pending (status 2).
bool ArithConverted(int32_t status, const char* failure) {
    if (status == JS_STATUS_OK) return true;
    if (status == JS_STATUS_FAILED) JS_ThrowTypeError(failure);
    return false;
}

// Computes in script-object mode; false when an exception is pending.
bool ArithObjectCompute(uint32_t word, uint32_t index, uint32_t mode, const RValue& left, const RValue& right,
                        RValue* out) {
    const ArithObjectTexts texts = ArithObjectTextsOf(index, mode);
    if (RValue_KindOf(&left) == KIND_UNSET) {
        JS_ThrowReferenceError(texts.unsetLeft);
        return false;
    }
    if (texts.unsetRight != nullptr && RValue_KindOf(&right) == KIND_UNSET) {
        JS_ThrowReferenceError(texts.unsetRight);
        return false;
    }
    ScopedRValue a, b;
    if (index == 12 && mode == 1) {
        if (!ArithConverted(F_JS_ToPrimitive(&a.value, &left, -1),
                            "Could not convert left-hand-side of add operator to a primitive") ||
            !ArithConverted(F_JS_ToPrimitive(&b.value, &right, -1),
                            "Could not convert right-hand-side of add operator to a primitive")) {
            return false;
        }
        if (RValue_KindOf(&a.value) == KIND_STRING || RValue_KindOf(&b.value) == KIND_STRING) {
            ScopedRValue ta, tb;
            if (!ArithConverted(F_JS_ToString(&ta.value, &a.value), texts.failLeft) ||
                !ArithConverted(F_JS_ToString(&tb.value, &b.value), texts.failRight)) {
                return false;
            }
            const std::string joined = std::string(RValue_GetCStringOrEmpty(&ta.value)) + RValue_GetCStringOrEmpty(&tb.value);
            RValue_InitString(out, joined.c_str());
            out->flags = 0;
            return true;
        }
    } else {
        RValue_CopyAssign(&a.value, &left);
        RValue_CopyAssign(&b.value, &right);
    }
    const bool bitwise = index == 14 || index == 15 || index == 16 || index == 19 || index == 20;
    if (!bitwise) {
        if (!ArithConverted(F_JS_ToNumber(&a.value, &a.value, false), texts.failLeft) ||
            !ArithConverted(F_JS_ToNumber(&b.value, &b.value, false), texts.failRight)) {
            return false;
        }
        const double l = RValue_ToReal(&a.value), r = RValue_ToReal(&b.value);
        const double value = index == 12 ? l + r : index == 13 ? l - r : index == 8 ? l * r : index == 9 ? l / r : std::fmod(l, r);
        RValue_InitUndefined(out);
        RValue_SetReal(out, value);
        return true;
    }
    const bool logicalShift = index == 20 && (word & 0x8000u) != 0;
    const int32_t leftStatus = logicalShift ? F_JS_ToUint32(&a.value, &a.value) : F_JS_ToInt32(&a.value, &a.value);
    const int32_t rightStatus = index == 20 ? F_JS_ToUint32(&b.value, &b.value) : F_JS_ToInt32(&b.value, &b.value);
    if (!ArithConverted(leftStatus, texts.failLeft) || !ArithConverted(rightStatus, texts.failRight)) return false;
    const int64_t l = RValue_ToInt64(&a.value), r = RValue_ToInt64(&b.value);
    double value = 0;
    const uint32_t count = static_cast<uint32_t>(r) & 31u;
    switch (index) {
        case 14: value = static_cast<int32_t>(static_cast<uint32_t>(l) & static_cast<uint32_t>(r)); break;
        case 15: value = static_cast<int32_t>(static_cast<uint32_t>(l) | static_cast<uint32_t>(r)); break;
        case 16: value = static_cast<int32_t>(static_cast<uint32_t>(l) ^ static_cast<uint32_t>(r)); break;
        case 19: value = static_cast<int32_t>(static_cast<uint32_t>(l) << count); break;
        default:
            value = logicalShift ? static_cast<double>(static_cast<uint32_t>(l) >> count)
                                 : static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(l)) >> count);
            break;
    }
    RValue_InitUndefined(out);
    RValue_SetReal(out, value);
    return true;
}

}  // namespace

// +, -, * and / of two reals (raw doubles or real variables), the common case; anything else
// goes to the general handler.
uint8_t* VM_DoArithmeticReals(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    return VM_FastArithReals(word, sp, operand, context);
}

uint8_t* VM_DoArithmetic(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    const uint32_t index = (word >> 24) & 0x1Fu;
    const uint32_t type1 = VM_Type1(word);
    const uint32_t type2 = VM_Type2(word);
    const int32_t size1 = VM_SlotSize(type1);
    const int32_t size2 = VM_SlotSize(type2);
    // A type without a slot size names no operand: the result slot would lie outside them.
    if (size1 == 0 || size2 == 0) {
        VM_Error(context, "%s", "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    if (VM_Pop(context, sp, size1 + size2) == nullptr) return sp;
    if (ArithIsObjectMode(index, VM_Mode(word))) {
        if (!VM_RequireSlot(context, sp, type1) || !VM_RequireSlot(context, sp + size1, type2)) return sp;
        RValue rightValue, leftValue, result;
        VM_StackToRValue(sp, type1, &rightValue);
        VM_StackToRValue(sp + size1, type2, &leftValue);
        if (!ArithObjectCompute(word, index, VM_Mode(word), leftValue, rightValue, &result)) return sp;
        VM_ReleaseSlot(sp, type1);
        VM_ReleaseSlot(sp + size1, type2);
        uint8_t* slot = sp + size1 + size2 - 16;
        VM_PutValue(slot, &result);
        return slot;
    }
    ArithOperand right, left;
    if (!ArithRead(context, index, 1, sp, type1, &right)) return sp;
    if (!ArithRead(context, index, 2, sp + size1, type2, &left)) return sp;
    ArithResult result;
    if (!ArithCompute(context, word, index, left, right, &result)) {
        if (!VM_Stopped(context) && !Code_ErrorPending()) {
            const char* text = ArithExecutionError(index);
            if (text != nullptr) VM_Error(context, "%s", text);
            else VM_Error(context, "%s :: Execution Error", ArithName(index));
        }
        return sp;
    }
    const bool variable = type1 == VM_TYPE_VARIABLE || type2 == VM_TYPE_VARIABLE;
    VM_ReleaseSlot(sp, type1);
    VM_ReleaseSlot(sp + size1, type2);
    uint8_t* slot = sp + size1 + size2 - (variable ? 16 : 8);
    if (slot < sp && VM_Push(context, sp, static_cast<int32_t>(sp - slot)) == nullptr) return sp;
    ArithStore(slot, variable, result);
    return slot;
}

namespace {

// neg and not in script-object modes 1 and 2; false when an exception is pending.
bool ArithUnaryObject(bool negate, uint32_t mode, const RValue& operand, RValue* out) {
    if (RValue_KindOf(&operand) == KIND_UNSET) {
        JS_ThrowReferenceError(negate ? (mode == 1 ? "could not find lhs variable in unary-"
                                                   : "could not find lhs variable in unary - #2")
                                      : (mode == 1 ? "could not find lhs variable in logical not"
                                                   : "could not find lhs variable in binary not"));
        return false;
    }
    RValue_InitUndefined(out);
    if (!negate && mode == 1) {
        RValue_SetBool(out, !JS_ToBoolean(&operand));
        return true;
    }
    ScopedRValue converted;
    const int32_t status = negate ? F_JS_ToNumber(&converted.value, &operand, false) : F_JS_ToInt32(&converted.value, &operand);
    if (!ArithConverted(status, negate ? "Unary - could not convert expr to a number" : "Unary ~ could not convert expr to a number")) {
        return false;
    }
    if (negate) {
        const double value = RValue_ToReal(&converted.value);
        RValue_SetReal(out, mode == 1 ? -value : value);
    } else {
        RValue_SetReal(out, static_cast<double>(~static_cast<int32_t>(RValue_ToInt64(&converted.value))));
    }
    return true;
}

}  // namespace

uint8_t* VM_DoUnary(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    const bool negate = ((word >> 24) & 0x1Fu) == 17;
    const uint32_t type = VM_Type1(word);
    const int32_t size = VM_SlotSize(type);
    if (VM_Pop(context, sp, size) == nullptr || !VM_RequireSlot(context, sp, type)) return sp;
    const uint32_t mode = VM_Mode(word);
    if (mode == 1 || mode == 2) {
        RValue operand, result;
        VM_StackToRValue(sp, type, &operand);
        if (!ArithUnaryObject(negate, mode, operand, &result)) return sp;
        VM_ReleaseSlot(sp, type);
        uint8_t* slot = VM_Push(context, sp + size, 16);
        if (slot == nullptr) {
            RValue_Free(&result);
            return sp;
        }
        VM_PutValue(slot, &result);
        return slot;
    }
    switch (type) {
        case VM_TYPE_DOUBLE: {
            const double value = VM_GetDouble(sp);
            VM_PutDouble(sp, negate ? -value : static_cast<double>(~Real_TruncateToInt64(value)));
            return sp;
        }
        case VM_TYPE_FLOAT: {
            const float value = VM_GetFloat(sp);
            VM_PutFloat(sp, negate ? -value : static_cast<float>(~Real_TruncateToInt32(value)));
            return sp;
        }
        case VM_TYPE_INT32: {
            const int32_t value = VM_GetInt32(sp);
            VM_PutInt32(sp, negate ? ArithWrap32(0u - static_cast<uint32_t>(value)) : ~value);
            return sp;
        }
        case VM_TYPE_BOOL: {
            const int32_t value = VM_GetInt32(sp);
            VM_PutInt32(sp, negate ? ArithWrap32(0u - static_cast<uint32_t>(value)) : (value == 0 ? 1 : 0));
            return sp;
        }
        case VM_TYPE_INT64: {
            const int64_t value = VM_GetInt64(sp);
            VM_PutInt64(sp, negate ? ArithWrap64(0u - static_cast<uint64_t>(value)) : ~value);
            return sp;
        }
        case VM_TYPE_STRING: {
            // A string operand becomes a real variable.
            double parsed = 0;
            RefString* text = VM_GetString(sp);
            if (!ArithParseReal(context, text, &parsed)) return sp;
            if (text != nullptr) RefString_Release(text);
            VM_PutString(sp, nullptr);
            uint8_t* slot = VM_Push(context, sp + 8, 16);
            if (slot == nullptr) return sp;
            RValue* value = VM_NewVariable(slot);
            value->flags = 0;
            value->kind = KIND_NUMBER;
            value->real = negate ? -parsed : static_cast<double>(~Real_TruncateToInt64(parsed));
            return slot;
        }
        case VM_TYPE_VARIABLE: {
            RValue* value = VM_Variable(sp);
            const uint32_t kind = RValue_KindOf(value);
            if (kind == KIND_NUMBER || kind == KIND_BOOL) {
                value->real = negate ? -value->real : static_cast<double>(~Real_TruncateToInt64(value->real));
            } else if (kind == KIND_INT32) {
                value->i32 = negate ? ArithWrap32(0u - static_cast<uint32_t>(value->i32)) : ~value->i32;
            } else if (kind == KIND_INT64) {
                value->i64 = negate ? ArithWrap64(0u - static_cast<uint64_t>(value->i64)) : ~value->i64;
            } else if (kind == KIND_STRING) {
                double parsed = 0;
                if (!ArithParseReal(context, value->str, &parsed)) return sp;
                RValue_SetReal(value, negate ? -parsed : static_cast<double>(~Real_TruncateToInt64(parsed)));
            } else {
                ArithKindError(context, negate ? 17 : 18, 1, kind);
            }
            return sp;
        }
        default:
            VM_Error(context, "%s :: Execution Error", negate ? "DoNeg" : "DoNot");
            return sp;
    }
}
