#include "layers/store/Store_Library.h"

#include <cerrno>

namespace {

// No client library ships with this build: loading it fails as a missing file does.
std::unique_ptr<StoreLibrary> StoreLib_LoadAbsent(const char*, int32_t& errorNumber) {
    errorNumber = ENOENT;
    return nullptr;
}

StoreLibraryLoader g_storeLibraryLoader = StoreLib_LoadAbsent;

}  // namespace

std::unique_ptr<StoreLibrary> StoreLib_Load(const char* fileName, int32_t& errorNumber) {
    errorNumber = 0;
    return g_storeLibraryLoader(fileName, errorNumber);
}

void StoreLib_SetLoader(StoreLibraryLoader loader) {
    g_storeLibraryLoader = loader != nullptr ? loader : StoreLib_LoadAbsent;
}
