// Scripts: the game's named functions, the script table built from the game data's script
// chunk, running a script by id, the start-up preparation with the global initialisation code,
// the extension initialisation and finalisation calls, and static structs.
//
// A script's index is its position in the table; its id is 100000 + index. A script runs either
// through its compiled entry (the compiled-code table's record of its code index) or through a
// code entry holding bytecode.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/IO/IO_CodeLink.h"

// The prefix of every compiled script's code name ("tsl_Script_damage").
inline constexpr char kScriptCodePrefix[] = "tsl_Script_";

class CCode;
struct QKObjectBase;
class GameFileImage;
struct GameChunk;

constexpr int32_t SCRIPT_ID_BASE = 100000;
// Variable id that marks a static struct's static initialisation as done.
constexpr int32_t STATIC_INITIALISED_ID = 99999;

struct CScript {
    explicit CScript(const char* name);
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // Compiled code in use: the compiled entry of the code index; else, with code in the game
    // data, a new code entry. False with neither.
    bool Prepare();
    void LoadFromChunk(const char* name, int32_t codeIndex);
    CCode* GetCode() const { return m_code; }

    char* m_stream = nullptr;  // owned text (older game data without code entries), or null
    CCode* m_code = nullptr;   // bytecode entry, owned
    const CompiledScriptEntry* m_compiled = nullptr;
    QKObjectBase* m_static = nullptr;
    int32_t m_codeIndex = 0;
    const char* m_name = nullptr;  // points into the game data
    int32_t m_reserved = 0;
};

// The argument block of Script_Perform.
struct ScriptArguments {
    int32_t capacity;
    RValue* values;
};

// Empties the script table.
void Script_Init();
// Builds the script table from the script chunk: a count, then that many record offsets (0 for
// an empty slot); each record is {name offset, code index}. False (with the damage reported)
// when the chunk or a record does not fit the file.
bool Script_Load(const GameFileImage& file, const GameChunk& chunk);
// Adds a script at the end of the table (loaders and tests); returns its index.
int32_t Script_Add(const char* name, int32_t codeIndex);
// Frees every script and name, then the global initialisation code entries.
void Script_Free();
// Registers the script chunk's loader and reset with the game-data reader.
void Script_RegisterLoader();

CScript* Script_GetByIndex(int32_t index);
int32_t Script_Count();
bool Script_Exists(int32_t id);
int32_t Script_FindByName(const char* name);
int32_t Script_FindIdByName(const char* name);
const CScript* Script_FindByCompiledFunction(QKScriptFunction function);
const CScript* Script_FindByCodeIndex(int32_t codeIndex);
const char* Script_GetName(int32_t id);
const char* Script_GetNameRaw(int32_t index);

bool Script_Perform(int32_t id, CInstance* self, CInstance* other, int32_t argc, RValue* result,
                    ScriptArguments* arguments);

// Whether every script body runs once at start-up (set from the game data).
void Script_SetRunBodiesAtStartup(bool run);
// The room-change state belongs to the frame loop: it answers whether a room change that ends
// the game (-100) is pending, which stops the global initialisation early.
void Script_SetGameEndingQuery(bool (*gameEnding)());
bool Script_PrepareAll();
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();

// The minimal function prototype made by Script_PrepareAll when none exists yet.
QKObjectBase* Script_FunctionPrototype();
// The same prototype, made first when it does not exist yet (the builtin method shares it
// among every method value it makes).
QKObjectBase* Script_EnsureFunctionPrototype();

QKObjectBase* Script_GetStatic(int32_t functionId);
QKObjectBase* StaticStruct_New();
void Struct_InheritStatics(QKObjectBase* newStruct, QKObjectBase* ownStatic, QKObjectBase* parentStatic);
