#include "Files/IO/IO_Gesture.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/IO/IO_GestureInternal.h"
#include "Files/IO/IO_Header.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/CInstance.h"
#include "Win32/Win32_OsServices.h"

namespace {

constexpr int32_t kGestureDevices = kIOMouseDevices;
constexpr size_t kGestureSamples = 64;
constexpr int32_t kGestureLastNumber = 12;
constexpr int32_t kGestureGlobalBase = 64;
constexpr double kGestureDegreesToRadians = 0.017453292519943295;

struct GestureEvent {
    int32_t number;
    int32_t map;
    std::vector<int32_t> instances;
};

struct GestureState {
    GestureSettings settings;
    std::list<std::unique_ptr<CGesture>> active;
    std::list<TouchPoint> touches;
    std::vector<GestureEvent> pending;
    int32_t nextGestureId = 0;
    int32_t nextTouchId = 0;
    int32_t eventData = -1;
    int known = -1;  // -1: not counted yet, else 0 or 1
    float dpiX = 96.0f, dpiY = 96.0f;
};

GestureState g_Gesture;

void GestureFreePendingMaps() {
    if (g_Gesture.pending.empty()) return;
    DsMutexHold hold;
    for (const GestureEvent& event : g_Gesture.pending) DS_MapDestroyById(event.map);
    g_Gesture.pending.clear();
}

void GestureAddSample(TouchPoint& touch, int64_t now, int32_t x, int32_t y) {
    GestureSample sample;
    sample.time = now;
    sample.x = x;
    sample.y = y;
    sample.inchX = float(x) / g_Gesture.dpiX;
    sample.inchY = float(y) / g_Gesture.dpiY;
    if (!touch.samples.empty() && now > touch.samples.back().time) {
        const GestureSample& before = touch.samples.back();
        const float seconds = float(now - before.time) / 1e6f;
        sample.velocityX = (sample.inchX - before.inchX) / seconds;
        sample.velocityY = (sample.inchY - before.inchY) / seconds;
    }
    if (touch.samples.size() == kGestureSamples) touch.samples.pop_front();
    touch.samples.push_back(sample);
}

bool GestureTouchOfDevice(int32_t device) {
    return std::any_of(g_Gesture.touches.begin(), g_Gesture.touches.end(),
                       [device](const TouchPoint& touch) { return touch.device == device; });
}

void Touch_Update(int64_t now) {
    for (auto it = g_Gesture.touches.begin(); it != g_Gesture.touches.end();) {
        if (it->ended) {
            it = g_Gesture.touches.erase(it);
            continue;
        }
        if (GestureDevice_Touching(it->device)) {
            int32_t x = 0, y = 0;
            GestureDevice_Position(it->device, x, y);
            GestureAddSample(*it, now, x, y);
        } else {
            it->endTime = now;
            it->ended = true;
        }
        ++it;
    }
    for (int32_t device = 0; device < kGestureDevices; ++device) {
        if (!GestureDevice_Touching(device) || GestureTouchOfDevice(device)) continue;
        TouchPoint& touch = g_Gesture.touches.emplace_back();
        touch.device = device;
        touch.id = g_Gesture.nextTouchId++;
        int32_t x = 0, y = 0;
        GestureDevice_Position(device, x, y);
        GestureAddSample(touch, now, x, y);
        touch.first = touch.samples.back();
    }
}

void Gesture_StartNew(int64_t now) {
    for (int32_t device = 0; device < kGestureDevices; ++device) {
        if (!GestureDevice_Touching(device)) continue;
        const bool used = std::any_of(g_Gesture.active.begin(), g_Gesture.active.end(),
                                      [device](const auto& gesture) { return gesture->UsesDevice(device); });
        if (used) continue;
        int32_t x = 0, y = 0;
        GestureDevice_Position(device, x, y);
        Gesture_Add(Gesture_MakeUnknown(device, now, x, y));
    }
}

// The pair rules both two-finger detectors share: no gesture of the kind on both touches, and
// no two-finger gesture on exactly one of them.
bool GesturePairFree(const TouchPoint& a, const TouchPoint& b, bool (*isKind)(const CGesture&)) {
    for (const auto& gesture : g_Gesture.active) {
        const bool usesA = gesture->UsesTouch(a.id), usesB = gesture->UsesTouch(b.id);
        if (isKind(*gesture) && usesA && usesB) return false;
        if (gesture->FingerCount() == 2 && usesA != usesB) return false;
    }
    return true;
}

struct GestureVector {
    float x, y;
    float Length() const { return std::hypot(x, y); }
};

GestureVector GestureDisplacement(const TouchPoint& touch) {
    return {touch.samples.back().inchX - touch.first.inchX, touch.samples.back().inchY - touch.first.inchY};
}

bool GesturePinchStarts(const TouchPoint& a, const TouchPoint& b) {
    const GestureSettings& s = g_Gesture.settings;
    const GestureVector dA = GestureDisplacement(a), dB = GestureDisplacement(b);
    const float lengthA = dA.Length(), lengthB = dB.Length();
    if (lengthA <= s.pinchDistance && lengthB <= s.pinchDistance) return false;
    GestureVector u{b.samples.back().inchX - a.samples.back().inchX, b.samples.back().inchY - a.samples.back().inchY};
    const float between = u.Length();
    u = between > 0 ? GestureVector{u.x / between, u.y / between} : GestureVector{0, 0};
    const float cosT = std::cos(s.pinchAngleTowards * kGestureDegreesToRadians);
    const float cosA = std::cos(s.pinchAngleAway * kGestureDegreesToRadians);
    const float cosO = std::cos(s.pinchOpposedAngle * kGestureDegreesToRadians);
    const GestureVector ua = lengthA > 0 ? GestureVector{dA.x / lengthA, dA.y / lengthA} : GestureVector{0, 0};
    const GestureVector ub = lengthB > 0 ? GestureVector{dB.x / lengthB, dB.y / lengthB} : GestureVector{0, 0};
    const float aDotU = ua.x * u.x + ua.y * u.y, bDotU = ub.x * u.x + ub.y * u.y;
    const bool aTowards = aDotU > cosT, aAway = aDotU < -cosA;
    const bool bTowards = -bDotU > cosT, bAway = -bDotU < -cosA;
    const bool aMoved = lengthA >= 0.001f, bMoved = lengthB >= 0.001f;
    if (aMoved || !bMoved) {
        if (!bMoved) return aTowards || aAway;
        const bool opposed = ua.x * ub.x + ua.y * ub.y < -cosO;
        return opposed && (aTowards || aAway || bTowards || bAway);
    }
    return bTowards || bAway;
}

double GestureSampleAngle(const GestureSample& a, const GestureSample& b) {
    const double dx = b.inchX - a.inchX, dy = b.inchY - a.inchY;
    const double length = std::hypot(dx, dy);
    if (length == 0) return 0;
    const double angle = std::acos(dy / length);
    return dx < 0 ? 2 * M_PI - angle : angle;
}

// Walks both touches' samples back in time (always stepping the newer one) summing the angle
// changes until both are older than the rotate time, stopping where the sum changes sign.
bool GestureRotateStarts(const TouchPoint& a, const TouchPoint& b, int64_t now) {
    const int64_t since = now - g_Gesture.settings.rotateTime;
    size_t ia = a.samples.size(), ib = b.samples.size();
    if (ia == 0 || ib == 0) return false;
    --ia;
    --ib;
    double previous = GestureSampleAngle(a.samples[ia], b.samples[ib]);
    double sum = 0;
    bool reachedBack = false;
    while (true) {
        if (a.samples[ia].time < since && b.samples[ib].time < since) {
            reachedBack = true;
            break;
        }
        const int64_t ta = a.samples[ia].time, tb = b.samples[ib].time;
        const bool stepA = ta >= tb && ia > 0, stepB = tb >= ta && ib > 0;
        if (!stepA && !stepB) break;
        if (stepA) --ia;
        if (stepB) --ib;
        const double angle = GestureSampleAngle(a.samples[ia], b.samples[ib]);
        double change = previous - angle;
        if (change > M_PI) change -= 2 * M_PI;
        if (change < -M_PI) change += 2 * M_PI;
        previous = angle;
        const double next = sum + change;
        if ((sum > 0 && next < 0) || (sum < 0 && next > 0)) break;
        sum = next;
    }
    return reachedBack && std::fabs(sum) > g_Gesture.settings.rotateAngle * kGestureDegreesToRadians;
}

template <typename Starts>
void GestureDetectPairs(bool (*isKind)(const CGesture&), Starts starts,
                        std::unique_ptr<CGesture> (*make)(int32_t, int32_t, int64_t), int64_t now) {
    for (auto a = g_Gesture.touches.begin(); a != g_Gesture.touches.end(); ++a) {
        for (auto b = std::next(a); b != g_Gesture.touches.end(); ++b) {
            if (a->ended || b->ended || a->samples.empty() || b->samples.empty()) continue;
            if (!GesturePairFree(*a, *b, isKind)) continue;
            if (starts(*a, *b)) Gesture_Add(make(a->id, b->id, now));
        }
    }
}

bool GestureInstanceLive(const CInstance* instance) {
    return instance != nullptr && (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) == 0;
}

// Visits the instances of the objects listed for gesture event `number`.
template <typename Visit>
void GestureVisitListed(int32_t number, Visit visit) {
    for (int32_t i = 0; i < Object_EventListCount(EVENT_GESTURE, number); ++i) {
        const CObjectTS* record = Object_FindByIndex(Object_EventList(EVENT_GESTURE, number)[i]);
        if (record == nullptr) continue;
        const ObjectListWalk walk;
        for (ObjectInstanceNode* node = record->m_instances.first; node != nullptr; node = node->next) {
            if (node->instance != nullptr) visit(node->instance);
        }
    }
}

void Gesture_DispatchEvents() {
    for (const GestureEvent& event : g_Gesture.pending) {
        const int64_t pass = Event_BeginPass();
        g_Gesture.eventData = event.map;
        for (int32_t id : event.instances) {
            CInstance* instance = Instance_FindByID(id);
            if (!GestureInstanceLive(instance) || Event_CreatedDuringPass(instance, pass) || instance->m_object == nullptr ||
                !instance->m_object->HasEvent(EVENT_GESTURE, event.number)) {
                continue;
            }
            Perform_Event(instance, instance, EVENT_GESTURE, event.number);
        }
        const int32_t global = kGestureGlobalBase + event.number;
        GestureVisitListed(global, [global, pass](CInstance* instance) {
            if (GestureInstanceLive(instance) && !Event_CreatedDuringPass(instance, pass)) {
                Perform_Event(instance, instance, EVENT_GESTURE, global);
            }
        });
        g_Gesture.eventData = -1;
    }
}

}  // namespace

