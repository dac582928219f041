// Start-up of the display connection. With no display to talk to (no DISPLAY or
// WAYLAND_DISPLAY, or the system driver fails to start) SDL's offscreen driver is used, so
// windows, their messages and OpenGL contexts work the same way headless.
#pragma once

// Starts the video and event subsystems; true when a driver (system or offscreen) runs.
// Safe to call again; each successful call needs one Os_VideoShutdown.
bool Os_VideoInit();
void Os_VideoShutdown();
bool Os_VideoIsRunning();
// The name of the running driver ("x11", "wayland", "offscreen"), or "" when none runs.
const char* Os_VideoDriverName();
// True when the running driver shows nothing on a screen (offscreen or dummy).
bool Os_VideoIsHeadless();
