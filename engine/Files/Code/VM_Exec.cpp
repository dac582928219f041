// The interpreter's run: stack blocks, contexts and call frames, the run loop, branches,
// returns, exceptions reaching try records, and the interpreter's errors.
#include "Files/Code/VM_Exec.h"

#include <pthread.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Code/VM_Break.h"
#include "Files/Code/VM_FastPaths.h"
#include "Files/Code/VM_Internal.h"
#include "Files/Function/Function_GameData.h"
#include "Files/IO/IO_CodeChunks.h"
#include "Files/Code/Code_Function.h"
#include "Files/Debug/Debug_Info.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/IO/IO_DebugFile.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_CompilerSupport.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CScriptRef.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_MessageBox.h"
#include "Win32/Win32_Messages.h"

VMContext* g_VMCurrentContext = nullptr;

namespace {

bool g_VMErrorFlag = false;
uint32_t g_VMBranchCount = 0;

// Where the exception dispatcher left the catching context.
struct VMCatchState {
    int32_t stackDistance = 0;  // catch stack pointer, distance from the top end
    int32_t argCount = 0;
    int32_t argsDistance = 0;
};
VMCatchState g_VMCatch;

// Free 32 KB stack blocks, kept for the whole run (never destroyed, so the blocks stay reachable).
std::vector<uint8_t*>& VMStackPool() {
    static auto* pool = new std::vector<uint8_t*>();
    return *pool;
}

uint8_t* VMStackTake() {
    auto& pool = VMStackPool();
    if (!pool.empty()) {
        uint8_t* block = pool.back();
        pool.pop_back();
        return block;
    }
    return static_cast<uint8_t*>(std::aligned_alloc(16, kVMStackBlock));
}

void VMStackGive(uint8_t* block, bool grown) {
    if (grown) {
        std::free(block);
    } else {
        VMStackPool().push_back(block);
    }
}

// The native stack's lowest address of this thread, for the overflow guard.
uintptr_t VMNativeStackLow() {
    thread_local uintptr_t low = 0;
    if (low == 0) {
        pthread_attr_t attributes;
        void* address = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstack(&attributes, &address, &size);
            pthread_attr_destroy(&attributes);
        }
        low = reinterpret_cast<uintptr_t>(address) + 1;
    }
    return low - 1;
}

constexpr uintptr_t kVMNativeHeadroom = 256 * 1024;

// Linux cannot resume after a stack overflow: the interpreter checks its headroom before it
// goes deeper and stops the game the way an overflow would.
[[noreturn]] void VMStackOverflow(const char* codeName) {
    std::fputs("Stack Overflow detected!!! exiting...\n", stdout);
    std::fflush(stdout);
    Console_Debug().Output("%s", "Stack Overflow detected!!! exiting...\n");
    if (Options_Get().headless) {
        Code_Error("Stack overflow detected - %s", codeName != nullptr ? codeName : "<unknown>");
    } else {
        Win32_MessageBoxUtf8(codeName != nullptr ? codeName : "Stack overflow...");
    }
    std::exit(1);
}

void VMCheckNativeStack(const char* codeName) {
    const uintptr_t low = VMNativeStackLow();
    if (low == 0) return;
    char probe = 0;
    const auto here = reinterpret_cast<uintptr_t>(&probe);
    if (here < low + kVMNativeHeadroom) VMStackOverflow(codeName);
}

// The debug map and source text of a code entry, attached on first use.
void VMAttachDebugInfo(CCode* code) {
    if (code->m_debugBytecode != nullptr) return;
    const uint8_t* block = Debug_GetCodeDebugInfo(code->m_index);
    if (block == nullptr) return;
    auto* map = new VMBuffer();
    map->code = const_cast<uint8_t*>(block + 4);
    map->size = static_cast<int32_t>(VM_ReadU32(block) * 4);
    code->m_debugBytecode = map;
    if (const char* source = Debug_GetScriptSource(code->m_index)) code->m_text2 = source;
}

const char* VMSourceOf(const CCode* code) {
    return code->m_debugBytecode != nullptr ? code->m_text2 : nullptr;
}

void VMFreeLocals(QKObjectBase* locals) {
    if (locals == nullptr) return;
    // A later Locals struct may take the same address: its cells are not these.
    for (VMContext* context = g_VMCurrentContext; context != nullptr; context = context->previous) {
        if (context->localsCacheOwner == locals) {
            context->localsCacheOwner = nullptr;
            std::memset(context->localCells, 0, sizeof context->localCells);
        }
    }
    GC_RemoveFromRememberedSets(locals);
    GC_FreeObject(locals, false);
}

// Switches the context to a code entry's buffer; false (after VM_Error) when it fails the
// checks.
bool VMEnterBuffer(VMContext* context, CCode* code) {
    VMBuffer* buffer = code->m_bytecode;
    const char* failure = nullptr;
    if (buffer == nullptr || !buffer->PrepareHandlers(&failure)) {
        VM_Error(context, "bytecode of %s refused: %s", code->m_name != nullptr ? code->m_name : "<unnamed code>",
                 failure != nullptr ? failure : "no bytecode");
        return false;
    }
    VMAttachDebugInfo(code);
    context->code = code;
    context->buffer = buffer;
    context->words = buffer->code;
    context->codeSize = buffer->size;
    context->handlers = reinterpret_cast<VMHandler*>(buffer->handlers);
    context->wordIndex = buffer->wordIndex;
    context->fastKinds = buffer->fastKinds;
    context->source = VMSourceOf(code);
    context->name = code->m_name;
    if (context->scriptFrame != nullptr) context->scriptFrame->name = code->m_name;
    return true;
}

