// Runtime errors: the error state, Code_Error and the runtime's own reporter and display, used
// until start-up registers the real ones.
#include "Files/Code/Code_Error.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Code/Code_GC.h"
#include "Files/Support/Support_Console.h"
#include "Platform/QKObjectBase.h"

namespace {

ScriptFrame* g_EngineFrameHead = nullptr;
ScriptFrame** g_FrameHead = &g_EngineFrameHead;

bool g_ErrorsSuppressed = false;
bool g_ErrorPending = false;

std::string g_LastErrorText;
bool g_LastErrorFlag = false;

CodeErrorHooks g_Hooks;

// The runtime's reporter: the long message is the message itself (start-up adds the game
// context with its own reporter).
void DefaultShowWithCallstack(const char* message, bool abort, bool noThrow) {
    if (!noThrow) Code_ThrowRuntimeError(message, message, nullptr, 0);
    Error_Show(message, abort);
}

void DefaultShow(const char* text, bool /*abort*/) {
    Code_SetLastErrorText(text);
    if (!g_ErrorsSuppressed) Console_Message().Output("ERROR!!! :: %s\n", text);
}

}  // namespace

ScriptFrame** ScriptFrame_ChainHead() { return g_FrameHead; }

void ScriptFrame_SetChainHead(ScriptFrame** head) {
    g_FrameHead = head != nullptr ? head : &g_EngineFrameHead;
}

bool Code_ErrorsSuppressed() { return g_ErrorsSuppressed; }
void Code_SetErrorsSuppressed(bool suppressed) { g_ErrorsSuppressed = suppressed; }
bool Code_ErrorPending() { return g_ErrorPending; }
void Code_SetErrorPending(bool pending) { g_ErrorPending = pending; }

ErrorSuppressScope::ErrorSuppressScope()
    : m_savedSuppressed(g_ErrorsSuppressed), m_savedPending(g_ErrorPending) {
    g_ErrorsSuppressed = true;
    g_ErrorPending = false;
}

ErrorSuppressScope::~ErrorSuppressScope() {
    g_ErrorsSuppressed = m_savedSuppressed;
    g_ErrorPending = m_savedPending;
}

const char* Code_LastErrorText() { return g_LastErrorText.c_str(); }
void Code_SetLastErrorText(const char* text) { g_LastErrorText = text != nullptr ? text : ""; }
bool Code_LastErrorFlag() { return g_LastErrorFlag; }
void Code_SetLastErrorFlag(bool set) { g_LastErrorFlag = set; }

void Code_Error(const char* format, ...) {
    if (g_ErrorsSuppressed) {
        g_ErrorPending = true;
        return;
    }
    char message[CODE_ERROR_MESSAGE_MAX];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    if (!g_ErrorsSuppressed) Error_ShowWithCallstack(message, true, false);
}

void Code_SetErrorHooks(const CodeErrorHooks& hooks) { g_Hooks = hooks; }

void Error_ShowWithCallstack(const char* message, bool abort, bool noThrow) {
    if (g_Hooks.showWithCallstack != nullptr) {
        g_Hooks.showWithCallstack(message, abort, noThrow);
    } else {
        DefaultShowWithCallstack(message, abort, noThrow);
    }
}

void Error_Show(const char* text, bool abort) {
    if (g_Hooks.show != nullptr) {
        g_Hooks.show(text, abort);
    } else {
        DefaultShow(text, abort);
    }
}

void Code_ThrowRuntimeError(const char* message, const char* longMessage, const char* codeName,
                            int32_t line) {
    std::vector<std::string> texts;
    for (ScriptFrame* frame = ScriptFrame_Current(); frame != nullptr; frame = frame->previous) {
        const char* name = frame->name != nullptr ? frame->name : "";
        char text[CODE_ERROR_MESSAGE_MAX];
        if (frame->line < 0) {
            std::snprintf(text, sizeof text, "%s", name);
        } else {
            std::snprintf(text, sizeof text, "%s (line %d)", name, frame->line);
        }
        texts.emplace_back(text);
    }
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts) pointers.push_back(text.c_str());

    const char* script = "unknown";
    if (ScriptFrame_Current() != nullptr && ScriptFrame_Current()->name != nullptr) {
        script = ScriptFrame_Current()->name;
    } else if (codeName != nullptr) {
        script = codeName;
    }
    CInstance* global = Object_AsSelf(GC_GlobalObject());
    RValue exception;
    RValue_InitUndefined(&exception);
    QKTSLException_Create(&exception, global, global, message, longMessage, script, line,
                          pointers.data(), static_cast<int32_t>(pointers.size()));
    QKTSLException thrown(exception);
    RValue_Free(&exception);
    throw thrown;
}
