// What the room does to one instance as it enters and leaves the room.
#pragma once

#include "Files/Room/Room_Main.h"

// True when the instance is in one of the room's two lists.
bool Room_HoldsInstance(const CRoom* room, const CInstance* instance);
// Throws the spatial index away: no instance of the room is in it any more.
void Room_DropSpatialIndex(CRoom* room);
// Enters the room's active instances into the (emptied) spatial index again.
void Room_RebuildSpatialIndex(CRoom* room);
