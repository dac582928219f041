// What the value runtime asks of collected objects (structs, methods, instances) held by kind-6
// values. The object model (Platform/QKObjectBase) defines the table with its routines; with a
// routine set to null, no object is a method and rendering an object appends nothing.
#pragma once

struct QKObjectBase;
struct RValue;

struct ObjectValueHooks {
    // True when the object is a method value (its kind text is "method", else "struct").
    bool (*isMethod)(const QKObjectBase* object);
    // Reads the object's "toString" variable (own, then prototype) and, when it is callable,
    // calls it with the object as self and no arguments, writing the call's result into result
    // (which arrives undefined). Leaves result undefined when there is nothing to call.
    void (*callToString)(QKObjectBase* object, RValue* result);
};

extern ObjectValueHooks g_ObjectValueHooks;
