// The exception state of script code: the value being thrown and the flags that the throw
// helpers, the bytecode interpreter and the function-object calls share.
//
// A throw makes a value the current exception and sets the thrown flag; the dispatcher then
// looks for a handler among the interpreter's try records. When one is found it sets the
// pending flag: every native routine and call path returns at once (status 2) until the
// interpreter resumes at the handler. When none is found the throw becomes the runtime error
// "Unable to find a handler for exception ...".
#pragma once

#include "Files/Code/Code_Value.h"

struct JSExceptionState {
    RValue current;          // the thrown value; a reference is held
    bool thrown;             // set by a throw, cleared only at the end of a catch block
    bool pending;            // a handler was chosen and the interpreter has not resumed yet
    void* catchingContext;   // the interpreter context that resumes at the handler, or null
};
extern JSExceptionState g_JSException;

// The current exception := a copy of value (the old one released); thrown := true; then the
// dispatcher runs. What the throw helpers and @@throw@@ do.
void Exception_SetCurrent(const RValue* value);

// Looks for a handler for the current exception. With none, the pending flag is cleared and
// the runtime error "Unable to find a handler for exception %s\n%s\n" is raised with the
// exception's text and its call-stack text ("NO CALLSTACK" unless the exception object has its
// own "callstack" string); an exception without text raises nothing.
void Exception_Dispatch();

// The interpreter's search of its try records: true when it chose a handler (and set up the
// catching context). Installed by the interpreter; while none is installed no handler exists.
using ExceptionHandlerSearch = bool (*)();
extern ExceptionHandlerSearch g_ExceptionHandlerSearch;

// Forgets the current exception and clears both flags (the end of a run).
void Exception_Reset();
