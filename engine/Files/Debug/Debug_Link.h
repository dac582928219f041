// The remote debugger link's engine-held state.
#pragma once

class CInstance;

// The instance the debugger evaluates expressions as (null when there is none); the collector
// keeps it alive.
extern CInstance* g_DebuggerSelf;
