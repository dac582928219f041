// The debugger's output channel: text for a developer watching the program, kept apart from
// its standard output (standard error here).
#pragma once

void Os_DebugOutput(const char* text);
