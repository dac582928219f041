// The remote debugger link as the engine sees it. The link stays closed unless the command line
// opens it ("-debuggerport N"): then a server on 127.0.0.1 (never another address) takes one
// debugger client at a time, and every frame its packets are split by their size word (checked
// against the bytes received) and handed to ProcessDebugPacket. The link has no authentication
// and runs what the debugger asks, which is why it listens on the loopback address alone.
#pragma once

#include <cstdint>

// "Debug Init Remote Interface": opens the link when the command line asks for it.
void Debug_InitRemoteInterface();
// Opens the link on a loopback port (0 closes it); false when the port cannot be taken.
bool Debug_OpenLink(int32_t port);
void Debug_CloseLink();
// A debugger is connected.
bool Debug_IsConnected();
// The game waits for a debugger to connect before it starts (never asked for here).
bool Debug_IsWaitingForConnection();
// Sends an error text to the connected debugger in place of the error dialog: it goes out with
// the next state reply.
void Debug_SendErrorText(const char* text);
// Per frame and from running code: serves the link (breakpoint words are out of the code
// meanwhile) and records the frame-rate sample.
void Debug_Tick();
// Per frame: breakpoints removed by a restart go back into the code.
void Debug_ReapplyBreakpoints();
// While the debugger holds the game: serves the link until it resumes or steps. True when a
// step was asked.
bool Debug_PausedLoop();
// While paused: a press of a mouse button picks the first active instance of the room, in list
// order, whose shape holds the pointer (none: -1); the debugger reads it with command 15.
void Debug_PickInstance();
// Around a modal dialog while a debugger is connected: the "Debugger Thread" keeps the link
// served (every 16 ms) until the dialog ends. The profiler is paused meanwhile.
void Debug_StartThread();
void Debug_StopThread();
