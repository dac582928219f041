// The global builtin variables of the current room's record: its size, persistence, colour and
// view switch, and its eight background slots and eight views. Slot variables take an array
// index 0-7 (any other index, and none, is slot 0). Without a current room every one reads -1
// (view_camera 0) and ignores writes. Numbers are stored as they are, integer fields rounded,
// flags compared with 0.5.
#pragma once

#include "Files/Variable/Variable_GlobalGame.h"

#define QK_GLOBAL_VARIABLE(name) \
    QK_GLOBAL_GETTER(name);      \
    QK_GLOBAL_SETTER(name)

QK_GLOBAL_VARIABLE(RoomWidth);
QK_GLOBAL_VARIABLE(RoomHeight);
QK_GLOBAL_VARIABLE(RoomPersistent);
QK_GLOBAL_VARIABLE(BackgroundColour);
QK_GLOBAL_VARIABLE(BackgroundShowColour);
QK_GLOBAL_VARIABLE(ViewEnabled);

QK_GLOBAL_VARIABLE(BackgroundVisible);
QK_GLOBAL_VARIABLE(BackgroundForeground);
QK_GLOBAL_VARIABLE(BackgroundIndex);
QK_GLOBAL_VARIABLE(BackgroundX);
QK_GLOBAL_VARIABLE(BackgroundY);
// The size of the slot's background asset; 0 when it does not exist.
QK_GLOBAL_GETTER(BackgroundWidth);
QK_GLOBAL_GETTER(BackgroundHeight);
QK_GLOBAL_VARIABLE(BackgroundHtiled);
QK_GLOBAL_VARIABLE(BackgroundVtiled);
QK_GLOBAL_VARIABLE(BackgroundXscale);
QK_GLOBAL_VARIABLE(BackgroundYscale);
QK_GLOBAL_VARIABLE(BackgroundHspeed);
QK_GLOBAL_VARIABLE(BackgroundVspeed);
QK_GLOBAL_VARIABLE(BackgroundBlend);
QK_GLOBAL_VARIABLE(BackgroundAlpha);

QK_GLOBAL_VARIABLE(ViewVisible);
QK_GLOBAL_VARIABLE(ViewXview);
QK_GLOBAL_VARIABLE(ViewYview);
QK_GLOBAL_VARIABLE(ViewWview);
QK_GLOBAL_VARIABLE(ViewHview);
QK_GLOBAL_VARIABLE(ViewXport);
QK_GLOBAL_VARIABLE(ViewYport);
QK_GLOBAL_VARIABLE(ViewWport);
QK_GLOBAL_VARIABLE(ViewHport);
QK_GLOBAL_VARIABLE(ViewAngle);
QK_GLOBAL_VARIABLE(ViewHborder);
QK_GLOBAL_VARIABLE(ViewVborder);
QK_GLOBAL_VARIABLE(ViewHspeed);
QK_GLOBAL_VARIABLE(ViewVspeed);
QK_GLOBAL_VARIABLE(ViewObject);
QK_GLOBAL_VARIABLE(ViewSurfaceId);
QK_GLOBAL_VARIABLE(ViewCamera);

#undef QK_GLOBAL_VARIABLE
