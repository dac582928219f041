// What the room does to one instance as it enters and leaves the room.
#pragma once

#include <cstdint>

#include "Files/Room/Room_Main.h"

// A new instance of an object at (x, y) with the given id, set up from its object.
CInstance* Room_ConstructInstance(float x, float y, int32_t id, int32_t objectIndex);
// A blank instance (no object set-up), for copies.
CInstance* Room_ConstructBlankInstance(int32_t id);
// A copy of an instance (same id, state, variables and codes), joining its object's instance
// lists when asked.
CInstance* Room_CopyInstance(const CInstance* source, bool joinObjectLists);
// The transform setters: each marks the bounding box out of date.
void Room_SetInstanceScale(CInstance* instance, float xscale, float yscale);
void Room_SetInstanceAngle(CInstance* instance, float angle);
// Takes an instance out of the frame step's pending lists, the spatial index and its object's
// instance lists.
void Room_UnlinkInstanceFromRoom(CInstance* instance, CRoom* room);
// True when the instance is in one of the room's two lists.
bool Room_HoldsInstance(const CRoom* room, const CInstance* instance);
