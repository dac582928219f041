// The interpreter's shared internals: the context of one run, the call-frame record on the
// value stack, the stack slot layout and the helpers every instruction family uses.
//
// The value stack grows downwards from the top end of its block. Every slot is 8-byte aligned:
// doubles, int64s, and on this 64-bit build also int32s, floats, bools and string pointers take
// 8 bytes; a variable (a whole RValue) takes 16. Instruction operands that count stack bytes
// (the swap forms) count in these 8-byte units.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/VM_Exec.h"

class CCode;
struct QKObjectBase;
struct JSTryRecord;

// Data types of the instruction word.
enum VMType : uint32_t {
    VM_TYPE_DOUBLE = 0,
    VM_TYPE_FLOAT = 1,
    VM_TYPE_INT32 = 2,
    VM_TYPE_INT64 = 3,
    VM_TYPE_BOOL = 4,
    VM_TYPE_VARIABLE = 5,
    VM_TYPE_STRING = 6,
    VM_TYPE_DEBUG_STRING = 7,
    VM_TYPE_DELETE = 8,
    VM_TYPE_UNDEFINED = 9,
    VM_TYPE_IMMEDIATE = 15,
};

constexpr uint32_t kVMFrameMagic = 0xAABBCCDDu;
constexpr int32_t kVMStackBlock = 0x8000;
constexpr int32_t kVMStackGrowth = 0x4000;
constexpr int32_t kVMStackMinimumRoom = 1024;

// Bytes a value of the type takes on the stack.
inline int32_t VM_SlotSize(uint32_t type) {
    // Eighths of the sizes as nibbles of one constant: 8 for types 0-4, 6 and 7, 16 for a
    // variable, none from type 8 on (shifted past the constant's 32 bits).
    constexpr uint64_t kSlotEighths = 0x11211111u;
    return static_cast<int32_t>((kSlotEighths >> ((type & 15u) * 4)) & 15u) * 8;
}

inline uint32_t VM_Type1(uint32_t word) { return (word >> 16) & 15u; }
inline uint32_t VM_Type2(uint32_t word) { return (word >> 20) & 15u; }
inline uint32_t VM_Mode(uint32_t word) { return (word >> 8) & 15u; }
inline int32_t VM_Immediate(uint32_t word) { return static_cast<int16_t>(word & 0xFFFFu); }
inline uint32_t VM_ReadU32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// The record of one open call on the value stack, directly below the call's arguments.
// Positions are distances from the stack block's top end, so they survive stack growth.
struct VMFrame {
    uint32_t magic;
    int32_t savedPC;
    int32_t savedContextWord;
    int32_t savedArgCount;
    int32_t previousFrame;       // distance from the top end; -1 none
    int32_t savedCallerLocals;
    int32_t savedArgs;           // the caller's argument array, distance from the top end
    int32_t padding;
    CInstance* savedSelf;
    CInstance* savedOther;
    CCode* savedCode;            // null in the base frame
    VMBuffer* savedBuffer;       // null marks the base frame
    const char* savedSource;
    const char* savedName;
    JSTryRecord* tryList;
    QKObjectBase* savedLocals;
    QKObjectBase* savedPrototype;
    void* reserved;              // keeps the record a multiple of 16 bytes
};
static_assert(sizeof(VMFrame) % 16 == 0, "frames keep the stack 16-byte aligned");

// A with record open on the stack: where it lies (distance from the top end), how many words it
// has, and its target list (owned, or null).
struct VMWithRecord {
    int32_t distance;
    int32_t words;
    CInstance** list;
};

struct VMContext {
    VMContext* next = nullptr;      // newer
    VMContext* previous = nullptr;  // older
    uint8_t* base = nullptr;
    int32_t size = 0;
    bool grownBlock = false;
    bool callerLocals = false;
    QKObjectBase* locals = nullptr;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    CCode* code = nullptr;
    VMBuffer* buffer = nullptr;
    const uint8_t* words = nullptr;
    int32_t codeSize = 0;
    RValue* args = nullptr;
    int32_t argc = 0;
    VMFrame* frame = nullptr;
    const char* source = nullptr;
    const char* name = nullptr;
    int32_t pc = 0;
    int32_t instructionIndex = 0;
    int32_t currentOffset = 0;
    int32_t nestedCalls = 0;
    VMHandler* handlers = nullptr;
    int32_t* wordIndex = nullptr;
    const uint8_t* fastKinds = nullptr;  // fast form per code word (VM_FastForm, VM_FastPaths.h)
    ScriptFrame* scriptFrame = nullptr;  // names the running code and its line in errors
    int32_t baseArgCount = 0;            // arguments copied in by VM_ExecCode
    uint8_t* tags = nullptr;             // one VMSlotTag per 8-byte unit of the block
    uintptr_t tagBias = 0;               // tags - base / 8, as addresses (VM_SetTagBias)
    std::vector<VMWithRecord> withs;     // open with records, newest last
    // Cells of the running Locals struct by local index (the struct's cells stay where they are
    // while it lives); valid while localsCacheOwner is the running Locals struct. Every cell is
    // null while there is no owner.
    static constexpr int32_t kLocalCacheSize = 64;
    QKObjectBase* localsCacheOwner = nullptr;
    RValue* localCells[kLocalCacheSize] = {};
    uint8_t* sp = nullptr;               // the stack pointer before the running instruction
    bool stopped = false;                // VM_Error ended the run
    bool hasResult = false;              // a top-level ret left the run's result on the stack
};

