// The interpreter's comparisons (set), conversions (conv), duplication and swap (dup) and
// discarding (popz).
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Files/Code/VM_FastPaths.h"
#include "Files/Code/VM_Internal.h"
#include "Files/Function/Function_Math.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Throw.h"

namespace {

// Working types of typed comparisons.
enum CompareKind : uint32_t { CMP_REAL, CMP_INT32, CMP_INT64, CMP_BOOL, CMP_STRING, CMP_UNDEFINED, CMP_FLOAT, CMP_NONE };

struct CompareOperand {
    CompareKind kind = CMP_NONE;
    double real = 0;
    int64_t integer = 0;
    const char* text = nullptr;
};

bool CompareRead(VMContext* context, int place, const uint8_t* at, uint32_t type, uint32_t comparison,
                 const CompareOperand& otherSide, bool otherIsArrayOrUndefined, CompareOperand* out) {
    if (!VM_RequireSlot(context, at, type)) return false;
    switch (type) {
        case VM_TYPE_DOUBLE: out->kind = CMP_REAL; out->real = VM_GetDouble(at); return true;
        case VM_TYPE_FLOAT: out->kind = CMP_FLOAT; out->real = VM_GetFloat(at); return true;
        case VM_TYPE_INT32: out->kind = CMP_INT32; out->integer = VM_GetInt32(at); return true;
        case VM_TYPE_INT64: out->kind = CMP_INT64; out->integer = VM_GetInt64(at); return true;
        case VM_TYPE_BOOL: out->kind = CMP_BOOL; out->integer = VM_GetInt32(at) != 0; return true;
        case VM_TYPE_STRING: {
            RefString* text = VM_GetString(at);
            out->kind = CMP_STRING;
            out->text = text != nullptr ? text->text : nullptr;
            return true;
        }
        case VM_TYPE_VARIABLE: {
            const RValue* value = reinterpret_cast<const RValue*>(at);
            switch (RValue_KindOf(value)) {
                case KIND_NUMBER:
                case KIND_BOOL: out->kind = CMP_REAL; out->real = value->real; return true;
                case KIND_STRING: out->kind = CMP_STRING; out->text = RValue_GetCString(value); return true;
                case KIND_INT32:
                case KIND_PTR:
                case KIND_OBJECT: out->kind = CMP_INT32; out->integer = static_cast<int32_t>(value->i64); return true;
                case KIND_INT64: out->kind = CMP_INT64; out->integer = value->i64; return true;
                case KIND_UNDEFINED: out->kind = CMP_UNDEFINED; out->integer = static_cast<int32_t>(value->i64); return true;
                case KIND_ARRAY:
                    if (comparison == 3 || comparison == 4 || otherIsArrayOrUndefined) {
                        // Arrays compare by reference.
                        out->kind = CMP_INT32;
                        out->integer = static_cast<int32_t>(value->i64);
                        return true;
                    }
                    VM_Error(context, "%s", "illegal array use");
                    return false;
                default:
                    VM_Error(context, "DoSet :%d: Malformed variable", place);
                    return false;
            }
        }
        default:
            (void)otherSide;
            out->kind = CMP_NONE;
            return true;
    }
}

bool CompareIsArrayOrUndefined(const uint8_t* at, uint32_t type) {
    if (type != VM_TYPE_VARIABLE || !VM_IsVariable(at)) return false;
    const uint32_t kind = RValue_KindOf(reinterpret_cast<const RValue*>(at));
    return kind == KIND_ARRAY || kind == KIND_UNDEFINED;
}

bool CompareByDifference(double d, uint32_t comparison) { return VM_CompareDifference(d, comparison); }

bool CompareByOrder(int order, uint32_t comparison) {
    switch (comparison) {
        case 1: return order < 0;
        case 2: return order <= 0;
        case 3: return order == 0;
        case 4: return order != 0;
        case 5: return order >= 0;
        default: return order > 0;
    }
}


bool CompareIsNumber(CompareKind kind) {
    return kind == CMP_REAL || kind == CMP_INT32 || kind == CMP_INT64 || kind == CMP_BOOL;
}

double CompareAsReal(const CompareOperand& operand) {
    return operand.kind == CMP_REAL || operand.kind == CMP_FLOAT ? operand.real : static_cast<double>(operand.integer);
}

// The typed comparison of kinds 1-6; false in *ok after an error.
bool CompareTyped(VMContext* context, const CompareOperand& l, const CompareOperand& r, uint32_t comparison, bool* ok) {
    *ok = true;
    const bool numberPair = CompareIsNumber(l.kind) && CompareIsNumber(r.kind) &&
                            !((l.kind == CMP_INT64 && r.kind == CMP_BOOL) || (l.kind == CMP_BOOL && r.kind == CMP_INT64));
    if (numberPair) {
        double d;
        if (l.kind != CMP_REAL && r.kind != CMP_REAL) {
            d = static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(l.integer) - static_cast<uint64_t>(r.integer)));
        } else {
            const double a = CompareAsReal(l), b = CompareAsReal(r);
            d = a - b;
            if (std::isnan(d) && std::isinf(a) && std::isinf(b)) d = 0;
        }
        return CompareByDifference(d, comparison);
    }
    if (l.kind == CMP_STRING && r.kind == CMP_STRING) {
        const char* a = l.text;
        const char* b = r.text;
        int order;
        if (a == nullptr || b == nullptr) {
            const bool aEmpty = a == nullptr || *a == '\0';
            const bool bEmpty = b == nullptr || *b == '\0';
            order = aEmpty && bEmpty ? 0 : 1;
        } else {
            order = std::strcmp(a, b);
        }
        return CompareByOrder(order, comparison);
    }
    const bool leftString = l.kind == CMP_STRING && (CompareIsNumber(r.kind) || r.kind == CMP_FLOAT);
    const bool rightString = r.kind == CMP_STRING && (CompareIsNumber(l.kind) || l.kind == CMP_FLOAT);
    if (leftString || rightString) {
        const char* text = leftString ? l.text : r.text;
        const char* chars = text != nullptr ? text : "";
        char* end = nullptr;
        const double parsed = std::strtod(chars, &end);
        if (end == chars) {
            if (comparison == 3 || comparison == 4) return comparison == 4;
            Code_Error("unable to convert string \"%s\" to float", chars);
            *ok = false;
            return false;
        }
        const double a = leftString ? parsed : CompareAsReal(l);
        const double b = leftString ? CompareAsReal(r) : parsed;
        double d = a - b;
        if (std::isnan(d) && std::isinf(a) && std::isinf(b)) d = 0;
        return CompareByDifference(d, comparison);
    }
    if (l.kind == CMP_UNDEFINED && r.kind == CMP_UNDEFINED) {
        return CompareByDifference(static_cast<double>(l.integer - r.integer), comparison);
    }
    return comparison == 4;
}

