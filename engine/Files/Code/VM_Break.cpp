// The break instruction: breakpoints of the debugger (sub-kind 0) and the element-access and
// statics operations of bytecode (sub-kinds -1 to -9); the breakpoint table and the patching
// of code words with the break word.
#include "Files/Code/VM_Break.h"

#include <cstdlib>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Code/VM_Internal.h"
#include "Files/Debug/Debug_Info.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Script/Script_Main.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/QKObjectBase.h"

namespace {

VMBreakpoint g_Breakpoints[kVMBreakpointCount];
bool g_BreakpointsSuspended = false;
bool g_BreakpointsApplied = false;  // break words are in the code
VMDebuggerState g_VMDebugger;
const std::vector<std::string>* g_VMDebuggerStrings = nullptr;
// Runs a breakpoint's condition code (the debugger link installs it); null: no conditions.
VMConditionRunner g_ConditionRunner = nullptr;
// Pauses until the debugger resumes (the debugger link installs it); null: no debugger.
void (*g_PauseLoop)() = nullptr;

void BreakWriteWord(uint8_t* at, uint32_t word) { std::memcpy(at, &word, 4); }

uint8_t* BreakPoint(uint32_t, uint8_t* sp, VMContext* context) {
    uint8_t* address = const_cast<uint8_t*>(context->words) + context->currentOffset;
    bool breaks = true;
    const VMBreakpoint* entry = VM_FindBreakpoint(address);
    if (entry != nullptr && entry->condition != nullptr && entry->conditionSize > 0) {
        breaks = false;
        if (g_ConditionRunner != nullptr) {
            double result = 0;
            const bool ran = g_ConditionRunner(entry->condition, entry->conditionSize, &result);
            breaks = ran && result > 0.5;
        }
        VM_SetErrorFlag(false);
    }
    if (breaks) Profiler_SetPaused(true);
    context->pc = context->currentOffset;
    VM_RemoveBreakpoints();
    if (breaks && g_PauseLoop != nullptr) g_PauseLoop();
    if (breaks) Profiler_SetPaused(false);
    // The restored word runs in the breakpoint's place.
    const uint32_t word = VM_ReadU32(context->words + context->pc);
    const uint8_t* operand = context->words + context->pc + 4;
    context->currentOffset = context->pc;
    context->pc += 4 + static_cast<int32_t>(VM_OperandSize(word));
    VM_CurrentContext() = context;
    uint8_t* result = (word >> 24) == 0xFF && VM_Immediate(word) == 0
                          ? sp  // a break word whose table entry is gone: nothing to run
                          : VM_HandlerFor(word, VM_OperandSize(word) != 0 ? operand : nullptr)(
                                word, sp, VM_OperandSize(word) != 0 ? operand : nullptr, context);
    VM_ApplyBreakpoints();
    return result;
}

uint8_t* BreakCheckIndex(uint8_t* sp, VMContext* context) {
    if (VM_Pop(context, sp, 8) == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_INT32)) return sp;
    const int32_t index = VM_GetInt32(sp);
    if (index < 0) VM_Error(context, "%s", "Array index must be positive");
    else if (index >= 32000) VM_Error(context, "Array index must be < %d", 32000);
    return sp;
}

// pushaf: an index and a variable holding an array; pushes a copy of the element.
uint8_t* BreakPushElement(uint8_t* sp, VMContext* context) {
    if (VM_Pop(context, sp, 24) == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_INT32) ||
        !VM_RequireSlot(context, sp + 8, VM_TYPE_VARIABLE)) {
        return sp;
    }
    const int32_t index = VM_GetInt32(sp);
    RValue* variable = VM_Variable(sp + 8);
    RValue element;
    RValue_SetUnset(&element);
    // Only a variable holding the array itself: a pointer value may point anywhere.
    RValue* source = variable;
    g_ArrayIndexError.pending = false;
    const bool read = Array_GetElement(&element, source, context->self, index, false, false);
    if (!read) {
        RValue_Free(&element);
        Code_Error("Variable Index [%d] out of range [%d]", g_ArrayIndexError.index, g_ArrayIndexError.length);
        return sp;
    }
    RValue_Free(variable);
    uint8_t* slot = sp + 24 - 16;
    VM_PutValue(slot, &element);
    return slot;
}

