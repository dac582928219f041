// The String.prototype methods that search: match, replace, search and split. Their positions
// count bytes of the UTF-8 text.
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_String.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_RegExp.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_String.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int32_t kStringSearchVectorSize = 30;
constexpr int32_t kStringSplitVectorSize = 100;

// The subject text of a method and its byte length.
struct StringSubject {
    ScopedRValue value;
    const char* text = "";
    int32_t length = 0;

    bool Read(CInstance* self, bool raise) {
        const bool converted = JS_String_ThisText(self, &value.value, raise);
        const char* chars = RValue_GetCString(&value.value);
        text = chars != nullptr ? chars : "";
        length = RValue_GetStringLength(&value.value);
        return converted;
    }
};

// The RegExp of match and search: the argument itself, or one built from it alone. Null when
// the construction gave no object (its exception is pending).
QKObjectBase* StringRegExp_Pattern(int32_t argc, RValue* args, RValue* holder) {
    const RValue* argument = JS_Argument(argc, args, 0);
    QKObjectBase* object = JS_ObjectOf(argument);
    if (JS_IsRegExpObject(object)) return object;
    RValue pattern = *argument;
    JS_RegExp_Construct(holder, nullptr, nullptr, 1, &pattern);
    if (g_JSException.pending) return nullptr;
    return JS_ObjectOf(holder);
}

bool StringRegExp_ReadBool(QKObjectBase* object, const char* name) {
    ScopedRValue value;
    RValue_SetUnset(&value.value);
    JS_GetPropertyValue(object, &value.value, name);
    if (RValue_KindOf(&value.value) == KIND_UNSET) RValue_InitUndefined(&value.value);
    return JS_ToBoolean(&value.value);
}

void StringRegExp_PutNumber(QKObjectBase* object, const char* name, double number) {
    RValue value;
    RValue_InitUndefined(&value);
    RValue_SetReal(&value, number);
    JS_PutProperty(object, &value, name, false);
}

int32_t StringRegExp_LastIndex(QKObjectBase* regExp) {
    ScopedRValue value;
    RValue_SetUnset(&value.value);
    JS_GetPropertyValue(regExp, &value.value, "lastIndex");
    ScopedRValue number;
    F_JS_ToInt32(&number.value, &value.value);
    return static_cast<int32_t>(number.value.real);
}

// Appends the bytes [start, end) of text as a string element of the array's store.
bool StringRegExp_Push(QKObjectBase* store, const char* text, int32_t start, int32_t end) {
    const std::string piece(text + start, static_cast<size_t>(end > start ? end - start : 0));
    ScopedRValue value;
    RValue_SetString(&value.value, piece.c_str());
    return JS_ArrayStoreSet(store, static_cast<uint32_t>(store->m_slotCount), &value.value);
}

// The string pattern's replacement: the template with "$$", "$&", "$`" and "$'" expanded;
// every other "$" stays as it is.
std::string StringRegExp_ExpandStringTemplate(const char* templ, const char* subject,
                                              size_t position, size_t patternLength) {
    std::string out;
    for (const char* p = templ; *p != '\0'; ++p) {
        if (*p != '$' || p[1] == '\0') {
            out.push_back(*p);
            continue;
        }
        switch (p[1]) {
            case '$': out.push_back('$'); break;
            case '&': out.append(subject + position, patternLength); break;
            case '`': out.append(subject, position); break;
            case '\'': out.append(subject + position + patternLength); break;
            default: out.push_back('$'); continue;
        }
        ++p;
    }
    return out;
}

