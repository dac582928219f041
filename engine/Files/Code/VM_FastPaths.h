// The interpreter's most frequent instruction forms as inline bodies: reading and writing a
// plain local, pushing a double, +, -, *, / and the comparisons of two reals. Their handlers are
// these bodies, and the fast run loop runs them in place, without a call through the handler
// array. Anything outside the common case goes to the general handler, so the inline bodies
// never decide an error or a conversion themselves.
#pragma once

#include <cmath>

#include "Files/Code/VM_Internal.h"
#include "Files/Function/Function_Math.h"
#include "Files/Variable/Variable_Names.h"

// What the fast run loop does with an instruction in place; VM_FAST_CALL calls its handler.
enum VMFastKind : uint8_t {
    VM_FAST_CALL = 0,
    VM_FAST_PUSH_LOCAL,
    VM_FAST_POP_LOCAL,
    VM_FAST_PUSH_DOUBLE,
    VM_FAST_BRANCH,
    VM_FAST_BRANCH_CONDITION,
    // +, -, * and / of reals, and the comparisons of reals: one kind for each pair of operand
    // types (a double or a variable), so that each form knows its operands' slots. The order
    // within each group is that of VM_FastRealsOffset.
    VM_FAST_ARITH_REALS,
    VM_FAST_ARITH_REALS_LAST = VM_FAST_ARITH_REALS + 3,
    VM_FAST_SET_REALS,
    VM_FAST_SET_REALS_LAST = VM_FAST_SET_REALS + 3,
    // A comparison of reals directly followed by bt or bf: both run as one, the truth going
    // straight to the branch (reaching the bt or bf by a branch still runs it on its own).
    VM_FAST_SET_BRANCH_REALS,
    VM_FAST_SET_BRANCH_REALS_LAST = VM_FAST_SET_BRANCH_REALS + 3,
};

// The place of a word's operand types within a group of real forms: 0 for two doubles, +1 when
// the top operand (type1) is a variable, +2 when the one below it (type2) is.
inline uint8_t VM_FastRealsOffset(uint32_t word) {
    return static_cast<uint8_t>(((word >> 16) & 15u) == 5u ? 1 : 0) | static_cast<uint8_t>(((word >> 20) & 15u) == 5u ? 2 : 0);
}

// The fast kind of a prepared handler.
VMFastKind VM_FastKindOf(VMHandler handler);

// What the fast run loop keeps per instruction start: the fast kind in the low five bits and the
// operand's size in words above them, so that dispatch needs neither the instruction number nor
// the operand size decoded from the word.
inline uint8_t VM_FastForm(VMFastKind kind, uint32_t operandSize) {
    return static_cast<uint8_t>(kind | ((operandSize / 4) << 5));
}
inline VMFastKind VM_FastFormKind(uint8_t form) { return static_cast<VMFastKind>(form & 31u); }
inline int32_t VM_FastFormOperandBytes(uint8_t form) { return static_cast<int32_t>(form >> 5) * 4; }

// The tag of a stack unit of the given context.
inline uint8_t* VM_TagIn(const VMContext* context, const uint8_t* at) { return VM_TagOf(context, at); }

// A local's cell when the context has it cached, else null (nothing is looked up or made).
inline RValue* VM_CachedLocal(const VMContext* context, int32_t id) {
    const auto index = static_cast<uint32_t>(id - VARIABLE_ID_LOCAL_BASE);
    // Without an owner every cell is null, so a context without Locals finds none here.
    if (context->localsCacheOwner != context->locals || index >= static_cast<uint32_t>(VMContext::kLocalCacheSize)) {
        return nullptr;
    }
    return context->localCells[index];
}

// A real operand: a raw double, or a variable holding a real (or a bool, where allowed).
[[gnu::always_inline]] inline bool VM_FastReal(const VMContext* context, const uint8_t* at, uint32_t type,
                                                bool boolsToo, double* out) {
    const uint8_t* tag = VM_TagIn(context, at);
    if (type == VM_TYPE_DOUBLE) {
        if (tag[0] != VM_TAG_RAW) return false;
        *out = VM_GetDouble(at);
        return true;
    }
    if (type != VM_TYPE_VARIABLE || !VM_TagsSayVariable(tag)) return false;
    const auto* value = reinterpret_cast<const RValue*>(at);
    const uint32_t kind = RValue_KindOf(value);
    if (kind != KIND_NUMBER && !(boolsToo && kind == KIND_BOOL)) return false;
    *out = value->real;
    return true;
}

// The typed comparison of a difference against the epsilon (kinds 1 to 6).
inline bool VM_CompareDifference(double d, uint32_t comparison) {
    const double e = g_MathEpsilon;
    switch (comparison) {
        case 1: return d < -e;
        case 2: return d <= e;
        case 3: return -e <= d && d <= e;
        case 4: return d < -e || d > e;
        case 5: return d >= -e;
        default: return d > e;
    }
}

