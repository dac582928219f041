#include "Files/Variable/Variable_GlobalGame.h"

#include <cstring>
#include <ctime>
#include <limits>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Date.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Events.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "Files/Variable/Variable_GlobalState.h"

namespace {

constexpr const char* kDefaultDisplayName = "Made with Tessel: Dadiva";

// A stored caption: unset reads as "".
bool SharedText(RValue* out, const RValue& stored) {
    if (RValue_KindOf(&stored) != KIND_STRING) {
        Variable_SetText(out, "");
        return true;
    }
    RValue_InitUndefined(out);
    RValue_CopyAssign(out, &stored);
    return true;
}

// Stores the value's string, sharing it; a value that is not a string leaves no caption.
void StoreSharedText(RValue& stored, const RValue* value) {
    RValue_Free(&stored);
    RValue_SetUnset(&stored);
    if (RValue_KindOf(value) == KIND_STRING) RValue_CopyAssign(&stored, value);
}

bool CalendarField(RValue* out, int (*field)(const struct tm&)) {
    struct tm now = {};
    if (!Date_CurrentTm(&now)) return Variable_GiveNumber(out, 0);
    return Variable_GiveNumber(out, field(now));
}

}  // namespace

bool GV_DebugMode(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, 1 - (g_GameData.header.debuggerDisabled & 1));
}

bool GV_PointerInvalid(CInstance*, int32_t, RValue* out) {
    Variable_SetPointer(out, reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    return true;
}

bool GV_PointerNull(CInstance*, int32_t, RValue* out) {
    Variable_SetPointer(out, nullptr);
    return true;
}

bool GV_Undefined(CInstance*, int32_t, RValue* out) {
    Variable_SetUndefined(out);
    return true;
}

bool GV_NaN(CInstance*, int32_t, RValue* out) {
    const uint64_t bits = 0xFFF8000000000000ull;
    double nan;
    std::memcpy(&nan, &bits, sizeof nan);
    return Variable_GiveNumber(out, nan);
}

bool GV_Infinity(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, std::numeric_limits<double>::infinity());
}

bool GV_TransitionKind(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().transitionKind);
}

// Room transitions are not drawn: any kind written becomes none.
bool SV_TransitionKind(CInstance*, int32_t, RValue*) {
    Console_Debug().Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
        "SV_TransitionKind() .\n");
    Variable_GlobalValues().transitionKind = 0;
    return true;
}

bool GV_TransitionSteps(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, 0);
}
bool SV_TransitionSteps(CInstance*, int32_t, RValue*) {
    return true;
}

bool GV_Score(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().score);
}

bool SV_Score(CInstance*, int32_t, RValue* value) {
    Variable_GlobalValues().score = Variable_ToInt(value);
    return true;
}

bool GV_Lives(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().lives);
}

bool SV_Lives(CInstance*, int32_t, RValue* value) {
    GlobalGameValues& values = Variable_GlobalValues();
    const int32_t previous = values.lives;
    values.lives = Variable_ToInt(value);
    if (previous > 0 && values.lives < 1) Perform_EventAll(EVENT_OTHER, kEventNoMoreLives);
    return true;
}

bool GV_Health(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().health);
}

bool SV_Health(CInstance*, int32_t, RValue* value) {
    GlobalGameValues& values = Variable_GlobalValues();
    const double previous = values.health;
    values.health = Variable_ToNumber(value);
    if (previous > 0 && values.health <= 0) Perform_EventAll(EVENT_OTHER, kEventNoMoreHealth);
    return true;
}

bool GV_GameId(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, g_GameData.header.gameId);
}

// The header this engine reads carries no display name of its own.
bool GV_GameDisplayName(CInstance*, int32_t, RValue* out) {
    Variable_SetText(out, kDefaultDisplayName);
    return true;
}

bool GV_GameProjectName(CInstance*, int32_t, RValue* out) {
    Variable_SetText(out, g_GameData.header.gameName.c_str());
    return true;
}

bool GV_ShowScore(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().showScore);
}

bool SV_ShowScore(CInstance*, int32_t, RValue* value) {
    Variable_GlobalValues().showScore = Variable_ToFlag(value);
    Variable_GlobalValues().scoreShownSet = true;
    return true;
}

bool GV_ShowLives(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().showLives);
}

bool SV_ShowLives(CInstance*, int32_t, RValue* value) {
    Variable_GlobalValues().showLives = Variable_ToFlag(value);
    return true;
}