// The newest context (null when no bytecode runs). Handlers run with their own context here.
extern VMContext* g_VMCurrentContext;
inline VMContext*& VM_CurrentContext() { return g_VMCurrentContext; }

// Every 8-byte stack unit carries a tag of what was written there, so that bytecode cannot make
// the interpreter read raw numbers as a value's pointer: a variable or string read from a unit
// that was not written as one is a VM_Error.
enum VMSlotTag : uint8_t {
    VM_TAG_RAW = 0,
    VM_TAG_STRING = 1,
    VM_TAG_VARIABLE = 2,       // first unit of a variable
    VM_TAG_VARIABLE_TAIL = 3,  // second unit
    VM_TAG_ENV = 4,            // a word of a with record
};

inline uint8_t* VM_Top(const VMContext* context) { return context->base + context->size; }
inline int32_t VM_DistanceFromTop(const VMContext* context, const void* at) {
    return static_cast<int32_t>(VM_Top(context) - static_cast<const uint8_t*>(at));
}
inline uint8_t* VM_AtDistance(const VMContext* context, int32_t distance) { return VM_Top(context) - distance; }

// Room for n more bytes below sp; otherwise VM_Error (null when it returns).
uint8_t* VM_Push(VMContext* context, uint8_t* sp, int32_t n);
// sp moved up by n bytes, never past the current call's frame; otherwise VM_Error (null).
uint8_t* VM_Pop(VMContext* context, uint8_t* sp, int32_t n);
// The run stops at once (after VM_Error returned under suppressed errors).
inline bool VM_Stopped(const VMContext* context) { return context->stopped; }

// The tag of the unit at `at` is tags[(at - base) / 8]. The block is 16-byte aligned, so that is
// the address tags - base / 8 + at / 8: one addition to a bias set whenever tags or base change.
inline void VM_SetTagBias(VMContext* context) {
    context->tagBias = reinterpret_cast<uintptr_t>(context->tags) - (reinterpret_cast<uintptr_t>(context->base) >> 3);
}
inline uint8_t* VM_TagOf(const VMContext* context, const uint8_t* at) {
    return reinterpret_cast<uint8_t*>(context->tagBias + (reinterpret_cast<uintptr_t>(at) >> 3));
}
inline uint8_t* VM_TagAt(const uint8_t* at) { return VM_TagOf(g_VMCurrentContext, at); }
// The two tags of a variable's units, read or written as one 16-bit word.
constexpr uint16_t kVMVariableTags = VM_TAG_VARIABLE | (VM_TAG_VARIABLE_TAIL << 8);
inline bool VM_TagsSayVariable(const uint8_t* tag) {
    uint16_t both;
    std::memcpy(&both, tag, 2);
    return both == kVMVariableTags;
}
inline void VM_TagsMarkVariable(uint8_t* tag) { std::memcpy(tag, &kVMVariableTags, 2); }
inline void VM_MarkRaw(uint8_t* at) { *VM_TagAt(at) = VM_TAG_RAW; }
inline void VM_MarkEnv(uint8_t* at) { *VM_TagAt(at) = VM_TAG_ENV; }
inline bool VM_IsVariable(const uint8_t* at) {
    const uint8_t* tag = VM_TagAt(at);
    return VM_TagsSayVariable(tag);
}
inline bool VM_IsString(const uint8_t* at) { return *VM_TagAt(at) == VM_TAG_STRING; }
inline bool VM_IsEnv(const uint8_t* at) { return *VM_TagAt(at) == VM_TAG_ENV; }
bool VM_SlotTypeError(VMContext* context, uint32_t type);
// A slot of the type holds what it claims: a variable, a string, or for the number types raw
// bytes (reading a string or a variable as a number would lose its reference); otherwise
// VM_Error (false). Types without stack bytes always pass.
inline bool VM_RequireSlot(VMContext* context, const uint8_t* at, uint32_t type) {
    if (type == VM_TYPE_VARIABLE) return VM_IsVariable(at) || VM_SlotTypeError(context, type);
    if (type == VM_TYPE_STRING || type == VM_TYPE_DEBUG_STRING) return VM_IsString(at) || VM_SlotTypeError(context, type);
    if (type <= VM_TYPE_BOOL) return *VM_TagAt(at) == VM_TAG_RAW || VM_SlotTypeError(context, type);
    return true;
}
// Moves n bytes of stack (and their tags) from one place to another inside the block.
void VM_MoveSlots(uint8_t* to, const uint8_t* from, int32_t n);

