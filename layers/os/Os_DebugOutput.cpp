#include "layers/os/Os_DebugOutput.h"

#include <cstdio>

void Os_DebugOutput(const char* text) {
    if (text == nullptr) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}
