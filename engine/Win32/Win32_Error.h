// Error reporting: the report of a runtime error (which object, event, action and line, and the
// script call stack), the aborting error path and the error dialog's text.
//
//   runtime error:   Code_Error -> Error_ShowWithCallstack(message, true, false) -> thrown
//   nobody catches:  Runner_RunGuarded -> Error_ReportUnhandled -> Error_Show(text, abort)
//   abort:           pending room -400 and WM_QUIT; the process shuts down in order
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"

// Event kinds of the error context besides the event types.
constexpr int32_t kErrorKindTimeLine = 100000;
constexpr int32_t kErrorKindShaderCompile = -1;
constexpr int32_t kErrorKindRoomCreationCode = -2;

// What the code that runs game code records for the report.
struct ErrorContext {
    int32_t eventKind = 0;        // an event type or one of the kinds above
    int32_t eventNumber = 0;      // the event number, or the time line's step
    int32_t objectIndex = -1;     // the object, or the time line
    const char* codeName = nullptr;    // the code entry running; null while none runs
    int32_t codeLine = 0;              // its source line
    const char* sourceLine = nullptr;  // that line's text from the debug file; null without one
    int32_t actionIndex = 0;
    const char* shaderName = nullptr;
    bool fragmentShader = false;       // else the vertex shader failed to compile
};
ErrorContext& Error_Context();

// Where the report gets its names from. The areas that own them fill these in; an unset
// source gives "<undefined>" (and no script frames).
using ScriptFrameVisitor = void (*)(const char* name, int32_t line, void* data);
struct ErrorNameSources {
    const char* (*eventName)(int32_t type, int32_t number) = nullptr;
    const char* (*objectName)(int32_t index) = nullptr;
    const char* (*timeLineName)(int32_t index) = nullptr;
    const char* (*currentRoomName)() = nullptr;
    // Visits the running scripts, innermost first. It must not allocate: the crash handler
    // calls it too.
    void (*walkScriptFrames)(ScriptFrameVisitor visit, void* data) = nullptr;
};
void Error_SetNameSources(const ErrorNameSources& sources);
const ErrorNameSources& Error_NameSources();

// The parts of a report that the script exception carries.
struct ErrorReport {
    std::string message;
    std::string longMessage;  // the heading, ending with the message, and the code's location
    std::string script;       // the innermost script, else the running code, else "unknown"
    int32_t line = 0;
    std::vector<std::string> stack;  // "%s (line %d)" per script frame, innermost first
};

// The script exception a runtime error throws; still a QKRuntimeError whose text is the
// message, so every catch of runtime errors takes it.
class QKScriptError : public QKRuntimeError {
public:
    explicit QKScriptError(ErrorReport report)
        : QKRuntimeError(report.message), m_report(std::move(report)) {}
    const ErrorReport& Report() const { return m_report; }

private:
    ErrorReport m_report;
};

// Builds the report of a message in the current error context.
ErrorReport Error_BuildReport(const char* message);
// Builds the report; showDirectly = false throws it as a QKScriptError (the way runtime errors
// take), otherwise hands the long message to Error_Show.
void Error_ShowWithCallstack(const char* message, bool abort, bool showDirectly);
// Shows or logs an error; with abort (or the game option that makes every error abort) stops
// the game: pending room -400 and WM_QUIT. Ignored while an abort is in progress.
void Error_Show(const char* text, bool abort);
// A runtime error that no script caught: the long message framed by lines of '#' and the
// script stack, shown with abort; the exit code becomes 1.
void Error_ReportUnhandled(const QKRuntimeError& error);

// Runs one step of the start-up, frame or shutdown sequence; a runtime error escaping it goes
// to Error_ReportUnhandled and the result is false.
template <typename Step>
bool Runner_RunGuarded(Step&& step) {
    try {
        step();
        return true;
    } catch (const QKRuntimeError& error) {
        Error_ReportUnhandled(error);
        return false;
    }
}

// The dialog's copy of a message: a rule of 43 underscores between CR LF pairs, then the
// message with CR LF line breaks (a CR or LF ends a line; the CR or LF right after it belongs to
// the same break) and every tab as seven spaces.
std::string ErrorDialog_BuildText(const char* text);
// Formats the text into the error form and shows the dialog; true when the user chose to abort.
bool ErrorDialog_Run(const char* text, bool withIgnore);

// The record the error dialog shows.
struct ErrorForm {
    std::string text;
    bool withIgnore = false;
};
ErrorForm& Error_Form();
// "Create Error Form": an empty form.
void Error_CreateForm();

// Error flags. Silenced errors (set by the code runtime while it tests a conversion) are not
// written to the console.
bool Error_WasReported();
bool Error_AbortInProgress();
void Error_SetSilenced(bool silenced);
bool Error_IsSilenced();
// The text of the last error shown, "" before any.
const std::string& Error_LastText();
// Forgets the flags, the last error and the form (a new game starts).
void Error_ResetState();
