#include "Files/Code/Code_Entry.h"

#include <cstring>
#include <string>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GameData.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Script/Script_Main.h"
#include "Platform/CScriptRef.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Error.h"

namespace {

CodeSwitches g_Switches;

const CompiledScriptEntry* g_Compiled = nullptr;
int32_t g_CompiledCount = 0;

CCode* g_ListHead = nullptr;
int32_t g_ListCount = 0;

CCode** g_Table = nullptr;
int32_t g_TableCount = 0;
int32_t g_TableCapacity = 0;

CodeInterpreter g_Interpreter = nullptr;

void RaiseNoInterpreter(const CCode* code) {
    char text[CODE_ERROR_MESSAGE_MAX];
    std::snprintf(text, sizeof text, "unable to run %s: its bytecode needs the interpreter, which is not present",
                  code->m_name != nullptr ? code->m_name : "<unnamed code>");
    Code_SetLastErrorText(text);
    Code_SetLastErrorFlag(true);
}

// The bytecode of a code record of the game data.
void ReadGameDataRecord(CCode* code, const GameDataCodeRecord& record) {
    code->m_name = record.name;
    auto* buffer = new VMBuffer();
    buffer->code = record.bytecode;
    buffer->size = static_cast<int32_t>(record.length);
    buffer->locals = record.localCount;
    buffer->arguments = record.argumentWord;
    code->m_bytecode = buffer;
    code->m_localCount = record.localCount;
    if (Code_GameDataNewLayout()) {
        code->m_blockOffset = record.blockOffset;
        code->m_argCount = record.argumentWord & 0x1FFF;
        code->m_codeFlags |= static_cast<uint32_t>(record.argumentWord >> 13) & 0x7u;
    }
}

// While a code entry runs it is the error context's current code: a runtime error's report
// names it (and an object event's report takes its action number from that name).
class RunningCodeScope {
public:
    explicit RunningCodeScope(const CCode* code) : m_saved(Error_Context().codeName) {
        Error_Context().codeName = code->m_name;
    }
    ~RunningCodeScope() { Error_Context().codeName = m_saved; }
    RunningCodeScope(const RunningCodeScope&) = delete;
    RunningCodeScope& operator=(const RunningCodeScope&) = delete;

private:
    const char* m_saved;
};

}  // namespace

VMBuffer::~VMBuffer() { ReleasePrepared(); }

bool VMBuffer::PrepareHandlers(const char** failure) { return VMBuffer_Prepare(this, failure); }

void VMBuffer::ReleasePrepared() { VMBuffer_ReleasePrepared(this); }

CodeSwitches& Code_Switches() { return g_Switches; }

void Code_SetCompiledTable(const CompiledScriptEntry* entries, int32_t count) {
    g_Compiled = entries;
    g_CompiledCount = entries != nullptr && count > 0 ? count : 0;
    g_Switches.compiledInUse = g_CompiledCount > 0;
}

const CompiledScriptEntry* Code_GetCompiledEntry(int32_t codeIndex) {
    if (codeIndex < 0 || codeIndex >= g_CompiledCount) return nullptr;
    return &g_Compiled[codeIndex];
}

int32_t Code_CompiledCount() { return g_CompiledCount; }

CCode::CCode(int32_t codeIndex, int32_t flag) {
    RValue_InitUndefined(&m_constant);
    m_constant.kind = 0;
    m_index = codeIndex & 0x7FFFFFFF;
    if (codeIndex < 0) m_codeFlags = 0x80000000u;
    const auto& records = Code_GameDataRecords();
    if (g_Switches.compiledInUse) {
        m_compiled = Code_GetCompiledEntry(m_index);
        if (m_compiled != nullptr) m_name = m_compiled->name;
        m_text = "";
    }
    // An entry the compiled code has no function for runs its bytecode, when the data has some.
    const bool compiled = m_compiled != nullptr && m_compiled->function != nullptr;
    if (!compiled && m_index < static_cast<int32_t>(records.size())) {
        ReadGameDataRecord(this, records[static_cast<size_t>(m_index)]);
    } else if (m_text == nullptr) {
        m_text = "";
    }
    m_text2 = m_text;
    m_kind = flag == 1 ? CODE_KIND_EVENT : CODE_KIND_RUNNABLE;
    m_next = g_ListHead;
    g_ListHead = this;
    ++g_ListCount;
}

