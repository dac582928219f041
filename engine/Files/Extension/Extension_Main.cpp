#include "Files/Extension/Extension_Main.h"

#include <cstring>
#include <map>
#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Extension/Extension_DLL.h"
#include "Files/IO/IO_LoadSave.h"

namespace {

std::vector<CExtensionPackage*> g_ExtensionPackages;
// By id, so that an id of any value neither indexes outside a table nor sizes one.
std::map<int32_t, ExtensionIdEntry> g_ExtensionIds;

template <typename Item>
void ExtensionArray_Resize(std::vector<Item*>& items, int32_t count) {
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    for (size_t i = wanted; i < items.size(); ++i) delete items[i];
    const size_t old = items.size();
    items.resize(wanted);
    items.shrink_to_fit();
    for (size_t i = old; i < wanted; ++i) items[i] = new Item();
}

template <typename Item>
Item* ExtensionArray_At(const std::vector<Item*>& items, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : nullptr;
}

const char* const kExtensionMakerPackage = "VantorGames";

}  // namespace

CExtensionFile::~CExtensionFile() {
    SetFunctionCount(0);
    SetConstantCount(0);
}
CExtensionFunction* CExtensionFile::GetFunction(int32_t index) const { return ExtensionArray_At(m_functions, index); }
CExtensionConstant* CExtensionFile::GetConstant(int32_t index) const { return ExtensionArray_At(m_constants, index); }
void CExtensionFile::SetFunctionCount(int32_t count) { ExtensionArray_Resize(m_functions, count); }
void CExtensionFile::SetConstantCount(int32_t count) { ExtensionArray_Resize(m_constants, count); }

CExtensionPackage::CExtensionPackage() : m_name("temp" + std::to_string(std::rand() % 999)) {}
CExtensionPackage::~CExtensionPackage() { SetFileCount(0); }
CExtensionFile* CExtensionPackage::GetFile(int32_t index) const { return ExtensionArray_At(m_files, index); }
void CExtensionPackage::SetFileCount(int32_t count) { ExtensionArray_Resize(m_files, count); }

CExtensionFunction* CExtensionPackage::FindFunction(const char* name) const {
    if (name == nullptr) return nullptr;
    for (CExtensionFile* file : m_files) {
        for (int32_t i = 0; i < file->GetFunctionCount(); ++i) {
            CExtensionFunction* function = file->GetFunction(i);
            if (std::strcmp(function->GetName(), name) == 0) return function;
        }
    }
    return nullptr;
}

bool Extension_Prepare() {
    for (CExtensionPackage*& package : g_ExtensionPackages) {
        if (package != nullptr && std::strcmp(package->GetName(), kExtensionMakerPackage) == 0) {
            delete package;
            package = nullptr;
        }
    }
    g_ExtensionIds.clear();
    const std::string folder = LoadSave_ProgramFolder();
    for (CExtensionPackage* package : g_ExtensionPackages) {
        if (package == nullptr) continue;
        for (int32_t f = 0; f < package->GetFileCount(); ++f) {
            const CExtensionFile* file = package->GetFile(f);
            for (int32_t i = 0; i < file->GetFunctionCount(); ++i) {
                CExtensionFunction* function = file->GetFunction(i);
                function->SetPackage(package);
                bool stringArgs[kDLLFlagPositions] = {};
                for (int32_t a = 0; a < kExtensionArgumentTypes; ++a) {
                    stringArgs[a] = function->GetArgumentType(a) == EXTENSION_TYPE_STRING;
                }
                const std::string path = folder + file->GetFileName();
                const int32_t dllId =
                    DLL_Define(path.c_str(), function->GetExternalName(), function->GetKind(),
                               function->GetArgumentCount(), stringArgs,
                               function->GetReturnType() == EXTENSION_TYPE_STRING);
                g_ExtensionIds[function->GetId()] = {function->GetName(), EXTENSION_KIND_NATIVE, dllId};
            }
        }
    }
    return true;
}

bool Extension_CallById(int32_t id, int32_t argc, RValue* args, RValue* result) {
    const int64_t index = static_cast<int64_t>(id) - FUNCTION_ID_EXTENSION_BASE;
    if (index < 0 || index > INT32_MAX) return false;
    const ExtensionIdEntry* entry = Extension_GetFunction(static_cast<int32_t>(index));
    if (entry == nullptr || entry->kind != EXTENSION_KIND_NATIVE) return false;
    DLL_Call(entry->dllId, argc, args, result);
    return true;
}

int32_t Extension_PackageCount() { return static_cast<int32_t>(g_ExtensionPackages.size()); }

CExtensionPackage* Extension_GetPackage(int32_t index) { return ExtensionArray_At(g_ExtensionPackages, index); }

const ExtensionIdEntry* Extension_GetFunction(int32_t index) {
    const auto found = g_ExtensionIds.find(index);
    return found != g_ExtensionIds.end() ? &found->second : nullptr;
}

int32_t Extension_FindFunction(const char* name) {
    if (name == nullptr || *name == '\0') return -1;
    for (const CExtensionPackage* package : g_ExtensionPackages) {
        if (package == nullptr) continue;
        const CExtensionFunction* function = package->FindFunction(name);
        if (function != nullptr) return function->GetId();
    }
    return -1;
}

void Extension_FreeAll() {
    for (CExtensionPackage* package : g_ExtensionPackages) delete package;
    g_ExtensionPackages.clear();
    g_ExtensionIds.clear();
}

CExtensionPackage* Extension_AddPackage(const char* name) {
    if (name == nullptr) {
        g_ExtensionPackages.push_back(nullptr);
        return nullptr;
    }
    auto* package = new CExtensionPackage();
    package->SetName(name);
    g_ExtensionPackages.push_back(package);
    return package;
}

void Extension_AddFile(CExtensionPackage* package, const char* initFunction, const char* finalFunction) {
    package->SetFileCount(package->GetFileCount() + 1);
    CExtensionFile* file = package->GetFile(package->GetFileCount() - 1);
    file->SetInitFunction(initFunction);
    file->SetFinalFunction(finalFunction);
}

int32_t Extension_AddFunction(CExtensionPackage* package, const char* name, int32_t kind, int32_t dllId) {
    const int32_t id = g_ExtensionIds.empty() ? 0 : g_ExtensionIds.rbegin()->first + 1;
    if (package != nullptr) {
        if (package->GetFileCount() == 0) Extension_AddFile(package, "", "");
        CExtensionFile* file = package->GetFile(package->GetFileCount() - 1);
        file->SetFunctionCount(file->GetFunctionCount() + 1);
        CExtensionFunction* function = file->GetFunction(file->GetFunctionCount() - 1);
        function->SetName(name);
        function->SetId(id);
        function->SetPackage(package);
    }
    g_ExtensionIds[id] = {name != nullptr ? name : "", kind, dllId};
    return id;
}
