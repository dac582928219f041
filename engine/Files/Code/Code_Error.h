// Runtime errors, the script call stack and script exceptions.
//
// Every runtime error of compiled game code, of the builtins and of the conversions goes through
// Code_Error: the message is formatted (at most 1,023 characters), the error reporter builds
// the report and throws a QKTSLException holding an exception struct ("message", "longMessage",
// "script", "line", "stacktrace"), which a script catch or the engine's catch sites receive.
// Callers always pass outside text as an argument of "%s", never as the format.
//
// Suppressed mode: code that tries an operation without failing saves both flags, sets errors
// suppressed, runs the operation, reads error pending and restores the flags (ErrorSuppressScope
// does all of it). Code_Error then only sets the pending flag and returns, so every caller stops
// its own work after the call and leaves its result in its documented failure state.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/Code_Value.h"

// Largest formatted message, terminating NUL included.
constexpr int CODE_ERROR_MESSAGE_MAX = 1024;

// ---------------------------------------------------------------------------------------------
// The script call stack: one frame per running compiled function, on that function's own stack.

struct ScriptFrame {
    ScriptFrame* previous;  // the caller's frame, null for the outermost
    const char* name;       // the compiled function's name
    int32_t line;           // source line of the running statement; negative: unknown
};

// The variable that holds the chain head. The engine has its own; the compiled code may hand
// the address of another in its link record, which then replaces it.
ScriptFrame** ScriptFrame_ChainHead();
void ScriptFrame_SetChainHead(ScriptFrame** head);
inline ScriptFrame* ScriptFrame_Current() { return *ScriptFrame_ChainHead(); }

// Links a frame at the head of the chain for the lifetime of the guard, also while an
// exception passes through the function.
class ScriptFrameGuard {
public:
    ScriptFrameGuard(const char* name, int32_t line = -1)
        : m_head(ScriptFrame_ChainHead()), m_frame{*m_head, name, line} {
        *m_head = &m_frame;
    }
    ~ScriptFrameGuard() { *m_head = m_frame.previous; }
    ScriptFrameGuard(const ScriptFrameGuard&) = delete;
    ScriptFrameGuard& operator=(const ScriptFrameGuard&) = delete;
    void SetLine(int32_t line) { m_frame.line = line; }
    ScriptFrame& Frame() { return m_frame; }

private:
    ScriptFrame** m_head;
    ScriptFrame m_frame;
};

// ---------------------------------------------------------------------------------------------
// Error state.

bool Code_ErrorsSuppressed();
void Code_SetErrorsSuppressed(bool suppressed);
bool Code_ErrorPending();
void Code_SetErrorPending(bool pending);

// Saves both flags, suppresses errors and clears the pending flag; Pending() tells whether an
// error was raised meanwhile; the destructor restores both flags.
class ErrorSuppressScope {
public:
    ErrorSuppressScope();
    ~ErrorSuppressScope();
    ErrorSuppressScope(const ErrorSuppressScope&) = delete;
    ErrorSuppressScope& operator=(const ErrorSuppressScope&) = delete;
    bool Pending() const { return Code_ErrorPending(); }

private:
    bool m_savedSuppressed;
    bool m_savedPending;
};

// The last error text (kept by the error display) and the flag that a failed code run leaves
// for Code_ExecuteChecked and Code_ExecuteOrError.
const char* Code_LastErrorText();  // "" before any error
void Code_SetLastErrorText(const char* text);
bool Code_LastErrorFlag();
void Code_SetLastErrorFlag(bool set);

// ---------------------------------------------------------------------------------------------
// Raising errors.

void Code_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The error reporter and the error display belong to start-up; until they register theirs the
// runtime uses its own: the report's long message is the message itself, and the display writes
// "ERROR!!! :: %s\n" to the message console and keeps the text as the last error.
struct CodeErrorHooks {
    // Builds the report of message; with noThrow false it throws (Code_ThrowRuntimeError) and
    // never returns.
    void (*showWithCallstack)(const char* message, bool abort, bool noThrow) = nullptr;
    // Shows (or logs) an error text.
    void (*show)(const char* text, bool abort) = nullptr;
};
void Code_SetErrorHooks(const CodeErrorHooks& hooks);
void Error_ShowWithCallstack(const char* message, bool abort, bool noThrow);
void Error_Show(const char* text, bool abort);

// The last steps of every reporter: the stack texts from the frame chain ("%s (line %d)",
// innermost first), the script name (innermost frame, else codeName, else "unknown"), self and
// other (the global object), QKTSLException_Create, and the throw.
[[noreturn]] void Code_ThrowRuntimeError(const char* message, const char* longMessage,
                                         const char* codeName, int32_t line);

// ---------------------------------------------------------------------------------------------
// Script exceptions.

// The exception thrown through native frames: it holds exactly one value, the thrown script
// value (an exception struct for runtime errors), and one reference to it.
class QKTSLException {
public:
    explicit QKTSLException(const RValue& value);
    QKTSLException(const QKTSLException& other);
    QKTSLException& operator=(const QKTSLException&) = delete;
    ~QKTSLException();
    const RValue& Value() const { return m_value; }
    // The "message" member of an exception struct; for any other value its text.
    std::string Message() const;

private:
    RValue m_value;
};

// out := an object value holding a new exception struct: class "QKTSLException", members
// "message", "longMessage", "script" (strings), "line" (number) and "stacktrace" (an array of
// the count texts, in their order). The texts are not taken over.
RValue* QKTSLException_Create(RValue* out, CInstance* self, CInstance* other, const char* message,
                              const char* longMessage, const char* script, int32_t line,
                              const char* const* stackTexts, int32_t count);

// A member of an exception struct (or of any struct) by name; null when absent.
const RValue* Exception_Member(const RValue& value, const char* name);

// The game's unhandled-exception handler (set by exception_unhandled_handler), unset at start.
void Exception_SetUnhandledHandler(const RValue* handler);
const RValue* Exception_UnhandledHandler();

// The process exit code and the routine that ends the process (std::exit unless start-up
// registers its own orderly shutdown; it must not return).
int32_t Exception_ExitCode();
void Exception_SetExitRoutine(void (*exitRoutine)(int32_t code));

// What nobody caught: the game's handler decides the exit code; without one the report (the
// long message between lines of '#', then the stack texts) is shown with abort and the exit
// code is 1. Never returns.
[[noreturn]] void Exception_ReportUnhandled(const RValue& thrown);

// The text Exception_ReportUnhandled shows for a value when no handler is set.
std::string Exception_UnhandledText(const RValue& thrown);