void StringRegExp_ReplaceString(RValue* result, StringSubject& subject, const RValue* searchValue,
                                const RValue* replaceValue) {
    ScopedRValue pattern;
    const int32_t status = F_JS_ToString(&pattern.value, searchValue);
    if (status == JS_STATUS_FAILED) JS_ThrowTypeError("NoMessage");
    if (status != JS_STATUS_OK) return;
    const char* patternText = RValue_GetCString(&pattern.value);
    if (patternText == nullptr) patternText = "";
    const char* found = subject.length > 0 ? UTF8_FindSubstring(subject.text, patternText) : nullptr;
    if (found == nullptr) {
        RValue_CopyAssign(result, &subject.value.value);
        return;
    }
    const auto position = static_cast<size_t>(found - subject.text);
    const size_t patternLength = std::strlen(patternText);
    std::string replacement;
    if (JS_IsCallable(replaceValue)) {
        RValue arguments[3] = {pattern.value, {}, subject.value.value};
        RValue_InitUndefined(&arguments[1]);
        RValue_SetReal(&arguments[1], static_cast<double>(position));
        ScopedRValue answer;
        QKObjectBase* global = JS_GlobalObject();
        if (JS_CallFunctionObject(global, global, &answer.value,
                                  static_cast<CScriptRef*>(replaceValue->object), 3,
                                  arguments) == JS_STATUS_EXCEPTION) {
            return;
        }
        ScopedRValue text;
        F_JS_ToString(&text.value, &answer.value);
        const char* chars = RValue_GetCString(&text.value);
        replacement = chars != nullptr ? chars : "";
    } else {
        ScopedRValue templ;
        const int32_t templStatus = F_JS_ToString(&templ.value, replaceValue);
        if (templStatus == JS_STATUS_FAILED) JS_ThrowTypeError("NoMessage");
        if (templStatus != JS_STATUS_OK) return;
        const char* chars = RValue_GetCString(&templ.value);
        replacement = StringRegExp_ExpandStringTemplate(chars != nullptr ? chars : "", subject.text,
                                                        position, patternLength);
    }
    std::string out(subject.text, position);
    out += replacement;
    out += subject.text + position + patternLength;
    RValue_SetString(result, out.c_str());
}

// The string separator of split: whether its bytes occur at q (and fit); their end.
bool String_SplitMatch(const char* text, int32_t length, int32_t q, const char* separator,
                             int32_t separatorLength, int32_t* end) {
    if (q + separatorLength > length) return false;
    if (std::memcmp(text + q, separator, size_t(separatorLength)) != 0) return false;
    *end = q + separatorLength;
    return true;
}

void StringRegExp_SplitByString(QKObjectBase* store, const StringSubject& subject,
                                const char* separator, int32_t limit) {
    const auto separatorLength = static_cast<int32_t>(std::strlen(separator));
    int32_t end = 0;
    if (subject.length == 0) {
        if (!String_SplitMatch(subject.text, 0, 0, separator, separatorLength, &end)) {
            StringRegExp_Push(store, subject.text, 0, 0);
        }
        return;
    }
    int32_t p = 0;
    int32_t q = 0;
    int32_t count = 0;
    while (q != subject.length) {
        if (!String_SplitMatch(subject.text, subject.length, q, separator, separatorLength,
                                     &end) ||
            end == p) {
            ++q;
            continue;
        }
        StringRegExp_Push(store, subject.text, p, q);
        if (++count == limit) return;
        p = q = end;
    }
    StringRegExp_Push(store, subject.text, p, subject.length);
}

void String_SplitByRegExp(QKObjectBase* store, QKObjectBase* regExp,
                                const StringSubject& subject, int32_t limit) {
    int32_t vector[kStringSplitVectorSize];
    const int32_t length = subject.length;
    if (length == 0) {
        if (RegExp_Exec(regExp, subject.text, 0, 0, vector, kStringSplitVectorSize) < 0) {
            StringRegExp_Push(store, subject.text, 0, 0);
        }
        return;
    }
    int32_t p = 0;
    int32_t i = 0;
    int32_t count = 0;
    while (i != length) {
        // No match from i means none at any later start either: the rest is the last piece.
        const int32_t rc =
            RegExp_SearchFrom(regExp, subject.text, length, i, vector, kStringSplitVectorSize);
        if (rc < 0) break;
        const int32_t start = vector[0];
        const int32_t end = vector[1];
        if (end == p) {
            ++i;
            continue;
        }
        StringRegExp_Push(store, subject.text, p, start);
        if (++count == limit) return;
        for (int32_t group = 1; group < rc; ++group) {
            // A group that took no part gives the empty text.
            const bool took = vector[group * 2] >= 0;
            StringRegExp_Push(store, subject.text, took ? vector[group * 2] : 0,
                              took ? vector[group * 2 + 1] : 0);
            if (++count == limit) return;
        }
        p = i = end;
    }
    StringRegExp_Push(store, subject.text, p, length);
}

}  // namespace

void JS_String_search(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    StringSubject subject;
    if (!subject.Read(self, true)) return;
    ScopedRValue holder;
    QKObjectBase* regExp = StringRegExp_Pattern(argc, args, &holder.value);
    if (regExp == nullptr) return;
    int32_t vector[kStringSearchVectorSize];
    const int32_t rc = RegExp_SearchFrom(regExp, subject.text, subject.length, 0, vector,
                                         kStringSearchVectorSize, true);
    RValue_SetReal(result, rc >= 0 ? vector[0] : -1);
}