CCode::~CCode() {
    if (!m_notListed) {
        for (CCode** link = &g_ListHead; *link != nullptr; link = &(*link)->m_next) {
            if (*link == this) {
                *link = m_next;
                --g_ListCount;
                break;
            }
        }
    }
    RValue_Free(&m_constant);
    delete m_bytecode;
    delete m_debugBytecode;
}

QKObjectBase* CCode::GetStatic() {
    if (m_static == nullptr) m_static = StaticStruct_New();
    return m_static;
}

CCode* Code_ListHead() { return g_ListHead; }
int32_t Code_ListCount() { return g_ListCount; }

int32_t Code_Add(int32_t codeIndex, int32_t flag) {
    if (g_TableCount == g_TableCapacity) {
        int32_t capacity = (g_TableCapacity * 3 + 1) / 2;
        if (capacity <= g_TableCount) capacity = static_cast<int32_t>(Code_GameDataRecords().size());
        if (capacity <= g_TableCount) capacity = g_TableCount + 16;
        g_Table = static_cast<CCode**>(QK_REALLOC(g_Table, sizeof(CCode*) * static_cast<size_t>(capacity)));
        g_TableCapacity = capacity;
    }
    CCode* code = nullptr;
    if ((g_Switches.codeObjectsInUse || g_Switches.compiledInUse) && codeIndex != -1) {
        code = new CCode(codeIndex, flag);
    }
    g_Table[g_TableCount] = code;
    return g_TableCount++;
}

CCode* Code_GetByIndex(int32_t position) {
    if (position < 0 || position >= g_TableCount) return nullptr;
    return g_Table[position];
}

int32_t Code_TableCount() { return g_TableCount; }

void Code_FreeTable() {
    for (int32_t i = 0; i < g_TableCount; ++i) delete g_Table[i];
    QK_FREE(g_Table);
    g_Table = nullptr;
    g_TableCount = 0;
    g_TableCapacity = 0;
}

void Code_SetInterpreter(CodeInterpreter interpreter) { g_Interpreter = interpreter; }

bool Code_Execute(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t flag) {
    if (!g_Switches.enabled) return true;
    Code_SetLastErrorFlag(false);
    if (code == nullptr || code->m_kind <= 0) return true;
    if (code->m_kind == CODE_KIND_RUNNABLE || code->m_kind == CODE_KIND_EVENT) {
        const RunningCodeScope running(code);
        if (code->m_compiled != nullptr && code->m_compiled->function != nullptr) {
            const ProfilerMarkerScope marker(kProfilerKindCode, code->m_index);
            code->m_compiled->function(self, other, result, 0, nullptr);
        } else if (code->m_bytecode != nullptr && code->m_bytecode->size > 0) {
            if (g_Interpreter != nullptr) {
                g_Interpreter(self, other, code, result, flag);
            } else {
                RaiseNoInterpreter(code);
            }
        }
    } else if (code->m_kind == CODE_KIND_CONSTANT) {
        RValue_CopyAssign(result, &code->m_constant);
    }
    return !Code_LastErrorFlag();
}

bool Code_ExecuteChecked(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t flag) {
    if (Code_Execute(self, other, code, result, flag)) return true;
    const std::string text = Code_LastErrorText();
    Code_SetLastErrorFlag(false);
    Code_Error("%s", text.c_str());
    return false;
}

bool Code_ExecuteOrError(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t flag) {
    if (Code_Execute(self, other, code, result, flag)) return true;
    RValue_SetString(result, "ERROR");
    return false;
}

void Method_ToString(RValue* result, QKObjectBase* method) {
    const char* name = nullptr;
    if (method != nullptr && method->m_kind == OBJECT_KIND_METHOD) {
        auto* ref = static_cast<CScriptRef*>(method);
        if (ref->m_script != nullptr) {
            name = ref->m_script->m_name;
        } else if (ref->m_compiled != nullptr) {
            const CScript* script = Script_FindByCompiledFunction(ref->m_compiled);
            if (script != nullptr) name = script->m_name;
        }
    }
    std::string text = "function";
    if (name != nullptr && *name != '\0') {
        text += ' ';
        text += name;
    }
    RValue_SetString(result, text.c_str());
}

void* Code_Alloc(uint32_t size) { return QK_ALLOC(size); }
void Code_Free(void* block) { QK_FREE(block); }
void* Code_Realloc(void* block, uint32_t size) { return QK_REALLOC(block, size); }

uint32_t Memory_FindNul(const void* block, uint32_t n) {
    const void* nul = std::memchr(block, 0, n);
    return nul != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - static_cast<const uint8_t*>(block)) : n;
}

const char* Debug_GetCallstackText() { return ""; }
