// The remote debugger link's engine-held state.
#include "Files/Debug/Debug_Link.h"

CInstance* g_DebuggerSelf = nullptr;