void JS_String_match(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    StringSubject subject;
    if (!subject.Read(self, true)) return;
    ScopedRValue holder;
    QKObjectBase* regExp = StringRegExp_Pattern(argc, args, &holder.value);
    if (regExp == nullptr) return;
    if (!StringRegExp_ReadBool(regExp, "global")) {
        RegExp_ExecInto(result, regExp, &subject.value.value);
        return;
    }
    StringRegExp_PutNumber(regExp, "lastIndex", 0);
    ScopedRValue made;
    JS_NewArrayObject(&made.value, 0);
    QKObjectBase* store = JS_ArrayElementStore(JS_ObjectOf(&made.value));
    int32_t previous = 0;
    for (;;) {
        ScopedRValue match;
        RegExp_ExecInto(&match.value, regExp, &subject.value.value);
        QKObjectBase* array = JS_ObjectOf(&match.value);
        if (array == nullptr || g_JSException.pending) break;
        int32_t j = StringRegExp_LastIndex(regExp);
        if (j == previous) StringRegExp_PutNumber(regExp, "lastIndex", ++j);
        JS_ArrayStoreSetWithAttributes(store, static_cast<uint32_t>(store->m_slotCount),
                                       &JS_ArrayElementStore(array)->m_slots[0], JS_ATTR_ALL);
        previous = j;
    }
    if (store->m_slotCount == 0) {
        JS_SetNull(result);
        return;
    }
    RValue_CopyAssign(result, &made.value);
}

void JS_String_replace(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    StringSubject subject;
    if (!subject.Read(self, true)) return;
    const RValue* searchValue = JS_Argument(argc, args, 0);
    const RValue* replaceValue = JS_Argument(argc, args, 1);
    QKObjectBase* regExp = JS_ObjectOf(searchValue);
    if (!JS_IsRegExpObject(regExp)) {
        StringRegExp_ReplaceString(result, subject, searchValue, replaceValue);
        return;
    }
    const bool global = StringRegExp_ReadBool(regExp, "global");
    const bool isFunction = JS_IsCallable(replaceValue);
    ScopedRValue replacement;
    if (isFunction) {
        RValue_CopyAssign(&replacement.value, replaceValue);
    } else {
        const int32_t status = F_JS_ToString(&replacement.value, replaceValue);
        if (status == JS_STATUS_FAILED) JS_ThrowTypeError("NoMessage");
        if (status != JS_STATUS_OK) return;
    }
    const std::vector<RegExpMatch> matches =
        RegExp_CollectMatches(regExp, subject.text, subject.length, global);
    if (g_JSException.pending) return;
    RegExp_BuildReplacement(result, isFunction, &replacement.value, &subject.value.value, matches);
}

void JS_String_split(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    StringSubject subject;
    if (!subject.Read(self, true)) return;
    ScopedRValue made;
    JS_NewArrayObject(&made.value, 0);
    QKObjectBase* store = JS_ArrayElementStore(JS_ObjectOf(&made.value));
    int32_t limit = -1;  // a negative limit never equals the count: no limit
    if (argc >= 2 && RValue_KindOf(&args[1]) != KIND_UNDEFINED) {
        ScopedRValue number;
        F_JS_ToUint32(&number.value, &args[1]);
        limit = static_cast<int32_t>(static_cast<uint32_t>(number.value.real));
    }
    const RValue* separator = JS_Argument(argc, args, 0);
    QKObjectBase* regExp = JS_ObjectOf(separator);
    const bool byRegExp = JS_IsRegExpObject(regExp);
    ScopedRValue separatorText;
    if (RValue_KindOf(separator) == KIND_UNDEFINED) {
        StringRegExp_Push(store, subject.text, 0, subject.length);
    } else if (!byRegExp) {
        const int32_t status = F_JS_ToString(&separatorText.value, separator);
        if (status == JS_STATUS_FAILED) JS_ThrowTypeError("NoMessage");
        if (status != JS_STATUS_OK) return;
    }
    if (RValue_KindOf(separator) != KIND_UNDEFINED && limit != 0) {
        if (byRegExp) {
            String_SplitByRegExp(store, regExp, subject, limit);
        } else {
            const char* text = RValue_GetCString(&separatorText.value);
            StringRegExp_SplitByString(store, subject, text != nullptr ? text : "", limit);
        }
    }
    RValue_CopyAssign(result, &made.value);
}
