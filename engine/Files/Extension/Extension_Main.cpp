#include "Files/Extension/Extension_Main.h"

#include <memory>

namespace {
std::vector<std::unique_ptr<CExtensionPackage>> g_Packages;
std::vector<CExtensionFunction> g_Functions;
}  // namespace

int32_t CExtensionPackage::FindFunction(const char* functionName) const {
    if (functionName == nullptr) return -1;
    for (int32_t index : functions) {
        if (g_Functions[static_cast<size_t>(index)].name == functionName) return index;
    }
    return -1;
}

CExtensionPackage* Extension_AddPackage(const char* name) {
    g_Packages.push_back(std::make_unique<CExtensionPackage>());
    g_Packages.back()->name = name != nullptr ? name : "";
    return g_Packages.back().get();
}

void Extension_AddFile(CExtensionPackage* package, const char* initFunction, const char* finalFunction) {
    package->files.push_back({initFunction != nullptr ? initFunction : "",
                              finalFunction != nullptr ? finalFunction : ""});
}

int32_t Extension_AddFunction(CExtensionPackage* package, const char* name, int32_t kind, int32_t dllId) {
    const int32_t index = static_cast<int32_t>(g_Functions.size());
    g_Functions.push_back({name != nullptr ? name : "", kind, dllId});
    if (package != nullptr) package->functions.push_back(index);
    return index;
}

int32_t Extension_PackageCount() { return static_cast<int32_t>(g_Packages.size()); }

const CExtensionPackage* Extension_GetPackage(int32_t index) {
    if (index < 0 || index >= Extension_PackageCount()) return nullptr;
    return g_Packages[static_cast<size_t>(index)].get();
}

int32_t Extension_FunctionCount() { return static_cast<int32_t>(g_Functions.size()); }

const CExtensionFunction* Extension_GetFunction(int32_t index) {
    if (index < 0 || index >= Extension_FunctionCount()) return nullptr;
    return &g_Functions[static_cast<size_t>(index)];
}

int32_t Extension_FindFunction(const char* name) {
    if (name == nullptr || *name == '\0') return -1;
    for (const auto& package : g_Packages) {
        const int32_t index = package->FindFunction(name);
        if (index >= 0) return index;
    }
    return -1;
}

void Extension_FreeAll() {
    g_Packages.clear();
    g_Functions.clear();
}
