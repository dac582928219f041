// Shared between the window, message-queue and event-translation sources of this layer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "layers/os/Os_Window.h"

struct OsWindow {
    SDL_Window* sdl = nullptr;
    OsWindowProc proc = nullptr;
    void* userData = nullptr;
    OsWindowStyle style = OsWindowStyle::FixedFrame;
    OsMinMaxInfo appliedLimits;  // client-size limits last given to SDL
};

// The live windows, in creation order.
OsWindow* OsWindows_FindBySDLId(uint32_t windowId);
OsWindow* OsWindows_First();
void OsWindows_ForEach(void (*visit)(OsWindow* window, void* context), void* context);

// Appends a message to the back of the queue (after what is already waiting).
void OsQueue_Append(const OsMessage& message);
void OsQueue_DropWindow(OsWindow* window);

// Turns one SDL event into queued messages.
void OsEvents_Translate(const SDL_Event& event);
// Re-reads the frame sizes from a decorated window once the window manager has framed it.
void OsWindows_UpdateFrameMetrics(OsWindow* window);
