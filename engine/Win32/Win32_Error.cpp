#include "Win32/Win32_Error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/Debug/Debug_Remote.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_Console.h"
#include "Win32/Win32_ErrorDialog.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Platform.h"
#include "Win32/Win32_Runner.h"

namespace {

constexpr const char* kUndefinedName = "<undefined>";
constexpr int kDialogRuleLength = 43;
constexpr const char* kTabAsSpaces = "       ";  // seven

struct ErrorState {
    bool reported = false;
    bool abortInProgress = false;
};

ErrorState g_state;
ErrorContext g_context;
ErrorNameSources g_names;
ErrorForm g_form;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

const char* OrUndefined(const char* name) { return name != nullptr ? name : kUndefinedName; }

const char* EventName(int32_t type, int32_t number) {
    return OrUndefined(g_names.eventName != nullptr ? g_names.eventName(type, number) : nullptr);
}
const char* TimeLineName(int32_t index) {
    return OrUndefined(g_names.timeLineName != nullptr ? g_names.timeLineName(index) : nullptr);
}
const char* RoomName() {
    return OrUndefined(g_names.currentRoomName != nullptr ? g_names.currentRoomName() : nullptr);
}

// Object events run code named "tsl_Object_<object>_<event>_<number>": their action number is
// that last number. Everything else counts actions from 1.
int32_t ActionNumber(const ErrorContext& context) {
    const char* name = context.codeName;
    if (name != nullptr && std::strncmp(name, "tsl_Object", 10) == 0) {
        const char* end = name + std::strlen(name);
        const char* digits = end;
        while (digits > name && digits[-1] >= '0' && digits[-1] <= '9') --digits;
        return digits < end ? static_cast<int32_t>(std::strtol(digits, nullptr, 10)) : 0;
    }
    return context.actionIndex + 1;
}

std::string Heading(const ErrorContext& context, const char* message) {
    const char* prefix = "";
    switch (context.eventKind) {
        case kErrorKindRoomCreationCode:
            return Format("%sFATAL ERROR in Room Creation Code for room %s\n\n\n%s\n", prefix, RoomName(), message);
        case kErrorKindShaderCompile: {
            const char* stage = context.fragmentShader
                                    ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                    : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ";
            return Format("%s%s\n\n\n%s\n", stage, OrUndefined(context.shaderName), message);
        }
        case kErrorKindTimeLine:
            return Format("%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", prefix,
                          ActionNumber(context), context.eventNumber, TimeLineName(context.objectIndex), message);
        default:
            return Format("%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix, ActionNumber(context),
                          EventName(context.eventKind, context.eventNumber), Object_GetName(context.objectIndex),
                          message);
    }
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The runtime's exit routine while start-up's reporter is installed: the game ends, not the
// process (it must not return).
void ExitToRunner(int32_t exitCode) { throw RunnerExit{exitCode}; }

}  // namespace

ErrorContext& Error_Context() { return g_context; }

void Error_SetNameSources(const ErrorNameSources& sources) { g_names = sources; }

std::string Error_BuildLongMessage(const char* message) {
    const ErrorContext& context = g_context;
    std::string text = Heading(context, message != nullptr ? message : "");
    if (context.codeName != nullptr) {
        text += "\n";
        if (context.sourceLine != nullptr) {
            text += Format(" at %s (line %d) - %s\n", context.codeName, context.codeLine, context.sourceLine);
        } else {
            text += Format("at %s\n", context.codeName);
        }
    }
    return text;
}

void ErrorReport_ShowWithCallstack(const char* message, bool abort, bool noThrow) {
    const std::string longMessage = Error_BuildLongMessage(message);
    if (!noThrow) {
        const ErrorContext& context = g_context;
        Code_ThrowRuntimeError(message != nullptr ? message : "", longMessage.c_str(), context.codeName,
                               context.codeName != nullptr ? context.codeLine : 0);
    }
    ErrorReport_Show(longMessage.c_str(), abort);
}

void ErrorReport_Show(const char* text, bool abort) {
    if (g_state.abortInProgress) return;
    const char* shown = text != nullptr ? text : "";
    if (g_GameOptions.Has(kOptionErrorsAbort)) abort = true;
    const CommandLineOptions& options = Options_Get();
    if (!options.headless && !options.noErrors) {
        if (abort) {
            ErrorDialog_Run(shown, false);
        } else {
            abort = ErrorDialog_Run(shown, true);
        }
    }
    IO_Clear();
    Code_SetLastErrorText(shown);
    if (!Code_ErrorsSuppressed()) Console_Message().Output("ERROR!!! :: %s\n", shown);
    g_state.reported = true;
    if (abort) {
        g_state.abortInProgress = true;
        Run_SetPendingRoom(kRoomAbort);
        Window_PostQuit();
    }
}

void Error_InstallReporter() {
    CodeErrorHooks hooks;
    hooks.showWithCallstack = ErrorReport_ShowWithCallstack;
    hooks.show = ErrorReport_Show;
    Code_SetErrorHooks(hooks);
    Exception_SetExitRoutine(ExitToRunner);
}

void Error_UninstallReporter() {
    Code_SetErrorHooks(CodeErrorHooks{});
    Exception_SetExitRoutine(nullptr);
}

void Runner_StopAfterUnhandled(int32_t exitCode) {
    Runner_SetExitCode(exitCode);
    Run_SetPendingRoom(kRoomAbort);
    Runner_SetRunning(false);
}

std::string ErrorDialog_BuildText(const char* text) {
    std::string dialog = "\r\n";
    dialog.append(static_cast<size_t>(kDialogRuleLength), '_');
    dialog += "\r\n";
    const char* c = text != nullptr ? text : "";
    while (*c != '\0') {
        if (IsLineBreak(*c)) {
            // A break is one CR or LF and the CR or LF right after it, if any: "\r\n" and
            // "\n\n" are each one break.
            ++c;
            if (IsLineBreak(*c)) ++c;
            dialog += "\r\n";
        } else if (*c == '\t') {
            dialog += kTabAsSpaces;
            ++c;
        } else {
            dialog += *c++;
        }
    }
    return dialog;
}

bool ErrorDialog_Run(const char* text, bool withIgnore) {
    g_form.text = ErrorDialog_BuildText(text);
    g_form.withIgnore = withIgnore;
    if (Debug_IsConnected()) {
        Debug_SendErrorText(g_form.text.c_str());
        return false;
    }
    return CodeErrorDialog_Show() == kCodeErrorDialogAbort;
}

ErrorForm& Error_Form() { return g_form; }

void Error_CreateForm() { g_form = ErrorForm{}; }

bool Error_WasReported() { return g_state.reported; }

bool Error_AbortInProgress() { return g_state.abortInProgress; }

void Error_ResetState() {
    g_state = ErrorState{};
    g_form = ErrorForm{};
    g_context = ErrorContext{};
}
