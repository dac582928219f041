// The settings the crash handler reads in signal context: fixed-size, set before any crash.
#pragma once

#include <climits>

#include "layers/crash/Crash_Handler.h"

struct CrashReportState {
    char folder[PATH_MAX] = {};
    bool fullReport = false;
    CrashHook hook = nullptr;
    CrashContextWriter contextWriter = nullptr;
    char lastPath[PATH_MAX + 64] = {};
};

CrashReportState& CrashReport_State();
void CrashReport_SetLastPath(const char* path);
