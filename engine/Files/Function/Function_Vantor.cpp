#include "Files/Function/Function_Vantor.h"

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Achievements.h"
#include "Files/Function/Function_Clipboard.h"
#include "Files/Function/Function_ConsoleStubs.h"
#include "Files/Function/Function_Digest.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/IO/IO_Input.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "Win32/Win32_OsServices.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Window.h"

namespace {

VantorPlatformState g_VantorState;

bool GV_VantorOsType(CInstance*, int32_t, RValue* out) { return Variable_GiveNumber(out, Stub_ReturnZero()); }
bool GV_VantorOsDevice(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Platform_GetDeviceType());
}
bool GV_VantorOsVersion(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Platform_GetOSVersion());
}
bool GV_VantorOsBrowser(CInstance*, int32_t, RValue* out) { return Variable_GiveNumber(out, -1.0); }

// The client size of the game window, or the size it has before the window exists.
bool VantorClientSize(int& width, int& height) {
    OsWindow* window = Window_State().handle;
    OsRect rect{};
    if (window == nullptr || !Os_GetClientRect(window, rect)) return false;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return true;
}
bool GV_VantorBrowserWidth(CInstance*, int32_t, RValue* out) {
    int width = 640, height = 480;
    VantorClientSize(width, height);
    return Variable_GiveNumber(out, width);
}
bool GV_VantorBrowserHeight(CInstance*, int32_t, RValue* out) {
    int width = 640, height = 480;
    VantorClientSize(width, height);
    return Variable_GiveNumber(out, height);
}

}  // namespace

VantorPlatformState& Vantor_State() { return g_VantorState; }

void Vantor_ResetState() { g_VantorState = VantorPlatformState{}; }

void VantorFunctions_Register() {
    // Every start of the game (and every restart) begins from the platform's first state.
    Vantor_ResetState();
    AchievementCache_Clear();
    AchievementCache_Load();
    g_VantorState.achievementsAvailable = false;
    VantorPlatform_RegisterBuiltins();
    Function_Add("window_has_focus", F_window_has_focus, 0);
    Digest_RegisterBuiltins();
    ConsoleStubs_Register();
    Achievements_RegisterBuiltins();
}

void VantorFunctions_Tick() {
    AchievementCache_Step();
    if (g_VantorState.pauseRegistered) {
        Console_Debug().Output("Pause event has been registered for this frame\n");
        g_VantorState.paused = true;
        g_VantorState.pauseRegistered = false;
    } else if (g_VantorState.paused) {
        Console_Debug().Output("Pause event has been unregistered\n");
        g_VantorState.paused = false;
    }
}

void PauseEvent_Register() { g_VantorState.pauseRegistered = true; }

void PlatformVariables_Register() {
    BuiltinVar_Register("os_type", GV_VantorOsType, nullptr);
    BuiltinVar_Register("os_device", GV_VantorOsDevice, nullptr);
    BuiltinVar_Register("os_version", GV_VantorOsVersion, nullptr);
    BuiltinVar_Register("os_browser", GV_VantorOsBrowser, nullptr);
    BuiltinVar_Register("browser_width", GV_VantorBrowserWidth, nullptr);
    BuiltinVar_Register("browser_height", GV_VantorBrowserHeight, nullptr);
}

void GUI_TransformPoint(float x, float y, float& guiX, float& guiY) {
    const float* m = View_GUIInverse();
    guiX = x * m[0] + y * m[4] + m[12];
    guiY = x * m[1] + y * m[5] + m[13];
}

int32_t IO_GetDeviceMouseRawX(int32_t device) {
    return device >= 0 && device < kIOMouseDevices ? IO_FrameState().mouseX[device] : 0;
}

int32_t IO_GetDeviceMouseRawY(int32_t device) {
    return device >= 0 && device < kIOMouseDevices ? IO_FrameState().mouseY[device] : 0;
}

double Stub_ReturnZero() { return 0.0; }