bool CompareScriptObject(VMContext* context, const RValue& l, const RValue& r, uint32_t comparison, bool* ok) {
    *ok = true;
    if (RValue_KindOf(&l) == KIND_UNSET || RValue_KindOf(&r) == KIND_UNSET) {
        const bool leftUnset = RValue_KindOf(&l) == KIND_UNSET;
        JS_ThrowReferenceError(comparison <= 10   ? "could not find lhs variable on assignment"
                               : comparison == 11 ? (leftUnset ? "could not find variable before 'in'"
                                                               : "could not find variable after 'in'")
                               : comparison <= 13 ? (leftUnset ? "could not find variable before comparison"
                                                               : "could not find variable after comparison")
                                                  : (leftUnset ? "could not find variable before '==='/'!=='"
                                                               : "could not find variable after '==='/'!=='"));
        *ok = false;
        return false;
    }
    RValue outcome;
    RValue_InitUndefined(&outcome);
    switch (comparison) {
        case 7:
        case 10:
        case 8:
        case 9: {
            const bool swapped = comparison == 8 || comparison == 9;
            if (JS_RelationalCompare(&outcome, swapped ? &r : &l, swapped ? &l : &r, comparison == 7 || comparison == 10) != 0) {
                *ok = false;
                return false;
            }
            if (RValue_KindOf(&outcome) == KIND_UNDEFINED) return false;
            const bool less = outcome.real != 0.0;
            return comparison == 7 || comparison == 8 ? less : !less;
        }
        case 12:
        case 13: {
            double answer = 0;
            if (JS_LooseEquals(&answer, &l, &r) != 0) {
                *ok = false;
                return false;
            }
            return (answer != 0.0) == (comparison == 12);
        }
        case 11: {
            // `in`: does the object on the right have a property named by the left value?
            QKObjectBase* object = JS_ObjectOf(&r);
            if (object == nullptr) {
                JS_ThrowTypeError("right-hand side of in operator must be an object");
                *ok = false;
                return false;
            }
            ScopedRValue name;
            const int32_t status = F_JS_ToString(&name.value, &l);
            if (status != JS_STATUS_OK) {
                if (status == JS_STATUS_FAILED) JS_ThrowTypeError("could not convert left-hand side of in operator to a string");
                *ok = false;
                return false;
            }
            RValue found;
            RValue_SetUnset(&found);
            JS_GetProperty(object, &found, RValue_GetCStringOrEmpty(&name.value));
            return RValue_KindOf(&found) != KIND_UNSET;
        }
        case 14: return JS_StrictEquals(&l, &r);
        case 15: return !JS_StrictEquals(&l, &r);
        default:
            VM_Error(context, "%s", "DoSet :: Execution Error");
            *ok = false;
            return false;
    }
}

}  // namespace

