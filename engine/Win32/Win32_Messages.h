// The window-message pump and the two flags it answers to.
#pragma once

// Takes every waiting message and dispatches it to its window procedure; a WM_QUIT clears the
// running flag, sets the quit-received flag and ends the pump at once. Does nothing unless
// called on the main thread (Thread_IsMainThread).
void Win32_ProcessMessages();

// The frame loop's condition: true while a game runs.
bool Runner_IsRunning();
void Runner_SetRunning(bool running);
// Set when the pump met WM_QUIT.
bool Win32_QuitReceived();
void Win32_ClearQuitReceived();