// Typed stack access.
inline double VM_GetDouble(const uint8_t* at) {
    double value;
    std::memcpy(&value, at, 8);
    return value;
}
inline void VM_PutDouble(uint8_t* at, double value) {
    std::memcpy(at, &value, 8);
    VM_MarkRaw(at);
}
inline int32_t VM_GetInt32(const uint8_t* at) {
    int32_t value;
    std::memcpy(&value, at, 4);
    return value;
}
inline void VM_PutInt32(uint8_t* at, int32_t value) {
    std::memset(at, 0, 8);
    std::memcpy(at, &value, 4);
    VM_MarkRaw(at);
}
inline int64_t VM_GetInt64(const uint8_t* at) {
    int64_t value;
    std::memcpy(&value, at, 8);
    return value;
}
inline void VM_PutInt64(uint8_t* at, int64_t value) {
    std::memcpy(at, &value, 8);
    VM_MarkRaw(at);
}
inline float VM_GetFloat(const uint8_t* at) {
    float value;
    std::memcpy(&value, at, 4);
    return value;
}
inline void VM_PutFloat(uint8_t* at, float value) {
    std::memset(at, 0, 8);
    std::memcpy(at, &value, 4);
    VM_MarkRaw(at);
}
inline RefString* VM_GetString(const uint8_t* at) {
    RefString* value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
inline void VM_PutString(uint8_t* at, RefString* value) {
    std::memcpy(at, &value, sizeof value);
    *VM_TagAt(at) = VM_TAG_STRING;
}
// A slot read as a variable (its tag checked by the reader).
inline RValue* VM_Variable(uint8_t* at) { return reinterpret_cast<RValue*>(at); }
// A slot about to be written as a variable.
inline RValue* VM_NewVariable(uint8_t* at) {
    uint8_t* tag = VM_TagAt(at);
    VM_TagsMarkVariable(tag);
    return reinterpret_cast<RValue*>(at);
}
inline void VM_PutValue(uint8_t* at, const RValue* value) { std::memcpy(static_cast<void*>(VM_NewVariable(at)), value, sizeof(RValue)); }

// The value of the top slot of a type as an RValue (a string shares its record: no reference
// is taken), and the slot's size.
void VM_StackToRValue(const uint8_t* at, uint32_t type, RValue* out);
// Releases what a slot of the type holds (a string's reference, a variable's payload).
void VM_ReleaseSlot(uint8_t* at, uint32_t type);

// The code's current source line into the running script frame (for error reports).
void VM_UpdateLine(VMContext* context);

// Handlers by family.
uint8_t* VM_DoArithmetic(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoArithmeticReals(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoSetReals(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPushDouble(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoUnary(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoSet(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoConv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoConvIntToVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoDup(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPopNull(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPushLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPushGlobal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPushBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPushImmediate(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPopLocalFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPushEnv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoPopEnv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoCallBuiltinFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoCallScriptFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
uint8_t* VM_DoBreak(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);

// Runs a script inside the running context: pushes its frame below the n arguments at sp and
// switches the context to it. Returns the new stack pointer.
uint8_t* VM_CallScript(struct CScript* script, int32_t argc, uint8_t* sp, VMContext* context,
                       QKObjectBase* locals, QKObjectBase* argumentsObject);
// Closes the innermost frame of the context; returns the address just past the closed call's
// argument block.
uint8_t* VM_PopFrame(uint8_t* sp, VMContext* context);
// Moves a result into the slot of the last of argc arguments at sp (releasing the arguments
// first when release is set) and returns that slot.
uint8_t* VM_PlaceCallResult(uint8_t* sp, int32_t argc, RValue* result, bool release);

// Drops the with records that lie below `above` (a closing call's), freeing their lists.
void VM_DropWithRecords(VMContext* context, const uint8_t* above);

// Every one of argc call arguments at sp is a variable; otherwise VM_Error (false).
bool VM_RequireArguments(VMContext* context, const uint8_t* sp, int32_t argc);

// A counted value copy (reference taken).
void VM_CopyValue(RValue* destination, const RValue* source);

// The game data's count of local variables and whether it is in script-object mode.
int32_t VM_LocalVariableCount();
bool VM_ScriptObjectMode();
