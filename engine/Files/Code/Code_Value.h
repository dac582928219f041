// RValue: the one value type of the scripting runtime.
//
// Every variable, array element, argument, result and interpreter operand is a 16-byte RValue:
// an 8-byte payload, a 32-bit flags word and a 32-bit kind word whose low 24 bits hold the kind.
// Kinds 1 (string), 2 (array) and 6 (object) hold counted references: a value releases its
// reference before it is overwritten and takes a new one when it is copied. Strings are freed
// when their count reaches zero; arrays and objects only by the garbage collector.
#pragma once

#include <cstddef>
#include <cstdint>

struct RefString;
struct RefDynamicArrayOfRValue;
struct QKObjectBase;
class CInstance;

// A kind-3 value whose flags carry RVALUE_FLAG_OWNED_POINTER owns its pointee: releasing the
// value deletes the pointee through this virtual destructor.
class IOwnedPointee {
public:
    virtual ~IOwnedPointee() = default;
};

enum RValueKind : uint32_t {
    KIND_NUMBER = 0,
    KIND_STRING = 1,
    KIND_ARRAY = 2,
    KIND_PTR = 3,
    KIND_VEC3 = 4,
    KIND_UNDEFINED = 5,
    KIND_OBJECT = 6,
    KIND_INT32 = 7,
    KIND_VEC4 = 8,
    KIND_VEC44 = 9,
    KIND_INT64 = 10,
    KIND_ACCESSOR = 11,
    KIND_NULL = 12,
    KIND_BOOL = 13,
    KIND_ITERATOR = 14,
    KIND_UNSET = 0x00FFFFFF,
};

// The low 24 bits of the kind word are the kind; the top byte is free for the marks that list
// and map containers put on the elements they hold. Readers that hand such an element to script
// code clear the top byte (RVALUE_KIND_MARKS).
constexpr uint32_t RVALUE_KIND_MASK = 0x00FFFFFFu;
constexpr uint32_t RVALUE_KIND_MARKS = 0xFF000000u;

// Bit set of the counted kinds (1, 2 and 6), tested by the kind word's low five bits.
constexpr uint32_t RVALUE_COUNTED_KIND_BITS = 0x46u;

// Flags word. Bits 0-2 are the attributes of a value stored as a named property.
constexpr uint32_t RVALUE_FLAG_ENUMERABLE = 1u;
constexpr uint32_t RVALUE_FLAG_CONFIGURABLE = 2u;
constexpr uint32_t RVALUE_FLAG_WRITABLE = 4u;
constexpr uint32_t RVALUE_FLAGS_PROPERTY_DEFAULT = 7u;  // a global created by a first write
constexpr uint32_t RVALUE_FLAG_OWNED_POINTER = 8u;      // kind 3 only: the value owns its pointee

struct RValue {
    union {
        double real;  // number, bool (0.0 or 1.0; true when above 0.5)
        int32_t i32;  // int32, in the low half
        int64_t i64;  // int64
        void* ptr;    // ptr, accessor, iterator
        RefString* str;
        RefDynamicArrayOfRValue* array;
        QKObjectBase* object;
        IOwnedPointee* owned;  // ptr with RVALUE_FLAG_OWNED_POINTER
    };
    uint32_t flags;
    uint32_t kind;
};
static_assert(sizeof(RValue) == 16, "RValue is a 16-byte value");
static_assert(alignof(RValue) == 8, "RValue payload is 8-byte aligned");
static_assert(offsetof(RValue, flags) == 8 && offsetof(RValue, kind) == 12,
              "payload, flags, kind in this order");

// The shared undefined value: read for every missing argument, never written.
extern const RValue g_UndefinedValue;

// The current copy-on-write owner. Compiled functions set it to their self pointer on entry
// (and to constant tokens of their own before particular statements); arrays compare it before
// they are written and take it as their owner when they have none.
extern int64_t g_CopyOnWriteOwner;

inline int64_t CopyOnWrite_TokenFor(const void* self) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(self));
}

// Compiled script function: (self, other, result, argument count, argument pointers) returning
// the result. The caller passes a result that holds no counted payload; the callee first makes
// it undefined without releasing it, reads arguments through Code_Argument and never writes them.
using QKScriptFunction = RValue* (*)(CInstance* self, CInstance* other, RValue* result,
                                     int32_t argc, RValue** argv);
// Object event handlers and room creation code take only self and other.
using QKEventFunction = void (*)(CInstance* self, CInstance* other);

