#include "Files/Script/Script_Main.h"

#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

std::vector<CScript*> g_Scripts;
std::vector<char*> g_Names;
std::vector<CCode*> g_GlobalInitCode;
bool g_RunBodiesAtStartup = false;
QKObjectBase* g_FunctionPrototype = nullptr;
bool (*g_GameEnding)() = nullptr;

constexpr size_t kScriptPrefixLength = sizeof kScriptCodePrefix - 1;

void FreeTable() {
    for (CScript* script : g_Scripts) delete script;
    for (char* name : g_Names) QK_FREE(name);
    g_Scripts.clear();
    g_Names.clear();
}

void MethodToStringRoutine(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    Method_ToString(result, Self_AsObject(self));
}

// A struct with class name "[[Method]]", no prototype and a "toString" over routine, kept
// alive as a collector root.
QKObjectBase* NewMethodStruct(QKBuiltinRoutine toString) {
    QKObjectBase* object = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    object->m_prototype = nullptr;
    object->m_className = "[[Method]]";
    object->m_getOwnProperty = g_DefaultPropertyHooks.getOwnProperty;
    object->AddObject("toString", CScriptRef_NewNative(toString, false),
                      RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
    GC_AddRootObject(object);
    return object;
}

// The initialisation or finalisation walk over every extension file.
bool RunExtensionFunctions(bool initialise) {
    for (int32_t p = 0; p < Extension_PackageCount(); ++p) {
        const CExtensionPackage* package = Extension_GetPackage(p);
        if (package == nullptr) continue;
        for (int32_t f = 0; f < package->GetFileCount(); ++f) {
            const CExtensionFile* file = package->GetFile(f);
            const std::string function = initialise ? file->GetInitFunction() : file->GetFinalFunction();
            if (function.empty()) continue;
            auto* temporary = new CInstance(0);
            RValue argumentValues[16];
            ScriptArguments arguments{16, argumentValues};
            for (RValue& value : argumentValues) RValue_InitUndefined(&value);
            ScopedRValue result;
            bool handled = true;
            const int32_t script = Script_FindByName((kScriptCodePrefix + function).c_str());
            const CExtensionFunction* found = package->FindFunction(function.c_str());
            const int32_t extension = found != nullptr ? found->GetId() : -1;
            if (script >= 0) {
                if (!Script_Perform(script, temporary, temporary, 0, &result.value, &arguments)) {
                    const std::string text = Code_LastErrorText();
                    delete temporary;
                    Code_Error("%s", text.c_str());
                    return false;
                }
            } else if (extension >= 0) {
                Extension_CallByIndex(extension, 0, nullptr, &result.value);
            } else {
                handled = false;
            }
            delete temporary;
            if (!handled) {
                Code_Error(initialise ? "Could not locate initialization function %s"
                                      : "Could not locate finalization function %s",
                           function.c_str());
                return false;
            }
        }
    }
    return true;
}

}  // namespace

CScript::CScript(const char* name) : m_name(name) {}

CScript::~CScript() {
    QK_FREE(m_stream);
    delete m_code;
    m_stream = nullptr;
    m_code = nullptr;
    m_compiled = nullptr;
    m_name = nullptr;
}

void CScript::LoadFromChunk(const char* name, int32_t codeIndex) {
    m_name = name;
    QK_FREE(m_stream);
    delete m_code;
    m_stream = nullptr;
    m_code = nullptr;
    m_codeIndex = codeIndex;
}

bool CScript::Prepare() {
    if (Code_Switches().compiledInUse) {
        m_compiled = Code_GetCompiledEntry(m_codeIndex);
        return m_compiled != nullptr;
    }
    if (Code_Switches().codeObjectsInUse) {
        if (m_code == nullptr) m_code = new CCode(m_codeIndex, 0);
        return true;
    }
    return false;
}

void Script_Init() {
    Console_Startup().Output("Script_Init called with Script_Main_number %d\n", Script_Count());
    FreeTable();
}

int32_t Script_Add(const char* name, int32_t codeIndex) {
    auto* script = new CScript(name);
    script->LoadFromChunk(name, codeIndex);
    g_Scripts.push_back(script);
    g_Names.push_back(QKStrDup(name));
    return static_cast<int32_t>(g_Scripts.size()) - 1;
}

