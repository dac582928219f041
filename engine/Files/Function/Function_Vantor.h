// The platform group of builtins: queries about the system and the device, display and GUI
// sizing, virtual keys, per-device mouse positions, URL opening, the one-frame pause flag and
// the fixed answers of services this desktop build does not have.
#pragma once

#include <cstdint>

// The platform state the builtins share (main thread only).
struct VantorPlatformState {
    int32_t restoreWidth = -1, restoreHeight = -1;  // the application surface's size when switched off
    bool pauseRegistered = false;
    bool paused = false;
    bool achievementsAvailable = false;
    bool debugChecks = true;  // the runtime's argument checks (tsl_release_mode)
};
VantorPlatformState& Vantor_State();
// Back to the start-up values (a new game's data).
void Vantor_ResetState();

// Registers the platform group's builtins in their fixed order, after loading the achievement
// cache.
void VantorFunctions_Register();
// The rows of the platform queries (the group's first part), registered by the above.
void VantorPlatform_RegisterBuiltins();
// Once per frame right after the input stage: the achievement cache's step, then the pause flag.
void VantorFunctions_Tick();
// The window lost its activation to another application.
void PauseEvent_Register();
// The read-only variables os_type, os_device, os_version, os_browser, browser_width and
// browser_height.
void PlatformVariables_Register();

// A window-pixel point in GUI-layer coordinates (single precision, not rounded).
void GUI_TransformPoint(float x, float y, float& guiX, float& guiY);
// Device n's (0-9) raw window position; 0 for any other device.
int32_t IO_GetDeviceMouseRawX(int32_t device);
int32_t IO_GetDeviceMouseRawY(int32_t device);
// This platform's operating-system code (the value of os_type).
double Stub_ReturnZero();

// The Windows 8 and UWP shell builtins, and the push-notification builtins.
void LiveTiles_Register();
void PushFunctions_Register();
