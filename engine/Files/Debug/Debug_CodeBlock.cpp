#include "Files/Debug/Debug_CodeBlock.h"

#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/VM_Break.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Code/VM_Internal.h"
#include "Files/Debug/Debug_Link.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/Variable/Variable_Names.h"

namespace {

constexpr uint32_t kCodeBlockStringPush = 0xC0070000u;

// The word at offset of the block's code, when it is a whole word inside the code.
bool CodeBlockWordAt(std::vector<uint8_t>& code, uint64_t offset, uint8_t** word) {
    if (offset % 4 != 0 || offset + 4 > code.size()) return false;
    *word = code.data() + offset;
    return true;
}

void CodeBlockPatch(uint8_t* word, uint32_t mask, uint32_t value) {
    uint32_t current;
    std::memcpy(&current, word, 4);
    current = (current & ~mask) | (value & mask);
    std::memcpy(word, &current, 4);
}

struct CodeBlock {
    std::string name;
    std::vector<uint8_t> code;
    std::vector<std::string> strings;
};

// Reads and patches a block; false for a malformed one. The whole block is read even when a
// name or a patch is refused, so that what follows it in the packet stays in step.
bool CodeBlockRead(DebugPacketReader& reader, bool watch, CodeBlock* block) {
    block->name = reader.ReadString();
    if (!DebugPacket_ReadBytes(reader, &block->code)) return false;
    bool usable = true;
    const uint32_t variableGroups = reader.ReadU32();
    for (uint32_t g = 0; g < variableGroups && !reader.Failed(); ++g) {
        const std::string name = reader.ReadString();
        const uint32_t count = reader.ReadU32();
        for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
            const auto scope = static_cast<int32_t>(reader.ReadU32());
            const uint32_t offset = reader.ReadU32();
            const int32_t id = Variable_FindForDebugger(name.c_str(), scope);
            uint8_t* word = nullptr;
            if (id < 0 || !CodeBlockWordAt(block->code, uint64_t{offset} + 4, &word)) {
                usable = false;
                continue;
            }
            CodeBlockPatch(word, 0x07FFFFFFu, static_cast<uint32_t>(id));
        }
    }
    const uint32_t functionGroups = reader.ReadU32();
    for (uint32_t g = 0; g < functionGroups && !reader.Failed(); ++g) {
        const std::string name = reader.ReadString();
        const uint32_t count = reader.ReadU32();
        int32_t id = -1;
        const bool found = Code_FindFunction(name.c_str(), &id);
        for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
            const uint32_t offset = reader.ReadU32();
            uint8_t* word = nullptr;
            if (!found || !CodeBlockWordAt(block->code, uint64_t{offset} + (watch ? 0 : 4), &word)) {
                usable = false;
                continue;
            }
            CodeBlockPatch(word, 0xFFFFFFFFu, static_cast<uint32_t>(id));
        }
    }
    const uint32_t strings = reader.ReadU32();
    for (uint32_t i = 0; i < strings && !reader.Failed(); ++i) block->strings.push_back(reader.ReadString());
    const uint32_t stringPushes = reader.ReadU32();
    for (uint32_t i = 0; i < stringPushes && !reader.Failed(); ++i) {
        const uint32_t offset = reader.ReadU32();
        uint8_t* word = nullptr;
        if (offset < 4 || !CodeBlockWordAt(block->code, uint64_t{offset} - 4, &word)) {
            usable = false;
            continue;
        }
        CodeBlockPatch(word, 0xFFFFFFFFu, kCodeBlockStringPush);
    }
    return usable && !reader.Failed();
}

// Runs the block's code as the entry "watch" with errors suppressed; false when it failed.
bool CodeBlockRun(CodeBlock& block, RValue* result) {
    const VMContext* running = VM_CurrentContext();
    CInstance* self = running != nullptr ? running->self : g_DebuggerSelf;
    CInstance* other = running != nullptr ? running->other : g_DebuggerSelf;
    QKObjectBase* locals = running != nullptr ? running->locals : nullptr;
    // Steps and break words stay out of the way while the block runs.
    VMDebuggerState& debugger = VM_Debugger();
    const int32_t savedStep = debugger.stepMode;
    debugger.stepMode = -1;
    const bool applied = VM_BreakpointsApplied();
    VM_RemoveBreakpoints();
    VM_SetDebuggerStrings(&block.strings);
    // A throw inside the block must not reach a try statement of the code it interrupts: the
    // block runs with no handler search and with an exception state of its own.
    const JSExceptionState outerException = g_JSException;
    RValue_InitUndefined(&g_JSException.current);
    g_JSException.thrown = false;
    g_JSException.pending = false;
    g_JSException.catchingContext = nullptr;
    const ExceptionHandlerSearch outerSearch = g_ExceptionHandlerSearch;
    g_ExceptionHandlerSearch = nullptr;
    bool failed = false;
    {
        CCode code(0x7FFFFFFF, 0);
        code.m_name = "watch";
        auto* buffer = new VMBuffer();
        buffer->code = block.code.data();
        buffer->size = static_cast<int32_t>(block.code.size());
        code.m_bytecode = buffer;
        ErrorSuppressScope suppressed;
        const bool outerError = VM_ErrorFlag();
        VM_SetErrorFlag(false);
        try {
            VM_ExecCode(&code, self, other, result, locals, 0, nullptr, nullptr);
        } catch (const QKTSLException&) {
            failed = true;
        }
        failed = failed || suppressed.Pending() || VM_ErrorFlag();
        VM_SetErrorFlag(outerError);
    }
    failed = failed || g_JSException.thrown;
    Exception_Reset();
    g_JSException = outerException;
    g_ExceptionHandlerSearch = outerSearch;
    VM_SetDebuggerStrings(nullptr);
    if (applied) VM_ApplyBreakpoints();
    debugger.stepMode = savedStep;
    return !failed;
}

}  // namespace

bool Debug_EvaluateCodeBlock(DebugPacketReader& reader, bool watch, RValue* result) {
    CodeBlock block;
    RValue_Free(result);
    RValue_InitUndefined(result);
    if (!CodeBlockRead(reader, watch, &block) || !CodeBlockRun(block, result)) {
        RValue_Free(result);
        RValue_InitString(result, "Unable to evaluate");
        return false;
    }
    return true;
}

bool Debug_RunCondition(const uint8_t* block, int32_t size, double* value) {
    DebugPacketReader reader(block, size > 0 ? static_cast<size_t>(size) : 0);
    RValue result;
    RValue_InitUndefined(&result);
    const bool ran = Debug_EvaluateCodeBlock(reader, false, &result);
    // Only a number counts (a condition whose value is no number never breaks); converting
    // anything else could raise an error inside the break.
    const uint32_t kind = RValue_KindOf(&result);
    const bool number = kind == KIND_NUMBER || kind == KIND_BOOL || kind == KIND_INT32 || kind == KIND_INT64;
    *value = ran && number ? RValue_ToReal(&result) : 0.0;
    RValue_Free(&result);
    return ran;
}
