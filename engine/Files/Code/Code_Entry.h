// Code entries: one runnable unit of game code (a script body, an object event, a room's
// creation code, a nested function). An entry runs a compiled native function when the game
// ships compiled code, or holds bytecode for the interpreter, or a constant value.
//
// Every entry is in the global code list (newest first) unless marked not listed; the code
// table holds the entries the game data refers to by position (event handlers, room creation
// code, global initialisation).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/IO/IO_CodeLink.h"

struct QKObjectBase;

// The bytecode of one entry for the interpreter. The code lies inside the loaded game data and
// is not owned; the interpreter fills the two dispatch arrays when it first runs the code
// (VMBuffer_Prepare, VM_Exec.h): buffers over the same code address share them, and the last
// one released frees them.
struct VMBuffer {
    virtual ~VMBuffer();
    bool PrepareHandlers(const char** failure);
    void ReleasePrepared();
    int32_t size = 0;       // bytes of code
    int32_t locals = 0;     // local variables of the code
    int32_t arguments = 0;  // argument count in the low 13 bits, flags in the top three
    uint8_t* code = nullptr;
    void** handlers = nullptr;    // one per instruction, null until prepared
    int32_t* wordIndex = nullptr; // instruction number per code word, null until prepared
    uint8_t* fastKinds = nullptr; // per code word: the fast form of the instruction starting there
    bool ownsUnshared = false;    // the arrays are this buffer's own (not in the shared cache)
};

// Kinds of a code entry.
constexpr int32_t CODE_KIND_RUNNABLE = 1;
constexpr int32_t CODE_KIND_EVENT = 2;
constexpr int32_t CODE_KIND_CONSTANT = 3;

class CCode {
public:
    // An entry for a code index (top bit cleared); flag 1 makes an event entry (kind 2).
    CCode(int32_t codeIndex, int32_t flag);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    // The entry's static struct, made on first use.
    QKObjectBase* GetStatic();

    CCode* m_next = nullptr;
    int32_t m_kind = 0;
    int32_t m_one = 1;
    const char* m_text = nullptr;
    RValue m_constant;  // the value of a constant entry
    VMBuffer* m_bytecode = nullptr;
    VMBuffer* m_debugBytecode = nullptr;
    const char* m_text2 = nullptr;
    const char* m_name = nullptr;
    int32_t m_index = 0;
    const CompiledScriptEntry* m_compiled = nullptr;
    bool m_notListed = false;
    int32_t m_blockOffset = 0;
    uint32_t m_localCount = 0;
    int32_t m_argCount = 0;
    uint32_t m_codeFlags = 0;
    QKObjectBase* m_static = nullptr;
};

// Process-wide switches read by code entries.
struct CodeSwitches {
    bool enabled = true;           // a command-line option switches code execution off
    bool compiledInUse = false;    // the compiled code announced its table
    bool codeObjectsInUse = false; // the game data has code entries
};
CodeSwitches& Code_Switches();

// The compiled-code table of the link record: one entry per code index.
void Code_SetCompiledTable(const CompiledScriptEntry* entries, int32_t count);
const CompiledScriptEntry* Code_GetCompiledEntry(int32_t codeIndex);
int32_t Code_CompiledCount();

// The global code list.
CCode* Code_ListHead();
int32_t Code_ListCount();

// The code table.
int32_t Code_Add(int32_t codeIndex, int32_t flag);
CCode* Code_GetByIndex(int32_t position);
int32_t Code_TableCount();
// Deletes every entry of the table and the table itself.
void Code_FreeTable();

// The bytecode interpreter registers its runner; without one, running bytecode fails with
// a clear last error.
using CodeInterpreter = bool (*)(CInstance* self, CInstance* other, CCode* code, RValue* result,
                                 int32_t flag);
void Code_SetInterpreter(CodeInterpreter interpreter);

// Runs an entry. Failures leave the last-error flag and text set; the result is false then.
bool Code_Execute(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t flag);
// Code_Execute; on failure raises the last error text and clears the flag.
bool Code_ExecuteChecked(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t flag);
// Code_Execute; on failure the result becomes the string "ERROR".
bool Code_ExecuteOrError(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t flag);

// result := "function", then a blank and the method's function name when it has one.
void Method_ToString(RValue* result, QKObjectBase* method);

// Support routines shared by the runtime.
void* Code_Alloc(uint32_t size);
void Code_Free(void* block);
void* Code_Realloc(void* block, uint32_t size);
// Offset of the first zero byte within n bytes, or n.
uint32_t Memory_FindNul(const void* block, uint32_t n);
// The call-stack text of error objects: the empty text here.
const char* Debug_GetCallstackText();
