// Display and screen-saving builtins: forward to the display layer, the frame timing and the
// PNG writer.
#include "Files/Function/Function_Display.h"

#include <algorithm>

#include "Files/Code/Code_Convert.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_OsServices.h"
#include "Win32/Win32_Window.h"

namespace {

int32_t DisplayIntArgument(int32_t argc, RValue* args, int32_t index) {
    CBuiltinArgs<4> a(argc, args);
    return QKGetInt32(a.Values(), index);
}

// A mode setter's result, after the display reset that follows every one of them (it frees
// every surface whether or not the mode changed).
void DisplayModeResult(RValue* result, bool changed) {
    GR_ResetDisplay();
    Builtin_ReturnReal(result, changed ? 1 : 0);
}

QK_BUILTIN(F_display_get_width) { Builtin_ReturnReal(result, Display_GetWidth()); }
QK_BUILTIN(F_display_get_height) { Builtin_ReturnReal(result, Display_GetHeight()); }
QK_BUILTIN(F_display_get_colordepth) { Builtin_ReturnReal(result, Display_GetColourDepth()); }
QK_BUILTIN(F_display_get_frequency) { Builtin_ReturnReal(result, Display_GetFrequency()); }
QK_BUILTIN(F_display_get_orientation) { Builtin_ReturnReal(result, Display_GetOrientation()); }
QK_BUILTIN(F_display_set_size) {
    DisplayModeResult(result, Display_SetSize(DisplayIntArgument(argc, args, 0), DisplayIntArgument(argc, args, 1)));
}
QK_BUILTIN(F_display_set_colordepth) {
    DisplayModeResult(result, Display_SetColourDepth(DisplayIntArgument(argc, args, 0)));
}
QK_BUILTIN(F_display_set_frequency) {
    DisplayModeResult(result, Display_SetFrequency(DisplayIntArgument(argc, args, 0)));
}
QK_BUILTIN(F_display_set_all) {
    DisplayModeResult(result, Display_SetAll(DisplayIntArgument(argc, args, 0), DisplayIntArgument(argc, args, 1),
                                             DisplayIntArgument(argc, args, 2), DisplayIntArgument(argc, args, 3)));
}
QK_BUILTIN(F_display_test_all) {
    Builtin_ReturnReal(result, Display_TestAll(DisplayIntArgument(argc, args, 0), DisplayIntArgument(argc, args, 1),
                                               DisplayIntArgument(argc, args, 2), DisplayIntArgument(argc, args, 3))
                                   ? 1
                                   : 0);
}
// Registered with one argument but reads two.
QK_BUILTIN(F_display_reset) {
    CBuiltinArgs<2> a(argc, args);
    Display_SetAntialias(QKGetInt32(a.Values(), 0) & 0xFF);
    Display_SetVSync(QKGetBool(a.Values(), 1));
    Window_State().displayResetCountdown = 1;
}
QK_BUILTIN(F_display_mouse_get_x) { Builtin_ReturnReal(result, Display_GetMouseX()); }
QK_BUILTIN(F_display_mouse_get_y) { Builtin_ReturnReal(result, Display_GetMouseY()); }
QK_BUILTIN(F_display_mouse_set) {
    Display_SetMouse(DisplayIntArgument(argc, args, 0), DisplayIntArgument(argc, args, 1));
}
QK_BUILTIN(F_display_set_timing_method) { Display_SetTimingMethod(DisplayIntArgument(argc, args, 0)); }
QK_BUILTIN(F_display_get_timing_method) { Builtin_ReturnReal(result, Display_GetTimingMethod()); }
QK_BUILTIN(F_display_set_sleep_margin) {
    Timing_SetSleepMargin(static_cast<uint32_t>(DisplayIntArgument(argc, args, 0)));
}
QK_BUILTIN(F_display_get_sleep_margin) { Builtin_ReturnReal(result, int32_t(Timing_GetSleepMargin())); }
QK_BUILTIN(F_display_answer_zero) { Builtin_ReturnReal(result, 0); }

const BuiltinTableEntry kDisplayBuiltins[] = {
    {"display_get_width", F_display_get_width, 0},
    {"display_get_height", F_display_get_height, 0},
    {"display_get_colordepth", F_display_get_colordepth, 0},
    {"display_get_frequency", F_display_get_frequency, 0},
    {"display_get_orientation", F_display_get_orientation, 0},
    {"display_set_size", F_display_set_size, 2},
    {"display_set_colordepth", F_display_set_colordepth, 1},
    {"display_set_frequency", F_display_set_frequency, 1},
    {"display_set_all", F_display_set_all, 4},
    {"display_test_all", F_display_test_all, 4},
    {"display_reset", F_display_reset, 1},
    {"display_mouse_get_x", F_display_mouse_get_x, 0},
    {"display_mouse_get_y", F_display_mouse_get_y, 0},
    {"display_mouse_set", F_display_mouse_set, 2},
    {"display_set_timing_method", F_display_set_timing_method, 1},
    {"display_get_timing_method", F_display_get_timing_method, 0},
    {"display_set_sleep_margin", F_display_set_sleep_margin, 1},
    {"display_get_sleep_margin", F_display_get_sleep_margin, 0},
    {"display_set_windows_alternate_sync", F_display_answer_zero, 1},
    {"display_set_ui_visibility", F_display_answer_zero, 1},
};

// Reads a rectangle of the screen texture, makes it opaque and writes it as a PNG file.
void ScreenSave_Write(const char* name, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (name == nullptr || width <= 0 || height <= 0) return;
    uint32_t* pixels = GR_ReadScreenPixels(x, y, width, height);
    if (pixels == nullptr) return;
    for (int64_t i = 0; i < int64_t(width) * height; ++i) pixels[i] |= 0xFF000000u;
    write_png_file(name, reinterpret_cast<const uint8_t*>(pixels), width, height);
    QK_FREE(pixels);
}

QK_BUILTIN(F_screen_save) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    const WindowRect rect = GR_GetAppSurfaceDrawRect(Window_CurrentGeometry());
    ScreenSave_Write(name, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

QK_BUILTIN(F_screen_save_part) {
    CBuiltinArgs<5> a(argc, args);
    const RValue* v = a.Values();
    const char* name = QKGetString(v, 0);
    ScreenSaveRect rect{QKGetInt32(v, 1), QKGetInt32(v, 2), QKGetInt32(v, 3), QKGetInt32(v, 4)};
    if (!Screen_ClipSaveRect(rect, Window_GetClientWidth(), Window_GetClientHeight())) return;
    ScreenSave_Write(name, rect.x, rect.y, rect.width, rect.height);
}

const BuiltinTableEntry kScreenBuiltins[] = {
    {"screen_save", F_screen_save, 1},
    {"screen_save_part", F_screen_save_part, 5},
};

}  // namespace

bool Screen_ClipSaveRect(ScreenSaveRect& rect, int32_t clientWidth, int32_t clientHeight) {
    if (rect.x < 0) {
        rect.width += rect.x;
        rect.x = 0;
    }
    if (rect.y < 0) {
        rect.height += rect.y;
        rect.y = 0;
    }
    rect.width = std::min(rect.width, clientWidth - rect.x);
    rect.height = std::min(rect.height, clientHeight - rect.y);
    return rect.width > 0 && rect.height > 0;
}

std::span<const BuiltinTableEntry> Display_BuiltinRows() { return kDisplayBuiltins; }

std::span<const BuiltinTableEntry> Screen_BuiltinRows() { return kScreenBuiltins; }
