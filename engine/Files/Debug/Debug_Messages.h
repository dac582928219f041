// The messages waiting for the remote debugger: debug console text and debug events that the
// debugger link sends with its next packet. The list doubles as needed and stops taking
// messages at 4,096 (and records that it dropped one); each message keeps at most 511 bytes of text.
#pragma once

#include <cstdint>

constexpr int32_t DEBUG_MESSAGE_LIMIT = 4096;
constexpr int32_t DEBUG_MESSAGE_SIZE = 512;  // bytes of one message, NUL included

// Message kind of debug console text.
constexpr int32_t DEBUG_MESSAGE_OUTPUT = 1;
// Message kind of the game's own events: room switches, restarts, saves and loads.
constexpr int32_t DEBUG_MESSAGE_GAME = 2;

struct DebugMessage {
    int32_t kind;
    char text[DEBUG_MESSAGE_SIZE];
};

// Appends a message formatted from format; callers pass outside text as an argument of "%s",
// never as the format.
void Debug_QueueMessage(int32_t kind, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

int32_t Debug_MessageCount();
// A message was dropped because the list was full (until the list is emptied).
bool Debug_MessagesOverflowed();
// Message index (0 the oldest), or null outside the list.
const DebugMessage* Debug_MessageAt(int32_t index);
// Empties the list and clears the overflow (the link has sent it).
void Debug_ClearMessages();

// Whether the running game lets debug text go to the remote debugger: a version-2 game whose
// header leaves the debugger switched on.
bool Debug_GameQueuesMessages();