GestureSettings& Gesture_Settings() { return g_Gesture.settings; }

bool GestureDevice_Touching(int32_t device) { return IO_ButtonDown(1, device); }

void GestureDevice_Position(int32_t device, int32_t& x, int32_t& y) {
    x = IO_GetDeviceMouseRawX(device);
    y = IO_GetDeviceMouseRawY(device);
}

float Gesture_DpiX() { return g_Gesture.dpiX; }
float Gesture_DpiY() { return g_Gesture.dpiY; }

TouchPoint* GestureTouch_Find(int32_t touchId) {
    for (TouchPoint& touch : g_Gesture.touches) {
        if (touch.id == touchId) return &touch;
    }
    return nullptr;
}

const GestureSample* GestureTouch_Latest(int32_t touchId, bool* ended) {
    const TouchPoint* touch = GestureTouch_Find(touchId);
    *ended = touch == nullptr || touch->ended;
    return touch != nullptr && !touch->samples.empty() ? &touch->samples.back() : nullptr;
}

void Gesture_Add(std::unique_ptr<CGesture> gesture) { g_Gesture.active.push_back(std::move(gesture)); }

int32_t Gesture_NextId() { return g_Gesture.nextGestureId++; }

void Gesture_PostEvent(int32_t number, int32_t map, const std::vector<int32_t>& instances) {
    g_Gesture.pending.push_back({number, map, instances});
}

