#include "Files/Debug/Debug_Remote.h"

void Debug_InitRemoteInterface() {}

bool Debug_IsConnected() { return false; }

bool Debug_IsWaitingForConnection() { return false; }

void Debug_SendErrorText(const char* /*text*/) {}
