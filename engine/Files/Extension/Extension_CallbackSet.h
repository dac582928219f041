/* The entry points the engine hands to a library's "RegisterCallbacks" function, as plain C so
 * that libraries can include this header alone. Libraries call them from any thread: each takes
 * the engine's locks, checks its map handle and texts, and answers 0 (or -1 for a new map) when
 * they are not valid. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One key of a new map: the value is the text when it is not null, else the number. */
typedef struct ExtensionMapTriple {
    const char* key;
    double real;
    const char* text;
} ExtensionMapTriple;

/* Posts an asynchronous event (eventNumber) carrying the map; the game's handlers see it at the
 * next asynchronous pass and the map is destroyed afterwards. */
typedef void (*ExtensionPostMapEventFn)(int32_t mapIndex, int32_t eventNumber);
/* A new map from count triples, or -1 when count or a key is not valid. */
typedef int32_t (*ExtensionMapCreateFn)(int32_t count, const ExtensionMapTriple* triples);
/* 1 when the value was added, 0 for an unknown map or a null key. */
typedef int32_t (*ExtensionMapAddDoubleFn)(int32_t mapIndex, const char* key, double value);
typedef int32_t (*ExtensionMapAddStringFn)(int32_t mapIndex, const char* key, const char* text);

typedef void (*ExtensionRegisterCallbacksFn)(ExtensionPostMapEventFn postMapEvent, ExtensionMapCreateFn mapCreate,
                                             ExtensionMapAddDoubleFn mapAddDouble,
                                             ExtensionMapAddStringFn mapAddString);

#ifdef __cplusplus
}
#endif
