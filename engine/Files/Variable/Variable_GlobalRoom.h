// The global builtin variables of the current room: which room runs and which comes next, its
// speed and instances, and its properties, background slots and views.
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

// The room record's own properties, background slots and views: until the room record offers
// them, every one reads as without a current room (-1; "" for room_caption, 0 for
// view_camera) and ignores writes.
QK_GLOBAL_GETTER(RoomPropertyNone);
QK_GLOBAL_SETTER(RoomPropertyNone);
QK_GLOBAL_GETTER(RoomCaption);
QK_GLOBAL_GETTER(ViewCamera);
