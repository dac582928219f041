#include "Files/Variable/Variable_GlobalState.h"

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

template <typename T>
void KeepOrReplace(T& installed, T given) {
    if (given != nullptr) installed = given;
}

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
    KeepOrReplace(g_Sources.currentRoom, sources.currentRoom);
    KeepOrReplace(g_Sources.roomExists, sources.roomExists);
    KeepOrReplace(g_Sources.roomFirst, sources.roomFirst);
    KeepOrReplace(g_Sources.roomLast, sources.roomLast);
    KeepOrReplace(g_Sources.currentRoomSpeed, sources.currentRoomSpeed);
    KeepOrReplace(g_Sources.framesLastSecond, sources.framesLastSecond);
    KeepOrReplace(g_Sources.realFrameRate, sources.realFrameRate);
    KeepOrReplace(g_Sources.applicationSurface, sources.applicationSurface);
    KeepOrReplace(g_Sources.mouseRoomX, sources.mouseRoomX);
    KeepOrReplace(g_Sources.mouseRoomY, sources.mouseRoomY);
}

void Variable_ClearGlobalSources() {
    g_Sources = GlobalVariableSources{};
}

const GlobalVariableSources& Variable_GlobalSources() {
    return g_Sources;
}
