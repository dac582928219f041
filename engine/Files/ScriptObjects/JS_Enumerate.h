// Walking the properties of an object: for-in, "keys", "getOwnPropertyNames", "seal",
// "freeze" and "defineProperties" all go through PropertyIterator.
//
// Order: the object's own named properties in the storage order of its variable map, then its
// elements by index ("0", "1", ...) when internal slot 1 holds an element store, then, when
// the walk includes prototypes, the prototypes' properties that no nearer object shadows,
// nearest prototype first. Internal names ("[[...]]") and deleted properties are never yielded.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

class PropertyIterator {
public:
    // Enumerable properties only (mask 1).
    explicit PropertyIterator(QKObjectBase* object);
    // mask 1: enumerable properties only; mask 0: every property.
    PropertyIterator(QKObjectBase* object, int32_t mask);
    ~PropertyIterator();
    PropertyIterator(const PropertyIterator&) = delete;
    PropertyIterator& operator=(const PropertyIterator&) = delete;

    // outName := the next property name as a string value (its old value released); false when
    // the walk is over. Callers read the property's value themselves.
    bool Next(RValue* outName);

    QKObjectBase* m_object;
    int32_t m_state;     // 0 named properties, 1 elements, 2 exhausted
    int32_t m_position;  // next map entry (state 0) or element (state 1)
    int32_t m_mask;
    bool m_walkPrototypes = false;
    bool m_includeInternal = false;
    QKObjectBase* m_origin = nullptr;      // where a prototype walk started; null for the first
    PropertyIterator* m_child = nullptr;   // the walk over the prototype, while it runs

private:
    // The next candidate of this object: its name and a bitwise copy of its value (unset when
    // it has none); false once this object's properties are exhausted.
    bool Step(const char** name, char (&digits)[16], RValue* value);
    bool Yields(const char* name, const RValue* value);
    bool m_prototypesDone = false;
};

// A list of {name, descriptor} pairs collected before any of them is applied.
struct PropertyListNode {
    PropertyListNode* next;
    PropertyListNode* previous;
    RValue name;        // a reference held
    RValue descriptor;  // a reference held
};

struct PropertyList {
    PropertyListNode* head = nullptr;
    PropertyListNode* tail = nullptr;
    int32_t count = 0;

    // Appends copies (references taken) of the name and the descriptor.
    void Add(const RValue* name, const RValue* descriptor);
    // Releases the nodes: mode 1 frees both values and deletes each node; mode 3 frees both
    // values and returns the node memory; mode 2 returns the memory without freeing the values;
    // mode 0 only forgets the nodes (their owner keeps them). Head, tail and count become 0.
    void Clear(int32_t mode);
};
