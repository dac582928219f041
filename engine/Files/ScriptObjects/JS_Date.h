// The Date class: the constructor with now, UTC and parse, Date objects holding a time value in
// "[[PrimitiveValue]]", and Date.prototype, whose only working member is toISOString (the others
// raise ReferenceError "unimplemented function"). Components are taken as UTC; the clock is
// the timing layer's calendar time in whole seconds.
#pragma once

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

extern QKObjectBase* g_JSDatePrototype;

// The time value of a date-time text: year, then optional -month, -day, Thours, :minutes,
// :seconds, .milliseconds and, after the milliseconds, a +hh or -hh offset with optional :mm.
// The parse stops at the first character that does not fit; unparsed fields keep their
// defaults, so no text gives NaN.
double JS_Date_ParseText(const char* text);

// The text of toISOString for a time value; a time that is not a valid time value (NaN,
// infinite or beyond 8.64e15 either way) gives "Invalid Date".
void JS_Date_ISOText(double t, char (&text)[64]);

void JS_SetupDate();
void JS_Date_ReleaseGlobals();