uint8_t* VM_DoPushLocalGeneral(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPopLocalGeneral(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);

// Each VM_Try form does the common case in place and returns the new stack pointer, or null
// (having changed nothing) when the case is not its own: the caller then runs the general
// handler, which makes every check and reports every error.

[[gnu::always_inline]] inline uint8_t* VM_TryPushLocal(uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (operand == nullptr || sp - context->base < 16) return nullptr;
    const RValue* cell = VM_CachedLocal(context, static_cast<int32_t>(VM_ReadU32(operand) & 0x7FFFFFFu));
    if (cell == nullptr || RValue_IsCountedKind(cell->kind) || RValue_KindOf(cell) == KIND_UNSET) return nullptr;
    sp -= 16;
    uint8_t* tag = VM_TagIn(context, sp);
    VM_TagsMarkVariable(tag);
    std::memcpy(static_cast<void*>(sp), cell, sizeof(RValue));
    return sp;
}

// pop.v.v of a plain value into a plain local cell (no reference counts, barrier or setter).
[[gnu::always_inline]] inline uint8_t* VM_TryPopLocal(uint8_t* sp, const uint8_t* operand, VMContext* context) {
    const uint32_t variable = VM_ReadU32(operand);
    if ((variable & 0xB0000000u) != 0xA0000000u || reinterpret_cast<uint8_t*>(context->frame) - sp < 16) return nullptr;
    const uint8_t* tag = VM_TagIn(context, sp);
    RValue* cell = VM_CachedLocal(context, static_cast<int32_t>(variable & 0x07FFFFFFu));
    auto* value = reinterpret_cast<RValue*>(sp);
    if (cell == nullptr || !VM_TagsSayVariable(tag) ||
        RValue_IsCountedKind(value->kind) || RValue_IsCountedKind(cell->kind) ||
        RValue_KindOf(cell) == KIND_ACCESSOR || RValue_KindOf(cell) == KIND_PTR) {
        return nullptr;
    }
    *cell = *value;
    RValue_InitUndefined(value);
    return sp + 16;
}

[[gnu::always_inline]] inline uint8_t* VM_TryPushDouble(uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (sp - context->base < 8) return nullptr;
    sp -= 8;
    std::memcpy(sp, operand, 8);
    *VM_TagIn(context, sp) = VM_TAG_RAW;
    return sp;
}

// +, -, * and / of two reals, for operand types fixed by the form.
template <uint32_t type1, uint32_t type2>
[[gnu::always_inline]] inline uint8_t* VM_TryArithRealsOf(uint32_t word, uint8_t* sp, VMContext* context) {
    const uint32_t index = (word >> 24) & 0x1Fu;
    constexpr int32_t size1 = type1 == VM_TYPE_VARIABLE ? 16 : 8;
    constexpr int32_t size2 = type2 == VM_TYPE_VARIABLE ? 16 : 8;
    double right = 0, left = 0;
    if (reinterpret_cast<uint8_t*>(context->frame) - sp < size1 + size2 ||
        !VM_FastReal(context, sp, type1, false, &right) || !VM_FastReal(context, sp + size1, type2, false, &left)) {
        return nullptr;
    }
    const double value = index == 12 ? left + right : index == 13 ? left - right : index == 8 ? left * right : left / right;
    if constexpr (type1 == VM_TYPE_VARIABLE || type2 == VM_TYPE_VARIABLE) {
        uint8_t* slot = sp + size1 + size2 - 16;
        VM_TagsMarkVariable(VM_TagIn(context, slot));
        auto* out = reinterpret_cast<RValue*>(slot);
        out->real = value;
        out->flags = 0;
        out->kind = KIND_NUMBER;
        return slot;
    } else {
        uint8_t* slot = sp + size1 + size2 - 8;
        std::memcpy(slot, &value, 8);
        *VM_TagIn(context, slot) = VM_TAG_RAW;
        return slot;
    }
}

// The same for the operand types the word names (two doubles or variables; else null).
inline uint8_t* VM_TryArithReals(uint32_t word, uint8_t* sp, VMContext* context) {
    const uint32_t type1 = VM_Type1(word), type2 = VM_Type2(word);
    const bool real1 = type1 == VM_TYPE_DOUBLE || type1 == VM_TYPE_VARIABLE;
    const bool real2 = type2 == VM_TYPE_DOUBLE || type2 == VM_TYPE_VARIABLE;
    if (!real1 || !real2) return nullptr;
    switch (VM_FastRealsOffset(word)) {
        case 0: return VM_TryArithRealsOf<VM_TYPE_DOUBLE, VM_TYPE_DOUBLE>(word, sp, context);
        case 1: return VM_TryArithRealsOf<VM_TYPE_VARIABLE, VM_TYPE_DOUBLE>(word, sp, context);
        case 2: return VM_TryArithRealsOf<VM_TYPE_DOUBLE, VM_TYPE_VARIABLE>(word, sp, context);
        default: return VM_TryArithRealsOf<VM_TYPE_VARIABLE, VM_TYPE_VARIABLE>(word, sp, context);
    }
}

// The typed comparisons (kinds 1 to 6) of two reals, for operand types fixed by the form: false
// (nothing read) when the case is not its own, else the truth.
template <uint32_t type1, uint32_t type2>
[[gnu::always_inline]] inline bool VM_CompareRealsOf(uint32_t word, const uint8_t* sp, const VMContext* context,
                                                     bool* truth) {
    const uint32_t comparison = VM_Mode(word);
    constexpr int32_t size1 = type1 == VM_TYPE_VARIABLE ? 16 : 8;
    constexpr int32_t size2 = type2 == VM_TYPE_VARIABLE ? 16 : 8;
    double right = 0, left = 0;
    if (comparison < 1 || comparison > 6 || reinterpret_cast<uint8_t*>(context->frame) - sp < size1 + size2 ||
        !VM_FastReal(context, sp, type1, true, &right) || !VM_FastReal(context, sp + size1, type2, true, &left)) {
        return false;
    }
    double d = left - right;
    if (std::isnan(d) && std::isinf(left) && std::isinf(right)) d = 0;
    *truth = VM_CompareDifference(d, comparison);
    return true;
}

// The comparison with its truth pushed as the int64 0 or 1.
template <uint32_t type1, uint32_t type2>
[[gnu::always_inline]] inline uint8_t* VM_TrySetRealsOf(uint32_t word, uint8_t* sp, VMContext* context) {
    bool truth = false;
    if (!VM_CompareRealsOf<type1, type2>(word, sp, context, &truth)) return nullptr;
    constexpr int32_t size1 = type1 == VM_TYPE_VARIABLE ? 16 : 8;
    constexpr int32_t size2 = type2 == VM_TYPE_VARIABLE ? 16 : 8;
    uint8_t* slot = sp + size1 + size2 - 8;
    const int64_t value = truth ? 1 : 0;
    std::memcpy(slot, &value, 8);
    *VM_TagIn(context, slot) = VM_TAG_RAW;
    return slot;
}

inline uint8_t* VM_TrySetReals(uint32_t word, uint8_t* sp, VMContext* context) {
    const uint32_t type1 = VM_Type1(word), type2 = VM_Type2(word);
    const bool real1 = type1 == VM_TYPE_DOUBLE || type1 == VM_TYPE_VARIABLE;
    const bool real2 = type2 == VM_TYPE_DOUBLE || type2 == VM_TYPE_VARIABLE;
    if (!real1 || !real2) return nullptr;
    switch (VM_FastRealsOffset(word)) {
        case 0: return VM_TrySetRealsOf<VM_TYPE_DOUBLE, VM_TYPE_DOUBLE>(word, sp, context);
        case 1: return VM_TrySetRealsOf<VM_TYPE_VARIABLE, VM_TYPE_DOUBLE>(word, sp, context);
        case 2: return VM_TrySetRealsOf<VM_TYPE_DOUBLE, VM_TYPE_VARIABLE>(word, sp, context);
        default: return VM_TrySetRealsOf<VM_TYPE_VARIABLE, VM_TYPE_VARIABLE>(word, sp, context);
    }
}

// The handlers of these forms: the common case, else the general handler.
inline uint8_t* VM_FastPushLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (uint8_t* done = VM_TryPushLocal(sp, operand, context)) return done;
    return VM_DoPushLocalGeneral(word, sp, operand, context);
}

inline uint8_t* VM_FastPopLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (uint8_t* done = VM_TryPopLocal(sp, operand, context)) return done;
    return VM_DoPopLocalGeneral(word, sp, operand, context);
}

inline uint8_t* VM_FastPushDouble(uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (uint8_t* done = VM_TryPushDouble(sp, operand, context)) return done;
    VM_Error(context, "%s", "Stack overflow: the value stack of the running code is full");
    return sp;
}

inline uint8_t* VM_FastArithReals(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (uint8_t* done = VM_TryArithReals(word, sp, context)) return done;
    return VM_DoArithmetic(word, sp, operand, context);
}

inline uint8_t* VM_FastSetReals(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (uint8_t* done = VM_TrySetReals(word, sp, context)) return done;
    return VM_DoSet(word, sp, operand, context);
}