void Gesture_CollectInstances(int32_t number, int32_t x, int32_t y, std::vector<int32_t>& list, bool append) {
    if (!append) list.clear();
    const RoomPoint room = Window_ScreenToRoom(Window_CurrentGeometry(), x, y);
    GestureVisitListed(number, [&](CInstance* instance) {
        if (!instance->CollidePoint(float(room.x), float(room.y), true)) return;
        if (append && std::find(list.begin(), list.end(), instance->m_id) != list.end()) return;
        list.push_back(instance->m_id);
    });
}

bool Gesture_HasEvents() {
    if (g_Gesture.known < 0) {
        g_Gesture.known = 0;
        for (int32_t number = 0; number <= kGestureLastNumber; ++number) {
            if (Object_EventListCount(EVENT_GESTURE, number) > 0 ||
                Object_EventListCount(EVENT_GESTURE, kGestureGlobalBase + number) > 0) {
                g_Gesture.known = 1;
            }
        }
    }
    return g_Gesture.known == 1;
}

void Gesture_Frame() {
    if (!Header_LastReadVersion2() || !Gesture_HasEvents()) return;
    GestureFreePendingMaps();
    g_Gesture.dpiX = float(Display_GetDpiX());
    g_Gesture.dpiY = float(Display_GetDpiY());
    const int64_t now = Timing_GetMicroseconds();
    Touch_Update(now);
    // Gestures made during the walk join its end and are processed in the same pass.
    for (auto& gesture : g_Gesture.active) {
        gesture->Process(now);
        gesture->lastTime = now;
    }
    Gesture_DispatchEvents();
    g_Gesture.active.remove_if([](const auto& gesture) { return gesture->state == -1; });
    Gesture_StartNew(now);
    GestureDetectPairs(Gesture_IsPinch, GesturePinchStarts, Gesture_MakePinch, now);
    GestureDetectPairs(
        Gesture_IsRotate, [now](const TouchPoint& a, const TouchPoint& b) { return GestureRotateStarts(a, b, now); },
        Gesture_MakeRotate, now);
}

