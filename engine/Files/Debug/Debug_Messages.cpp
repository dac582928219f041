#include "Files/Debug/Debug_Messages.h"

#include <cstdarg>
#include <cstdio>

#include "Files/IO/IO_GameData.h"
#include "Platform/MemoryManager.h"

namespace {

struct MessageList {
    DebugMessage* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    bool overflowed = false;  // a message was dropped since the list was last sent
};

MessageList g_messages;

}  // namespace

void Debug_QueueMessage(int32_t kind, const char* format, ...) {
    MessageList& list = g_messages;
    if (list.count >= DEBUG_MESSAGE_LIMIT) {
        list.overflowed = true;
        return;
    }
    if (list.count == list.capacity) {
        const int32_t capacity = list.capacity == 0 ? 64 : list.capacity * 2;
        list.items = static_cast<DebugMessage*>(
            QK_REALLOC(list.items, sizeof(DebugMessage) * size_t(capacity)));
        list.capacity = capacity;
    }
    DebugMessage& message = list.items[list.count++];
    message.kind = kind;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message.text, sizeof message.text, format, arguments);
    va_end(arguments);
}

int32_t Debug_MessageCount() {
    return g_messages.count;
}

bool Debug_MessagesOverflowed() { return g_messages.overflowed; }

const DebugMessage* Debug_MessageAt(int32_t index) {
    return index >= 0 && index < g_messages.count ? &g_messages.items[index] : nullptr;
}

void Debug_ClearMessages() {
    QK_FREE(g_messages.items);
    g_messages = MessageList{};
}

bool Debug_GameQueuesMessages() {
    const GameHeader& header = g_GameData.header;
    return header.version2 && header.debuggerDisabled == 0;
}
