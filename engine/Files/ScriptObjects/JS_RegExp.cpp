// RegExp objects: construction, exec, test, toString and the set-up of the class.
#include "Files/ScriptObjects/JS_RegExp.h"

#include <pcre.h>

#include <cstring>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSRegExpPrototype = nullptr;

namespace {

constexpr int32_t kRegExpExecVectorSize = 100;
constexpr int32_t kRegExpTestVectorSize = 30;

struct RegExpFlags {
    bool global = false;
    bool ignoreCase = false;
    bool multiline = false;
};

// A property read with its getter, as a counted value the caller releases.
void RegExp_Read(QKObjectBase* object, const char* name, RValue* out) {
    RValue_Free(out);
    RValue_SetUnset(out);
    JS_GetPropertyValue(object, out, name);
    if (RValue_KindOf(out) == KIND_UNSET) RValue_InitUndefined(out);
}

bool RegExp_ReadBool(QKObjectBase* object, const char* name) {
    ScopedRValue value;
    RegExp_Read(object, name, &value.value);
    return JS_ToBoolean(&value.value);
}

// A value's text for construction; false when the construction must stop.
bool RegExp_TextOf(const RValue* value, std::string* text, const char* failure) {
    if (RValue_KindOf(value) == KIND_UNDEFINED) return true;
    ScopedRValue converted;
    const int32_t status = F_JS_ToString(&converted.value, value);
    if (status == JS_STATUS_EXCEPTION) return false;
    if (status == JS_STATUS_FAILED) {
        JS_ThrowTypeError(failure);
        return false;
    }
    const char* chars = RValue_GetCString(&converted.value);
    *text = chars != nullptr ? chars : "";
    return true;
}

// Scans the flag text; a repeated or unknown letter throws SyntaxError and the flags seen so
// far still apply.
RegExpFlags RegExp_ParseFlags(const std::string& text) {
    RegExpFlags flags;
    bool malformed = false;
    for (const char c : text) {
        bool* flag = c == 'g' ? &flags.global
                     : c == 'i' ? &flags.ignoreCase
                     : c == 'm' ? &flags.multiline
                                : nullptr;
        if (flag == nullptr || *flag) {
            malformed = true;
            continue;
        }
        *flag = true;
    }
    if (malformed) JS_ThrowSyntaxError("malformed flags in RegExp");
    return flags;
}

// Compiles into the object and gives it its properties; a compile error throws SyntaxError
// with PCRE's text.
void RegExp_Compile(QKObjectBase* regExp, const std::string& source, const RegExpFlags& flags) {
    int options = PCRE_JAVASCRIPT_COMPAT;
    if (flags.ignoreCase) options |= PCRE_CASELESS;
    if (flags.multiline) options |= PCRE_MULTILINE;
    const char* error = nullptr;
    int errorOffset = 0;
    pcre* code = pcre_compile(source.c_str(), options, &error, &errorOffset, nullptr);
    if (code == nullptr) {
        JS_ThrowSyntaxError(error != nullptr ? error : "");
        return;
    }
    regExp->m_pattern = code;
    // Every match runs with limits, so the study data always exists to carry them.
    pcre_extra* extra = pcre_study(code, PCRE_STUDY_EXTRA_NEEDED, &error);
    if (extra != nullptr) {
        extra->flags |= PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
        extra->match_limit = kJSRegExpMatchLimit;
        extra->match_limit_recursion = JS_RegExp_RecursionLimit();
    }
    regExp->m_patternStudy = extra;
    regExp->AddString("source", source.c_str(), 0);
    regExp->AddBool("global", flags.global, 0);
    regExp->AddBool("ignoreCase", flags.ignoreCase, 0);
    regExp->AddBool("multiline", flags.multiline, 0);
    regExp->AddReal("lastIndex", 0, RVALUE_FLAG_WRITABLE);
}

// This when it is a RegExp object, else TypeError "NoMessage".
QKObjectBase* RegExp_This(CInstance* self) {
    QKObjectBase* object = Self_AsObject(self);
    if (!JS_IsRegExpObject(object)) {
        JS_ThrowTypeError("NoMessage");
        return nullptr;
    }
    return object;
}

// The subject of exec and test as a string value.
bool RegExp_Subject(int32_t argc, RValue* args, RValue* out) {
    const int32_t status = F_JS_ToString(out, JS_Argument(argc, args, 0));
    if (status == JS_STATUS_FAILED) {
        JS_ThrowTypeError("Could not convert pattern argument to a string in new RegExp");
    }
    return status == JS_STATUS_OK;
}

// The start of exec and test: lastIndex for a global RegExp, else 0.
int32_t RegExp_Start(QKObjectBase* regExp) {
    if (!RegExp_ReadBool(regExp, "global")) return 0;
    ScopedRValue lastIndex;
    RegExp_Read(regExp, "lastIndex", &lastIndex.value);
    return QKGetInt32(&lastIndex.value, 0);
}

void RegExp_exec(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* regExp = RegExp_This(self);
    if (regExp == nullptr) return;
    ScopedRValue subject;
    if (!RegExp_Subject(argc, args, &subject.value)) return;
    RegExp_ExecInto(result, regExp, &subject.value);
}

void RegExp_test(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* regExp = RegExp_This(self);
    if (regExp == nullptr) return;
    ScopedRValue subject;
    if (!RegExp_Subject(argc, args, &subject.value)) return;
    const char* text = RValue_GetCString(&subject.value);
    if (text == nullptr) text = "";
    int32_t vector[kRegExpTestVectorSize];
    const int32_t rc = RegExp_SearchFrom(regExp, text, RValue_GetStringLength(&subject.value),
                                         RegExp_Start(regExp), vector, kRegExpTestVectorSize);
    RValue_SetBool(result, rc >= 0);
}

void RegExp_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    QKObjectBase* regExp = RegExp_This(self);
    if (regExp == nullptr) return;
    ScopedRValue source;
    RegExp_Read(regExp, "source", &source.value);
    ScopedRValue sourceText;
    F_JS_ToString(&sourceText.value, &source.value);
    const char* chars = RValue_GetCString(&sourceText.value);
    std::string text = std::string("/") + (chars != nullptr ? chars : "") + "/";
    if (RegExp_ReadBool(regExp, "global")) text += "g";
    if (RegExp_ReadBool(regExp, "ignoreCase")) text += "i";
    if (RegExp_ReadBool(regExp, "multiline")) text += "m";
    RValue_SetString(result, text.c_str());
}

}  // namespace

