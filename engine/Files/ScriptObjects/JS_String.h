// String objects and String.prototype.
//
// A String object carries its text in "[[PrimitiveValue]]" and a UTF-16 copy in the owned
// pointer "[[PrimitiveValue_UTF16]]": "length", index properties, charAt, charCodeAt, indexOf,
// lastIndexOf, slice and substring count UTF-16 code units. The regular-expression methods
// (match, replace with a RegExp, search, split with a RegExp) work on the UTF-8 text through
// PCRE, so their positions count bytes.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

extern QKObjectBase* g_JSStringPrototype;

// out := a new String object holding the text of the string value text (the wrapper of
// ToObject).
void JS_NewStringObject(RValue* out, const RValue* text);
// The get-own hook of String objects: a stored value wins; a name that is the decimal text of a
// position below the length reads as that position's one-unit string (attributes 1), any other
// position as undefined; other names are absent.
void String_GetOwnProperty(QKObjectBase* object, RValue* out, const char* name);

// fromCharCode: UTF-16 units to UTF-8 text, surrogate pairs joined, a unit 0 ending the text.
std::string JS_String_FromCharCodes(const uint16_t* units, int32_t count);

// new String(x): a String object of x's text (the empty text without an argument).
void JS_String_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                         RValue* args);
// String.fromCharCode(units...).
void JS_String_FromCharCode(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                            RValue* args);

// The methods that work through regular expressions (their own file).
void JS_String_match(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_replace(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                       RValue* args);
void JS_String_search(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_String_split(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Case mapping and trim (their own file).
void JS_String_toLowerCase(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                           RValue* args);
void JS_String_toUpperCase(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                           RValue* args);
void JS_String_trim(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// S of the methods: the this value converted with ToString. False (after raising TypeError
// "NoMessage" when raiseOnFailure) when the conversion did not succeed.
bool JS_String_ThisText(CInstance* self, RValue* out, bool raiseOnFailure);

void JS_SetupString();
void JS_String_ReleaseGlobals();
