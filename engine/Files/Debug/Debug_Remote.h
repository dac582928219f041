// The remote debugger link as start-up and error reporting see it. The link itself (the
// debugger's socket server, its packets and break states) is not built yet: no debugger ever
// connects, so the game never waits for one and errors go to the error dialog.
#pragma once

// "Debug Init Remote Interface": nothing to set up; the debugger thread is never started.
void Debug_InitRemoteInterface();
// A debugger is connected.
bool Debug_IsConnected();
// The game waits for a debugger to connect before it starts.
bool Debug_IsWaitingForConnection();
// Sends an error text to the connected debugger in place of the error dialog.
void Debug_SendErrorText(const char* text);
