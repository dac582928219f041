// The global builtin variables of the current room: which room runs and which comes next, its
// speed, instances and caption.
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

// The current room's caption ("" without a current room; writes then ignored). Its other
// properties, background slots and views: Variable_GlobalRoomSlots.h.
QK_GLOBAL_GETTER(RoomCaption);
QK_GLOBAL_SETTER(RoomCaption);
