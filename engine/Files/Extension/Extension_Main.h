// Extension packages and their functions, as far as the code runtime reaches them: the ordered
// packages, each with its files (an initialisation and a finalisation function name) and its
// functions, and one table of extension functions by index. The extension loader fills them
// from the game data; a function's id in the shared function space is 500000 + its index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Kinds of an extension function: 0 a native function of an external library, the only kind
// the loader gives; -1 (unloaded) is not callable.
constexpr int32_t EXTENSION_KIND_NATIVE = 0;
constexpr int32_t EXTENSION_KIND_NONE = -1;

struct CExtensionFunction {
    std::string name;
    int32_t kind = EXTENSION_KIND_NONE;
    int32_t dllId = -1;  // its entry in the external-function table (DLL_Call)
};

struct CExtensionFile {
    std::string initFunction;   // may be empty
    std::string finalFunction;  // may be empty
};

struct CExtensionPackage {
    std::string name;
    std::vector<CExtensionFile> files;
    std::vector<int32_t> functions;  // indices into the extension-function table

    // The index of this package's function of that name, or -1.
    int32_t FindFunction(const char* functionName) const;
};

CExtensionPackage* Extension_AddPackage(const char* name);
void Extension_AddFile(CExtensionPackage* package, const char* initFunction, const char* finalFunction);
// Appends a function to the table and to the package; returns its index.
int32_t Extension_AddFunction(CExtensionPackage* package, const char* name, int32_t kind, int32_t dllId);

int32_t Extension_PackageCount();
const CExtensionPackage* Extension_GetPackage(int32_t index);
int32_t Extension_FunctionCount();
// The function at index, or null outside the table.
const CExtensionFunction* Extension_GetFunction(int32_t index);
// The packages in order; the index of the function of that name in the first package that has
// one, or -1.
int32_t Extension_FindFunction(const char* name);
// Forgets every package and function.
void Extension_FreeAll();
