// Per-event object lists and the collision pair table.
//
// So that a pass touches only objects with a handler, each event (type, number) has the list of
// the object indices whose event map holds a handler for it (own or inherited), in ascending
// index. Lists exist for create, destroy and pre-create (number 0), alarm 0-12, step 0-16,
// keyboard, mouse, other, key press, key release and gesture 0-128, and draw 0-77; collision
// events use the pair table instead. They are rebuilt whole when a room starts and when
// handlers or parents change.
#pragma once

#include <cstdint>

class CObjectTS;

// Empties and rebuilds every list, then the collision pairs.
void Object_BuildEventLists();
// Rebuilds the lists of one event type for the numbers 0 to lastNumber.
void Object_BuildEventList(int32_t type, int32_t lastNumber);
// The objects of an event's list and their count; an event without a list has none.
int32_t Object_EventListCount(int32_t type, int32_t number);
const int32_t* Object_EventList(int32_t type, int32_t number);

// An unordered pair of objects with collision events, stored once.
struct CollisionPair {
    int32_t objectA;
    int32_t objectB;
    CObjectTS* recordA;
    CObjectTS* recordB;
    uint8_t active;
};
// Clears the pairs and marks every object with a collision handler, and its other object, as
// taking part in collision events. The pair table itself is built only when the header's
// function categories include physics (bit 57) or an object uses physics; a pair keeps the
// order in which it was first found (A, the object with the handler, first).
void Object_BuildCollisionPairs();
int32_t Object_CollisionPairCount();
const CollisionPair* Object_GetCollisionPair(int32_t index);
// Drops the pairs naming an object (the object is being deleted).
void Object_ForgetCollisionPairs(int32_t objectIndex);

// Frees every list and the pair table.
void Object_FreeEventLists();
