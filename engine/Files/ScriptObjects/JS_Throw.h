// The routines through which native code raises script-visible errors.
//
// In script-object mode each builds an error object of its class with the message and throws
// it (Exception_SetCurrent); outside script-object mode a TypeError is the runtime error with
// the same text. A throw that finds a handler returns to the caller, which must stop its own
// work and return at once.
#pragma once

#include "Files/Code/Code_Value.h"

void JS_ThrowTypeError(const char* message);
void JS_ThrowReferenceError(const char* message);
void JS_ThrowRangeError(const char* message);
void JS_ThrowSyntaxError(const char* message);

// Builds the error object of a class ("TypeError", "ReferenceError" ...) with the message;
// installed by the error classes. While none is installed the thrown value is the message text.
using JSErrorObjectBuilder = void (*)(RValue* out, const char* className, const char* message);
extern JSErrorObjectBuilder g_JSErrorObjectBuilder;
