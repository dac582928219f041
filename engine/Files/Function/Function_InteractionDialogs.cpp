// The dialog and splash builtins of the interaction group: message and question boxes, the
// modal text query behind get_string and get_integer, the asynchronous dialogs, the file
// choosers, show_error and the splash settings, which this platform stores and never shows.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Debug/Debug_InputQuery.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Debug/Debug_Remote.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_String.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"
#include "Win32/Win32_MessageBox.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Dialog.h"

namespace {

// The query's text buffer holds this many bytes with its terminator.
constexpr size_t kInputQueryBufferBytes = 8194;

InputQueryDialog g_inputQueryDialog = Os_TextInputDialog;
FileChooserDialog g_fileChooserDialog = Os_FileDialog;
// The chosen path is kept in a 260-byte buffer with its terminator.
constexpr size_t kFileDialogPathBytes = 259;

// The title of every dialog: the window's caption.
std::string DialogCaption() {
    const WindowState& window = Window_State();
    return window.handle != nullptr ? Os_GetWindowTitle(window.handle) : window.caption;
}

// A builtin's text argument as a dialog shows it: strings as they are, other values rendered.
std::string DialogArgumentText(const RValue* value) {
    if (RValue_KindOf(value) == KIND_STRING) return RValue_GetCStringOrEmpty(value);
    return String_RenderValue(value);
}

// The shown message: rendered, then in older games '#' breaks the line and "\#" is a plain '#'.
std::string DialogMessageText(const RValue* value) {
    return Interaction_ConvertDialogText(DialogArgumentText(value), !g_GameData.header.version2);
}

// While a modal dialog holds the main thread, a connected debugger is served on its own thread.
struct DialogDebuggerServedScope {
    DialogDebuggerServedScope() { Debug_StartThread(); }
    ~DialogDebuggerServedScope() { Debug_StopThread(); }
    DialogDebuggerServedScope(const DialogDebuggerServedScope&) = delete;
    DialogDebuggerServedScope& operator=(const DialogDebuggerServedScope&) = delete;
};

// The debugger hears of a message or question box before it opens.
void DialogTellDebugger() {
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(1, "%s", "Show modal dialog");
}

QK_BUILTIN(F_show_message) {
    CBuiltinArgs<1> a(argc, args);
    const std::string text = DialogMessageText(&a[0]);
    DialogTellDebugger();
    {
        DialogDebuggerServedScope served;
        Win32_MessageBoxUtf8(text.c_str());
    }
    IO_Clear();
}

QK_BUILTIN(F_show_question) {
    CBuiltinArgs<1> a(argc, args);
    const std::string text = DialogMessageText(&a[0]);
    DialogTellDebugger();
    Platform_BeforeDialog();
    DialogDebuggerServedScope served;
    const int chosen = Os_ShowDialog(nullptr, OsDialogKind::Information, DialogCaption(), text, {"Yes", "No"}, 0);
    Console_Debug().Output(chosen == 0 ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
    Builtin_ReturnReal(result, chosen == 0 ? 1.0 : 0.0);
    IO_Clear();
}

QK_BUILTIN(F_show_message_async) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, MessageQuery_Async(DialogCaption(), DialogMessageText(&a[0])));
}

QK_BUILTIN(F_show_question_async) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, QuestionQuery_Async(DialogCaption(), DialogMessageText(&a[0])));
}

// get_string_async and get_integer_async: the prompt and the default rendered as text.
QK_BUILTIN(F_get_string_async) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, InputQuery_Async(DialogCaption(), DialogArgumentText(&a[0]), DialogArgumentText(&a[1])));
}

QK_BUILTIN(F_get_login_async) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, LoginQuery_Async(DialogArgumentText(&a[0]), DialogArgumentText(&a[1])));
}

// A name without an extension gets the filter's default one (save dialogs).
std::string FileDialogWithExtension(const std::string& path, const std::string& filter) {
    const std::string extension = Dialog_DefaultExtension(filter);
    if (extension.empty() || extension.find_first_of("*?") != std::string::npos) return path;
    const size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.find('.') == std::string::npos ? path + "." + extension : path;
}

