// The system's standard mouse cursors.
#pragma once

#include <cstdint>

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
// The cursor in screen coordinates; 0, 0 without a video driver.
void Os_GetCursorScreenPosition(int32_t& x, int32_t& y);
