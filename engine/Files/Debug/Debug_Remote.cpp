#include "Files/Debug/Debug_Remote.h"

#include <cstring>
#include <thread>
#include <vector>

#include "Files/Code/VM_Break.h"
#include "Files/Debug/Debug_Commands.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Input.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Thread.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/CInstance.h"
#include "Win32/Win32_Messages.h"
#include "layers/net/Net_Socket.h"

namespace {

// The largest packet the debugger may send: anything claiming more ends the connection.
constexpr uint32_t kDebugLinkMaxPacket = 16u << 20;
constexpr uint32_t kDebugLinkHeaderSize = 16;
constexpr size_t kDebugLinkFrameRateSamples = 128;

struct DebugLinkServer {
    int listener = -1;
    int client = -1;
    std::vector<uint8_t> received;  // bytes of a packet not yet complete
    // A packet is being handled. Code it runs (a watch) may come back here between its
    // instructions: the link is not served again underneath it, nor paused there.
    bool serving = false;
};
DebugLinkServer g_DebugServer;

uint32_t DebugLinkWord(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void DebugLinkDropClient() {
    if (g_DebugServer.client < 0) return;
    Net_Close(g_DebugServer.client);
    g_DebugServer.client = -1;
    g_DebugServer.received.clear();
    VM_RemoveBreakpoints();
    VM_ClearBreakpoints();
    Debug_ResetLink();
    VM_Debugger().attached = false;
    Profiler_SetEnabled(false);
    Console_Message().Output("%s", "Debugger disconnected\n");
}

void DebugLinkAccept() {
    NetAddress peer;
    const int accepted = Net_Accept(g_DebugServer.listener, &peer);
    if (accepted < 0) return;
    if (g_DebugServer.client >= 0) {
        Net_Close(accepted);  // one debugger at a time
        return;
    }
    Net_SetNonBlocking(accepted, true);
    Net_SetNoDelay(accepted);
    g_DebugServer.client = accepted;
    Debug_Link().connected = true;
    VM_Debugger().attached = true;
    Console_Message().Output("%s", "Debugger connected\n");
}

void DebugLinkSend(const std::vector<uint8_t>& reply) {
    size_t sent = 0;
    while (sent < reply.size() && g_DebugServer.client >= 0) {
        const int64_t n = Net_Send(g_DebugServer.client, reply.data() + sent, reply.size() - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (Net_WaitWritable(g_DebugServer.client, 1000) != 1) {
            DebugLinkDropClient();
        }
    }
}

// Splits the received bytes into packets by their size word; a stream that is not made of
// debugger packets, or a size that cannot be, ends the connection.
void DebugLinkHandleReceived() {
    std::vector<uint8_t>& bytes = g_DebugServer.received;
    size_t offset = 0;
    std::vector<uint8_t> reply;
    while (bytes.size() - offset >= kDebugLinkHeaderSize && g_DebugServer.client >= 0) {
        const uint8_t* at = bytes.data() + offset;
        const uint32_t size = DebugLinkWord(at + 8);
        if (DebugLinkWord(at) != kDebugPacketTag || DebugLinkWord(at + 4) != kDebugPacketHeaderWord ||
            size < kDebugLinkHeaderSize || size > kDebugLinkMaxPacket) {
            DebugLinkDropClient();
            return;
        }
        if (bytes.size() - offset < size) break;
        ProcessDebugPacket(at, size, &reply);
        offset += size;
        if (!reply.empty()) DebugLinkSend(reply);
    }
    if (g_DebugServer.client >= 0) bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

void DebugLinkServe() {
    if (g_DebugServer.listener < 0 || g_DebugServer.serving) return;
    struct ServingScope {
        ServingScope() { g_DebugServer.serving = true; }
        ~ServingScope() { g_DebugServer.serving = false; }
    } scope;
    DebugLinkAccept();
    if (g_DebugServer.client < 0) return;
    uint8_t block[4096];
    for (;;) {
        const int64_t got = Net_RecvNow(g_DebugServer.client, block, sizeof block);
        if (got == 0) {
            DebugLinkDropClient();
            return;
        }
        if (got < 0) break;
        g_DebugServer.received.insert(g_DebugServer.received.end(), block, block + got);
        if (g_DebugServer.received.size() > kDebugLinkMaxPacket + kDebugLinkHeaderSize) break;
    }
    DebugLinkHandleReceived();
}

void DebugLinkPauseLoop() { Debug_PausedLoop(); }

// The "Debugger Thread": serves the link every 16 ms while a modal dialog holds the main thread.
// The main thread does not serve the link meanwhile, so the two never serve at once.
constexpr uint32_t kDebugServiceIntervalMs = 16;

struct DebugServiceThread {
    Thread thread;
    Mutex mutex{"DebuggerThread"};
    bool stop = false;  // under the mutex
    bool started = false;
    // The thread that started it: code the debugger runs on the service thread (a watch that
    // opens a dialog) neither starts a second one nor waits for itself to end.
    std::thread::id starter;
};
DebugServiceThread g_DebugServiceThread;

uint32_t DebugServiceThreadMain(Thread*) {
    for (;;) {
        g_DebugServiceThread.mutex.Lock();
        const bool stop = g_DebugServiceThread.stop;
        if (!stop) {
            VM_Debugger().lastService = Timing_GetMicroseconds();
            DebugLinkServe();
        }
        g_DebugServiceThread.mutex.Unlock();
        if (stop) return 0;
        Thread_Sleep(kDebugServiceIntervalMs);
    }
}

// The mouse button state the last pick saw: a pick happens when it changes to pressed.
int32_t g_DebugPickLastButton = 0;

}  // namespace

void Debug_InitRemoteInterface() {
    if (Options_Get().debuggerPort > 0) Debug_OpenLink(Options_Get().debuggerPort);
}

bool Debug_OpenLink(int32_t port) {
    Debug_CloseLink();
    if (port <= 0 || port > 65535) return false;
    const int listener = Net_OpenStream();
    if (listener < 0) return false;
    Net_SetReuseAddress(listener);
    if (Net_BindLoopback(listener, static_cast<uint16_t>(port)) != 0 || Net_Listen(listener, 1) != 0) {
        Console_Debug().Output("Debugger link: cannot listen on 127.0.0.1:%d\n", port);
        Net_Close(listener);
        return false;
    }
    Net_SetNonBlocking(listener, true);
    g_DebugServer.listener = listener;
    VM_SetPauseLoop(DebugLinkPauseLoop);
    VM_Debugger().serve = Debug_Tick;
    VM_Debugger().timing = true;
    return true;
}

void Debug_CloseLink() {
    DebugLinkDropClient();
    if (g_DebugServer.listener >= 0) Net_Close(g_DebugServer.listener);
    g_DebugServer.listener = -1;
    VM_SetPauseLoop(nullptr);
    VM_Debugger().serve = nullptr;
}

bool Debug_IsConnected() { return Debug_Link().connected; }

bool Debug_IsWaitingForConnection() { return false; }

void Debug_SendErrorText(const char* text) { Debug_Link().pendingText = text != nullptr ? text : ""; }

void Debug_Tick() {
    if (g_DebugServer.listener < 0) return;
    VM_Debugger().lastService = Timing_GetMicroseconds();
    const bool applied = VM_BreakpointsApplied();
    VM_RemoveBreakpoints();
    DebugLinkServe();
    if (applied || Debug_Link().connected) VM_ApplyBreakpoints();
    DebugLinkState& link = Debug_Link();
    if (link.paused) Debug_PickInstance();
    if (!link.paused && link.connected) {
        const float sample = DebugOverlay_FramesPerSecond();
        if (g_GameData.header.version2) {
            if (link.frameRates.size() < kDebugLinkFrameRateSamples) link.frameRates.push_back(sample);
        } else {
            link.frameRateSum += sample;
            ++link.frameRateCount;
        }
    }
    if (!link.connected && link.quitRequested) {
        Console_Message().Output("%s", "Killing debug server\n");
        link.quitRequested = false;
        Debug_CloseLink();
    }
}

void Debug_ReapplyBreakpoints() {
    if (g_DebugServer.listener < 0 || !Debug_Link().restartPending) return;
    Debug_Link().restartPending = false;
    VM_ApplyBreakpoints();
}

bool Debug_PausedLoop() {
    if (g_DebugServer.serving) return false;
    DebugLinkState& link = Debug_Link();
    link.paused = true;
    while (link.paused && g_DebugServer.client >= 0 && !Win32_QuitReceived()) {
        Debug_PickInstance();
        VM_Debugger().lastService = Timing_GetMicroseconds();
        Win32_ProcessMessages();
        DebugLinkServe();
        if (VM_Debugger().stepMode >= 0) return true;
        if (link.paused) Net_WaitReadable(g_DebugServer.client, 16);
    }
    link.paused = false;
    return false;
}

void Debug_PickInstance() {
    const IOPendingInput& input = IO_PendingState();
    const bool pressed = input.mouseButton != 0 && g_DebugPickLastButton == 0;
    g_DebugPickLastButton = input.mouseButton;
    if (!pressed) return;
    DebugLinkState& link = Debug_Link();
    link.pickedInstance = -1;
    if (g_RunRoom == nullptr) return;
    const RoomPoint point = Window_ScreenToRoom(Window_CurrentGeometry(), input.windowMouseX, input.windowMouseY);
    for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr; instance = instance->m_next) {
        if ((instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) != 0) continue;
        if (instance->CollidePoint(static_cast<float>(point.x), static_cast<float>(point.y), true)) {
            link.pickedInstance = instance->m_id;
            return;
        }
    }
}

void Debug_StartThread() {
    if (!Debug_IsConnected() || g_DebugServiceThread.started) return;
    Profiler_SetPaused(true);
    g_DebugServiceThread.mutex.Lock();
    g_DebugServiceThread.stop = false;
    g_DebugServiceThread.mutex.Unlock();
    // Both are set before the thread starts, so that it reads them as they are.
    g_DebugServiceThread.starter = std::this_thread::get_id();
    g_DebugServiceThread.started = true;
    if (!g_DebugServiceThread.thread.Start(DebugServiceThreadMain, nullptr, "Debugger Thread", ThreadPriority_Normal)) {
        g_DebugServiceThread.started = false;
    }
}

void Debug_StopThread() {
    if (!g_DebugServiceThread.started || std::this_thread::get_id() != g_DebugServiceThread.starter) return;
    g_DebugServiceThread.mutex.Lock();
    g_DebugServiceThread.stop = true;
    g_DebugServiceThread.mutex.Unlock();
    g_DebugServiceThread.thread.Join();
    g_DebugServiceThread.started = false;
    // The profiler was paused for the dialog; it runs on unless the debugger holds the game.
    if (!Debug_Link().paused) Profiler_SetPaused(false);
}