// The array variable a ptr value on the stack addresses: only an element of the current
// container (the array the last element access went through) is accepted, so a stale or
// foreign pointer is refused rather than followed.
RValue* BreakPointedElement(const RValue* pointer) {
    RefDynamicArrayOfRValue* container = g_LastWrittenArray;
    if (RValue_KindOf(pointer) != KIND_PTR || container == nullptr || container->items == nullptr) return nullptr;
    const auto* element = static_cast<const RValue*>(pointer->ptr);
    if (element < container->items || element >= container->items + container->length) return nullptr;
    return const_cast<RValue*>(element);
}

// popaf: an index, a ptr addressing an array variable and the value; the value is stored at the
// index.
uint8_t* BreakPopElement(uint8_t* sp, VMContext* context) {
    if (VM_Pop(context, sp, 40) == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_INT32) ||
        !VM_RequireSlot(context, sp + 8, VM_TYPE_VARIABLE) || !VM_RequireSlot(context, sp + 24, VM_TYPE_VARIABLE)) {
        return sp;
    }
    const int32_t index = VM_GetInt32(sp);
    RValue* value = VM_Variable(sp + 24);
    RValue* target = BreakPointedElement(VM_Variable(sp + 8));
    RValue_InitUndefined(VM_Variable(sp + 8));
    if (target == nullptr) {
        RValue_Free(value);
        RValue_InitUndefined(value);
        Code_Error("%s", "Array setup incorrect");
        return sp + 40;
    }
    g_ArrayIndexError.pending = false;
    {
        GCContextScope scope(g_LastWrittenArray);
        Array_SetElement(target, value, context->self, index);
    }
    g_LastWrittenArray = nullptr;
    RValue_Free(value);
    RValue_InitUndefined(value);
    if (g_ArrayIndexError.pending) {
        Code_Error("Variable Index [%d] out of range [%d]", g_ArrayIndexError.index, g_ArrayIndexError.length);
    }
    return sp + 40;
}

// pushac: an index and the array variable below it (or a ptr to one); the array grows to hold
// the index, a non-array element becomes a new array, and the variable's slot becomes a ptr
// to the element.
uint8_t* BreakPushElementContainer(uint8_t* sp, VMContext* context) {
    if (VM_Pop(context, sp, 24) == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_INT32) ||
        !VM_RequireSlot(context, sp + 8, VM_TYPE_VARIABLE)) {
        return sp;
    }
    const int32_t index = VM_GetInt32(sp);
    RValue* slot = VM_Variable(sp + 8);
    RValue* variable = RValue_KindOf(slot) == KIND_PTR ? BreakPointedElement(slot) : slot;
    if (variable == nullptr || RValue_KindOf(variable) != KIND_ARRAY || variable->array == nullptr) {
        Code_Error("%s", "variable is not an array");
        return sp;
    }
    RefDynamicArrayOfRValue* array = variable->array;
    if (index < 0) {
        Code_Error("Variable Index [%d] out of range [%d]", index, array->length);
        return sp;
    }
    Array_ClaimOwner(array);
    if (index >= array->length && !Array_Resize(array, index + 1)) return sp;
    RValue* element = Array_ElementAt(array, index);
    if (RValue_KindOf(element) != KIND_ARRAY) {
        RValue_Free(element);
        element->array = Array_New();
        element->flags = 0;
        element->kind = KIND_ARRAY;
        GC_WriteBarrier(array, element->array);
    }
    // The slot gives up what it held (the collector, not the count, frees the array) and
    // becomes the ptr to the element.
    if (slot == variable) RValue_Free(slot);
    slot->ptr = element;
    slot->flags = 0;
    slot->kind = KIND_PTR;
    g_LastWrittenArray = array;
    return sp + 8;
}