// The file choosers: the chosen path (cut to the result buffer) joins the whitelist of its
// side; "" when cancelled.
void FileDialogBuiltin(RValue* result, int32_t argc, RValue* args, bool save, bool extended) {
    CBuiltinArgs<4> a(argc, args);
    const std::string filter = DialogArgumentText(&a[0]);
    const std::string name = Dialog_CutText(DialogArgumentText(&a[1]), kFileDialogPathBytes);
    const std::string folder = extended ? DialogArgumentText(&a[2]) : "";
    const std::string title = extended ? DialogArgumentText(&a[3]) : "";
    std::string chosen;
    Platform_BeforeDialog();
    if (g_fileChooserDialog(save, filter, name, folder, title, chosen) && !chosen.empty()) {
        if (save) chosen = FileDialogWithExtension(chosen, filter);
        chosen = Dialog_CutText(chosen, kFileDialogPathBytes);
        FileWhitelist_Add(save ? FileWhitelistSide::Save : FileWhitelistSide::Read, chosen.c_str(), false);
    } else {
        chosen.clear();
    }
    RValue_SetString(result, chosen.c_str());
    IO_Clear();
}

QK_BUILTIN(F_get_open_filename) { FileDialogBuiltin(result, argc, args, false, false); }
QK_BUILTIN(F_get_open_filename_ext) { FileDialogBuiltin(result, argc, args, false, true); }
QK_BUILTIN(F_get_save_filename) { FileDialogBuiltin(result, argc, args, true, false); }
QK_BUILTIN(F_get_save_filename_ext) { FileDialogBuiltin(result, argc, args, true, true); }

// Runs the text query with the default text rendered; false when it was cancelled.
bool RunTextQuery(int32_t argc, RValue* args, std::string& answer) {
    CBuiltinArgs<2> a(argc, args);
    const std::string prompt = DialogArgumentText(&a[0]);
    const std::string defaultText = DialogMessageText(&a[1]);
    DialogDebuggerServedScope served;
    const bool entered = InputQuery_Modal(DialogCaption(), prompt, defaultText, answer);
    IO_Clear();
    return entered;
}

QK_BUILTIN(F_get_string) {
    std::string answer;
    RValue_SetString(result, RunTextQuery(argc, args, answer) ? answer.c_str() : "");
}

// The answer's leading number as the C library reads it; 0 when it has none.
QK_BUILTIN(F_get_integer) {
    std::string answer;
    if (!RunTextQuery(argc, args, answer)) {
        RValue_Free(result);
        result->kind = KIND_UNDEFINED;
        return;
    }
    Builtin_ReturnReal(result, std::strtod(answer.c_str(), nullptr));
}

// The text is the error's message as it stands: it is never taken as a format.
QK_BUILTIN(F_show_error) {
    CBuiltinArgs<2> a(argc, args);
    const std::string text = DialogArgumentText(&a[0]);
    Code_Error("%s", text.c_str());
}

QK_BUILTIN(F_show_info) {
    Console_Debug().Output("show_info(str) not supported\n");
    IO_Clear();
}

QK_BUILTIN(F_load_info) {
    Console_Debug().Output("load_info(str) not supported\n");
    Builtin_ReturnReal(result, 0.0);
}

// ---- Splash settings: stored for the game, shown by nothing on this platform ----

struct SplashSettings {
    std::string caption;
    double fullscreen = 0, border = 0, width = 0, height = 0, adapt = 0, top = 0, colour = 0, main = 0;
    double scale = 0, cursor = 0, interrupt = 0, stopKey = 0, stopMouse = 0;
};

SplashSettings g_splash;

double SplashNumber(int32_t argc, RValue* args, int32_t index) {
    CBuiltinArgs<2> a(argc, args);
    return QKGetReal(a.Values(), index);
}

QK_BUILTIN(F_splash_set_caption) {
    CBuiltinArgs<1> a(argc, args);
    g_splash.caption = DialogArgumentText(&a[0]);
}

#define QK_SPLASH_SETTER(builtin, field) \
    QK_BUILTIN(builtin) { g_splash.field = SplashNumber(argc, args, 0); }
QK_SPLASH_SETTER(F_splash_set_fullscreen, fullscreen)
QK_SPLASH_SETTER(F_splash_set_border, border)
QK_SPLASH_SETTER(F_splash_set_adapt, adapt)
QK_SPLASH_SETTER(F_splash_set_top, top)
QK_SPLASH_SETTER(F_splash_set_color, colour)
QK_SPLASH_SETTER(F_splash_set_main, main)
QK_SPLASH_SETTER(F_splash_set_scale, scale)
QK_SPLASH_SETTER(F_splash_set_cursor, cursor)
QK_SPLASH_SETTER(F_splash_set_interrupt, interrupt)
QK_SPLASH_SETTER(F_splash_set_stop_key, stopKey)
QK_SPLASH_SETTER(F_splash_set_stop_mouse, stopMouse)
#undef QK_SPLASH_SETTER

