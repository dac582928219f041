// Extension packages: the game-data file's EXTN chunk describes packages of native library
// files and the functions the game calls in them. The loader reads them into the package table;
// preparation defines every function as a library function (Extension_DLL.h) under its id, and
// game code reaches function id n as 500000 + n.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/Code_Value.h"

class GameFileImage;
struct GameChunk;

constexpr int32_t kExtensionArgumentTypes = 16;
// Argument and return types of extension functions.
constexpr int32_t EXTENSION_TYPE_STRING = 1;
constexpr int32_t EXTENSION_TYPE_NUMBER = 2;
// Call kinds of a function id: 0 a native library function; -1 none.
constexpr int32_t EXTENSION_KIND_NATIVE = 0;
constexpr int32_t EXTENSION_KIND_NONE = -1;

class CExtensionPackage;

class CExtensionConstant {
public:
    virtual ~CExtensionConstant() = default;
    const char* GetName() const { return m_name.c_str(); }
    const char* GetValue() const { return m_value.c_str(); }
    void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
    void SetValue(const char* value) { m_value = value != nullptr ? value : ""; }

private:
    std::string m_name;
    std::string m_value;
};

class CExtensionFunction {
public:
    virtual ~CExtensionFunction() = default;
    const char* GetName() const { return m_name.c_str(); }
    const char* GetExternalName() const { return m_externalName.c_str(); }
    int32_t GetKind() const { return m_kind; }
    int32_t GetId() const { return m_id; }
    int32_t GetArgumentCount() const { return m_argumentCount; }
    // 2 (a number) for any index outside 0 to 15.
    int32_t GetArgumentType(int32_t index) const {
        return index >= 0 && index < kExtensionArgumentTypes ? m_argumentTypes[index] : EXTENSION_TYPE_NUMBER;
    }
    int32_t GetReturnType() const { return m_returnType; }
    CExtensionPackage* GetPackage() const { return m_package; }

    void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
    void SetExternalName(const char* name) { m_externalName = name != nullptr ? name : ""; }
    void SetKind(int32_t kind) { m_kind = kind; }
    void SetId(int32_t id) { m_id = id; }
    void SetArgumentCount(int32_t count) { m_argumentCount = count; }
    // An index outside 0 to 15 is ignored.
    void SetArgumentType(int32_t index, int32_t type) {
        if (index >= 0 && index < kExtensionArgumentTypes) m_argumentTypes[index] = type;
    }
    void SetReturnType(int32_t type) { m_returnType = type; }
    void SetPackage(CExtensionPackage* package) { m_package = package; }

private:
    std::string m_name;
    std::string m_externalName;
    int32_t m_kind = 0;
    int32_t m_id = 0;
    int32_t m_argumentCount = -1;
    int32_t m_argumentTypes[kExtensionArgumentTypes] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int32_t m_returnType = EXTENSION_TYPE_NUMBER;
    CExtensionPackage* m_package = nullptr;
};

class CExtensionFile {
public:
    virtual ~CExtensionFile();
    const char* GetFileName() const { return m_fileName.c_str(); }
    int32_t GetKind() const { return m_kind; }
    const char* GetInitFunction() const { return m_initFunction.c_str(); }
    const char* GetFinalFunction() const { return m_finalFunction.c_str(); }
    int32_t GetFunctionCount() const { return static_cast<int32_t>(m_functions.size()); }
    CExtensionFunction* GetFunction(int32_t index) const;
    int32_t GetConstantCount() const { return static_cast<int32_t>(m_constants.size()); }
    CExtensionConstant* GetConstant(int32_t index) const;

    void SetFileName(const char* name) { m_fileName = name != nullptr ? name : ""; }
    void SetKind(int32_t kind) { m_kind = kind; }
    void SetInitFunction(const char* name) { m_initFunction = name != nullptr ? name : ""; }
    void SetFinalFunction(const char* name) { m_finalFunction = name != nullptr ? name : ""; }
    // Deletes the functions beyond the count and creates default ones for new slots.
    void SetFunctionCount(int32_t count);
    void SetConstantCount(int32_t count);

private:
    std::string m_fileName;
    int32_t m_kind = 0;
    std::string m_initFunction;
    std::string m_finalFunction;
    std::vector<CExtensionFunction*> m_functions;
    std::vector<CExtensionConstant*> m_constants;
};

class CExtensionPackage {
public:
    CExtensionPackage();
    virtual ~CExtensionPackage();
    CExtensionPackage(const CExtensionPackage&) = delete;
    CExtensionPackage& operator=(const CExtensionPackage&) = delete;

    const char* GetName() const { return m_name.c_str(); }
    const char* GetSecondText() const { return m_secondText.c_str(); }
    const char* GetThirdText() const { return m_thirdText.c_str(); }
    int32_t GetFileCount() const { return static_cast<int32_t>(m_files.size()); }
    CExtensionFile* GetFile(int32_t index) const;
    // The first function of any file with this name (case-sensitive), or null.
    CExtensionFunction* FindFunction(const char* name) const;

    void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
    void SetSecondText(const char* text) { m_secondText = text != nullptr ? text : ""; }
    void SetThirdText(const char* text) { m_thirdText = text != nullptr ? text : ""; }
    void SetFileCount(int32_t count);

private:
    std::string m_secondText;
    std::string m_name;
    std::string m_thirdText;
    std::vector<CExtensionFile*> m_files;
};

// What a function id leads to after preparation.
struct ExtensionIdEntry {
    std::string name;
    int32_t kind = EXTENSION_KIND_NONE;
    int32_t dllId = -1;  // its library function (DLL_Call), -1 when none
};

// Reads the EXTN chunk into the package table. Offsets, counts and texts are checked against
// the chunk and the file: a damaged chunk is reported and refused.
bool Extension_Load(const GameFileImage& file, const GameChunk& chunk);
// Drops "VantorGames" packages, then defines every function of the other packages from the
// program folder and maps its id.
bool Extension_Prepare();
// Registers the chunk loader and the preparation step.
void Extension_RegisterLoader();
// Calls extension function id - 500000; false when the id has no native function.
bool Extension_CallById(int32_t id, int32_t argc, RValue* args, RValue* result);

// The package table; a slot may be null (an empty slot of the chunk, or a dropped package).
int32_t Extension_PackageCount();
CExtensionPackage* Extension_GetPackage(int32_t index);
// What function id index leads to, or null when the id is not mapped.
const ExtensionIdEntry* Extension_GetFunction(int32_t index);
// The id of the first function of that name over the packages in order, or -1.
int32_t Extension_FindFunction(const char* name);
// Forgets every package and id.
void Extension_FreeAll();

// Building packages in code (the loader, engine-internal functions and tests). A null name
// leaves an empty slot and gives null.
CExtensionPackage* Extension_AddPackage(const char* name);
void Extension_AddFile(CExtensionPackage* package, const char* initFunction, const char* finalFunction);
// A function in the package's last file under the next free id, mapped to a library function;
// returns the id.
int32_t Extension_AddFunction(CExtensionPackage* package, const char* name, int32_t kind, int32_t dllId);