bool GV_ShowHealth(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Variable_GlobalValues().showHealth);
}

bool SV_ShowHealth(CInstance*, int32_t, RValue* value) {
    Variable_GlobalValues().showHealth = Variable_ToFlag(value);
    return true;
}

bool GV_CaptionScore(CInstance*, int32_t, RValue* out) {
    return SharedText(out, Variable_GlobalValues().captionScore);
}
bool GV_CaptionLives(CInstance*, int32_t, RValue* out) {
    return SharedText(out, Variable_GlobalValues().captionLives);
}
bool GV_CaptionHealth(CInstance*, int32_t, RValue* out) {
    return SharedText(out, Variable_GlobalValues().captionHealth);
}

bool SV_CaptionScore(CInstance*, int32_t, RValue* value) {
    StoreSharedText(Variable_GlobalValues().captionScore, value);
    return true;
}

bool SV_CaptionLives(CInstance*, int32_t, RValue* value) {
    StoreSharedText(Variable_GlobalValues().captionLives, value);
    return true;
}

bool SV_CaptionHealth(CInstance*, int32_t, RValue* value) {
    StoreSharedText(Variable_GlobalValues().captionHealth, value);
    return true;
}

bool GV_Fps(CInstance*, int32_t, RValue* out) {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return Variable_GiveNumber(out, sources.framesLastSecond != nullptr ? sources.framesLastSecond() : 0);
}

bool GV_FpsReal(CInstance*, int32_t, RValue* out) {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return Variable_GiveNumber(out, sources.realFrameRate != nullptr ? sources.realFrameRate() : 0);
}

bool GV_CurrentTime(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, static_cast<double>(Timing_GetMicroseconds() / 1000));
}

bool GV_CurrentYear(CInstance*, int32_t, RValue* out) {
    return CalendarField(out, [](const struct tm& t) { return t.tm_year + 1900; });
}
bool GV_CurrentMonth(CInstance*, int32_t, RValue* out) {
    return CalendarField(out, [](const struct tm& t) { return t.tm_mon + 1; });
}
bool GV_CurrentDay(CInstance*, int32_t, RValue* out) {
    return CalendarField(out, [](const struct tm& t) { return t.tm_mday; });
}
bool GV_CurrentWeekday(CInstance*, int32_t, RValue* out) {
    return CalendarField(out, [](const struct tm& t) { return t.tm_wday; });
}
bool GV_CurrentHour(CInstance*, int32_t, RValue* out) {
    return CalendarField(out, [](const struct tm& t) { return t.tm_hour; });
}
bool GV_CurrentMinute(CInstance*, int32_t, RValue* out) {
    return CalendarField(out, [](const struct tm& t) { return t.tm_min; });
}
bool GV_CurrentSecond(CInstance*, int32_t, RValue* out) {
    return CalendarField(out, [](const struct tm& t) { return t.tm_sec; });
}

bool GV_EventType(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Event_GetCurrent().type);
}
bool GV_EventNumber(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Event_GetCurrent().number);
}
bool GV_EventObject(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Event_GetCurrent().objectIndex);
}
// Handlers are compiled code, not lists of actions: no action is ever running.
bool GV_EventAction(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, 0);
}

bool GV_ErrorOccurred(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Code_LastErrorFlag() ? 1 : 0);
}

bool SV_ErrorOccurred(CInstance*, int32_t, RValue* value) {
    Code_SetLastErrorFlag(Variable_ToNumber(value) >= 0.5);
    return true;
}

bool GV_ErrorLast(CInstance*, int32_t, RValue* out) {
    Variable_SetText(out, Code_LastErrorText());
    return true;
}

bool SV_ErrorLast(CInstance*, int32_t, RValue* value) {
    const char* text = RValue_GetCString(value);
    Code_SetLastErrorText(text != nullptr ? text : "");
    return true;
}

bool GV_ApplicationSurface(CInstance*, int32_t, RValue* out) {
    const GlobalVariableSources& sources = Variable_GlobalSources();
    return Variable_GiveNumber(out, sources.applicationSurface != nullptr ? sources.applicationSurface() : -1);
}

bool GV_FontTexturePageSize(CInstance*, int32_t, RValue* out) {
    Variable_SetInt64(out, Variable_GlobalValues().fontTexturePageSize);
    return true;
}

bool SV_FontTexturePageSize(CInstance*, int32_t, RValue* value) {
    Variable_GlobalValues().fontTexturePageSize = Real_TruncateToInt64(Variable_ToNumber(value));
    return true;
}
