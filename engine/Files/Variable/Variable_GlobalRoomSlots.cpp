#include "Files/Variable/Variable_GlobalRoomSlots.h"

#include "Files/Room/Room_Main.h"
#include "Files/Variable/Variable_GlobalConventions.h"

namespace {

CRoom* CurrentRoom(int32_t) {
    return g_RunRoom;
}

RoomBackground* BackgroundSlot(int32_t arrayIndex) {
    if (g_RunRoom == nullptr) return nullptr;
    return g_RunRoom->m_backgrounds[Variable_SlotIndex(arrayIndex, ROOM_BACKGROUND_SLOTS)];
}

RoomView* ViewSlot(int32_t arrayIndex) {
    if (g_RunRoom == nullptr) return nullptr;
    return g_RunRoom->m_views[Variable_SlotIndex(arrayIndex, ROOM_VIEW_SLOTS)];
}

double AsNumber(bool value) {
    return value ? 1.0 : 0.0;
}
double AsNumber(int32_t value) {
    return value;
}
double AsNumber(float value) {
    return value;
}
double AsNumber(uint32_t value) {
    return value;
}

// The field's type picks the conversion: numbers as they are, integers rounded, flags.
void Store(float& field, const RValue* value) {
    field = static_cast<float>(Variable_ToNumber(value));
}
void Store(int32_t& field, const RValue* value) {
    field = Variable_ToInt(value);
}
void Store(bool& field, const RValue* value) {
    field = Variable_ToFlag(value);
}
void Store(uint32_t& field, const RValue* value) {
    field = static_cast<uint32_t>(Variable_ToInt(value));
}

bool AssetSize(int32_t arrayIndex, bool width, RValue* out) {
    const RoomBackground* slot = BackgroundSlot(arrayIndex);
    if (slot == nullptr) {
        Variable_SetNumber(out, -1);
        return true;
    }
    int32_t assetWidth = 0, assetHeight = 0;
    const RoomServices& services = Room_Services();
    if (services.backgroundSize == nullptr ||
        !services.backgroundSize(slot->background, &assetWidth, &assetHeight)) {
        assetWidth = assetHeight = 0;
    }
    Variable_SetNumber(out, width ? assetWidth : assetHeight);
    return true;
}

}  // namespace

#define QK_SLOT_VARIABLE(name, Slot, field)                                    \
    bool GV_##name(CInstance*, int32_t arrayIndex, RValue* out) {              \
        const auto* slot = Slot(arrayIndex);                                   \
        Variable_SetNumber(out, slot != nullptr ? AsNumber(slot->field) : -1); \
        return true;                                                           \
    }                                                                          \
    bool SV_##name(CInstance*, int32_t arrayIndex, RValue* value) {            \
        if (auto* slot = Slot(arrayIndex)) Store(slot->field, value);          \
        return true;                                                           \
    }

QK_SLOT_VARIABLE(RoomWidth, CurrentRoom, m_width)
QK_SLOT_VARIABLE(RoomHeight, CurrentRoom, m_height)
QK_SLOT_VARIABLE(RoomPersistent, CurrentRoom, m_persistent)
QK_SLOT_VARIABLE(BackgroundColour, CurrentRoom, m_colour)
QK_SLOT_VARIABLE(BackgroundShowColour, CurrentRoom, m_showColour)
QK_SLOT_VARIABLE(ViewEnabled, CurrentRoom, m_enableViews)

QK_SLOT_VARIABLE(BackgroundVisible, BackgroundSlot, visible)
QK_SLOT_VARIABLE(BackgroundForeground, BackgroundSlot, foreground)
QK_SLOT_VARIABLE(BackgroundIndex, BackgroundSlot, background)
QK_SLOT_VARIABLE(BackgroundX, BackgroundSlot, x)
QK_SLOT_VARIABLE(BackgroundY, BackgroundSlot, y)
QK_SLOT_VARIABLE(BackgroundHtiled, BackgroundSlot, htiled)
QK_SLOT_VARIABLE(BackgroundVtiled, BackgroundSlot, vtiled)
QK_SLOT_VARIABLE(BackgroundXscale, BackgroundSlot, xscale)
QK_SLOT_VARIABLE(BackgroundYscale, BackgroundSlot, yscale)
QK_SLOT_VARIABLE(BackgroundHspeed, BackgroundSlot, hspeed)
QK_SLOT_VARIABLE(BackgroundVspeed, BackgroundSlot, vspeed)
QK_SLOT_VARIABLE(BackgroundBlend, BackgroundSlot, blend)
QK_SLOT_VARIABLE(BackgroundAlpha, BackgroundSlot, alpha)

QK_SLOT_VARIABLE(ViewVisible, ViewSlot, visible)
QK_SLOT_VARIABLE(ViewXview, ViewSlot, viewX)
QK_SLOT_VARIABLE(ViewYview, ViewSlot, viewY)
QK_SLOT_VARIABLE(ViewWview, ViewSlot, viewWidth)
QK_SLOT_VARIABLE(ViewHview, ViewSlot, viewHeight)
QK_SLOT_VARIABLE(ViewXport, ViewSlot, portX)
QK_SLOT_VARIABLE(ViewYport, ViewSlot, portY)
QK_SLOT_VARIABLE(ViewWport, ViewSlot, portWidth)
QK_SLOT_VARIABLE(ViewHport, ViewSlot, portHeight)
QK_SLOT_VARIABLE(ViewAngle, ViewSlot, angle)
QK_SLOT_VARIABLE(ViewHborder, ViewSlot, hborder)
QK_SLOT_VARIABLE(ViewVborder, ViewSlot, vborder)
QK_SLOT_VARIABLE(ViewHspeed, ViewSlot, hspeed)
QK_SLOT_VARIABLE(ViewVspeed, ViewSlot, vspeed)
QK_SLOT_VARIABLE(ViewObject, ViewSlot, object)
QK_SLOT_VARIABLE(ViewSurfaceId, ViewSlot, surface)

#undef QK_SLOT_VARIABLE

bool GV_BackgroundWidth(CInstance*, int32_t arrayIndex, RValue* out) {
    return AssetSize(arrayIndex, true, out);
}
bool GV_BackgroundHeight(CInstance*, int32_t arrayIndex, RValue* out) {
    return AssetSize(arrayIndex, false, out);
}

bool GV_ViewCamera(CInstance*, int32_t arrayIndex, RValue* out) {
    const RoomView* view = ViewSlot(arrayIndex);
    Variable_SetNumber(out, view != nullptr ? view->camera : 0);
    return true;
}
bool SV_ViewCamera(CInstance*, int32_t arrayIndex, RValue* value) {
    if (RoomView* view = ViewSlot(arrayIndex)) view->camera = Variable_ToInt(value);
    return true;
}