uint8_t* BreakSetOwner(uint8_t* sp, VMContext* context) {
    if (VM_Pop(context, sp, 8) == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_INT32)) return sp;
    g_CopyOnWriteOwner = VM_GetInt32(sp);
    return sp + 8;
}

uint8_t* BreakIsStaticOk(uint8_t* sp, VMContext* context) {
    uint8_t* slot = VM_Push(context, sp, 8);
    if (slot == nullptr) return sp;
    QKObjectBase* statics = context->code != nullptr ? context->code->GetStatic() : nullptr;
    VM_PutInt32(slot, statics != nullptr && statics->FindVar(STATIC_INITIALISED_ID) != nullptr ? 1 : 0);
    return slot;
}

uint8_t* BreakSetStatic(uint8_t* sp, VMContext* context) {
    QKObjectBase* statics = context->code != nullptr ? context->code->GetStatic() : nullptr;
    if (statics != nullptr) RValue_SetReal(statics->GetOrCreateVar(STATIC_INITIALISED_ID), 1.0);
    return sp;
}

}  // namespace

uint8_t* VM_DoBreak(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    switch (VM_Immediate(word)) {
        case 0: return BreakPoint(word, sp, context);
        case -1: return BreakCheckIndex(sp, context);
        case -2: return BreakPushElement(sp, context);
        case -3: return BreakPopElement(sp, context);
        case -4: return BreakPushElementContainer(sp, context);
        case -5: return BreakSetOwner(sp, context);
        case -6: return BreakIsStaticOk(sp, context);
        case -7: return BreakSetStatic(sp, context);
        case -8: g_SavedWrittenArray = g_LastWrittenArray; return sp;
        case -9: g_LastWrittenArray = g_SavedWrittenArray; g_SavedWrittenArray = nullptr; return sp;
        default:
            VM_Error(context, "Unhandled break instruction %08x", static_cast<unsigned>(word & 0xFFFFu));
            return sp;
    }
}

void VM_ClearBreakpoints() {
    for (VMBreakpoint& entry : g_Breakpoints) {
        if (entry.condition != nullptr) delete[] entry.condition;
        entry = VMBreakpoint{};
    }
    g_BreakpointsApplied = false;
}

bool VM_IsInstructionStart(const uint8_t* address) {
    for (CCode* code = Code_ListHead(); code != nullptr; code = code->m_next) {
        const VMBuffer* buffer = code->m_bytecode;
        if (buffer == nullptr || buffer->code == nullptr || address < buffer->code ||
            address >= buffer->code + buffer->size) {
            continue;
        }
        for (int32_t offset = 0; offset < buffer->size;) {
            if (buffer->code + offset == address) return true;
            const VMBreakpoint* entry = VM_FindBreakpoint(buffer->code + offset);
            const uint32_t word = entry != nullptr ? entry->savedWord : VM_ReadU32(buffer->code + offset);
            offset += 4 + static_cast<int32_t>(VM_OperandSize(word));
        }
    }
    return false;
}

bool VM_AddBreakpoint(uint8_t* address, const uint8_t* condition, int32_t conditionSize) {
    if (address == nullptr || VM_FindBreakpoint(address) != nullptr || !VM_IsInstructionStart(address)) return false;
    for (VMBreakpoint& entry : g_Breakpoints) {
        if (entry.address != nullptr) continue;
        entry.address = address;
        entry.savedWord = VM_ReadU32(address);
        entry.conditionSize = condition != nullptr && conditionSize > 0 ? conditionSize : 0;
        entry.condition = nullptr;
        if (entry.conditionSize > 0) {
            entry.condition = new uint8_t[static_cast<size_t>(entry.conditionSize)];
            std::memcpy(entry.condition, condition, static_cast<size_t>(entry.conditionSize));
        }
        return true;
    }
    return false;
}

void VM_RemoveBreakpoint(uint8_t* address) {
    for (VMBreakpoint& entry : g_Breakpoints) {
        if (entry.address != address || address == nullptr) continue;
        delete[] entry.condition;
        entry = VMBreakpoint{};
    }
}