// Grows the context's stack by 16 KB when fewer than 1,024 bytes are left below sp.
uint8_t* VMGrowStack(VMContext* context, uint8_t* sp, int32_t needed) {
    if (sp - context->base >= kVMStackMinimumRoom + needed) return sp;
    // The block grows by at least 16 KB and at least doubles, so that deep recursion copies
    // the stack a logarithmic number of times rather than once per 16 KB.
    int32_t growth = ((needed + kVMStackMinimumRoom) / kVMStackGrowth + 1) * kVMStackGrowth;
    if (growth < context->size) growth = context->size;
    if (context->size + growth > kVMStackLimit) VMStackOverflow(context->name);
    const int32_t newSize = context->size + growth;
    auto* block = static_cast<uint8_t*>(std::aligned_alloc(16, static_cast<size_t>(newSize)));
    std::memcpy(block + growth, context->base, static_cast<size_t>(context->size));
    auto* tags = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(newSize / 8), 1));
    std::memcpy(tags + growth / 8, context->tags, static_cast<size_t>(context->size / 8));
    std::free(context->tags);
    context->tags = tags;
    const ptrdiff_t moved = block + growth - context->base;
    VMStackGive(context->base, context->grownBlock);
    context->base = block;
    context->size = newSize;
    context->grownBlock = true;
    VM_SetTagBias(context);
    context->frame = reinterpret_cast<VMFrame*>(reinterpret_cast<uint8_t*>(context->frame) + moved);
    context->args = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(context->args) + moved);
    return sp + moved;
}

bool VMFrameValid(const VMFrame* frame) { return frame != nullptr && frame->magic == kVMFrameMagic; }

void VMDeleteTryRecords(VMFrame* frame) {
    for (JSTryRecord* record = frame->tryList; record != nullptr;) {
        JSTryRecord* next = record->next;
        delete record;
        record = next;
    }
    frame->tryList = nullptr;
}

// Releases the values an ended run left between its last stack pointer and the innermost frame
// (a run stopped by an error leaves its operands there).
void VMReleaseOperands(VMContext* context) {
    if (context->sp == nullptr || context->frame == nullptr) return;
    uint8_t* end = reinterpret_cast<uint8_t*>(context->frame);
    for (uint8_t* at = context->sp; at < end;) {
        if (VM_IsVariable(at)) {
            VM_ReleaseSlot(at, VM_TYPE_VARIABLE);
            at += 16;
        } else {
            if (VM_IsString(at)) VM_ReleaseSlot(at, VM_TYPE_STRING);
            at += 8;
        }
    }
}

// ---- Try records and the exception dispatcher ------------------------------------------------

JSTryRecord** VMTryCurrentList() {
    VMContext* context = g_VMCurrentContext;
    if (context == nullptr || !VMFrameValid(context->frame)) return nullptr;
    return &context->frame->tryList;
}

// Offsets of the record are distances from the stack's top end: they stay valid when it grows.
void VMTryRecordContext(JSTryRecord* record, const RValue* args) {
    VMContext* context = g_VMCurrentContext;
    if (context == nullptr) return;
    record->stackOffset = VM_DistanceFromTop(context, args);
    record->savedArgCount = context->argc;
    record->argumentsOffset = VM_DistanceFromTop(context, context->args);
}

void VMTryRestoreSelf(CInstance* self, CInstance* other) {
    if (g_VMCurrentContext == nullptr) return;
    g_VMCurrentContext->self = self;
    g_VMCurrentContext->other = other;
}

// Whether some context on the chain has a frame with a try record offering a target; nothing
// is changed.
bool VMHandlerExists() {
    for (VMContext* context = g_VMCurrentContext; context != nullptr; context = context->previous) {
        VMFrame* frame = context->frame;
        int32_t open = context->nestedCalls;
        while (VMFrameValid(frame)) {
            for (JSTryRecord* record = frame->tryList; record != nullptr; record = record->next) {
                if (record->catchTarget != -1 || record->finallyTarget != -1) return true;
            }
            if (open-- <= 0 || frame->previousFrame < 0) break;
            frame = reinterpret_cast<VMFrame*>(VM_AtDistance(context, frame->previousFrame));
        }
    }
    return false;
}

bool VMSearchHandler() {
    for (VMContext* context = g_VMCurrentContext; context != nullptr; context = context->previous) {
        uint8_t* sp = reinterpret_cast<uint8_t*>(context->frame);
        while (context->nestedCalls > 0 && VMFrameValid(context->frame) && context->frame->tryList == nullptr) {
            sp = VM_PopFrame(sp, context);
        }
        if (!VMFrameValid(context->frame)) continue;
        JSTryRecord* record = context->frame->tryList;
        if (record == nullptr) continue;
        const int32_t target = record->catchTarget != -1 ? record->catchTarget : record->finallyTarget;
        if (target == -1 || target < 0 || target >= context->codeSize || context->wordIndex[target / 4] < 0) continue;
        context->pc = target;
        context->instructionIndex = context->wordIndex[target / 4];
        g_JSException.catchingContext = context;
        g_VMCatch.stackDistance = static_cast<int32_t>(record->stackOffset);
        g_VMCatch.argCount = record->savedArgCount;
        g_VMCatch.argsDistance = static_cast<int32_t>(record->argumentsOffset);
        return true;
    }
    return false;
}

// ---- Handlers of this file ---------------------------------------------------------------

// Branches count their executions: every 4,096th runs the window-message pump, so a long loop
// in bytecode keeps the window answering.
// A branch's target: its signed 23-bit offset counts words from the branch itself.
inline int32_t VMBranchTarget(uint32_t word, int32_t at) {
    const int32_t words = static_cast<int32_t>((word & 0x7FFFFFu) << 9) >> 9;
    return at + words * 4;
}

// The window's messages are pumped every 4,096 branches, so that long loops keep the window
// answering.
inline void VMBranchTo(uint32_t word, VMContext* context) {
    context->pc = VMBranchTarget(word, context->currentOffset);
    if ((++g_VMBranchCount & 0xFFFu) == 0) Win32_ProcessMessages();
}

uint8_t* VMDoBranch(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    VMBranchTo(word, context);
    return sp;
}

inline uint8_t* VMDoBranchCondition(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    // The common case checked on the context's own tags; the general checks report the rest.
    const bool plainInt = reinterpret_cast<uint8_t*>(context->frame) - sp >= 8 && *VM_TagIn(context, sp) == VM_TAG_RAW;
    if (!plainInt && (VM_Pop(context, sp, 8) == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_INT32))) return sp;
    uint8_t* const popped = sp + 8;
    const bool truth = VM_GetInt32(sp) != 0;
    const bool whenTrue = ((word >> 24) & 0x1F) == 23;
    if (truth == whenTrue) {
        VMBranchTo(word, context);
    } else if ((++g_VMBranchCount & 0xFFFu) == 0) {
        Win32_ProcessMessages();
    }
    return popped;
}

