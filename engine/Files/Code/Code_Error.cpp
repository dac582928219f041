// Runtime error entry point: formats the message and throws it as a QKRuntimeError.
// The script exception machinery (exception structs, call stacks, suppressed mode) takes
// over this entry point when it exists; until then every runtime error unwinds to the caller.
#include "Files/Code/Code_Error.h"

#include <cstdarg>
#include <cstdio>

void Code_Error(const char* format, ...) {
    char message[CODE_ERROR_MESSAGE_MAX];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    throw QKRuntimeError(message);
}
