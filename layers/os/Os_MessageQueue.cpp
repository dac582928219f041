#include <SDL.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "layers/os/Os_Keys.h"
#include "layers/os/Os_Video.h"
#include "layers/os/Os_Window.h"
#include "layers/os/Os_WindowInternal.h"

namespace {

constexpr int kKeyF4 = 115;

// Posted messages may come from any thread; the rest of the queue's users are on the main one.
std::mutex g_queueLock;
std::deque<OsMessage> g_queue;
bool g_quitPending = false;
int g_quitCode = 0;

bool PopQueued(OsMessage& out) {
    std::lock_guard<std::mutex> hold(g_queueLock);
    if (g_queue.empty()) return false;
    out = g_queue.front();
    g_queue.pop_front();
    return true;
}

bool PopQuit(OsMessage& out) {
    std::lock_guard<std::mutex> hold(g_queueLock);
    if (!g_quitPending) return false;
    g_quitPending = false;
    out = OsMessage{nullptr, WM_QUIT, static_cast<OsWParam>(g_quitCode), 0};
    return true;
}

}  // namespace

void OsQueue_Append(const OsMessage& message) {
    std::lock_guard<std::mutex> hold(g_queueLock);
    g_queue.push_back(message);
}

void OsQueue_DropWindow(OsWindow* window) {
    std::lock_guard<std::mutex> hold(g_queueLock);
    g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(),
                                 [window](const OsMessage& m) { return m.window == window; }),
                  g_queue.end());
}

bool Os_PeekMessage(OsMessage& out) {
    if (PopQueued(out)) return true;
    if (Os_VideoIsRunning()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            OsEvents_Translate(event);
            if (PopQueued(out)) return true;
        }
    }
    return PopQuit(out);
}

OsResult Os_DispatchMessage(const OsMessage& message) {
    if (message.window == nullptr || message.window->proc == nullptr) return 0;
    return message.window->proc(message.window, message.message, message.wparam, message.lparam);
}

OsResult Os_SendMessage(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam) {
    if (window == nullptr) return 0;
    if (window->proc == nullptr) return Os_DefWindowProc(window, message, wparam, lparam);
    return window->proc(window, message, wparam, lparam);
}

void Os_PostMessage(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam) {
    OsQueue_Append(OsMessage{window, message, wparam, lparam});
}

void Os_PostQuitMessage(int exitCode) {
    std::lock_guard<std::mutex> hold(g_queueLock);
    g_quitPending = true;
    g_quitCode = exitCode;
}

OsResult Os_DefWindowProc(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam) {
    switch (message) {
        case WM_SYSKEYDOWN:
            if (wparam == kKeyF4 && (static_cast<uint32_t>(lparam) & OsKey_AltDown) != 0) {
                return Os_SendMessage(window, WM_SYSCOMMAND, OsSysCommand_Close, 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            if (wparam == OsSysCommand_Close) return Os_SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE:
            Os_DestroyWindow(window);
            return 0;
        default:
            return 0;
    }
}