// A typed comparison of two reals (raw or in variables); anything else goes to the general
// handler.
uint8_t* VM_DoSetReals(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    return VM_FastSetReals(word, sp, operand, context);
}

uint8_t* VM_DoSet(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    const uint32_t comparison = VM_Mode(word);
    const uint32_t type1 = VM_Type1(word), type2 = VM_Type2(word);
    const int32_t size1 = VM_SlotSize(type1), size2 = VM_SlotSize(type2);
    // A type without a slot size names no operand: the result slot would lie outside them.
    if (size1 == 0 || size2 == 0) {
        VM_Error(context, "%s", "DoSet :: Execution Error");
        return sp;
    }
    if (VM_Pop(context, sp, size1 + size2) == nullptr) return sp;
    bool truth = false;
    bool ok = true;
    if (comparison >= 7) {
        if (!VM_RequireSlot(context, sp, type1) || !VM_RequireSlot(context, sp + size1, type2)) return sp;
        RValue right, left;
        VM_StackToRValue(sp, type1, &right);
        VM_StackToRValue(sp + size1, type2, &left);
        truth = CompareScriptObject(context, left, right, comparison, &ok);
    } else if (comparison >= 1) {
        CompareOperand right, left;
        const bool rightSpecial = CompareIsArrayOrUndefined(sp, type1);
        const bool leftSpecial = CompareIsArrayOrUndefined(sp + size1, type2);
        if (!CompareRead(context, 1, sp, type1, comparison, left, leftSpecial, &right)) return sp;
        if (!CompareRead(context, 2, sp + size1, type2, comparison, right, rightSpecial, &left)) return sp;
        truth = CompareTyped(context, left, right, comparison, &ok);
    } else {
        VM_Error(context, "%s", "DoSet :: Execution Error");
        return sp;
    }
    if (!ok) return sp;
    VM_ReleaseSlot(sp, type1);
    VM_ReleaseSlot(sp + size1, type2);
    uint8_t* slot = sp + size1 + size2 - 8;
    VM_PutInt32(slot, truth ? 1 : 0);
    return slot;
}

namespace {

enum ConvSource : uint32_t { CONV_DOUBLE = 0, CONV_FLOAT = 1, CONV_INT32 = 2, CONV_INT64 = 3, CONV_BOOL = 4, CONV_STRING = 6 };

RefString* ConvText(const char* format, ...) __attribute__((format(printf, 1, 2)));
RefString* ConvText(const char* format, ...) {
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return RefString_New(text);
}

}  // namespace

