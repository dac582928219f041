// Regular expressions: the RegExp constructor, RegExp objects (a compiled PCRE pattern and its
// study data, "source", "global", "ignoreCase", "multiline", "lastIndex") and RegExp.prototype
// with exec, test and toString; and the search and replacement routines String's methods share.
//
// Patterns are compiled with PCRE_JAVASCRIPT_COMPAT and without UTF-8 mode: subjects are
// matched as bytes and every offset counts bytes of the UTF-8 text. Every match runs with a
// match limit and a recursion limit sized to the stack, so a backtracking pattern ends with
// "no match" (and an error line on the debug console) instead of running away or overflowing
// the stack. A search that finds no match stops there: PCRE has already tried every later start.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

extern QKObjectBase* g_JSRegExpPrototype;

// The match limit every match runs with (PCRE's own default).
constexpr unsigned long kJSRegExpMatchLimit = 10000000;
// The recursion limit: PCRE recurses on the machine stack, about 10,000 levels fit in 8 MB.
unsigned long JS_RegExp_RecursionLimit();

// new RegExp(pattern, flags) and RegExp(pattern, flags).
void JS_RegExp_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                         RValue* args);
// True for an object of class "RegExp".
bool JS_IsRegExpObject(const QKObjectBase* object);

// One pcre_exec of the object's pattern from start. A full vector (PCRE's 0) counts as
// size / 3 pairs. Negative: a PCRE error code (-1 no match).
int32_t RegExp_Exec(QKObjectBase* regExp, const char* subject, int32_t length, int32_t start,
                    int32_t* vector, int32_t size);
// The search of exec, test and String's search: the pair count of the first match at or after
// start, or -1 (no match, a start outside the subject, or a PCRE error, which is written to the
// debug console; searchSpelling picks "unknown error" over "unkown error" for other codes).
int32_t RegExp_SearchFrom(QKObjectBase* regExp, const char* subject, int32_t length, int32_t start,
                          int32_t* vector, int32_t size, bool searchSpelling = false);
// The search step of replace: as RegExp_SearchFrom, and "lastIndex" := the end of the match
// (throwing on refusal) or 0 (silently). The end offset of the match, or -1.
int32_t RegExp_Search(QKObjectBase* regExp, const char* subject, int32_t length, int32_t* vector,
                      int32_t size, int32_t* pairCount, int32_t start);

// exec: result := the match array (elements, "index", "input") or null.
void RegExp_ExecInto(RValue* result, QKObjectBase* regExp, const RValue* subject);

// One match of replace: byte offsets of the whole match (pair 0) and of each group; a group
// that took no part has start -1.
struct RegExpMatch {
    std::vector<int32_t> offsets;  // start, end per pair
    int32_t Pairs() const { return static_cast<int32_t>(offsets.size() / 2); }
};

// Every match of a global RegExp (lastIndex reset first), or the first one.
std::vector<RegExpMatch> RegExp_CollectMatches(QKObjectBase* regExp, const char* subject,
                                               int32_t length, bool global);
// The replacement text of subject with the matches replaced by the template's text ($ patterns
// expanded) or by the function's results. False when a replacement function left a pending
// exception.
bool RegExp_BuildReplacement(RValue* out, bool replacementIsFunction, const RValue* replacement,
                             const RValue* subject, const std::vector<RegExpMatch>& matches);

void JS_SetupRegExp();
void JS_RegExp_ReleaseGlobals();
