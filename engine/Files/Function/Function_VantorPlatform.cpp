// The platform queries of the platform group: configuration, machine information, locale,
// network and pause state, timers, display density and the GUI layer, the application-surface
// switches, virtual keys, per-device mouse positions, URL opening, base64 text and the
// fixed answers of features a desktop has not (tilt, keypad, clickables).
#include <strings.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Base64.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_Timing.h"
#include "Win32/Win32_OsServices.h"

namespace {

void VantorReturnText(RValue* result, const std::string& text) { RValue_SetString(result, text.c_str()); }

QK_BUILTIN(F_os_get_config) { VantorReturnText(result, g_GameData.header.configName); }

QK_BUILTIN(F_os_get_info) {
    const int32_t map = Platform_GetVideoInfo();
    const std::string udid = Platform_GetMachineGuid().substr(0, 2047);
    DS_MapAddStringUnchecked(map, "udid", udid.c_str());
    DS_MapAddRealUnchecked(map, "is64bit", 0.0);
    Builtin_ReturnReal(result, map);
}

QK_BUILTIN(F_os_get_language) { VantorReturnText(result, Platform_GetLanguage()); }
QK_BUILTIN(F_os_get_region) { VantorReturnText(result, Platform_GetRegion()); }

QK_BUILTIN(F_os_is_network_connected) {
    if (argc > 0) QKGetBool(args, 0);
    Builtin_ReturnReal(result, Platform_IsNetworkConnected() ? 1.0 : 0.0);
}

QK_BUILTIN(F_os_is_paused) { Builtin_ReturnReal(result, Vantor_State().paused ? 1.0 : 0.0); }

QK_BUILTIN(F_os_powersave_enable) {
    CBuiltinArgs<1> a(argc, args);
    QKGetBool(a.Values(), 0);
}

QK_BUILTIN(F_VantorReturnZero) { Builtin_ReturnReal(result, 0.0); }
QK_BUILTIN(F_VantorReturnOne) { Builtin_ReturnReal(result, 1.0); }
QK_BUILTIN(F_VantorReturnMinusOne) { Builtin_ReturnReal(result, -1.0); }
QK_BUILTIN(F_VantorNoEffect) {}

QK_BUILTIN(F_get_timer) { Builtin_ReturnReal(result, static_cast<double>(Timing_GetMicroseconds())); }

QK_BUILTIN(F_display_get_dpi_x) { Builtin_ReturnReal(result, Display_GetDpiX()); }
QK_BUILTIN(F_display_get_dpi_y) { Builtin_ReturnReal(result, Display_GetDpiY()); }

// While the GUI passes draw, a new GUI size applies at once; otherwise at the next GUI pass.
void VantorGUI_ApplyDuringGUIPass() {
    if (Draw_GetState().drawingGUI) GR_SetGUIView();
}

QK_BUILTIN(F_display_set_gui_size) {
    CBuiltinArgs<2> a(argc, args);
    GUISettings& gui = View_GUISettings();
    gui.width = QKGetInt32(a.Values(), 0);
    gui.height = QKGetInt32(a.Values(), 1);
    gui.maximise = false;
    gui.maximiseOffsetX = gui.maximiseOffsetY = kGUINoOffset;
    gui.maximiseScaleX = gui.maximiseScaleY = 1.0f;
    VantorGUI_ApplyDuringGUIPass();
    Builtin_ReturnReal(result, 0.0);
}

QK_BUILTIN(F_display_set_gui_maximize) {
    GUISettings& gui = View_GUISettings();
    gui.maximise = true;
    gui.maximiseOffsetX = gui.maximiseOffsetY = kGUINoOffset;
    gui.maximiseScaleX = gui.maximiseScaleY = 1.0f;
    gui.width = gui.height = -1;
    if (argc > 0) gui.maximiseScaleX = QKGetFloat(args, 0);
    if (argc > 1) gui.maximiseScaleY = QKGetFloat(args, 1);
    if (argc > 2) gui.maximiseOffsetX = QKGetFloat(args, 2);
    if (argc > 3) gui.maximiseOffsetY = QKGetFloat(args, 3);
    VantorGUI_ApplyDuringGUIPass();
}

QK_BUILTIN(F_display_get_gui_width) {
    const int32_t width = View_GUISettings().width;
    Builtin_ReturnReal(result, width >= 0 ? width : Window_CurrentGeometry().surfaceWidth);
}

QK_BUILTIN(F_display_get_gui_height) {
    const int32_t height = View_GUISettings().height;
    Builtin_ReturnReal(result, height >= 0 ? height : Window_CurrentGeometry().surfaceHeight);
}

// Switching the surface off keeps its size; switching it on again asks the frame drawing for
// that size back.
QK_BUILTIN(F_application_surface_enable) {
    CBuiltinArgs<1> a(argc, args);
    VantorPlatformState& state = Vantor_State();
    AppSurfaceSwitches& surface = AppSurface_Switches();
    if (surface.enabled) {
        state.restoreWidth = surface.width;
        state.restoreHeight = surface.height;
    }
    const bool on = QKGetReal(a.Values(), 0) > 0.5;
    if (on && !surface.enabled && state.restoreWidth > 0 && state.restoreHeight > 0) {
        surface.requestedWidth = state.restoreWidth;
        surface.requestedHeight = state.restoreHeight;
    }
    surface.enabled = on;
}

QK_BUILTIN(F_application_surface_is_enabled) {
    Builtin_ReturnReal(result, AppSurface_Switches().enabled ? 1.0 : 0.0);
}

QK_BUILTIN(F_application_surface_draw_enable) {
    CBuiltinArgs<1> a(argc, args);
    AppSurface_Switches().drawEnabled = QKGetReal(a.Values(), 0) > 0.5;
}

QK_BUILTIN(F_application_get_position) {
    const WindowRect rect = GR_GetAppSurfaceDrawRect(Window_CurrentGeometry());
    const double corners[4] = {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
    Array_CreateOfReals(result, 4, corners);
}

QK_BUILTIN(F_tsl_release_mode) {
    CBuiltinArgs<1> a(argc, args);
    Vantor_State().debugChecks = QKGetReal(a.Values(), 0) < 0.5;
    // Release mode swaps in the vertex writers that skip their checks.
    VertexBuffer_SetReleaseMode(!Vantor_State().debugChecks);
}

QK_BUILTIN(F_virtual_key_add) {
    CBuiltinArgs<5> a(argc, args);
    Builtin_ReturnReal(result, -1.0);
    VirtualKey* key = IO_VirtualKey_FindFree();
    if (key == nullptr) return;
    key->left = QKGetInt32(a.Values(), 0);
    key->top = QKGetInt32(a.Values(), 1);
    key->width = QKGetInt32(a.Values(), 2);
    key->height = QKGetInt32(a.Values(), 3);
    key->key = QKGetInt32(a.Values(), 4);
    key->right = key->left + key->width;
    key->bottom = key->top + key->height;
    key->flags = kVirtualKeyActive;
    key->u = key->v = key->button = 0;
    Builtin_ReturnReal(result, key->id + 1);
}

// The entry a virtual-key handle (1-128) names; null, after the runtime error, for any other.
VirtualKey* VirtualKeyOfHandle(int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t handle = QKGetInt32(a.Values(), 0);
    if (handle < 1 || handle > kIOVirtualKeyCount) {
        Code_Error("Illegal virtual key handle");
        return nullptr;
    }
    return IO_VirtualKey_At(handle - 1);
}

QK_BUILTIN(F_virtual_key_delete) {
    if (VirtualKey* key = VirtualKeyOfHandle(argc, args)) IO_VirtualKey_Delete(key->id);
}

QK_BUILTIN(F_virtual_key_show) {
    if (VirtualKey* key = VirtualKeyOfHandle(argc, args)) key->flags |= kVirtualKeyShown;
}

QK_BUILTIN(F_virtual_key_hide) {
    if (VirtualKey* key = VirtualKeyOfHandle(argc, args)) key->flags &= static_cast<uint16_t>(~kVirtualKeyShown);
}

int32_t VantorDeviceArgument(int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    return QKGetInt32(a.Values(), 0);
}

QK_BUILTIN(F_device_mouse_raw_x) { Builtin_ReturnReal(result, IO_GetDeviceMouseRawX(VantorDeviceArgument(argc, args))); }
QK_BUILTIN(F_device_mouse_raw_y) { Builtin_ReturnReal(result, IO_GetDeviceMouseRawY(VantorDeviceArgument(argc, args))); }

// Device n's position in GUI coordinates; false (result untouched) for a device outside 0-9.
bool VantorDeviceToGUI(int32_t argc, RValue* args, float& guiX, float& guiY) {
    const int32_t device = VantorDeviceArgument(argc, args);
    if (device < 0 || device >= kIOMouseDevices) return false;
    GUI_TransformPoint(static_cast<float>(IO_GetDeviceMouseRawX(device)),
                       static_cast<float>(IO_GetDeviceMouseRawY(device)), guiX, guiY);
    return true;
}

QK_BUILTIN(F_device_mouse_x_to_gui) {
    float x = 0.0f, y = 0.0f;
    if (VantorDeviceToGUI(argc, args, x, y)) Builtin_ReturnReal(result, std::floor(x));
}

QK_BUILTIN(F_device_mouse_y_to_gui) {
    float x = 0.0f, y = 0.0f;
    if (VantorDeviceToGUI(argc, args, x, y)) Builtin_ReturnReal(result, std::floor(y));
}

void VantorDeviceButton(RValue* result, int32_t argc, RValue* args, MouseCheckKind kind) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t device = QKGetInt32(a.Values(), 0);
    const int32_t button = QKGetInt32(a.Values(), 1);
    Builtin_ReturnReal(result, Interaction_MouseCheck(button, device, kind) ? 1.0 : 0.0);
}

QK_BUILTIN(F_device_mouse_check_button) { VantorDeviceButton(result, argc, args, MouseCheckKind::Down); }
QK_BUILTIN(F_device_mouse_check_button_pressed) { VantorDeviceButton(result, argc, args, MouseCheckKind::Pressed); }
QK_BUILTIN(F_device_mouse_check_button_released) {
    VantorDeviceButton(result, argc, args, MouseCheckKind::Released);
}

QK_BUILTIN(F_device_mouse_x) { Builtin_ReturnReal(result, Window_GetMouseRoomX(VantorDeviceArgument(argc, args))); }
QK_BUILTIN(F_device_mouse_y) { Builtin_ReturnReal(result, Window_GetMouseRoomY(VantorDeviceArgument(argc, args))); }

// A text without a scheme names a file: "file:/" and its path in the save folder, else in the
// program folder; "" when it is in neither.
std::string VantorFileUrl(const char* name) {
    std::string path;
    if (File_ExistsInSave(name)) {
        Path_ResolveSave(name, path);
    } else if (File_ExistsInBundle(name)) {
        Path_ResolveBundle(name, path);
    }
    if (path.empty()) return "";
    std::string url = "file:/" + path;
    if (url.size() > 1023) url.resize(1023);
    return url;
}

bool VantorStartsWithFileScheme(const char* text) { return strncasecmp(text, "file:/", 6) == 0; }

QK_BUILTIN(F_url_open) {
    Builtin_ReturnReal(result, 0.0);
    if (argc != 1) {
        Code_Error("Illegal argument count");
        return;
    }
    if (RValue_KindOf(&args[0]) != KIND_STRING) {
        Code_Error("Illegal argument type");
        return;
    }
    const char* text = RValue_GetCStringOrEmpty(&args[0]);
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr || colon == text + 1) {
        const std::string url = VantorFileUrl(text);
        if (!url.empty()) {
            Builtin_ReturnReal(result, OpenURL(url.c_str()));
            return;
        }
        if (!File_ExistsInSave(text) && !File_ExistsInBundle(text)) {
            Code_Error("Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or "
                       "included file.");
            return;
        }
    }
    if (VantorStartsWithFileScheme(text)) {
        Code_Error("file URI protocol not support.");
        return;
    }
    Builtin_ReturnReal(result, OpenURL(text));
}