uint8_t* VM_DoConvIntToVariable(uint32_t, uint8_t* sp, const uint8_t*, VMContext* context) {
    if (VM_Pop(context, sp, 8) == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_INT32)) return sp;
    const int32_t value = VM_GetInt32(sp);
    uint8_t* slot = VM_Push(context, sp + 8, 16);
    if (slot == nullptr) return sp;
    RValue* out = VM_NewVariable(slot);
    out->real = value;
    out->flags = 0;
    out->kind = KIND_NUMBER;
    return slot;
}

uint8_t* VM_DoConv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    uint32_t source = VM_Type1(word);
    const uint32_t target = VM_Type2(word);
    const int32_t size = VM_SlotSize(source);
    if (size == 0 || VM_Pop(context, sp, size) == nullptr || !VM_RequireSlot(context, sp, source)) {
        if (size == 0) VM_Error(context, "%s", "DoConv :: Execution Error");
        return sp;
    }
    // The value as a working type.
    double real = 0;
    int64_t integer = 0;
    RefString* text = nullptr;
    bool textOwned = false;  // the source held a reference to text
    if (source == VM_TYPE_VARIABLE) {
        RValue* value = VM_Variable(sp);
        const uint32_t mode = VM_Mode(word);
        if (mode & 1u) {
            const bool truth = RValue_KindOf(value) != KIND_UNSET && JS_ToBoolean(value);
            RValue_Free(value);
            uint8_t* slot = sp + 16 - 8;
            VM_PutInt32(slot, truth ? 1 : 0);
            return slot;
        }
        if (mode & 2u) {
            // A number by the script-object rules, pushed as a real variable.
            if (RValue_KindOf(value) == KIND_UNSET) {
                JS_ThrowReferenceError("could not find lhs variable on conv");
                return sp;
            }
            RValue number;
            RValue_InitUndefined(&number);
            const int32_t status = F_JS_ToNumber(&number, value, false);
            if (status != JS_STATUS_OK) {
                RValue_Free(&number);
                if (status == JS_STATUS_FAILED) JS_ThrowTypeError("DoConv - could not convert expr to a number");
                return sp;
            }
            const double real = RValue_ToReal(&number);
            RValue_Free(&number);
            RValue_Free(value);
            RValue_InitUndefined(value);
            RValue_SetReal(VM_NewVariable(sp), real);
            return sp;
        }
        switch (RValue_KindOf(value)) {
            case KIND_NUMBER: source = CONV_DOUBLE; real = value->real; break;
            case KIND_BOOL: source = CONV_DOUBLE; real = value->real; break;
            case KIND_STRING: source = CONV_STRING; text = value->str; textOwned = true; break;
            case KIND_INT32: source = CONV_INT32; integer = value->i32; break;
            case KIND_INT64:
            case KIND_OBJECT: source = CONV_INT64; integer = value->i64; break;
            case KIND_UNDEFINED:
            case KIND_NULL:
                if (target == VM_TYPE_BOOL) {
                    source = CONV_BOOL;
                    integer = 0;
                    break;
                }
                VM_Error(context, "%s", "DoConv :1: illegal undefined/null use");
                return sp;
            case KIND_PTR: VM_Error(context, "%s", "DoConv :1: illegal pointer use"); return sp;
            case KIND_ARRAY: VM_Error(context, "%s", "DoConv :1: illegal array use"); return sp;
            case KIND_UNSET: VM_Error(context, "%s", "DoConv :1: Could not find variable"); return sp;
            default: VM_Error(context, "%s", "DoConv :1: Malformed variable"); return sp;
        }
        if (target == VM_TYPE_VARIABLE) {
            VM_Error(context, "%s", "DoConv :: Execution Error");
            return sp;
        }
    } else if (source == VM_TYPE_DOUBLE) {
        real = VM_GetDouble(sp);
    } else if (source == VM_TYPE_FLOAT) {
        real = VM_GetFloat(sp);
    } else if (source == VM_TYPE_INT32 || source == VM_TYPE_BOOL) {
        integer = VM_GetInt32(sp);
    } else if (source == VM_TYPE_INT64) {
        integer = VM_GetInt64(sp);
    } else if (source == VM_TYPE_STRING) {
        text = VM_GetString(sp);
        textOwned = true;
    } else {
        VM_Error(context, "%s", "DoConv :: Execution Error");
        return sp;
    }
    const char* chars = text != nullptr && text->text != nullptr ? text->text : "";

    // Result into a local then the slot.
    RValue out;
    out.flags = 0;
    out.i64 = 0;
    uint32_t outType = target;
    bool failed = false;
    auto parseReal = [&](double* value) {
        char* end = nullptr;
        *value = std::strtod(chars, &end);
        if (end == chars) {
            Code_Error("unable to convert string \"%s\" to float", chars);
            failed = true;
        }
    };
    auto parseInt64 = [&](int64_t* value) {
        char* end = nullptr;
        *value = std::strtoll(chars, &end, 10);
        if (end == chars) {
            Code_Error("unable to convert string \"%s\" to int64", chars);
            failed = true;
        }
    };
    switch (target) {
        case VM_TYPE_DOUBLE:
        case VM_TYPE_FLOAT: {
            double value = 0;
            if (source == CONV_DOUBLE) value = real;
            else if (source == CONV_FLOAT) value = target == VM_TYPE_DOUBLE ? Real_TruncateToInt32(real) : real;
            else if (source == CONV_STRING) parseReal(&value);
            else value = static_cast<double>(integer);
            if (source == CONV_BOOL) value = integer != 0 ? 1.0 : 0.0;
            out.real = target == VM_TYPE_FLOAT ? static_cast<double>(Real_ToSingle(value)) : value;
            break;
        }
        case VM_TYPE_INT32:
        case VM_TYPE_INT64: {
            int64_t value = 0;
            if (source == CONV_DOUBLE || source == CONV_FLOAT) {
                value = target == VM_TYPE_INT32 ? Real_TruncateToInt32(real) : Real_TruncateToInt64(real);
            } else if (source == CONV_STRING) {
                parseInt64(&value);
            } else {
                value = integer;
            }
            if (source == CONV_BOOL) value = integer != 0;
            out.i64 = target == VM_TYPE_INT32 ? static_cast<int32_t>(value) : value;
            break;
        }
        case VM_TYPE_BOOL: {
            bool truth = false;
            if (source == CONV_DOUBLE || source == CONV_FLOAT) truth = real > 0.5;
            else if (source == CONV_STRING) {
                if (!String_ToBool(chars, &truth)) {
                    Code_Error("unable to convert string \"%s\" to bool", chars);
                    failed = true;
                }
            } else if (source == CONV_BOOL) truth = integer != 0;
            else truth = integer > 0;
            out.i64 = truth ? 1 : 0;
            break;
        }
        case VM_TYPE_STRING: {
            if (source == CONV_STRING) {
                out.str = text;
                textOwned = false;  // the reference moves
            } else if (source == CONV_DOUBLE || source == CONV_FLOAT) {
                out.str = ConvText("%g", real);
            } else if (source == CONV_BOOL) {
                out.str = RefString_New(integer != 0 ? "true" : "false");
            } else if (source == CONV_INT64) {
                out.str = ConvText("%lld", static_cast<long long>(integer));
            } else {
                out.str = ConvText("%d", static_cast<int32_t>(integer));
            }
            break;
        }
        case VM_TYPE_VARIABLE: {
            outType = VM_TYPE_VARIABLE;
            if (source == CONV_DOUBLE || source == CONV_FLOAT) {
                out.real = real;
                out.kind = KIND_NUMBER;
            } else if (source == CONV_INT32) {
                out.real = static_cast<double>(integer);
                out.kind = KIND_NUMBER;
            } else if (source == CONV_INT64) {
                out.i64 = integer;
                out.kind = KIND_INT64;
            } else if (source == CONV_BOOL) {
                out.real = integer != 0 ? 1.0 : 0.0;
                out.kind = KIND_BOOL;
            } else {
                out.str = text;
                out.kind = KIND_STRING;
                textOwned = false;
            }
            break;
        }
        default:
            VM_Error(context, "%s", "DoConv :: Execution Error");
            return sp;
    }
    if (failed) {
        VM_Error(context, "unable to convert string \"%s\"", chars);
        return sp;
    }
    if (textOwned && text != nullptr) RefString_Release(text);
    uint8_t* slot = VM_Push(context, sp + size, VM_SlotSize(outType));
    if (slot == nullptr) return sp;
    switch (outType) {
        case VM_TYPE_DOUBLE: VM_PutDouble(slot, out.real); break;
        case VM_TYPE_FLOAT: VM_PutFloat(slot, static_cast<float>(out.real)); break;
        case VM_TYPE_INT32:
        case VM_TYPE_BOOL: VM_PutInt32(slot, static_cast<int32_t>(out.i64)); break;
        case VM_TYPE_INT64: VM_PutInt64(slot, out.i64); break;
        case VM_TYPE_STRING: VM_PutString(slot, out.str); break;
        default: VM_PutValue(slot, &out); break;
    }
    return slot;
}

