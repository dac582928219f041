// The store platform's client library, reached only through the exports it offers by name.
// The library is loaded at run time; when it is absent the store platform stays off. Tests
// plug a scripted library in through StoreLib_SetLoader.
#pragma once

#include <cstdint>
#include <memory>

// A persistent callback or a one-shot call result the library runs with its data.
class CCallbackBase {
  public:
    virtual ~CCallbackBase() = default;
    virtual void Run(void* data) = 0;
    virtual void Run(void* data, bool ioFailure, uint64_t callHandle) = 0;
    virtual int32_t GetCallbackSizeBytes() = 0;
};

using StoreWarningHook = void (*)(int32_t severity, const char* text);

// The client object every interface is obtained from. An interface is asked for by its
// version text; null when the library does not offer it.
class StoreClient {
  public:
    virtual ~StoreClient() = default;
    // The utilities interface is asked for with the pipe handle only (user handle 0).
    virtual void* GetInterface(int32_t user, int32_t pipe, const char* version) = 0;
    virtual void SetWarningMessageHook(StoreWarningHook hook) = 0;
};

// The flat exports' signatures, by export name.
using StoreExport_InitSafe = bool (*)();
using StoreExport_Client = StoreClient* (*)();
using StoreExport_Void = void (*)();
using StoreExport_Handle = int32_t (*)();
using StoreExport_RegisterCallback = void (*)(CCallbackBase* callback, int32_t callbackId);
using StoreExport_UnregisterCallback = void (*)(CCallbackBase* callback);
using StoreExport_CallResult = void (*)(CCallbackBase* callback, uint64_t callHandle);

// A loaded client library.
class StoreLibrary {
  public:
    virtual ~StoreLibrary() = default;
    // The export's address, or null with errorNumber set when the library has none.
    virtual void* FindExport(const char* name, int32_t& errorNumber) = 0;
};

using StoreLibraryLoader = std::unique_ptr<StoreLibrary> (*)(const char* fileName,
                                                             int32_t& errorNumber);

// Loads the client library by file name. Null, with errorNumber set, when it cannot be
// loaded; this build has no client library, so without a plugged-in loader it always fails.
std::unique_ptr<StoreLibrary> StoreLib_Load(const char* fileName, int32_t& errorNumber);
// Replaces the loader (null: back to the absent library).
void StoreLib_SetLoader(StoreLibraryLoader loader);
