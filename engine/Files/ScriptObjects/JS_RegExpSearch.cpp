// The search loop of regular expressions and the building of replacement texts.
#include <pcre.h>
#include <sys/resource.h>

#include <cstring>
#include <string>

#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_RegExp.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

// The vector replace's searches fill: 33 pairs.
constexpr int32_t kRegExpReplaceVectorSize = 100;

void RegExpSearch_ReportError(int32_t code, bool searchSpelling) {
    const char* text;
    switch (code) {
        case PCRE_ERROR_NULL: text = "PCRE_ERROR_NULL error\n"; break;
        case PCRE_ERROR_BADOPTION: text = "PCRE_ERROR_BADOPTION error\n"; break;
        case PCRE_ERROR_BADMAGIC: text = "PCRE_ERROR_BADMAGIC error\n"; break;
        case PCRE_ERROR_UNKNOWN_NODE: text = "PCRE_ERROR_UNKNOWN_NODE error\n"; break;
        case PCRE_ERROR_NOMEMORY: text = "PCRE_ERROR_NOMEMORY error\n"; break;
        default: text = searchSpelling ? "unknown error\n" : "unkown error\n"; break;
    }
    Console_Debug().Output("%s", text);
}

void RegExpSearch_PutLastIndex(QKObjectBase* regExp, double index, bool throwOnReject) {
    RValue value;
    RValue_InitUndefined(&value);
    RValue_SetReal(&value, index);
    JS_PutProperty(regExp, &value, "lastIndex", throwOnReject);
}

// The subject's bytes [start, end) appended to a text.
void RegExpSearch_AppendRange(std::string& out, const char* subject, int32_t start, int32_t end) {
    if (start >= 0 && end > start) out.append(subject + start, static_cast<size_t>(end - start));
}

// A group's text as a string value; a group that took no part is undefined.
void RegExpSearch_GroupValue(RValue* out, const char* subject, const RegExpMatch& match,
                             int32_t group) {
    const int32_t start = match.offsets[size_t(group) * 2];
    const int32_t end = match.offsets[size_t(group) * 2 + 1];
    if (start < 0) {
        RValue_InitUndefined(out);
        return;
    }
    const std::string text(subject + start, static_cast<size_t>(end - start));
    RValue_InitString(out, text.c_str());
    out->flags = 0;
}

// Appends the template with its $ patterns expanded for one match.
void RegExpSearch_ExpandTemplate(std::string& out, const char* templ, const char* subject,
                                 int32_t length, const RegExpMatch& match) {
    const int32_t pairs = match.Pairs();
    const int32_t matchStart = match.offsets[0];
    const int32_t matchEnd = match.offsets[1];
    for (const char* p = templ; *p != '\0'; ++p) {
        if (*p != '$' || p[1] == '\0') {
            out.push_back(*p);
            continue;
        }
        const char next = *++p;
        if (next == '$') {
            out.push_back('$');
        } else if (next == '&') {
            RegExpSearch_AppendRange(out, subject, matchStart, matchEnd);
        } else if (next == '\'') {
            RegExpSearch_AppendRange(out, subject, matchEnd, length);
        } else if (next == '`') {
            RegExpSearch_AppendRange(out, subject, 0, matchStart);
        } else if (next >= '0' && next <= '9') {
            int32_t group = next - '0';
            // Two digits name a group only when the match has at least 10 pairs.
            if (pairs >= 10 && p[1] >= '0' && p[1] <= '9') group = group * 10 + (*++p - '0');
            if (group < pairs) {
                RegExpSearch_AppendRange(out, subject, match.offsets[size_t(group) * 2],
                                         match.offsets[size_t(group) * 2 + 1]);
            }
        } else {
            out.push_back('$');
            out.push_back(next);
        }
    }
}

// The text of one function replacement; false when the function left a pending exception.
bool RegExpSearch_CallReplacer(std::string& out, CScriptRef* function, const RValue* subjectValue,
                               const char* subject, const RegExpMatch& match) {
    const int32_t pairs = match.Pairs();
    std::vector<RValue> arguments(size_t(pairs) + 2);
    for (int32_t k = 0; k < pairs; ++k) RegExpSearch_GroupValue(&arguments[size_t(k)], subject, match, k);
    RValue_InitUndefined(&arguments[size_t(pairs)]);
    RValue_SetReal(&arguments[size_t(pairs)], match.offsets[0]);
    arguments[size_t(pairs) + 1] = *subjectValue;
    ScopedRValue answer;
    QKObjectBase* global = JS_GlobalObject();
    const int32_t status = JS_CallFunctionObject(global, global, &answer.value, function,
                                                 pairs + 2, arguments.data());
    for (int32_t k = 0; k < pairs; ++k) RValue_Free(&arguments[size_t(k)]);
    if (status == JS_STATUS_EXCEPTION) return false;
    ScopedRValue text;
    F_JS_ToString(&text.value, &answer.value);
    const char* chars = RValue_GetCString(&text.value);
    out += chars != nullptr ? chars : "";
    return true;
}

}  // namespace

