// The global builtin variables of the current room: which room runs and which comes next, its
// speed and instances, and its own properties (its background slots and views:
// Variable_GlobalRoomSlots.h).
#pragma once

#include <cstdint>

#include "Files/Variable/Variable_GlobalGame.h"

QK_GLOBAL_GETTER(Room);
QK_GLOBAL_SETTER(Room);
QK_GLOBAL_GETTER(RoomFirst);
QK_GLOBAL_GETTER(RoomLast);
QK_GLOBAL_GETTER(InstanceCount);
QK_GLOBAL_GETTER(InstanceId);
QK_GLOBAL_GETTER(RoomSpeed);
QK_GLOBAL_SETTER(RoomSpeed);
QK_GLOBAL_GETTER(ViewCurrent);

// The current room's own properties (read -1, "" for room_caption, without a current room;
// writes are then ignored).
QK_GLOBAL_GETTER(RoomWidth);
QK_GLOBAL_SETTER(RoomWidth);
QK_GLOBAL_GETTER(RoomHeight);
QK_GLOBAL_SETTER(RoomHeight);
QK_GLOBAL_GETTER(RoomCaption);
QK_GLOBAL_SETTER(RoomCaption);
QK_GLOBAL_GETTER(RoomPersistent);
QK_GLOBAL_SETTER(RoomPersistent);
QK_GLOBAL_GETTER(BackgroundColour);
QK_GLOBAL_SETTER(BackgroundColour);
QK_GLOBAL_GETTER(BackgroundShowColour);
QK_GLOBAL_SETTER(BackgroundShowColour);
QK_GLOBAL_GETTER(ViewEnabled);
QK_GLOBAL_SETTER(ViewEnabled);
