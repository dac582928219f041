// Persistent callbacks and one-shot call results registered with the store platform's client
// library. The library runs them from inside Steam_Tick, on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "layers/store/Store_Library.h"

// Registration with the library's exports; nothing happens while it is not loaded.
void Steam_RegisterCallback(CCallbackBase* callback, int32_t callbackId);
void Steam_UnregisterCallback(CCallbackBase* callback);
void Steam_RegisterCallResult(CCallbackBase* callback, uint64_t callHandle);
void Steam_UnregisterCallResult(CCallbackBase* callback, uint64_t callHandle);

// Binds one callback id to a handler until destroyed.
template <typename Data>
class CCallback : public CCallbackBase {
  public:
    CCallback(int32_t callbackId, std::function<void(const Data&)> handler)
        : m_handler(std::move(handler)) {
        Steam_RegisterCallback(this, callbackId);
    }
    ~CCallback() override { Steam_UnregisterCallback(this); }
    CCallback(const CCallback&) = delete;
    CCallback& operator=(const CCallback&) = delete;

    void Run(void* data) override { m_handler(*static_cast<const Data*>(data)); }
    void Run(void* data, bool, uint64_t) override { Run(data); }
    int32_t GetCallbackSizeBytes() override { return static_cast<int32_t>(sizeof(Data)); }

  private:
    std::function<void(const Data&)> m_handler;
};

// Binds one call handle to a handler; unregistered when it fires or is re-armed. A call handle
// of 0 arms nothing, so the handler never runs for it.
template <typename Data>
class CCallResult : public CCallbackBase {
  public:
    explicit CCallResult(std::function<void(const Data&, bool ioFailure)> handler)
        : m_handler(std::move(handler)) {}
    ~CCallResult() override { Disarm(); }
    CCallResult(const CCallResult&) = delete;
    CCallResult& operator=(const CCallResult&) = delete;

    void Set(uint64_t callHandle) {
        Disarm();
        if (callHandle == 0) return;
        m_callHandle = callHandle;
        Steam_RegisterCallResult(this, callHandle);
    }
    bool IsArmed() const { return m_callHandle != 0; }

    void Run(void* data) override { Run(data, false, m_callHandle); }
    void Run(void* data, bool ioFailure, uint64_t callHandle) override {
        if (callHandle != m_callHandle || m_callHandle == 0) return;
        m_callHandle = 0;
        m_handler(*static_cast<const Data*>(data), ioFailure);
    }
    int32_t GetCallbackSizeBytes() override { return static_cast<int32_t>(sizeof(Data)); }

  private:
    void Disarm() {
        if (m_callHandle != 0) Steam_UnregisterCallResult(this, m_callHandle);
        m_callHandle = 0;
    }

    std::function<void(const Data&, bool)> m_handler;
    uint64_t m_callHandle = 0;
};

// A call result kept by the store platform until its result arrived. Its handler runs inside
// the library's pump, so the object is freed only after the pump (Steam_FreeCallResults).
void Steam_KeepCallResult(std::unique_ptr<CCallbackBase> callResult);
void Steam_FinishCallResult(CCallbackBase* callResult);
// Frees the call results whose result arrived, or all of them (unregistering those still
// waiting) at shut-down.
void Steam_FreeCallResults(bool all);

template <typename Data>
class CSteamOneShotResult : public CCallResult<Data> {
  public:
    explicit CSteamOneShotResult(std::function<void(const Data&, bool ioFailure)> handler)
        : CCallResult<Data>([this, run = std::move(handler)](const Data& data, bool ioFailure) {
              run(data, ioFailure);
              Steam_FinishCallResult(this);
          }) {}
};

// Arms a one-shot handler for a call handle. A handle of 0 arms nothing: the handler never
// runs.
template <typename Data>
void Steam_ArmCallResult(uint64_t callHandle,
                         std::function<void(const Data&, bool ioFailure)> handler) {
    if (callHandle == 0) return;
    auto callResult = std::make_unique<CSteamOneShotResult<Data>>(std::move(handler));
    callResult->Set(callHandle);
    Steam_KeepCallResult(std::move(callResult));
}