bool JS_IsRegExpObject(const QKObjectBase* object) {
    return object != nullptr && std::strcmp(JS_ClassNameOf(object), "RegExp") == 0;
}

void JS_RegExp_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* regExp = JS_NewPlainObject();
    JS_SetPrototype(regExp, g_JSRegExpPrototype);
    regExp->m_className = "RegExp";
    const RValue made = JS_ObjectValue(regExp);
    RValue_CopyAssign(result, &made);

    const RValue* pattern = JS_Argument(argc, args, 0);
    const RValue* flagsValue = JS_Argument(argc, args, 1);
    std::string source;
    RegExpFlags flags;
    QKObjectBase* patternObject = JS_ObjectOf(pattern);
    if (JS_IsRegExpObject(patternObject)) {
        if (RValue_KindOf(flagsValue) != KIND_UNDEFINED) {
            JS_ThrowTypeError("flags is not undefined at RegExp construction");
            return;
        }
        ScopedRValue sourceValue;
        RegExp_Read(patternObject, "source", &sourceValue.value);
        if (!RegExp_TextOf(&sourceValue.value, &source, "NoMessage")) return;
        flags.global = RegExp_ReadBool(patternObject, "global");
        flags.ignoreCase = RegExp_ReadBool(patternObject, "ignoreCase");
        flags.multiline = RegExp_ReadBool(patternObject, "multiline");
    } else {
        std::string flagText;
        if (!RegExp_TextOf(pattern, &source,
                           "Could not convert pattern argument to a string in new RegExp") ||
            !RegExp_TextOf(flagsValue, &flagText,
                           "Could not convert flags argument to a string in new RegExp")) {
            return;
        }
        flags = RegExp_ParseFlags(flagText);
    }
    RegExp_Compile(regExp, source, flags);
}

void RegExp_ExecInto(RValue* result, QKObjectBase* regExp, const RValue* subject) {
    const char* text = RValue_GetCString(subject);
    if (text == nullptr) text = "";
    int32_t vector[kRegExpExecVectorSize];
    const int32_t rc = RegExp_SearchFrom(regExp, text, RValue_GetStringLength(subject),
                                         RegExp_Start(regExp), vector, kRegExpExecVectorSize);
    RValue lastIndex;
    RValue_InitUndefined(&lastIndex);
    if (rc < 0) {
        RValue_SetReal(&lastIndex, 0);
        JS_PutProperty(regExp, &lastIndex, "lastIndex", false);
        JS_SetNull(result);
        return;
    }
    int captures = 0;
    pcre_fullinfo(static_cast<const pcre*>(regExp->m_pattern), nullptr, PCRE_INFO_CAPTURECOUNT,
                  &captures);
    RValue_SetReal(&lastIndex, vector[1]);
    JS_PutProperty(regExp, &lastIndex, "lastIndex", true);
    if (g_JSException.pending) return;

    ScopedRValue made;
    JS_NewArrayObject(&made.value, captures + 1);
    QKObjectBase* array = JS_ObjectOf(&made.value);
    array->AddReal("index", vector[0], JS_ATTR_ALL);
    array->AddRValue("input", subject, JS_ATTR_ALL);
    QKObjectBase* store = JS_ArrayElementStore(array);
    for (int32_t k = 0; k <= captures; ++k) {
        ScopedRValue element;
        if (k < rc) {
            const char* group = nullptr;
            pcre_get_substring(text, vector, rc, k, &group);
            RValue_SetString(&element.value, group != nullptr ? group : "");
            if (group != nullptr) pcre_free_substring(group);
        }
        JS_ArrayStoreSetWithAttributes(store, static_cast<uint32_t>(k), &element.value, JS_ATTR_ALL);
    }
    RValue length;
    RValue_InitUndefined(&length);
    RValue_SetReal(&length, captures + 1);
    JS_PutProperty(array, &length, "length", false);
    RValue_CopyAssign(result, &made.value);
}

void JS_SetupRegExp() {
    QKObjectBase* prototype = JS_NewPlainObject();
    prototype->m_className = "RegExp";
    g_JSRegExpPrototype = prototype;
    JS_AddNativeMethod(prototype, "toString", RegExp_toString, 0, JS_ATTR_METHOD);
    JS_AddNativeMethod(prototype, "exec", RegExp_exec, 1, JS_ATTR_METHOD);
    JS_AddNativeMethod(prototype, "test", RegExp_test, 1, JS_ATTR_METHOD);
    CScriptRef* constructor = JS_NewConstructor(JS_RegExp_Construct, JS_RegExp_Construct, 2);
    JS_InstallConstructor(prototype, constructor, JS_ATTR_METHOD, "RegExp");
}

void JS_RegExp_ReleaseGlobals() {
    g_JSRegExpPrototype = nullptr;
}