unsigned long JS_RegExp_RecursionLimit() {
    constexpr unsigned long kLevels = 10000;
    constexpr rlim_t kEightMegabytes = 8u << 20;
    rlimit stack{};
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
        stack.rlim_cur >= kEightMegabytes) {
        return kLevels;
    }
    // A smaller stack gets proportionally fewer levels, with a floor that still matches
    // ordinary patterns.
    const unsigned long scaled = static_cast<unsigned long>(kLevels * stack.rlim_cur / kEightMegabytes);
    return scaled > 1000 ? scaled : 1000;
}

int32_t RegExp_Exec(QKObjectBase* regExp, const char* subject, int32_t length, int32_t start,
                    int32_t* vector, int32_t size) {
    const auto* code = static_cast<const pcre*>(regExp->m_pattern);
    if (code == nullptr) return PCRE_ERROR_NULL;
    const int32_t rc = pcre_exec(code, static_cast<const pcre_extra*>(regExp->m_patternStudy),
                                 subject, length, start, 0, vector, size);
    return rc == 0 ? size / 3 : rc;
}

int32_t RegExp_SearchFrom(QKObjectBase* regExp, const char* subject, int32_t length, int32_t start,
                          int32_t* vector, int32_t size, bool searchSpelling) {
    if (start < 0 || start > length) return -1;
    const int32_t rc = RegExp_Exec(regExp, subject, length, start, vector, size);
    if (rc >= 0) return rc;
    if (rc != PCRE_ERROR_NOMATCH) RegExpSearch_ReportError(rc, searchSpelling);
    return -1;
}

int32_t RegExp_Search(QKObjectBase* regExp, const char* subject, int32_t length, int32_t* vector,
                      int32_t size, int32_t* pairCount, int32_t start) {
    const int32_t rc = RegExp_SearchFrom(regExp, subject, length, start, vector, size);
    if (rc < 0) {
        RegExpSearch_PutLastIndex(regExp, 0, false);
        return -1;
    }
    RegExpSearch_PutLastIndex(regExp, vector[1], true);
    *pairCount = rc;
    return vector[1];
}

std::vector<RegExpMatch> RegExp_CollectMatches(QKObjectBase* regExp, const char* subject,
                                               int32_t length, bool global) {
    std::vector<RegExpMatch> matches;
    int32_t vector[kRegExpReplaceVectorSize];
    int32_t pairs = 0;
    auto record = [&]() {
        RegExpMatch match;
        match.offsets.assign(vector, vector + size_t(pairs) * 2);
        matches.push_back(std::move(match));
    };
    if (!global) {
        if (RegExp_Search(regExp, subject, length, vector, kRegExpReplaceVectorSize, &pairs, 0) >= 0) {
            record();
        }
        return matches;
    }
    RegExpSearch_PutLastIndex(regExp, 0, false);
    int32_t start = 0;
    int32_t previous = 0;
    for (;;) {
        const int32_t end =
            RegExp_Search(regExp, subject, length, vector, kRegExpReplaceVectorSize, &pairs, start);
        if (end < 0 || g_JSException.pending) break;
        record();
        // An empty match moves the next search on by one byte.
        start = previous = end == previous ? end + 1 : end;
    }
    return matches;
}

bool RegExp_BuildReplacement(RValue* out, bool replacementIsFunction, const RValue* replacement,
                             const RValue* subject, const std::vector<RegExpMatch>& matches) {
    const char* text = RValue_GetCString(subject);
    if (text == nullptr) text = "";
    const int32_t length = RValue_GetStringLength(subject);
    ScopedRValue templ;
    CScriptRef* function = nullptr;
    if (replacementIsFunction) {
        QKObjectBase* object = JS_ObjectOf(replacement);
        if (object != nullptr && object->m_kind == OBJECT_KIND_METHOD) {
            function = static_cast<CScriptRef*>(object);
        }
    } else {
        F_JS_ToString(&templ.value, replacement);
    }
    const char* templText = RValue_GetCString(&templ.value);
    std::string built;
    built.reserve(static_cast<size_t>(length));
    int32_t copied = 0;
    for (const RegExpMatch& match : matches) {
        RegExpSearch_AppendRange(built, text, copied, match.offsets[0]);
        if (!replacementIsFunction) {
            RegExpSearch_ExpandTemplate(built, templText != nullptr ? templText : "", text, length,
                                        match);
        } else if (function == nullptr) {
            built += "undefined";
        } else if (!RegExpSearch_CallReplacer(built, function, subject, text, match)) {
            return false;
        }
        copied = match.offsets[1];
    }
    RegExpSearch_AppendRange(built, text, copied, length);
    RValue_SetString(out, built.c_str());
    return true;
}
