#include "Files/Variable/Variable_GlobalRoom.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kInactiveFlags = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED;

bool IsActive(const CInstance* instance) {
    return (instance->m_instanceFlags & kInactiveFlags) == 0;
}

// The i-th active instance of the current room in list order, or null.
CInstance* ActiveInstanceAt(int32_t position) {
    if (g_RunRoom == nullptr || position < 0) return nullptr;
    for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;
         instance = instance->m_next) {
        if (!IsActive(instance)) continue;
        if (position-- == 0) return instance;
    }
    return nullptr;
}

// Version-2 games keep their speed in the game's frame timer; older ones in the room.
bool SpeedInFrameTimer() {
    return g_GameData.header.version2;
}

int32_t* CurrentRoomSpeedField() {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return sources.currentRoomSpeed != nullptr ? sources.currentRoomSpeed() : nullptr;
}

}  // namespace

bool GV_Room(CInstance*, int32_t, RValue* out) {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return Variable_GiveNumber(out, sources.currentRoom != nullptr ? sources.currentRoom() : -1);
}

// Asks for the room change that the frame carries out after the step. A number naming no
// room stops the game.
bool SV_Room(CInstance*, int32_t, RValue* value) {
    const int32_t room = Variable_ToInt(value);
    const GlobalVariableSources& sources = Variable_GlobalSources();
    if (sources.roomExists == nullptr || !sources.roomExists(room)) {
        Run_SetPendingRoom(kRoomAbort);
        Code_Error("Unexisting room number: %d", room);
        return false;
    }
    Run_SetPendingRoom(room);
    Variable_GlobalValues().transitionKind = 0;
    return true;
}

bool GV_RoomFirst(CInstance*, int32_t, RValue* out) {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return Variable_GiveNumber(out, sources.roomFirst != nullptr ? sources.roomFirst() : -1);
}

bool GV_RoomLast(CInstance*, int32_t, RValue* out) {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return Variable_GiveNumber(out, sources.roomLast != nullptr ? sources.roomLast() : -1);
}

bool GV_InstanceCount(CInstance*, int32_t, RValue* out) {
    int32_t count = 0;
    if (g_RunRoom != nullptr) {
        for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;
             instance = instance->m_next) {
            if (IsActive(instance)) ++count;
        }
    }
    return Variable_GiveNumber(out, count);
}

bool GV_InstanceId(CInstance*, int32_t arrayIndex, RValue* out) {
    const CInstance* instance = ActiveInstanceAt(arrayIndex);
    return Variable_GiveNumber(out, instance != nullptr ? instance->m_id : -4);
}

bool GV_RoomSpeed(CInstance*, int32_t, RValue* out) {
    if (SpeedInFrameTimer()) return Variable_GiveNumber(out, FrameTimer_Game().GetFPS());
    const int32_t* speed = CurrentRoomSpeedField();
    return Variable_GiveNumber(out, speed != nullptr ? *speed : -1);
}

bool SV_RoomSpeed(CInstance*, int32_t, RValue* value) {
    const double number = Variable_ToNumber(value);
    if (Variable_RoundToInt(number) < 1) {
        Code_Error("Trying to set the room speed to a value <= 0.");
        return false;
    }
    if (SpeedInFrameTimer()) {
        FrameTimer_Game().SetFPS(number);
        return true;
    }
    if (int32_t* speed = CurrentRoomSpeedField()) *speed = Real_TruncateToInt32(number);
    return true;
}

bool GV_ViewCurrent(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().viewCurrent);
}

// The caption is the one room property that is a string: "" without a current room.
bool GV_RoomCaption(CInstance*, int32_t, RValue* out) {
    Variable_SetText(out, g_RunRoom != nullptr ? g_RunRoom->m_caption : nullptr);
    return true;
}
bool SV_RoomCaption(CInstance*, int32_t, RValue* value) {
    if (g_RunRoom == nullptr) return true;
    const char* text = RValue_GetCString(value);
    QK_FREE(g_RunRoom->m_caption);
    g_RunRoom->m_caption = text != nullptr ? QKStrDup(text) : nullptr;
    return true;
}
