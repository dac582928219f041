// The global builtin variables of the game as a whole: its constants, score, lives and health,
// the header's identity, the clock and calendar, the running event, errors, the older games'
// show and caption settings, transitions and the font texture page size.
#pragma once

#include <cstdint>

class CInstance;
struct RValue;

#define QK_GLOBAL_GETTER(name) bool GV_##name(CInstance* self, int32_t arrayIndex, RValue* out)
#define QK_GLOBAL_SETTER(name) bool SV_##name(CInstance* self, int32_t arrayIndex, RValue* value)

QK_GLOBAL_GETTER(DebugMode);
QK_GLOBAL_GETTER(PointerInvalid);
QK_GLOBAL_GETTER(PointerNull);
QK_GLOBAL_GETTER(Undefined);
QK_GLOBAL_GETTER(NaN);
QK_GLOBAL_GETTER(Infinity);
QK_GLOBAL_GETTER(TransitionKind);
QK_GLOBAL_SETTER(TransitionKind);
QK_GLOBAL_GETTER(TransitionSteps);
QK_GLOBAL_SETTER(TransitionSteps);
QK_GLOBAL_GETTER(Score);
QK_GLOBAL_SETTER(Score);
QK_GLOBAL_GETTER(Lives);
QK_GLOBAL_SETTER(Lives);
QK_GLOBAL_GETTER(Health);
QK_GLOBAL_SETTER(Health);
QK_GLOBAL_GETTER(GameId);
QK_GLOBAL_GETTER(GameDisplayName);
QK_GLOBAL_GETTER(GameProjectName);
QK_GLOBAL_GETTER(ShowScore);
QK_GLOBAL_SETTER(ShowScore);
QK_GLOBAL_GETTER(ShowLives);
QK_GLOBAL_SETTER(ShowLives);
QK_GLOBAL_GETTER(ShowHealth);
QK_GLOBAL_SETTER(ShowHealth);
QK_GLOBAL_GETTER(CaptionScore);
QK_GLOBAL_SETTER(CaptionScore);
QK_GLOBAL_GETTER(CaptionLives);
QK_GLOBAL_SETTER(CaptionLives);
QK_GLOBAL_GETTER(CaptionHealth);
QK_GLOBAL_SETTER(CaptionHealth);
QK_GLOBAL_GETTER(Fps);
QK_GLOBAL_GETTER(FpsReal);
QK_GLOBAL_GETTER(CurrentTime);
QK_GLOBAL_GETTER(CurrentYear);
QK_GLOBAL_GETTER(CurrentMonth);
QK_GLOBAL_GETTER(CurrentDay);
QK_GLOBAL_GETTER(CurrentWeekday);
QK_GLOBAL_GETTER(CurrentHour);
QK_GLOBAL_GETTER(CurrentMinute);
QK_GLOBAL_GETTER(CurrentSecond);
QK_GLOBAL_GETTER(EventType);
QK_GLOBAL_GETTER(EventNumber);
QK_GLOBAL_GETTER(EventObject);
QK_GLOBAL_GETTER(EventAction);
QK_GLOBAL_GETTER(ErrorOccurred);
QK_GLOBAL_SETTER(ErrorOccurred);
QK_GLOBAL_GETTER(ErrorLast);
QK_GLOBAL_SETTER(ErrorLast);
QK_GLOBAL_GETTER(ApplicationSurface);
QK_GLOBAL_GETTER(FontTexturePageSize);
QK_GLOBAL_SETTER(FontTexturePageSize);