uint8_t* VM_DoDup(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    // The type comes from the whole types byte: a word with a second type does nothing.
    const uint32_t types = (word >> 16) & 0xFFu;
    if (types > 15) return sp;
    const uint32_t type = types;
    if ((word & 0x8000u) == 0) {
        const int32_t count = static_cast<int32_t>(word & 0x7FFFu) + 1;
        const int32_t size = VM_SlotSize(type);
        if (size == 0 || type == VM_TYPE_DEBUG_STRING) return sp;
        if (VM_Pop(context, sp, size * count) == nullptr) return sp;
        for (int32_t i = 0; i < count; ++i) {
            if (!VM_RequireSlot(context, sp + size * i, type)) return sp;
        }
        uint8_t* out = VM_Push(context, sp, size * count);
        if (out == nullptr) return sp;
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* from = sp + size * i;
            uint8_t* to = out + size * i;
            if (type == VM_TYPE_STRING) {
                RefString* text = VM_GetString(from);
                VM_PutString(to, RefString_New(text != nullptr ? text->text : nullptr));
            } else if (type == VM_TYPE_VARIABLE) {
                VM_CopyValue(VM_NewVariable(to), reinterpret_cast<const RValue*>(from));
            } else {
                std::memcpy(to, from, static_cast<size_t>(size));
                VM_MarkRaw(to);
            }
        }
        return out;
    }
    const int32_t g = static_cast<int32_t>(word & 0x7FFu);
    const int32_t e = static_cast<int32_t>((word >> 11) & 0xFu);
    if (type != VM_TYPE_INT32 && type != VM_TYPE_VARIABLE) {
        if (type <= VM_TYPE_STRING) Code_Error("Argument type %d currently unhandled by DoDup swap mode", static_cast<int>(type));
        return sp;
    }
    const int32_t unit = type == VM_TYPE_INT32 ? 8 : 16;
    if (VM_Pop(context, sp, unit * (g + e)) == nullptr) return sp;
    // The top g values go below the e values under them (their tags move with them).
    std::string saved(reinterpret_cast<const char*>(sp), static_cast<size_t>(unit * g));
    std::string savedTags(reinterpret_cast<const char*>(VM_TagAt(sp)), static_cast<size_t>(unit * g / 8));
    VM_MoveSlots(sp, sp + unit * g, unit * e);
    std::memcpy(sp + unit * e, saved.data(), saved.size());
    std::memcpy(VM_TagAt(sp + unit * e), savedTags.data(), savedTags.size());
    return sp;
}

uint8_t* VM_DoPopNull(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    const uint32_t type = VM_Type1(word);
    const int32_t size = VM_SlotSize(type);
    if (size == 0) return sp;
    if (VM_Pop(context, sp, size) == nullptr || !VM_RequireSlot(context, sp, type)) return sp;
    if (type == VM_TYPE_VARIABLE && RValue_KindOf(VM_Variable(sp)) == KIND_UNSET) {
        JS_ThrowReferenceError("DoPopNull : Could not find variable");
        return sp + size;
    }
    VM_ReleaseSlot(sp, type);
    return sp + size;
}
