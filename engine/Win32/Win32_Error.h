// Error reporting: the report of a runtime error (which object, event, action and line), the
// aborting error path and the error dialog's text. The code runtime raises and throws runtime
// errors; start-up installs this reporter and display into it (Error_InstallReporter):
//
//   Code_Error -> Error_ShowWithCallstack -> ErrorReport_ShowWithCallstack -> thrown
//   nobody catches:  Runner_RunGuarded -> Exception_ReportUnhandled -> ErrorReport_Show (abort)
//                    -> the exit routine ends the game: pending room -400, an orderly shutdown
#pragma once

#include <cstdint>
#include <string>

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

// Where the report gets the names that object records do not hold. The areas that own them
// fill these in; an unset source (or a null name) reads "<undefined>".
struct ErrorNameSources {
    const char* (*eventName)(int32_t type, int32_t number) = nullptr;
    const char* (*timeLineName)(int32_t index) = nullptr;
    const char* (*currentRoomName)() = nullptr;
};
void Error_SetNameSources(const ErrorNameSources& sources);

// The report's long message for a message in the current error context: the heading (which
// ends with the message) and, while code runs, the code's location.
std::string Error_BuildLongMessage(const char* message);

// The reporter: noThrow = false throws the report as a script exception (the way runtime errors
// take); otherwise the long message goes to ErrorReport_Show.
void ErrorReport_ShowWithCallstack(const char* message, bool abort, bool noThrow);
// The display: shows or logs an error; with abort (or the game option that makes every error
// abort) stops the game: pending room -400 and WM_QUIT. Ignored while an abort is in progress.
void ErrorReport_Show(const char* text, bool abort);

// Makes the runtime report through ErrorReport_* and end the game, not the process, on an
// error nobody caught (the exit routine throws RunnerExit to the nearest Runner_RunGuarded).
// Error_UninstallReporter gives the runtime back its own.
void Error_InstallReporter();
void Error_UninstallReporter();

// Thrown by the exit routine once an uncaught error has been reported: the game ends with the
// exit code.
struct RunnerExit {
    int32_t exitCode;
};
// What catching a RunnerExit does: the exit code is kept and the game stops (pending room -400,
// running flag cleared); the process then shuts down in order.
void Runner_StopAfterUnhandled(int32_t exitCode);

// Runs one step of the start-up, frame or shutdown sequence; a script exception escaping it goes
// to Exception_ReportUnhandled, which stops the game. False when that happened.
template <typename Step>
bool Runner_RunGuarded(Step&& step) {
    try {
        try {
            step();
            return true;
        } catch (const QKTSLException& exception) {
            Exception_ReportUnhandled(exception.Value());
        }
    } catch (const RunnerExit& exit) {
        Runner_StopAfterUnhandled(exit.exitCode);
    }
    return false;
}

// The dialog's copy of a message: a rule of 43 underscores between CR LF pairs, then the
// message with CR LF line breaks (a CR or LF ends a line; the CR or LF right after it belongs to
// the same break) and every tab as seven spaces. The text is as long as it needs to be.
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

bool Error_WasReported();
bool Error_AbortInProgress();
// Forgets the flags, the context and the form (a new game starts).
void Error_ResetState();
