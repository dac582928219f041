// The engine's side of the callback set handed to libraries (Extension_CallbackSet.h). Each
// entry point may run on a library's own thread: it takes the asynchronous list's lock and the
// DsMutex (in the order of the asynchronous pass) and checks its map handle and texts.
#pragma once

#include "Files/Extension/Extension_CallbackSet.h"

void ExtensionCallback_PostMapEvent(int32_t mapIndex, int32_t eventNumber);
int32_t ExtensionCallback_MapCreate(int32_t count, const ExtensionMapTriple* triples);
int32_t ExtensionCallback_MapAddDouble(int32_t mapIndex, const char* key, double value);
int32_t ExtensionCallback_MapAddString(int32_t mapIndex, const char* key, const char* text);