int32_t Gesture_CurrentEventData() { return g_Gesture.eventData; }

void Gesture_Reset() {
    GestureFreePendingMaps();
    g_Gesture.active.clear();
    g_Gesture.touches.clear();
    g_Gesture.eventData = -1;
    g_Gesture.known = -1;
}

int32_t Gesture_ActiveCount() { return int32_t(g_Gesture.active.size()); }
int32_t Gesture_TouchPointCount() { return int32_t(g_Gesture.touches.size()); }

namespace {

constexpr double kGestureMicroseconds = 1000000.0;

int64_t GestureSecondsArgument(int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    return static_cast<int64_t>(QKGetReal(a.Values(), 0) * kGestureMicroseconds);
}

float GestureFloatArgument(int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    return QKGetFloat(a.Values(), 0);
}

template <int64_t GestureSettings::*Field>
QK_BUILTIN(F_GestureSetTime) {
    g_Gesture.settings.*Field = GestureSecondsArgument(argc, args);
}
template <int64_t GestureSettings::*Field>
QK_BUILTIN(F_GestureGetTime) {
    Builtin_ReturnReal(result, double(g_Gesture.settings.*Field) / kGestureMicroseconds);
}
template <float GestureSettings::*Field>
QK_BUILTIN(F_GestureSetFloat) {
    g_Gesture.settings.*Field = GestureFloatArgument(argc, args);
}
template <float GestureSettings::*Field>
QK_BUILTIN(F_GestureGetFloat) {
    Builtin_ReturnReal(result, g_Gesture.settings.*Field);
}

QK_BUILTIN(F_gesture_tap_count) {
    CBuiltinArgs<1> a(argc, args);
    g_Gesture.settings.tapCount = QKGetBool(a.Values(), 0);
}
QK_BUILTIN(F_gesture_get_tap_count) { Builtin_ReturnReal(result, g_Gesture.settings.tapCount ? 1.0 : 0.0); }

const BuiltinTableEntry kGestureBuiltins[] = {
    {"gesture_drag_time", F_GestureSetTime<&GestureSettings::dragTime>, 1},
    {"gesture_drag_distance", F_GestureSetFloat<&GestureSettings::dragDistance>, 1},
    {"gesture_flick_speed", F_GestureSetFloat<&GestureSettings::flickSpeed>, 1},
    {"gesture_double_tap_time", F_GestureSetTime<&GestureSettings::doubleTapTime>, 1},
    {"gesture_double_tap_distance", F_GestureSetFloat<&GestureSettings::doubleTapDistance>, 1},
    {"gesture_pinch_distance", F_GestureSetFloat<&GestureSettings::pinchDistance>, 1},
    {"gesture_pinch_angle_towards", F_GestureSetFloat<&GestureSettings::pinchAngleTowards>, 1},
    {"gesture_pinch_angle_away", F_GestureSetFloat<&GestureSettings::pinchAngleAway>, 1},
    {"gesture_rotate_time", F_GestureSetTime<&GestureSettings::rotateTime>, 1},
    {"gesture_rotate_angle", F_GestureSetFloat<&GestureSettings::rotateAngle>, 1},
    {"gesture_tap_count", F_gesture_tap_count, 1},
    {"gesture_get_drag_time", F_GestureGetTime<&GestureSettings::dragTime>, 0},
    {"gesture_get_drag_distance", F_GestureGetFloat<&GestureSettings::dragDistance>, 0},
    {"gesture_get_flick_speed", F_GestureGetFloat<&GestureSettings::flickSpeed>, 0},
    {"gesture_get_double_tap_time", F_GestureGetTime<&GestureSettings::doubleTapTime>, 0},
    {"gesture_get_double_tap_distance", F_GestureGetFloat<&GestureSettings::doubleTapDistance>, 0},
    {"gesture_get_pinch_distance", F_GestureGetFloat<&GestureSettings::pinchDistance>, 0},
    {"gesture_get_pinch_angle_towards", F_GestureGetFloat<&GestureSettings::pinchAngleTowards>, 0},
    {"gesture_get_pinch_angle_away", F_GestureGetFloat<&GestureSettings::pinchAngleAway>, 0},
    {"gesture_get_rotate_time", F_GestureGetTime<&GestureSettings::rotateTime>, 0},
    {"gesture_get_rotate_angle", F_GestureGetFloat<&GestureSettings::rotateAngle>, 0},
    {"gesture_get_tap_count", F_gesture_get_tap_count, 0},
};

}  // namespace

void Gesture_Register() { Function_AddTable(kGestureBuiltins); }