bool Script_Load(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the script count runs past the chunk");
        return false;
    }
    FreeTable();
    g_Scripts.assign(count, nullptr);
    g_Names.assign(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t recordOffset = file.U32(chunk.offset + 4 + i * 4);
        if (recordOffset == 0) continue;
        uint32_t nameOffset = 0;
        int32_t codeIndex = 0;
        const char* name = nullptr;
        if (!file.ReadU32(recordOffset, nameOffset) || !file.ReadS32(recordOffset + 4ull, codeIndex) ||
            nameOffset == 0 || !file.ReadText(nameOffset, name)) {
            GameData_ReportDamage(chunk, "script %u has a record or name outside the file", i);
            FreeTable();
            return false;
        }
        auto* script = new CScript(name);
        script->LoadFromChunk(name, codeIndex);
        g_Scripts[i] = script;
        g_Names[i] = QKStrDup(name);
    }
    return true;
}

void Script_Free() {
    Console_Startup().Output("Script_Free called\n");
    FreeTable();
    for (CCode* code : g_GlobalInitCode) delete code;
    g_GlobalInitCode.clear();
    // The prototype is a collector root released with the other roots at the end of the run;
    // the next run makes its own instead of reusing a released one.
    g_FunctionPrototype = nullptr;
}

void Script_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("SCPT"), Script_Load);
    Chunks_SetReset(GameFile_Tag("SCPT"), Script_Init);
}

CScript* Script_GetByIndex(int32_t index) {
    if (index < 0 || index >= Script_Count()) return nullptr;
    return g_Scripts[static_cast<size_t>(index)];
}

int32_t Script_Count() { return static_cast<int32_t>(g_Scripts.size()); }

bool Script_Exists(int32_t id) {
    if (id >= SCRIPT_ID_BASE) id -= SCRIPT_ID_BASE;
    return Script_GetByIndex(id) != nullptr;
}

int32_t Script_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = Script_Count() - 1; i >= 0; --i) {
        if (g_Names[static_cast<size_t>(i)] != nullptr && std::strcmp(g_Names[static_cast<size_t>(i)], name) == 0) {
            return i;
        }
    }
    return -1;
}

int32_t Script_FindIdByName(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = Script_Count() - 1; i >= 0; --i) {
        const char* stored = g_Names[static_cast<size_t>(i)];
        if (stored == nullptr) continue;
        const bool prefixed = std::strncmp(stored, kScriptCodePrefix, kScriptPrefixLength) == 0 &&
                              std::strcmp(stored + kScriptPrefixLength, name) == 0;
        if (prefixed || std::strcmp(stored, name) == 0) return SCRIPT_ID_BASE + i;
    }
    return -1;
}

const CScript* Script_FindByCompiledFunction(QKScriptFunction function) {
    for (const CScript* script : g_Scripts) {
        if (script != nullptr && script->m_compiled != nullptr && script->m_compiled->function == function) {
            return script;
        }
    }
    return nullptr;
}

const CScript* Script_FindByCodeIndex(int32_t codeIndex) {
    for (const CScript* script : g_Scripts) {
        if (script != nullptr && script->m_code != nullptr && script->m_code->m_index == codeIndex) return script;
    }
    return nullptr;
}

const char* Script_GetName(int32_t id) {
    if (id >= SCRIPT_ID_BASE) id -= SCRIPT_ID_BASE;
    const char* name = Script_GetNameRaw(id);
    if (std::strncmp(name, kScriptCodePrefix, kScriptPrefixLength) == 0) return name + kScriptPrefixLength;
    return name;
}

const char* Script_GetNameRaw(int32_t index) {
    if (index < 0 || index >= Script_Count() || g_Names[static_cast<size_t>(index)] == nullptr) {
        return "<undefined>";
    }
    return g_Names[static_cast<size_t>(index)];
}

