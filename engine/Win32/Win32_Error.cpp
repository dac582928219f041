#include "Win32/Win32_Error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/IO/IO_Input.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_Console.h"
#include "Win32/Win32_ErrorDialog.h"
#include "Win32/Win32_Platform.h"
#include "Win32/Win32_Runner.h"
#include "Files/Debug/Debug_Remote.h"

namespace {

constexpr const char* kUndefinedName = "<undefined>";
constexpr int kDialogRuleLength = 43;
constexpr int kUnhandledRuleLength = 92;
constexpr const char* kTabAsSpaces = "       ";  // seven

struct ErrorState {
    bool reported = false;
    bool abortInProgress = false;
    bool silenced = false;
    std::string lastText;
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
const char* ObjectName(int32_t index) {
    return OrUndefined(g_names.objectName != nullptr ? g_names.objectName(index) : nullptr);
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

struct FrameCollector {
    std::vector<std::string>* texts;
    const char* innermost = nullptr;
};

void CollectFrame(const char* name, int32_t line, void* data) {
    auto* collector = static_cast<FrameCollector*>(data);
    const char* shown = name != nullptr ? name : "";
    if (collector->innermost == nullptr) collector->innermost = shown;
    collector->texts->push_back(line >= 0 ? Format("%s (line %d)", shown, line) : std::string(shown));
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
                          EventName(context.eventKind, context.eventNumber), ObjectName(context.objectIndex),
                          message);
    }
}

void WriteRule(std::string& text, char c, int length) {
    text.append(static_cast<size_t>(length), c);
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

ErrorContext& Error_Context() { return g_context; }

void Error_SetNameSources(const ErrorNameSources& sources) { g_names = sources; }

const ErrorNameSources& Error_NameSources() { return g_names; }

ErrorReport Error_BuildReport(const char* message) {
    const ErrorContext& context = g_context;
    ErrorReport report;
    report.message = message != nullptr ? message : "";

    FrameCollector frames{&report.stack};
    if (g_names.walkScriptFrames != nullptr) g_names.walkScriptFrames(CollectFrame, &frames);

    report.longMessage = Heading(context, report.message.c_str());
    if (context.codeName != nullptr) {
        report.longMessage += "\n";
        if (context.sourceLine != nullptr) {
            report.longMessage +=
                Format(" at %s (line %d) - %s\n", context.codeName, context.codeLine, context.sourceLine);
        } else {
            report.longMessage += Format("at %s\n", context.codeName);
        }
    }
    if (frames.innermost != nullptr) {
        report.script = frames.innermost;
    } else {
        report.script = context.codeName != nullptr ? context.codeName : "unknown";
    }
    report.line = context.codeName != nullptr ? context.codeLine : 0;
    return report;
}

void Error_ShowWithCallstack(const char* message, bool abort, bool showDirectly) {
    ErrorReport report = Error_BuildReport(message);
    if (!showDirectly) throw QKScriptError(std::move(report));
    Error_Show(report.longMessage.c_str(), abort);
}

void Error_Show(const char* text, bool abort) {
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
    g_state.lastText = shown;
    if (!g_state.silenced) Console_Message().Output("ERROR!!! :: %s\n", shown);
    g_state.reported = true;
    if (abort) {
        g_state.abortInProgress = true;
        Run_SetPendingRoom(kRoomAbort);
        Window_PostQuit();
    }
}

void Error_ReportUnhandled(const QKRuntimeError& error) {
    std::string text;
    WriteRule(text, '#', kUnhandledRuleLength);
    text += "\n";
    const auto* scriptError = dynamic_cast<const QKScriptError*>(&error);
    text += scriptError != nullptr ? scriptError->Report().longMessage : error.Message();
    WriteRule(text, '#', kUnhandledRuleLength);
    text += "\n";
    if (scriptError != nullptr) {
        for (const std::string& frame : scriptError->Report().stack) text += frame + "\n";
    }
    Error_Show(text.c_str(), true);
    Runner_SetExitCode(1);
}

std::string ErrorDialog_BuildText(const char* text) {
    std::string dialog = "\r\n";
    WriteRule(dialog, '_', kDialogRuleLength);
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

void Error_SetSilenced(bool silenced) { g_state.silenced = silenced; }

bool Error_IsSilenced() { return g_state.silenced; }

const std::string& Error_LastText() { return g_state.lastText; }

void Error_ResetState() {
    g_state = ErrorState{};
    g_form = ErrorForm{};
    g_context = ErrorContext{};
}