uint8_t* VMDoReturn(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    const uint32_t type = VM_Type1(word);
    RValue value;
    RValue_InitUndefined(&value);
    if (type != VM_TYPE_IMMEDIATE) {
        uint8_t* popped = VM_Pop(context, sp, VM_SlotSize(type));
        if (popped == nullptr || !VM_RequireSlot(context, sp, type)) return sp;
        VM_StackToRValue(sp, type, &value);
        // The value (and a string's reference) moves: its slot holds nothing readable now.
        std::memset(VM_TagAt(sp), VM_TAG_RAW, static_cast<size_t>(VM_SlotSize(type) / 8));
        sp = popped;
    }
    if (context->nestedCalls == 0) {
        // The value becomes the run's result: left on the stack as a variable.
        context->pc = context->codeSize;
        uint8_t* slot = VM_Push(context, sp, 16);
        if (slot == nullptr) {
            RValue_Free(&value);
            return sp;
        }
        VM_PutValue(slot, &value);
        context->hasResult = true;
        return slot;
    }
    uint8_t* past = VM_PopFrame(sp, context);
    if (VM_Stopped(context)) {
        RValue_Free(&value);
        return sp;
    }
    uint8_t* slot = past - 16;
    VM_PutValue(slot, &value);
    return slot;
}

uint8_t* VMDoExit(uint32_t, uint8_t* sp, const uint8_t*, VMContext* context) {
    if (context->nestedCalls == 0) {
        context->pc = context->codeSize;
        return sp;
    }
    uint8_t* past = VM_PopFrame(sp, context);
    if (VM_Stopped(context)) return sp;
    uint8_t* slot = past - 16;
    RValue_InitUndefined(VM_NewVariable(slot));
    return slot;
}

uint8_t* VMDoPopzOrBreak(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if ((word >> 24) == 0xFF) return VM_DoBreak(word, sp, operand, context);
    return VM_DoPopNull(word, sp, operand, context);
}

constexpr VMHandler kVMHandlers[32] = {
    VM_DoPush,       VM_DoPushLocal,  VM_DoPushGlobal, VM_DoPushBuiltin, VM_DoPushImmediate,
    VM_DoPop,        VM_DoDup,        VM_DoConv,       VM_DoArithmetic,  VM_DoArithmetic,
    VM_DoArithmetic, VM_DoArithmetic, VM_DoArithmetic, VM_DoArithmetic,  VM_DoArithmetic,
    VM_DoArithmetic, VM_DoArithmetic, VM_DoUnary,      VM_DoUnary,       VM_DoArithmetic,
    VM_DoArithmetic, VM_DoSet,        VMDoBranch,      VMDoBranchCondition, VMDoBranchCondition,
    VM_DoCall,       VM_DoPushEnv,    VM_DoPopEnv,     VMDoReturn,       VMDoExit,
    VMDoPopzOrBreak, VMDoPopzOrBreak,
};

// Resumes the catching context at its handler: the operands abandoned between the throw and
// the catch are released, the exception value goes on the stack, the argument array of the
// try statement comes back. Returns the new stack pointer.
uint8_t* VMEnterCatch(VMContext* context) {
    uint8_t* const catchTop = VM_AtDistance(context, g_VMCatch.stackDistance) - 16;
    if (context->sp != nullptr && context->sp < catchTop) {
        VMFrame* const frame = context->frame;
        context->frame = reinterpret_cast<VMFrame*>(catchTop);
        VMReleaseOperands(context);
        context->frame = frame;
    }
    VM_PutValue(catchTop, &g_JSException.current);
    g_JSException.current.i64 = 0;
    g_JSException.current.flags = 0;
    g_JSException.current.kind = KIND_NUMBER;
    context->argc = g_VMCatch.argCount;
    context->args = reinterpret_cast<RValue*>(VM_AtDistance(context, g_VMCatch.argsDistance));
    g_JSException.pending = false;
    g_JSException.catchingContext = nullptr;
    return catchTop;
}

// Falling off the end of a called script returns the real 0 to its caller. False when the run
// ends instead (no call open, or stopped).
bool VMFallOffEnd(VMContext* context, uint8_t** sp) {
    if (context->nestedCalls <= 0 || context->stopped) return false;
    uint8_t* past = VM_PopFrame(*sp, context);
    if (VM_Stopped(context)) return false;
    *sp = past - 16;
    RValue* result = VM_NewVariable(*sp);
    result->real = 0.0;
    result->flags = 0;
    result->kind = KIND_NUMBER;
    return true;
}

// A conditional branch on a plain int32 (bt, bf) in place: the new stack pointer, with *pc set to
// the target when it branches; null (nothing changed) for anything else.
[[gnu::always_inline]] inline uint8_t* VMTryBranchCondition(uint32_t word, uint8_t* sp, int32_t at, int32_t* pc,
                                                            const VMContext* context) {
    if (reinterpret_cast<uint8_t*>(context->frame) - sp < 8 || *VM_TagIn(context, sp) != VM_TAG_RAW) return nullptr;
    const bool truth = VM_GetInt32(sp) != 0;
    const bool whenTrue = ((word >> 24) & 0x1F) == 23;
    if (truth == whenTrue) *pc = VMBranchTarget(word, at);
    return sp + 8;
}