const VMBreakpoint* VM_FindBreakpoint(const uint8_t* address) {
    for (const VMBreakpoint& entry : g_Breakpoints) {
        if (entry.address != nullptr && entry.address == address) return &entry;
    }
    return nullptr;
}

void VM_ApplyBreakpoints() {
    if (g_BreakpointsSuspended) return;
    for (const VMBreakpoint& entry : g_Breakpoints) {
        if (entry.address == nullptr) continue;
        BreakWriteWord(entry.address, kVMBreakWord);
        g_BreakpointsApplied = true;
    }
}

void VM_RemoveBreakpoints() {
    for (const VMBreakpoint& entry : g_Breakpoints) {
        if (entry.address != nullptr) BreakWriteWord(entry.address, entry.savedWord);
    }
    g_BreakpointsApplied = false;
}

void VM_SetBreakpointsSuspended(bool suspended) { g_BreakpointsSuspended = suspended; }
void VM_SetConditionRunner(VMConditionRunner runner) { g_ConditionRunner = runner; }
void VM_SetPauseLoop(void (*pause)()) { g_PauseLoop = pause; }

VMDebuggerState& VM_Debugger() { return g_VMDebugger; }

bool VM_BreakpointsApplied() { return g_BreakpointsApplied; }

bool VM_DebugLoopWanted() { return g_VMDebugger.attached || g_BreakpointsApplied; }

int32_t VM_CallDepth() {
    int32_t depth = 0;
    for (const VMContext* context = VM_CurrentContext(); context != nullptr; context = context->previous) {
        depth += context->nestedCalls + 1;
    }
    return depth;
}

int32_t VM_SourceLineAt(const VMContext* context, int32_t offset, const char** source) {
    *source = context != nullptr ? context->source : nullptr;
    if (context == nullptr || context->code == nullptr || context->source == nullptr) return -1;
    const uint8_t* pair = Debug_FindPair(context->code->m_debugBytecode, offset);
    if (pair == nullptr) return -1;
    char* name = nullptr;
    const int32_t line = Debug_GetLineOf(pair, context->source, &name);
    std::free(name);
    return line;
}

int32_t VM_CurrentSourceLine() {
    const VMContext* context = VM_CurrentContext();
    const char* source = nullptr;
    return context != nullptr ? VM_SourceLineAt(context, context->pc, &source) : -1;
}

void VM_ServeDebugger(const VMContext*) {
    VMDebuggerState& debugger = g_VMDebugger;
    if (!debugger.attached || !debugger.timing || ++debugger.instructionCounter <= 20000) return;
    debugger.instructionCounter = 0;
    if (Timing_GetMicroseconds() - debugger.lastService > 500000 && debugger.serve != nullptr) debugger.serve();
}

bool VM_StepBreaksAt(const VMContext* context) {
    VMDebuggerState& debugger = g_VMDebugger;
    if (debugger.breakRequested) {
        debugger.breakRequested = false;
        debugger.stepMode = -1;
        return true;
    }
    if (debugger.stepMode < 0) return false;
    const char* source = nullptr;
    const int32_t line = VM_SourceLineAt(context, context->pc, &source);
    if (line == debugger.stepLine && source == debugger.stepSource) return false;
    const int32_t depth = VM_CallDepth();
    bool breaks = false;
    switch (debugger.stepMode) {
        case 0: breaks = true; break;
        case 1: breaks = depth <= debugger.stepDepth; break;
        default: breaks = depth <= debugger.stepDepth && source != debugger.stepSource; break;
    }
    if (breaks) debugger.stepMode = -1;
    return breaks;
}

void VM_SetDebuggerStrings(const std::vector<std::string>* strings) { g_VMDebuggerStrings = strings; }

const char* VM_DebuggerString(uint32_t index) {
    if (g_VMDebuggerStrings == nullptr || index >= g_VMDebuggerStrings->size()) return nullptr;
    return (*g_VMDebuggerStrings)[index].c_str();
}