QK_BUILTIN(F_splash_set_size) {
    g_splash.width = SplashNumber(argc, args, 0);
    g_splash.height = SplashNumber(argc, args, 1);
}

// show_image, show_video and show_text keep their fullscreen argument (and the main flag as
// fullscreen != 1); showing itself always succeeds here, so their "not found" errors never come.
void StoreSplashFullscreen(int32_t argc, RValue* args) {
    g_splash.fullscreen = SplashNumber(argc, args, 1);
    g_splash.main = g_splash.fullscreen != 1.0 ? 1.0 : 0.0;
}

QK_BUILTIN(F_show_image) {
    StoreSplashFullscreen(argc, args);
    IO_Clear();
}

QK_BUILTIN(F_show_video) {
    StoreSplashFullscreen(argc, args);
    IO_Clear();
}

QK_BUILTIN(F_show_text) {
    StoreSplashFullscreen(argc, args);
    CBuiltinArgs<3> a(argc, args);
    g_splash.colour = QKGetReal(a.Values(), 2);
    IO_Clear();
}

QK_BUILTIN(F_splash_show_nothing) { IO_Clear(); }

const BuiltinTableEntry kInteractionDialogBuiltins[] = {
    {"show_message", F_show_message, 1},
    {"show_question", F_show_question, 1},
    {"show_message_async", F_show_message_async, 1},
    {"show_question_async", F_show_question_async, 1},
    {"get_string", F_get_string, 2},
    {"get_integer", F_get_integer, 2},
    {"get_string_async", F_get_string_async, 2},
    {"get_integer_async", F_get_string_async, 2},
    {"get_login_async", F_get_login_async, 2},
    {"get_open_filename", F_get_open_filename, 2},
    {"get_open_filename_ext", F_get_open_filename_ext, 4},
    {"get_save_filename", F_get_save_filename, 2},
    {"get_save_filename_ext", F_get_save_filename_ext, 4},
    {"show_error", F_show_error, 2},
    {"show_info", F_show_info, 0},
    {"load_info", F_load_info, 1},
    {"splash_set_caption", F_splash_set_caption, 1},
    {"splash_set_fullscreen", F_splash_set_fullscreen, 1},
    {"splash_set_border", F_splash_set_border, 1},
    {"splash_set_size", F_splash_set_size, 2},
    {"splash_set_adapt", F_splash_set_adapt, 1},
    {"splash_set_top", F_splash_set_top, 1},
    {"splash_set_color", F_splash_set_color, 1},
    {"splash_set_main", F_splash_set_main, 1},
    {"splash_set_scale", F_splash_set_scale, 1},
    {"splash_set_cursor", F_splash_set_cursor, 1},
    {"splash_set_interrupt", F_splash_set_interrupt, 1},
    {"splash_set_stop_key", F_splash_set_stop_key, 1},
    {"splash_set_stop_mouse", F_splash_set_stop_mouse, 1},
    {"show_image", F_show_image, 3},
    {"show_video", F_show_video, 3},
    {"show_text", F_show_text, 4},
    {"splash_show_image", F_splash_show_nothing, 2},
    {"splash_show_video", F_splash_show_nothing, 2},
    {"splash_show_text", F_splash_show_nothing, 2},
};

}  // namespace

std::string Interaction_ConvertDialogText(const std::string& text, bool olderFormat) {
    if (!olderFormat) return text;
    std::string converted;
    converted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            converted += '#';
            ++i;
        } else if (text[i] == '#') {
            converted += '\n';
        } else {
            converted += text[i];
        }
    }
    return converted;
}

bool InputQuery_Modal(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                      std::string& result) {
    // The dialog edits a fixed buffer: longer texts are cut to it.
    std::string answer;
    Platform_BeforeDialog();
    if (!g_inputQueryDialog(caption, prompt, Dialog_CutText(defaultText, kInputQueryBufferBytes - 1), answer)) return false;
    result = Dialog_CutText(answer, kInputQueryBufferBytes - 1);
    return true;
}

void InputQuery_SetDialog(InputQueryDialog dialog) {
    g_inputQueryDialog = dialog != nullptr ? dialog : Os_TextInputDialog;
}

void FileChooser_SetDialog(FileChooserDialog dialog) { g_fileChooserDialog = dialog != nullptr ? dialog : Os_FileDialog; }

void Function_InteractionDialogs_Init() { Function_AddTable(kInteractionDialogBuiltins); }