// The fast run loop: prepared handlers, the most frequent forms run in place, each form ending
// in its own dispatch of the next instruction (one indirect jump per form predicts far better
// than one shared jump). Leaves when the code ends with no call open, when an exception is
// caught by an older context, or when VM_Error stopped the run.
//
// The program counter, the instruction's offset and the stack pointer live in locals. The
// in-place forms neither fail, throw nor call out, so the context's copies (which handlers,
// errors and the catch read) are written only before a handler runs, before the window's
// messages are pumped and at the end of the code; after those the loop reads them back and
// looks for a pending exception or a stopped run. A form that meets anything but its common
// case runs the instruction's handler instead.
uint8_t* VMRunFast(VMContext* context, uint8_t* sp) {
    static void* const kForms[] = {&&callHandler, &&pushLocal,   &&popLocal,    &&pushDouble,  &&branch,
                                   &&branchCondition, &&arithDD, &&arithVD,     &&arithDV,     &&arithVV,
                                   &&setDD,       &&setVD,       &&setDV,       &&setVV,
                                   &&setBranchDD, &&setBranchVD, &&setBranchDV, &&setBranchVV};
    static_assert(sizeof kForms / sizeof kForms[0] == VM_FAST_SET_BRANCH_REALS_LAST + 1, "one label per fast kind");
    bool truth = false;
    uint32_t word = 0;
    const uint8_t* operand = nullptr;
    int32_t at = 0;
    int32_t pc = 0;
    int32_t codeSize = 0;
    const uint8_t* words = nullptr;
    const uint8_t* fastKinds = nullptr;
    uint8_t* next = nullptr;
#define VM_RUN_FAST_SYNC()           \
    do {                             \
        context->currentOffset = at; \
        context->pc = pc;            \
        context->sp = sp;            \
    } while (false)
    // Fetches the next instruction and jumps to its form; the run ends at the end of the code.
    // The prepared form gives the operand's size (the same the word gives: the fast loop runs
    // only while no break word is written into the code).
#define VM_RUN_FAST_NEXT()                                                       \
    do {                                                                         \
        if (pc >= codeSize) goto ended;                                          \
        at = pc;                                                                 \
        const uint8_t form = fastKinds[at >> 2];                                 \
        const int32_t operandBytes = VM_FastFormOperandBytes(form);              \
        word = VM_ReadU32(words + at);                                           \
        operand = words + at + 4;                                                \
        pc = at + 4 + operandBytes;                                              \
        goto* kForms[VM_FastFormKind(form)];                                     \
    } while (false)

start:
    pc = context->pc;
    at = context->currentOffset;
    codeSize = context->codeSize;
    words = context->words;
    fastKinds = context->fastKinds;
    if (g_JSException.pending) goto exception;
    if (context->stopped) goto ended;
    VM_RUN_FAST_NEXT();
callHandler:
    VM_RUN_FAST_SYNC();
    // Handlers get an operand only when the word has one of a real size.
    if (VM_FastFormOperandBytes(fastKinds[at >> 2]) == 0) operand = nullptr;
    sp = context->handlers[context->wordIndex[at >> 2]](word, sp, operand, context);
    goto start;
pushLocal:
    next = VM_TryPushLocal(sp, operand, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
popLocal:
    next = VM_TryPopLocal(sp, operand, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
pushDouble:
    next = VM_TryPushDouble(sp, operand, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
// The real forms are named by their operand types, the top operand (type1) first.
arithDD:
    next = VM_TryArithRealsOf<VM_TYPE_DOUBLE, VM_TYPE_DOUBLE>(word, sp, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
arithVD:
    next = VM_TryArithRealsOf<VM_TYPE_VARIABLE, VM_TYPE_DOUBLE>(word, sp, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
arithDV:
    next = VM_TryArithRealsOf<VM_TYPE_DOUBLE, VM_TYPE_VARIABLE>(word, sp, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
arithVV:
    next = VM_TryArithRealsOf<VM_TYPE_VARIABLE, VM_TYPE_VARIABLE>(word, sp, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
setDD:
    next = VM_TrySetRealsOf<VM_TYPE_DOUBLE, VM_TYPE_DOUBLE>(word, sp, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
setVD:
    next = VM_TrySetRealsOf<VM_TYPE_VARIABLE, VM_TYPE_DOUBLE>(word, sp, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
setDV:
    next = VM_TrySetRealsOf<VM_TYPE_DOUBLE, VM_TYPE_VARIABLE>(word, sp, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
setVV:
    next = VM_TrySetRealsOf<VM_TYPE_VARIABLE, VM_TYPE_VARIABLE>(word, sp, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    VM_RUN_FAST_NEXT();
branch:
    pc = VMBranchTarget(word, at);
    if ((++g_VMBranchCount & 0xFFFu) == 0) goto pumpMessages;
    VM_RUN_FAST_NEXT();
branchCondition:
    next = VMTryBranchCondition(word, sp, at, &pc, context);
    if (next == nullptr) goto callHandler;
    sp = next;
    if ((++g_VMBranchCount & 0xFFFu) == 0) goto pumpMessages;
    VM_RUN_FAST_NEXT();
// The compared pair leaves the stack and the bt or bf at pc (no operand, seen at preparation)
// branches on the truth as it would on the pushed 0 or 1.
setBranchDD:
    if (!VM_CompareRealsOf<VM_TYPE_DOUBLE, VM_TYPE_DOUBLE>(word, sp, context, &truth)) goto callHandler;
    sp += VM_SlotSize(VM_TYPE_DOUBLE) + VM_SlotSize(VM_TYPE_DOUBLE);
    goto fusedBranch;
setBranchVD:
    if (!VM_CompareRealsOf<VM_TYPE_VARIABLE, VM_TYPE_DOUBLE>(word, sp, context, &truth)) goto callHandler;
    sp += VM_SlotSize(VM_TYPE_VARIABLE) + VM_SlotSize(VM_TYPE_DOUBLE);
    goto fusedBranch;
setBranchDV:
    if (!VM_CompareRealsOf<VM_TYPE_DOUBLE, VM_TYPE_VARIABLE>(word, sp, context, &truth)) goto callHandler;
    sp += VM_SlotSize(VM_TYPE_DOUBLE) + VM_SlotSize(VM_TYPE_VARIABLE);
    goto fusedBranch;
setBranchVV:
    if (!VM_CompareRealsOf<VM_TYPE_VARIABLE, VM_TYPE_VARIABLE>(word, sp, context, &truth)) goto callHandler;
    sp += VM_SlotSize(VM_TYPE_VARIABLE) + VM_SlotSize(VM_TYPE_VARIABLE);
    goto fusedBranch;
fusedBranch:
    at = pc;
    word = VM_ReadU32(words + at);
    pc = truth == (((word >> 24) & 0x1Fu) == 23) ? VMBranchTarget(word, at) : at + 4;
    if ((++g_VMBranchCount & 0xFFFu) == 0) goto pumpMessages;
    VM_RUN_FAST_NEXT();
pumpMessages:
    VM_RUN_FAST_SYNC();
    Win32_ProcessMessages();
    goto start;
exception:
    if (g_JSException.catchingContext != context) return sp;
    sp = VMEnterCatch(context);
    goto start;
ended: {
    VM_RUN_FAST_SYNC();
    // A copy whose address is taken, so that sp itself can stay in a register.
    uint8_t* returned = sp;
    const bool more = VMFallOffEnd(context, &returned);
    sp = returned;
    if (more) goto start;
    return sp;
}
#undef VM_RUN_FAST_NEXT
#undef VM_RUN_FAST_SYNC
}

// The debugger's run loop: every word is decoded as it stands in memory (so break words written
// after preparation are seen), the debugger is served while long code runs, and a step ends at
// the first instruction of another line.
uint8_t* VMRunDebug(VMContext* context, uint8_t* sp) {
    do {
        while (context->pc < context->codeSize && !context->stopped) {
            VM_ServeDebugger(context);
            const int32_t at = context->pc;
            uint32_t word = VM_ReadU32(context->words + at);
            if (VM_StepBreaksAt(context)) word = kVMStepBreakWord;
            const uint32_t operandSize = VM_OperandSize(word);
            context->currentOffset = at;
            context->pc = at + 4 + static_cast<int32_t>(operandSize);
            context->sp = sp;
            VM_CurrentContext() = context;
            const VMHandler handler = (word >> 24) == 0xFFu ? VMDoPopzOrBreak : kVMHandlers[(word >> 24) & 0x1Fu];
            sp = handler(word, sp, operandSize != 0 ? context->words + at + 4 : nullptr, context);
            if (g_JSException.pending) {
                if (g_JSException.catchingContext != context) return sp;
                sp = VMEnterCatch(context);
            }
        }
    } while (VMFallOffEnd(context, &sp));
    return sp;
}

uint8_t* VMRunLoop(VMContext* context, uint8_t* sp) {
    return VM_DebugLoopWanted() ? VMRunDebug(context, sp) : VMRunFast(context, sp);
}

// Hooks for script-object function calls over bytecode scripts.
void VMRunFunction(CScriptRef*, CCode* code, QKObjectBase* self, QKObjectBase* other, RValue* result, int32_t argc,
                   RValue* args, QKObjectBase* argumentsObject) {
    VM_ExecCode(code, Object_AsSelf(self), Object_AsSelf(other), result, nullptr, argc, args, argumentsObject);
}

bool VMRunCodeEntry(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t) {
    const bool outerError = g_VMErrorFlag;
    g_VMErrorFlag = false;
    VM_ExecCode(code, self, other, result, nullptr, 0, nullptr, nullptr);
    // A run that VM_Error stopped (errors suppressed) fails: Code_ExecuteChecked raises its text.
    const bool failed = g_VMErrorFlag;
    if (failed) Code_SetLastErrorFlag(true);
    g_VMErrorFlag = outerError || failed;
    return !failed;
}

}  // namespace

bool VM_SlotTypeError(VMContext* context, uint32_t type) {
    VM_Error(context, "%s",
             type == VM_TYPE_VARIABLE ? "Stack type error: a value read as a variable was not written as one"
             : type == VM_TYPE_STRING || type == VM_TYPE_DEBUG_STRING
                 ? "Stack type error: a value read as a string was not written as one"
                 : "Stack type error: a value read as a number is a string or a variable");
    return false;
}

void VM_MoveSlots(uint8_t* to, const uint8_t* from, int32_t n) {
    if (n <= 0) return;
    std::memmove(to, from, static_cast<size_t>(n));
    std::memmove(VM_TagAt(to), VM_TagAt(from), static_cast<size_t>(n / 8));
}

VMFastKind VM_FastKindOf(VMHandler handler) {
    if (handler == VM_DoPushLocal) return VM_FAST_PUSH_LOCAL;
    if (handler == VM_DoPopLocalFast) return VM_FAST_POP_LOCAL;
    if (handler == VM_DoPushDouble) return VM_FAST_PUSH_DOUBLE;
    if (handler == VM_DoArithmeticReals) return VM_FAST_ARITH_REALS;
    if (handler == VM_DoSetReals) return VM_FAST_SET_REALS;
    if (handler == VMDoBranch) return VM_FAST_BRANCH;
    if (handler == VMDoBranchCondition) return VM_FAST_BRANCH_CONDITION;
    return VM_FAST_CALL;
}

VMHandler VM_HandlerFor(uint32_t word, const uint8_t* operand) {
    const uint32_t index = (word >> 24) & 0x1Fu;
    if (index == 5 && VM_Type1(word) == VM_TYPE_VARIABLE && VM_Type2(word) == VM_TYPE_VARIABLE &&
        VM_Immediate(word) == -7 && operand != nullptr) {
        return VM_DoPopLocalFast;
    }
    if (index == 7 && VM_Mode(word) == 0 && ((word >> 16) & 0xFFu) == 0x52u) return VM_DoConvIntToVariable;
    // Reals in the common operators and comparisons: small handlers that fall back to the
    // general ones for anything else.
    const bool realTypes = (VM_Type1(word) == VM_TYPE_DOUBLE || VM_Type1(word) == VM_TYPE_VARIABLE) &&
                           (VM_Type2(word) == VM_TYPE_DOUBLE || VM_Type2(word) == VM_TYPE_VARIABLE);
    if ((index == 8 || index == 9 || index == 12 || index == 13) && realTypes && VM_Mode(word) == 0) {
        return VM_DoArithmeticReals;
    }
    if (index == 21 && realTypes && VM_Mode(word) >= 1 && VM_Mode(word) <= 6) return VM_DoSetReals;
    if (index == 0 && VM_Type1(word) == VM_TYPE_DOUBLE && operand != nullptr) return VM_DoPushDouble;
    if (index == 25 && VM_Type1(word) == VM_TYPE_INT32 && operand != nullptr) {
        const auto function = static_cast<int32_t>(VM_ReadU32(operand));
        if (function >= 0 && function < 100000) return VM_DoCallBuiltinFast;
        if (function >= 100000 && function <= 500000 && function != 499999) return VM_DoCallScriptFast;
    }
    return kVMHandlers[index];
}

uint8_t* VM_Push(VMContext* context, uint8_t* sp, int32_t n) {
    if (sp - context->base < n) {
        VM_Error(context, "%s", "Stack overflow: the value stack of the running code is full");
        return nullptr;
    }
    return sp - n;
}

uint8_t* VM_Pop(VMContext* context, uint8_t* sp, int32_t n) {
    if (reinterpret_cast<uint8_t*>(context->frame) - sp < n) {
        VM_Error(context, "%s", "Stack underflow: an instruction pops more than the running call pushed");
        return nullptr;
    }
    return sp + n;
}

void VM_StackToRValue(const uint8_t* at, uint32_t type, RValue* out) {
    out->flags = 0;
    switch (type) {
        case VM_TYPE_DOUBLE: out->real = VM_GetDouble(at); out->kind = KIND_NUMBER; break;
        case VM_TYPE_FLOAT: out->real = VM_GetFloat(at); out->kind = KIND_NUMBER; break;
        case VM_TYPE_INT32: out->real = VM_GetInt32(at); out->kind = KIND_NUMBER; break;
        case VM_TYPE_INT64: out->real = static_cast<double>(VM_GetInt64(at)); out->kind = KIND_NUMBER; break;
        case VM_TYPE_BOOL: out->real = VM_GetInt32(at) != 0 ? 1.0 : 0.0; out->kind = KIND_BOOL; break;
        case VM_TYPE_VARIABLE: std::memcpy(out, at, sizeof(RValue)); break;
        case VM_TYPE_STRING:
        case VM_TYPE_DEBUG_STRING: out->str = VM_GetString(at); out->kind = KIND_STRING; break;
        default: RValue_InitUndefined(out); break;
    }
}

void VM_ReleaseSlot(uint8_t* at, uint32_t type) {
    if (type == VM_TYPE_VARIABLE) {
        if (!VM_IsVariable(at)) return;
        RValue_Free(VM_Variable(at));
        RValue_InitUndefined(VM_Variable(at));
    } else if (type == VM_TYPE_STRING || type == VM_TYPE_DEBUG_STRING) {
        if (!VM_IsString(at)) return;
        if (RefString* text = VM_GetString(at)) RefString_Release(text);
        VM_PutString(at, nullptr);
    }
}

void VM_CopyValue(RValue* destination, const RValue* source) {
    destination->kind = source->kind;
    destination->flags = source->flags;
    RValue_CopyRef(destination, source);
}

void VM_UpdateLine(VMContext* context) {
    if (context == nullptr || context->scriptFrame == nullptr || context->code == nullptr) return;
    const uint8_t* pair = Debug_FindPair(context->code->m_debugBytecode, context->currentOffset);
    if (pair == nullptr || context->source == nullptr) return;
    static std::string s_directiveName;
    char* name = nullptr;
    const int32_t line = Debug_GetLineOf(pair, context->source, &name);
    context->scriptFrame->line = line;
    Error_Context().codeLine = line;
    if (name != nullptr) {
        s_directiveName = name;
        std::free(name);
        context->scriptFrame->name = s_directiveName.c_str();
    }
}

int32_t VM_LocalVariableCount() { return static_cast<int32_t>(g_GameData.localVariableCount); }
bool VM_ScriptObjectMode() { return g_GameData.header.newerRuntime; }

QKObjectBase* Locals_New(int32_t slotCount) {
    QKObjectBase* locals = QKObjectBase_Alloc(slotCount, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    locals->m_className = "Locals";
    locals->m_poolPrevious = nullptr;  // the outer-scope link
    return locals;
}

bool VM_ErrorFlag() { return g_VMErrorFlag; }
void VM_SetErrorFlag(bool set) { g_VMErrorFlag = set; }

void VM_Error(VMContext* context, const char* format, ...) {
    g_VMErrorFlag = true;
    char message[CODE_ERROR_MESSAGE_MAX];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (Code_ErrorsSuppressed()) {
        // The run stops; the code executor reports the failure with this text.
        Code_SetErrorPending(true);
        Code_SetLastErrorText(message);
        if (context != nullptr) {
            context->pc = context->codeSize;
            context->stopped = true;
        }
        return;
    }
    VM_UpdateLine(context);
    Error_ShowWithCallstack(message, true, false);
    // A reporter that returns (no throw) still stops this run.
    if (context != nullptr) {
        context->pc = context->codeSize;
        context->stopped = true;
    }
}

uint8_t* VM_PlaceCallResult(uint8_t* sp, int32_t argc, RValue* result, bool release) {
    if (release) {
        for (int32_t i = 0; i < argc; ++i) VM_ReleaseSlot(sp + 16 * i, VM_TYPE_VARIABLE);
    }
    uint8_t* slot = argc > 0 ? sp + 16 * (argc - 1) : sp - 16;
    VM_PutValue(slot, result);
    return slot;
}

bool VM_RequireArguments(VMContext* context, const uint8_t* sp, int32_t argc) {
    for (int32_t i = 0; i < argc; ++i) {
        if (!VM_RequireSlot(context, sp + 16 * i, VM_TYPE_VARIABLE)) return false;
    }
    return true;
}

uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMContext* context, QKObjectBase* locals,
                       QKObjectBase* argumentsObject) {
    if (script == nullptr) {
        VM_Error(context, "%s", "call to non-existent script\n");
        return sp;
    }
    CCode* code = script->GetCode();
    if (code == nullptr || code->m_bytecode == nullptr || code->m_bytecode->size <= 0) {
        RValue undefined;
        RValue_InitUndefined(&undefined);
        return VM_PlaceCallResult(sp, argc, &undefined, true);
    }
    if (Options_Get().trace) Console_Debug().Output("script call = %s\n", script->m_name != nullptr ? script->m_name : "");
    const int32_t declared = code->m_bytecode->arguments & 0x1FFF;
    const int32_t m = declared > argc ? declared : argc;
    sp = VMGrowStack(context, sp, 16 * (m - argc) + static_cast<int32_t>(sizeof(VMFrame)));
    if (m > argc) {
        uint8_t* moved = sp - 16 * (m - argc);
        VM_MoveSlots(moved, sp, 16 * argc);
        for (int32_t i = argc; i < m; ++i) RValue_InitUndefined(VM_NewVariable(moved + 16 * i));
        sp = moved;
    }
    auto* frame = reinterpret_cast<VMFrame*>(sp - sizeof(VMFrame));
    std::memset(VM_TagAt(reinterpret_cast<uint8_t*>(frame)), VM_TAG_RAW, sizeof(VMFrame) / 8);
    frame->magic = kVMFrameMagic;
    frame->savedPC = context->pc;
    frame->savedContextWord = 0;
    frame->savedArgCount = context->argc;
    frame->previousFrame = context->frame != nullptr ? VM_DistanceFromTop(context, context->frame) : -1;
    frame->savedCallerLocals = context->callerLocals ? 1 : 0;
    frame->savedArgs = VM_DistanceFromTop(context, context->args);
    frame->padding = 0;
    frame->savedSelf = context->self;
    frame->savedOther = context->other;
    frame->savedCode = context->code;
    frame->savedBuffer = context->buffer;
    frame->savedSource = context->source;
    frame->savedName = context->name;
    frame->tryList = nullptr;
    frame->savedLocals = context->locals;
    QKObjectBase* selfObject = Self_AsObject(context->self);
    frame->savedPrototype = selfObject != nullptr ? selfObject->m_prototype : nullptr;
    context->frame = frame;
    context->args = VM_Variable(sp);
    context->argc = m;
    ++context->nestedCalls;
    if (!VMEnterBuffer(context, code)) return reinterpret_cast<uint8_t*>(frame);
    context->pc = code->m_blockOffset;
    g_CopyOnWriteOwner = CopyOnWrite_TokenFor(context->self);
    if ((code->m_codeFlags & 0x80000000u) && selfObject != nullptr && script->m_static != nullptr) {
        selfObject->m_prototype = script->m_static;
    }
    if (code->m_codeFlags & 4u) {
        context->locals = nullptr;
        context->callerLocals = true;
    } else if (locals != nullptr) {
        context->locals = locals;
        context->callerLocals = true;
        if (VM_ScriptObjectMode() && argumentsObject != nullptr) {
            GCContextScope scope(locals);
            RValue* slot = locals->GetOrCreateVar(0);
            RValue_Free(slot);
            slot->object = argumentsObject;
            slot->flags = 5;
            slot->kind = KIND_OBJECT;
        }
    } else {
        context->locals = Locals_New(static_cast<int32_t>(code->m_localCount));
        context->callerLocals = false;
    }
    if (g_ProfilerActive) Profiler_Push(kProfilerKindCode, code->m_index);
    return reinterpret_cast<uint8_t*>(frame);
}

uint8_t* VM_PopFrame(uint8_t* sp, VMContext* context) {
    --context->nestedCalls;
    if (g_ProfilerActive) Profiler_Pop();
    VMFrame* frame = context->frame;
    if (!VMFrameValid(frame)) {
        VM_Error(context, "%s", "Internal error: a call frame of the interpreter is damaged");
        return sp;
    }
    uint8_t* argsStart = reinterpret_cast<uint8_t*>(frame + 1);
    if (frame->savedBuffer == nullptr) return argsStart;
    QKObjectBase* selfObject = Self_AsObject(context->self);
    if (context->code != nullptr && (context->code->m_codeFlags & 0x80000000u) && selfObject != nullptr) {
        selfObject->m_prototype = frame->savedPrototype;
    }
    const int32_t calleeArgc = context->argc;
    if (!context->callerLocals) VMFreeLocals(context->locals);
    context->locals = frame->savedLocals;
    context->callerLocals = frame->savedCallerLocals != 0;
    context->self = frame->savedSelf;
    context->other = frame->savedOther;
    VMDeleteTryRecords(frame);
    VM_DropWithRecords(context, reinterpret_cast<uint8_t*>(frame));
    CCode* code = frame->savedCode;
    const int32_t pc = frame->savedPC;
    context->frame = frame->previousFrame >= 0 ? reinterpret_cast<VMFrame*>(VM_AtDistance(context, frame->previousFrame))
                                               : nullptr;
    if (code != nullptr) VMEnterBuffer(context, code);
    context->pc = pc;
    context->name = frame->savedName;
    context->source = frame->savedSource;
    for (int32_t i = 0; i < calleeArgc; ++i) VM_ReleaseSlot(argsStart + 16 * i, VM_TYPE_VARIABLE);
    context->args = reinterpret_cast<RValue*>(VM_AtDistance(context, frame->savedArgs));
    context->argc = frame->savedArgCount;
    g_CopyOnWriteOwner = CopyOnWrite_TokenFor(context->self);
    frame->magic = 0;
    return argsStart + 16 * calleeArgc;
}

void VM_ExecCode(CCode* code, CInstance* self, CInstance* other, RValue* result, QKObjectBase* locals, int32_t argc,
                 RValue* args, QKObjectBase* argumentsObject) {
    if (code == nullptr || code->m_bytecode == nullptr) return;
    VMCheckNativeStack(code->m_name);
    if (Options_Get().trace) Console_Debug().Output("script = %s\n", code->m_name != nullptr ? code->m_name : "");
    if (argc < 0) argc = 0;
    const int32_t declared = code->m_bytecode->arguments & 0x1FFF;
    const int32_t n = declared > argc ? declared : argc;

    VMContext context;
    const int32_t needed = 16 + 16 * n + static_cast<int32_t>(sizeof(VMFrame)) + kVMStackMinimumRoom;
    if (needed <= kVMStackBlock) {
        context.base = VMStackTake();
        context.size = kVMStackBlock;
    } else {
        context.size = (needed / kVMStackGrowth + 1) * kVMStackGrowth;
        context.base = static_cast<uint8_t*>(std::aligned_alloc(16, static_cast<size_t>(context.size)));
        context.grownBlock = true;
    }
    context.tags = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(context.size / 8), 1));
    VM_SetTagBias(&context);
    for (int32_t unit = (context.size - 16 - 16 * n) / 8; unit < (context.size - 16) / 8; unit += 2) {
        context.tags[unit] = VM_TAG_VARIABLE;
        context.tags[unit + 1] = VM_TAG_VARIABLE_TAIL;
    }
    auto* copied = reinterpret_cast<RValue*>(VM_Top(&context) - 16 - 16 * n);
    if (argc > 0) std::memcpy(static_cast<void*>(copied), args, sizeof(RValue) * static_cast<size_t>(argc));
    for (int32_t i = argc; i < n; ++i) RValue_InitUndefined(&copied[i]);

    auto* frame = reinterpret_cast<VMFrame*>(reinterpret_cast<uint8_t*>(copied) - sizeof(VMFrame));
    std::memset(static_cast<void*>(frame), 0, sizeof(VMFrame));
    frame->magic = kVMFrameMagic;
    frame->savedArgCount = n;
    frame->previousFrame = -1;
    frame->savedArgs = VM_DistanceFromTop(&context, copied);

    ScriptFrameGuard scriptFrame(code->m_name);
    context.scriptFrame = &scriptFrame.Frame();
    context.self = self;
    context.other = other;
    context.frame = frame;
    context.args = copied;
    context.argc = n;
    context.baseArgCount = n;
    context.previous = g_VMCurrentContext;
    if (g_VMCurrentContext != nullptr) g_VMCurrentContext->next = &context;
    VMContext* const outer = g_VMCurrentContext;
    g_VMCurrentContext = &context;
    const int64_t savedOwner = g_CopyOnWriteOwner;
    g_CopyOnWriteOwner = CopyOnWrite_TokenFor(self);

    if (locals != nullptr) {
        context.locals = locals;
        context.callerLocals = true;
    } else {
        context.locals = Locals_New(VM_LocalVariableCount());
    }
    if (VM_ScriptObjectMode() && argumentsObject != nullptr) {
        GCContextScope scope(context.locals);
        RValue* slot = context.locals->GetOrCreateVar(0);
        RValue_Free(slot);
        slot->object = argumentsObject;
        slot->flags = 5;
        slot->kind = KIND_OBJECT;
    }
    if (g_ProfilerActive) Profiler_Push(kProfilerKindCode, code->m_index);

    // Whatever way the run ends, the context is unlinked, the arguments go back to the caller
    // and the stack block and Locals struct are released.
    struct VMRunCleanup {
        VMContext& context;
        VMContext* outer;
        int32_t argc;
        RValue* args;
        int64_t savedOwner;
        VMFrame* baseFrame;
        ~VMRunCleanup() {
            g_VMCurrentContext = &context;
            VMReleaseOperands(&context);
            while (context.nestedCalls > 0 && VMFrameValid(context.frame) && context.frame->savedBuffer != nullptr) {
                VM_PopFrame(reinterpret_cast<uint8_t*>(context.frame), &context);
            }
            if (g_ProfilerActive) Profiler_Pop();
            if (VMFrameValid(baseFrame)) VMDeleteTryRecords(baseFrame);
            g_VMCurrentContext = outer;
            if (outer != nullptr) outer->next = nullptr;
            RValue* copiedArgs = reinterpret_cast<RValue*>(VM_Top(&context) - 16 - 16 * context.baseArgCount);
            if (argc > 0) std::memcpy(static_cast<void*>(args), copiedArgs, sizeof(RValue) * static_cast<size_t>(argc));
            for (int32_t i = argc; i < context.baseArgCount; ++i) RValue_Free(&copiedArgs[i]);
            g_CopyOnWriteOwner = savedOwner;
            ScratchString_Reset();
            VM_DropWithRecords(&context, VM_Top(&context));
            VMStackGive(context.base, context.grownBlock);
            std::free(context.tags);
            if (!context.callerLocals) VMFreeLocals(context.locals);
        }
    };
    VMRunCleanup cleanup{context, outer, argc, args, savedOwner, frame};
    if (!VMEnterBuffer(&context, code)) return;
    context.pc = code->m_blockOffset;
    uint8_t* sp = reinterpret_cast<uint8_t*>(frame);
    try {
        sp = VMRunLoop(&context, sp);
        context.sp = sp;
    } catch (const QKTSLException& thrown) {
        // A handler in some context's try records takes the exception; otherwise it goes on
        // to the engine.
        if (!VMHandlerExists()) throw;
        g_VMCurrentContext = &context;
        Exception_SetCurrent(&thrown.Value());
        if (g_JSException.pending && g_JSException.catchingContext == &context) {
            sp = VMRunLoop(&context, VMEnterCatch(&context));
            context.sp = sp;
        }
    }
    g_VMCurrentContext = &context;
    if (context.hasResult && !g_JSException.pending && context.frame == frame &&
        reinterpret_cast<uint8_t*>(frame) - sp >= 16 && VM_IsVariable(sp)) {
        if (result != nullptr) {
            RValue_Free(result);
            std::memcpy(result, sp, sizeof(RValue));
        } else {
            RValue_Free(VM_Variable(sp));
        }
        RValue_InitUndefined(VM_NewVariable(sp));
    }
}

void VM_Init() {
    Code_SetInterpreter(VMRunCodeEntry);
    g_JSBytecodeHooks.run = VMRunFunction;
    g_JSBytecodeHooks.captureLocals = [] () -> QKObjectBase* {
        if (g_VMCurrentContext == nullptr) return nullptr;
        g_VMCurrentContext->callerLocals = true;  // a nested function keeps the frame's locals alive
        return g_VMCurrentContext->locals;
    };
    g_JSTryHooks = {VMTryCurrentList, VMTryRecordContext, VMTryRestoreSelf};
    g_ExceptionHandlerSearch = VMSearchHandler;
    VM_ClearBreakpoints();
    g_VMErrorFlag = false;
}

bool VM_PatchFunctionCalls() {
    const bool newer = Function_LoadedRefsNewerFormats();
    for (const FunctionRefRecord& record : Function_LoadedRefs()) {
        int32_t id = -1;
        if (!Code_FindFunction(record.name, &id)) {
            if (!Code_Switches().compiledInUse) {
                GameData_ReportFatal("Error on load\nUnable to find function %s\n", record.name);
                return false;
            }
            id = -1;  // compiled games keep their bytecode for entries the compiled code lacks
        }
        if (!GameData_PatchChain(newer ? ReferenceChain::FunctionNewer : ReferenceChain::FunctionOlder,
                                 record.firstReference, record.referenceCount, static_cast<uint32_t>(id))) {
            GameData_ReportFatal("Error on load\nThe references of function %s leave the code\n", record.name);
            return false;
        }
    }
    return true;
}