// The target and option arguments of the longer forms are ignored.
QK_BUILTIN(F_url_open_ext) { F_url_open(result, self, other, argc > 0 ? 1 : 0, args); }

QK_BUILTIN(F_url_get_domain) { RValue_SetString(result, "localhost"); }

QK_BUILTIN(F_base64_encode) {
    CBuiltinArgs<1> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    const int32_t length = text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
    std::vector<char> encoded(4 * ((static_cast<size_t>(length) + 2) / 3) + 1);
    Base64_Encode(text, length, encoded.data());
    RValue_SetString(result, encoded.data());
}

QK_BUILTIN(F_base64_decode) {
    CBuiltinArgs<1> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    if (text == nullptr) text = "";
    std::vector<char> decoded(static_cast<size_t>(Base64_DecodedLength(text)) + 1);
    Base64_Decode(text, decoded.data(), static_cast<int32_t>(decoded.size()));
    decoded.back() = '\0';
    RValue_SetString(result, decoded.data());
}

QK_BUILTIN(F_extension_stubfunc_string) { RValue_SetString(result, ""); }

// Names on one row of the platform's tables share a routine; each name is a row here.
const BuiltinTableEntry kVantorPlatformBuiltins[] = {
    {"os_get_config", F_os_get_config, 0},
    {"Vantor_GetConfig", F_os_get_config, 0},
    {"os_get_info", F_os_get_info, 0},
    {"os_get_language", F_os_get_language, 0},
    {"os_get_region", F_os_get_region, 0},
    {"os_is_network_connected", F_os_is_network_connected, 0},
    {"os_is_paused", F_os_is_paused, 0},
    {"os_powersave_enable", F_os_powersave_enable, 1},
    {"os_lock_orientation", F_VantorReturnZero, 1},
    {"os_request_permission", F_VantorReturnZero, 1},
    {"os_check_permission", F_VantorReturnZero, 1},
    {"get_timer", F_get_timer, 0},
    {"Vantor_GetTimer", F_get_timer, 0},
    {"code_is_compiled", F_VantorReturnOne, 0},
    {"Vantor_GetPlatform", F_VantorReturnZero, 0},
    {"Vantor_GetSessionKey", F_VantorReturnZero, 0},
    {"Vantor_GetDevice", F_VantorReturnMinusOne, 0},
    {"Vantor_GetCPUDetails", F_VantorReturnZero, 0},
    {"display_get_dpi_x", F_display_get_dpi_x, 0},
    {"display_get_dpi_y", F_display_get_dpi_y, 0},
    {"display_set_gui_size", F_display_set_gui_size, 2},
    {"display_set_gui_maximize", F_display_set_gui_maximize, 2},
    {"display_set_gui_maximise", F_display_set_gui_maximize, 2},
    {"display_get_gui_width", F_display_get_gui_width, 0},
    {"display_get_gui_height", F_display_get_gui_height, 0},
    {"application_surface_enable", F_application_surface_enable, 1},
    {"application_surface_is_enabled", F_application_surface_is_enabled, 0},
    {"application_surface_draw_enable", F_application_surface_draw_enable, 1},
    {"application_get_position", F_application_get_position, 0},
    {"tsl_release_mode", F_tsl_release_mode, 1},
    {"virtual_key_add", F_virtual_key_add, 5},
    {"Vantor_AddVirtualKey", F_virtual_key_add, 5},
    {"virtual_key_delete", F_virtual_key_delete, 1},
    {"Vantor_DeleteVirtualKey", F_virtual_key_delete, 1},
    {"virtual_key_show", F_virtual_key_show, 1},
    {"Vantor_ShowVirtualKey", F_virtual_key_show, 1},
    {"virtual_key_hide", F_virtual_key_hide, 1},
    {"Vantor_HideVirtualKey", F_virtual_key_hide, 1},
    {"device_mouse_raw_x", F_device_mouse_raw_x, 1},
    {"Vantor_MouseXRaw", F_device_mouse_raw_x, 1},
    {"device_mouse_raw_y", F_device_mouse_raw_y, 1},
    {"Vantor_MouseYRaw", F_device_mouse_raw_y, 1},
    {"device_mouse_x_to_gui", F_device_mouse_x_to_gui, 1},
    {"device_mouse_y_to_gui", F_device_mouse_y_to_gui, 1},
    {"device_mouse_check_button", F_device_mouse_check_button, 2},
    {"Vantor_MouseCheckButton", F_device_mouse_check_button, 2},
    {"device_mouse_check_button_pressed", F_device_mouse_check_button_pressed, 2},
    {"Vantor_MouseCheckButtonPressed", F_device_mouse_check_button_pressed, 2},
    {"device_mouse_check_button_released", F_device_mouse_check_button_released, 2},
    {"Vantor_MouseCheckButtonReleased", F_device_mouse_check_button_released, 2},
    {"device_mouse_x", F_device_mouse_x, 1},
    {"Vantor_MouseX", F_device_mouse_x, 1},
    {"device_mouse_y", F_device_mouse_y, 1},
    {"Vantor_MouseY", F_device_mouse_y, 1},
    {"device_get_tilt_x", F_VantorReturnZero, 0},
    {"Vantor_GetTiltX", F_VantorReturnZero, 0},
    {"device_get_tilt_y", F_VantorReturnZero, 0},
    {"Vantor_GetTiltY", F_VantorReturnZero, 0},
    {"device_get_tilt_z", F_VantorReturnZero, 0},
    {"Vantor_GetTiltZ", F_VantorReturnZero, 0},
    {"device_is_keypad_open", F_VantorReturnZero, 0},
    {"Vantor_IsKeypadOpen", F_VantorReturnZero, 0},
    {"url_open", F_url_open, 1},
    {"Vantor_OpenURL", F_url_open, 1},
    {"url_open_ext", F_url_open_ext, 2},
    {"Vantor_OpenURL_ext", F_url_open_ext, 2},
    {"url_open_full", F_url_open_ext, 3},
    {"Vantor_OpenURL_full", F_url_open_ext, 3},
    {"url_get_domain", F_url_get_domain, 1},
    {"base64_encode", F_base64_encode, 1},
    {"base64_decode", F_base64_decode, 1},
    {"extension_stubfunc_real", F_VantorReturnZero, 0},
    {"extension_stubfunc_string", F_extension_stubfunc_string, 0},
    {"clickable_add", F_VantorNoEffect, 6},
    {"clickable_add_ext", F_VantorNoEffect, 8},
    {"clickable_change", F_VantorNoEffect, 4},
    {"clickable_change_ext", F_VantorNoEffect, 5},
    {"clickable_delete", F_VantorNoEffect, 1},
    {"clickable_exists", F_VantorNoEffect, 1},
    {"clickable_set_style", F_VantorNoEffect, 2},
};

}  // namespace

void VantorPlatform_RegisterBuiltins() { Function_AddTable(kVantorPlatformBuiltins); }
