// Script exceptions: the exception struct of runtime errors, the thrown-value holder and what
// happens to an exception that nobody catches.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_ErrStream.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

RValue g_UnhandledHandler = {{0.0}, 0, KIND_UNSET};
int32_t g_ExitCode = 0;
void (*g_ExitRoutine)(int32_t code) = nullptr;

// Width of the rule that frames the report of an unhandled exception.
constexpr int kRuleWidth = 92;

const char* MemberText(const RValue& value, const char* name) {
    const RValue* member = Exception_Member(value, name);
    const char* text = member != nullptr ? RValue_GetCString(member) : nullptr;
    return text != nullptr ? text : "";
}

bool IsExceptionStruct(const RValue& value) {
    return RValue_KindOf(&value) == KIND_OBJECT && value.object != nullptr &&
           value.object->m_className != nullptr &&
           std::strcmp(value.object->m_className, "QKTSLException") == 0;
}

std::string ValueText(const RValue& value) {
    TextBuffer buffer{};
    TextBuffer_AppendValue(&buffer, &value);
    std::string text = buffer.chars != nullptr ? buffer.chars : "";
    TextBuffer_Free(&buffer);
    return text;
}

}  // namespace

QKTSLException::QKTSLException(const RValue& value) {
    RValue_InitUndefined(&m_value);
    RValue_CopyAssign(&m_value, &value);
}

QKTSLException::QKTSLException(const QKTSLException& other) {
    RValue_InitUndefined(&m_value);
    RValue_CopyAssign(&m_value, &other.m_value);
}

QKTSLException::~QKTSLException() { RValue_Free(&m_value); }

std::string QKTSLException::Message() const {
    if (IsExceptionStruct(m_value)) return MemberText(m_value, "message");
    return ValueText(m_value);
}

const RValue* Exception_Member(const RValue& value, const char* name) {
    if (RValue_KindOf(&value) != KIND_OBJECT || value.object == nullptr) return nullptr;
    return value.object->GetVarByName(name);
}

RValue* QKTSLException_Create(RValue* out, CInstance* /*self*/, CInstance* /*other*/,
                              const char* message, const char* longMessage, const char* script,
                              int32_t line, const char* const* stackTexts, int32_t count) {
    QKObjectBase* object = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    QKObjectBase* prototype = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    prototype->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    prototype->m_prototype = nullptr;
    prototype->m_className = "[[QKTSLException]]";
    prototype->m_getOwnProperty = g_DefaultPropertyHooks.getOwnProperty;
    prototype->AddObject("toString", CScriptRef_NewNative(Struct_ToString, false),
                         RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);

    object->m_className = "QKTSLException";
    object->m_prototype = prototype;
    GC_WriteBarrier(object, prototype);
    object->AddString("message", message != nullptr ? message : "", 0);
    object->AddString("longMessage", longMessage != nullptr ? longMessage : "", 0);
    object->AddString("script", script != nullptr ? script : "", 0);
    object->AddReal("line", line, 0);

    RValue stack;
    RValue_InitUndefined(&stack);
    stack.kind = KIND_ARRAY;
    stack.array = Array_New();
    Array_Resize(stack.array, count > 0 ? count : 0);
    for (int32_t i = count - 1; i >= 0; --i) {
        RValue_InitString(Array_ElementAt(stack.array, i), stackTexts[i] != nullptr ? stackTexts[i] : "");
    }
    object->AddRValue("stacktrace", &stack, 0);
    GC_WriteBarrier(object, stack.array);
    RValue_Free(&stack);

    RValue value;
    value.object = object;
    value.flags = 0;
    value.kind = KIND_OBJECT;
    RValue_CopyAssign(out, &value);
    return out;
}

void Exception_SetUnhandledHandler(const RValue* handler) {
    QKObjectBase* old = RValue_KindOf(&g_UnhandledHandler) == KIND_OBJECT ? g_UnhandledHandler.object : nullptr;
    RValue_Free(&g_UnhandledHandler);
    RValue_SetUnset(&g_UnhandledHandler);
    if (old != nullptr) GC_RemoveRootObject(old);
    if (handler == nullptr) return;
    RValue_CopyAssign(&g_UnhandledHandler, handler);
    if (RValue_KindOf(&g_UnhandledHandler) == KIND_OBJECT && g_UnhandledHandler.object != nullptr) {
        GC_AddRootObject(g_UnhandledHandler.object);
    }
}

const RValue* Exception_UnhandledHandler() { return &g_UnhandledHandler; }

int32_t Exception_ExitCode() { return g_ExitCode; }
void Exception_SetExitRoutine(void (*exitRoutine)(int32_t code)) { g_ExitRoutine = exitRoutine; }

std::string Exception_UnhandledText(const RValue& thrown) {
    TErrStreamConsole console;
    if (IsExceptionStruct(thrown)) {
        const std::string rule(kRuleWidth, '#');
        console.Output("%s\n", rule.c_str());
        console.Output("%s", MemberText(thrown, "longMessage"));
        console.Output("%s\n", rule.c_str());
        const RValue* stack = Exception_Member(thrown, "stacktrace");
        if (stack != nullptr && RValue_KindOf(stack) == KIND_ARRAY && stack->array != nullptr) {
            for (int32_t i = 0; i < stack->array->length; ++i) {
                const char* text = RValue_GetCString(Array_ElementAt(stack->array, i));
                console.Output("%s\n", text != nullptr ? text : "");
            }
        }
    } else {
        console.Output("%s\n", ValueText(thrown).c_str());
    }
    return console.Text();
}

void Exception_ReportUnhandled(const RValue& thrown) {
    int32_t exitCode = 1;
    if (CScriptRef_IsCallable(&g_UnhandledHandler)) {
        ScopedRValue result;
        result.value.kind = KIND_NUMBER;
        result.value.real = 1.0;
        RValue argument = thrown;
        RValue* arguments[1] = {&argument};
        CInstance* global = Object_AsSelf(GC_GlobalObject());
        Method_Call(global, global, &result.value, 1, &g_UnhandledHandler, arguments);
        Code_SetErrorsSuppressed(true);
        exitCode = RValue_ToInt32(&result.value);
    } else {
        const std::string text = Exception_UnhandledText(thrown);
        Error_Show(text.c_str(), true);
    }
    g_ExitCode = exitCode;
    std::fflush(stdout);
    if (g_ExitRoutine != nullptr) g_ExitRoutine(exitCode);
    std::exit(exitCode);
}
