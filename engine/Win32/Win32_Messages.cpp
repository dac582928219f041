#include "Win32/Win32_Messages.h"

#include <atomic>

#include "Files/Support/Support_Thread.h"
#include "layers/os/Os_Dialog.h"
#include "layers/os/Os_Window.h"

namespace {

std::atomic<bool> g_running{false};
std::atomic<bool> g_quitReceived{false};

}  // namespace

void Win32_ProcessMessages() {
    if (!Thread_IsMainThread()) return;
    OsMessage message;
    while (Os_PeekMessage(message)) {
        if (message.message == WM_QUIT) {
            g_running.store(false);
            g_quitReceived.store(true);
            return;
        }
        Os_DispatchMessage(message);
    }
    // The open asynchronous dialogs run on the same loop.
    Os_PumpDialogs();
}

bool Runner_IsRunning() { return g_running.load(); }

void Runner_SetRunning(bool running) { g_running.store(running); }

bool Win32_QuitReceived() { return g_quitReceived.load(); }

void Win32_ClearQuitReceived() { g_quitReceived.store(false); }