bool Script_Perform(int32_t id, CInstance* self, CInstance* other, int32_t argc, RValue* result,
                    ScriptArguments* arguments) {
    if (id >= SCRIPT_ID_BASE) id -= SCRIPT_ID_BASE;
    CScript* script = Script_GetByIndex(id);
    if (script == nullptr) return false;
    if (argc < 0) argc = 0;
    if (arguments != nullptr && argc > arguments->capacity) argc = arguments->capacity;
    if (arguments == nullptr) argc = 0;

    CCode* code = script->m_code;
    if (code == nullptr) {
        if (script->m_compiled == nullptr || script->m_compiled->function == nullptr) return false;
        RValue* inlinePointers[16];
        std::vector<RValue*> spilled;
        RValue** pointers = inlinePointers;
        if (argc > 16) {
            spilled.resize(static_cast<size_t>(argc));
            pointers = spilled.data();
        }
        for (int32_t i = 0; i < argc; ++i) pointers[i] = &arguments->values[i];
        script->m_compiled->function(self, other, result, argc, pointers);
        return true;
    }
    if (code->m_compiled != nullptr || code->m_bytecode == nullptr || code->m_bytecode->size == 0) return true;

    const bool ran = Code_ExecuteOrError(self, other, code, result, 0);
    if (!ran) {
        const std::string previous = Code_LastErrorText();
        const std::string text = std::string("In script ") + Script_GetNameRaw(id) + ":\n" + previous;
        Code_SetLastErrorText(text.c_str());
    }
    for (int32_t i = 0; arguments != nullptr && i < argc; ++i) {
        RValue_Free(&arguments->values[i]);
        RValue_InitUndefined(&arguments->values[i]);
    }
    return ran;
}

void Script_SetRunBodiesAtStartup(bool run) { g_RunBodiesAtStartup = run; }
void Script_SetGameEndingQuery(bool (*gameEnding)()) { g_GameEnding = gameEnding; }

QKObjectBase* Script_FunctionPrototype() { return g_FunctionPrototype; }

QKObjectBase* Script_EnsureFunctionPrototype() {
    if (g_FunctionPrototype == nullptr) g_FunctionPrototype = NewMethodStruct(MethodToStringRoutine);
    return g_FunctionPrototype;
}

bool Script_PrepareAll() {
    Script_EnsureFunctionPrototype();
    for (int32_t i = 0; i < Script_Count(); ++i) {
        CScript* script = g_Scripts[static_cast<size_t>(i)];
        if (script == nullptr || script->Prepare()) continue;
        const std::string text = Code_LastErrorText();
        Code_Error("COMPILATION ERROR in Script: %s\n%s", Script_GetNameRaw(i), text.c_str());
        return false;
    }
    CInstance* global = Object_AsSelf(GC_GlobalObject());
    for (int32_t codeIndex : g_GameData.globalInitCodes) {
        if (g_GameEnding != nullptr && g_GameEnding()) break;
        auto* code = new CCode(codeIndex, 0);
        g_GlobalInitCode.push_back(code);
        ScopedRValue result;
        Code_ExecuteChecked(global, global, code, &result.value, 0);
    }
    if (g_RunBodiesAtStartup) {
        for (int32_t i = 0; i < Script_Count(); ++i) {
            CScript* script = g_Scripts[static_cast<size_t>(i)];
            if (script == nullptr || script->m_code == nullptr || script->m_code->m_blockOffset != 0) continue;
            ScopedRValue result;
            Script_Perform(i, global, global, 0, &result.value, nullptr);
        }
    }
    return true;
}

bool Extension_RunInitFunctions() { return RunExtensionFunctions(true); }
bool Extension_RunFinalFunctions() { return RunExtensionFunctions(false); }

QKObjectBase* StaticStruct_New() { return NewMethodStruct(Struct_ToStringWithPrototypes); }

QKObjectBase* Script_GetStatic(int32_t functionId) {
    if (functionId <= 99999) return nullptr;
    if (CScript* script = Script_GetByIndex(functionId - SCRIPT_ID_BASE)) {
        if (script->m_static == nullptr) script->m_static = StaticStruct_New();
        return script->m_static;
    }
    for (CCode* code = Code_ListHead(); code != nullptr; code = code->m_next) {
        if (code->m_index + SCRIPT_ID_BASE == functionId) return code->GetStatic();
    }
    return nullptr;
}

void Struct_InheritStatics(QKObjectBase* newStruct, QKObjectBase* ownStatic, QKObjectBase* parentStatic) {
    GCContext_Push(ownStatic);
    QKVariableMap* map = parentStatic != nullptr ? parentStatic->m_vars : nullptr;
    for (int32_t slot = 0; map != nullptr && slot < map->m_capacity; ++slot) {
        const auto& element = map->m_elements[slot];
        if (element.hash == 0 || element.key == STATIC_INITIALISED_ID) continue;
        RValue_Assign(ownStatic->GetOrCreateVar(element.key), element.value);
    }
    newStruct->m_prototype = ownStatic;
    GC_WriteBarrier(newStruct, ownStatic);
    GCContext_PopOne();
}