inline const RValue* Code_Argument(int32_t argc, RValue* const* argv, int32_t index) {
    return index < argc ? argv[index] : &g_UndefinedValue;
}

inline uint32_t RValue_KindOf(const RValue* value) { return value->kind & RVALUE_KIND_MASK; }

inline bool RValue_IsCountedKind(uint32_t kind) {
    return ((RVALUE_COUNTED_KIND_BITS >> (kind & 0x1Fu)) & 1u) != 0;
}

// A fresh result or temporary: undefined, payload and flags 0, nothing released.
inline void RValue_InitUndefined(RValue* value) {
    value->i64 = 0;
    value->flags = 0;
    value->kind = KIND_UNDEFINED;
}

// Payload 0, flags 0, kind unset; releases nothing.
inline void RValue_SetUnset(RValue* value) {
    value->i64 = 0;
    value->flags = 0;
    value->kind = KIND_UNSET;
}

// Out-of-line parts of the primitives below; call the primitives, not these.
void RValue_ReleasePayload(RValue* value);
RValue* RValue_AssignCounted(RValue* dst, const RValue* copy);

// True when the value holds something RValue_Free releases: a counted kind or an owned kind-3
// pointee.
inline bool RValue_NeedsRelease(const RValue* value) {
    return RValue_IsCountedKind(value->kind) ||
           (RValue_KindOf(value) == KIND_PTR && (value->flags & RVALUE_FLAG_OWNED_POINTER));
}

// Releases the payload of a counted kind (and an owned kind-3 pointee). Kind and flags stay; the
// value must be overwritten before it is read again.
inline void RValue_Free(RValue* value) {
    if (RValue_NeedsRelease(value)) RValue_ReleasePayload(value);
}

// Releases what the value held and makes it a number (a builtin's or operator's result).
inline void RValue_SetReal(RValue* value, double real) {
    RValue_Free(value);
    value->real = real;
    value->flags = 0;
    value->kind = KIND_NUMBER;
}

// Releases what the value held and makes it a boolean (stored as 1.0 or 0.0).
inline void RValue_SetBool(RValue* value, bool truth) {
    RValue_Free(value);
    value->real = truth ? 1.0 : 0.0;
    value->flags = 0;
    value->kind = KIND_BOOL;
}

// After kind and flags were copied from src, copies the payload and takes its reference.
void RValue_CopyRef(RValue* dst, const RValue* src);

// The assignment of compiled code: safe for self-assignment and for a source that is reachable
// only through the destination (an element of the array the destination holds).
inline RValue* RValue_Assign(RValue* dst, const RValue* src) {
    if (dst == src) return dst;
    const RValue copy = *src;
    if (!RValue_IsCountedKind(copy.kind) && !RValue_IsCountedKind(dst->kind)) {
        *dst = copy;
        return dst;
    }
    return RValue_AssignCounted(dst, &copy);
}

// The engine-side assignment: no self-assignment test and no pinning; callers never pass the
// same value or a source reachable only through dst.
inline RValue* RValue_CopyAssign(RValue* dst, const RValue* src) {
    if (RValue_IsCountedKind(dst->kind)) RValue_ReleasePayload(dst);
    dst->kind = src->kind;
    dst->flags = src->flags;
    if (RValue_IsCountedKind(src->kind)) {
        RValue_CopyRef(dst, src);
    } else {
        dst->i64 = src->i64;
    }
    return dst;
}

// The kind's text, as typeof and the type error messages show it.
const char* RValue_KindName(const RValue* value);

// Conversions of doubles to integers by truncation toward zero. NaN and values outside the
// target range give the lowest value of the target type.
inline int64_t Real_TruncateToInt64(double real) {
    if (real >= -9223372036854775808.0 && real < 9223372036854775808.0) {
        return static_cast<int64_t>(real);
    }
    return INT64_MIN;
}

inline int32_t Real_TruncateToInt32(double real) {
    if (real > -2147483649.0 && real < 2147483648.0) return static_cast<int32_t>(real);
    return INT32_MIN;
}

// A temporary value released when it goes out of scope.
struct ScopedRValue {
    ScopedRValue() { RValue_InitUndefined(&value); }
    ~ScopedRValue() { RValue_Free(&value); }
    ScopedRValue(const ScopedRValue&) = delete;
    ScopedRValue& operator=(const ScopedRValue&) = delete;
    RValue value;
};
