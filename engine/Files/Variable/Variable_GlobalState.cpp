#include "Files/Variable/Variable_GlobalState.h"

#include "Files/Base/Base_InstalledRoutines.h"
#include "Files/Code/Code_String.h"

namespace {

GlobalGameValues& Values() {
    static GlobalGameValues values = [] {
        GlobalGameValues fresh;
        RValue_SetUnset(&fresh.captionScore);
        RValue_SetUnset(&fresh.captionLives);
        RValue_SetUnset(&fresh.captionHealth);
        return fresh;
    }();
    return values;
}

GlobalVariableSources g_Sources;

}  // namespace

GlobalGameValues& Variable_GlobalValues() {
    return Values();
}

void Variable_InitGlobalValues() {
    GlobalGameValues& values = Values();
    RValue_Free(&values.captionScore);
    RValue_Free(&values.captionLives);
    RValue_Free(&values.captionHealth);
    values = GlobalGameValues{};
    RValue_SetUnset(&values.captionScore);
    RValue_SetUnset(&values.captionLives);
    RValue_InitUndefined(&values.captionHealth);
    RValue_InitString(&values.captionHealth, "Health: ");
}

void Variable_SetGlobalSources(const GlobalVariableSources& sources) {
    Routine_KeepUnlessGiven(g_Sources.currentRoom, sources.currentRoom);
    Routine_KeepUnlessGiven(g_Sources.roomExists, sources.roomExists);
    Routine_KeepUnlessGiven(g_Sources.roomFirst, sources.roomFirst);
    Routine_KeepUnlessGiven(g_Sources.roomLast, sources.roomLast);
    Routine_KeepUnlessGiven(g_Sources.currentRoomSpeed, sources.currentRoomSpeed);
    Routine_KeepUnlessGiven(g_Sources.framesLastSecond, sources.framesLastSecond);
    Routine_KeepUnlessGiven(g_Sources.realFrameRate, sources.realFrameRate);
    Routine_KeepUnlessGiven(g_Sources.applicationSurface, sources.applicationSurface);
    Routine_KeepUnlessGiven(g_Sources.mouseRoomX, sources.mouseRoomX);
    Routine_KeepUnlessGiven(g_Sources.mouseRoomY, sources.mouseRoomY);
}

void Variable_ClearGlobalSources() {
    g_Sources = GlobalVariableSources{};
}

const GlobalVariableSources& Variable_GlobalSources() {
    return g_Sources;
}
