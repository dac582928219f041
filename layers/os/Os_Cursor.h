// The system's standard mouse cursors.
#pragma once

enum class OsCursorShape {
    Arrow,
    Cross,
    TextBeam,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    UpArrow,
    Wait,
    Hand,
    No,
    AppStarting,
    Help,
    SizeAll,
};

struct OsCursor;

// Loads a standard cursor; shapes the system lacks (up arrow, help) fall back to the arrow.
// Null when no video driver runs or the driver has no cursors.
OsCursor* Os_LoadCursor(OsCursorShape shape);
void Os_FreeCursor(OsCursor* cursor);
// Shows the cursor over the program's windows; null hides it.
void Os_SetCursor(OsCursor* cursor);
bool Os_IsCursorVisible();
