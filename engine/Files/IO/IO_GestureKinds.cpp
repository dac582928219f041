// The gesture kinds: what each one-finger and two-finger gesture does with the pointer state
// each frame, and the event maps it posts.
#include <cmath>
#include <initializer_list>
#include <string>

#include "Files/Function/Function_Vantor.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_GestureInternal.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

constexpr int32_t kGestureTap = 0;
constexpr int32_t kGestureDoubleTap = 1;
constexpr int32_t kGestureDragStart = 2;
constexpr int32_t kGestureDragging = 3;
constexpr int32_t kGestureDragEnd = 4;
constexpr int32_t kGestureFlick = 5;
constexpr int32_t kGesturePinchStart = 6;
constexpr int32_t kGesturePinchIn = 7;
constexpr int32_t kGesturePinchOut = 8;
constexpr int32_t kGesturePinchEnd = 9;
constexpr int32_t kGestureRotateStart = 10;
constexpr int32_t kGestureRotating = 11;
constexpr int32_t kGestureRotateEnd = 12;
constexpr double kGestureTwoPi = 6.283185307179586;
constexpr double kGestureRadiansToDegrees = 57.295776;

// A window-pixel distance in inches.
float GestureInches(float dx, float dy) {
    const float x = dx / Gesture_DpiX();
    const float y = dy / Gesture_DpiY();
    return std::sqrt(x * x + y * y);
}

struct GesturePoint {
    float x, y;
};

// A window point in room coordinates, through a view when one is given.
GesturePoint GestureRoomPoint(int32_t view, int32_t x, int32_t y) {
    const WindowGeometry geometry = Window_CurrentGeometry();
    RoomPoint room{};
    if (view < 0 || !Window_ScreenToRoomInView(geometry, view, x, y, room)) room = Window_ScreenToRoom(geometry, x, y);
    return {float(room.x), float(room.y)};
}

GesturePoint GestureGuiPoint(int32_t x, int32_t y) {
    GesturePoint gui{};
    GUI_TransformPoint(float(x), float(y), gui.x, gui.y);
    return gui;
}

int32_t GestureViewAt(int32_t x, int32_t y) { return Window_GetViewAt(Window_CurrentGeometry(), x, y); }

// A map of number entries, made in key order.
class GestureMapBuilder {
public:
    void Add(const char* key, double value) { m_pairs.push_back({key, value, nullptr}); }
    void AddPoint(const char* keyX, const char* keyY, GesturePoint point) {
        Add(keyX, point.x);
        Add(keyY, point.y);
    }
    int32_t Create() const { return DS_MapCreateFromPairs(int32_t(m_pairs.size()), m_pairs.data()); }

private:
    std::vector<DSMapPair> m_pairs;
};

class CSingleFingerGesture : public CGesture {
public:
    bool UsesDevice(int32_t device) const override { return device == m_device; }

    // Only while the device touches: the position moves on and the speed follows it.
    void UpdatePosition(int64_t now) {
        if (!GestureDevice_Touching(m_device)) return;
        m_previousX = m_x;
        m_previousY = m_y;
        GestureDevice_Position(m_device, m_x, m_y);
        m_moveX = m_x - m_previousX;
        m_moveY = m_y - m_previousY;
        if (now > lastTime) {
            const float seconds = float(now - lastTime) / 1e6f;
            m_speed = GestureInches(float(m_moveX), float(m_moveY)) / seconds;
            m_velocityX = float(m_moveX) / seconds;
            m_velocityY = float(m_moveY) / seconds;
        }
        if (m_view < 0) m_view = GestureViewAt(m_x, m_y);
    }

    // The one-finger map at (x, y) with the previous point (px, py).
    GestureMapBuilder EventMap(int32_t x, int32_t y, int32_t px, int32_t py) const {
        GestureMapBuilder map;
        map.Add("gesture", id);
        map.Add("touch", m_device);
        const GesturePoint room = GestureRoomPoint(m_view, x, y);
        const GesturePoint roomPrevious = GestureRoomPoint(m_view, px, py);
        const GesturePoint gui = GestureGuiPoint(x, y);
        const GesturePoint guiPrevious = GestureGuiPoint(px, py);
        map.AddPoint("posX", "posY", room);
        map.AddPoint("rawposX", "rawposY", {float(x), float(y)});
        map.AddPoint("guiposX", "guiposY", gui);
        map.AddPoint("diffX", "diffY", {room.x - roomPrevious.x, room.y - roomPrevious.y});
        map.AddPoint("rawdiffX", "rawdiffY", {float(x - px), float(y - py)});
        map.AddPoint("guidiffX", "guidiffY", {gui.x - guiPrevious.x, gui.y - guiPrevious.y});
        map.AddPoint("rawstartposX", "rawstartposY", {float(m_startX), float(m_startY)});
        map.AddPoint("guistartposX", "guistartposY", GestureGuiPoint(m_startX, m_startY));
        map.AddPoint("viewstartposX", "viewstartposY", GestureRoomPoint(m_view, m_startX, m_startY));
        return map;
    }

    void Begin(int32_t device, int64_t now, int32_t x, int32_t y, int32_t startX, int32_t startY) {
        id = Gesture_NextId();
        m_device = device;
        startTime = lastTime = now;
        m_x = m_previousX = x;
        m_y = m_previousY = y;
        m_startX = startX;
        m_startY = startY;
        m_view = GestureViewAt(startX, startY);
    }

protected:
    bool Touching() const { return GestureDevice_Touching(m_device); }
    bool WithinDragTime(int64_t now) const { return now - startTime <= Gesture_Settings().dragTime; }
    bool StillEnough(int64_t now) const {
        return WithinDragTime(now) && GestureInches(float(m_moveX), float(m_moveY)) <= Gesture_Settings().dragDistance;
    }
    // An event at the current point for the instances under it that have the event.
    void PostAtCurrent(int32_t number, const char* extraKey = nullptr, double extra = 0) {
        GestureMapBuilder map = EventMap(m_x, m_y, m_previousX, m_previousY);
        if (extraKey != nullptr) map.Add(extraKey, extra);
        Gesture_CollectInstances(number, m_x, m_y, instances, false);
        Gesture_PostEvent(number, map.Create(), instances);
    }
    void MakeDragFromStart(int64_t now);

    int32_t m_device = 0;
    int32_t m_view = -1;
    int32_t m_x = 0, m_y = 0;
    int32_t m_previousX = 0, m_previousY = 0;
    int32_t m_startX = 0, m_startY = 0;
    int32_t m_moveX = 0, m_moveY = 0;
    float m_speed = 0;
    float m_velocityX = 0, m_velocityY = 0;  // pixels per second over the last frame
};

class CGestureDrag final : public CSingleFingerGesture {
public:
    CGestureDrag() { kind = GestureKind::Drag; }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (state == 0) {
            GestureMapBuilder map = EventMap(m_startX, m_startY, m_startX, m_startY);
            Gesture_CollectInstances(kGestureDragStart, m_startX, m_startY, instances, false);
            for (int32_t number : {kGestureDragging, kGestureDragEnd, kGestureFlick}) {
                Gesture_CollectInstances(number, m_startX, m_startY, instances, true);
            }
            Gesture_PostEvent(kGestureDragStart, map.Create(), instances);
            state = 1;
            return;
        }
        if (Touching()) {
            if (m_x != m_previousX || m_y != m_previousY) {
                Gesture_PostEvent(kGestureDragging, EventMap(m_x, m_y, m_previousX, m_previousY).Create(), instances);
            }
            return;
        }
        // The release: the last frame's velocity, whole pixels per second, decides a flick.
        const float speed = GestureInches(std::trunc(m_velocityX), std::trunc(m_velocityY));
        const bool flick = speed > Gesture_Settings().flickSpeed;
        GestureMapBuilder end = EventMap(m_x, m_y, m_previousX, m_previousY);
        end.Add("isflick", flick ? 1 : 0);
        Gesture_PostEvent(kGestureDragEnd, end.Create(), instances);
        if (flick) {
            Gesture_CollectInstances(kGestureFlick, m_x, m_y, instances, true);
            Gesture_PostEvent(kGestureFlick, EventMap(m_x, m_y, m_previousX, m_previousY).Create(), instances);
        }
        state = -1;
    }
};

void CSingleFingerGesture::MakeDragFromStart(int64_t now) {
    auto drag = std::make_unique<CGestureDrag>();
    drag->Begin(m_device, now, m_startX, m_startY, m_startX, m_startY);
    Gesture_Add(std::move(drag));
}

class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap() { kind = GestureKind::Tap; }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (Gesture_Settings().tapCount) {
            ProcessCounting(now);
        } else {
            ProcessSingle(now);
        }
    }

protected:
    int32_t m_tapCount = 0;

private:
    bool NearStart() const {
        return GestureInches(float(m_x - m_startX), float(m_y - m_startY)) < Gesture_Settings().doubleTapDistance;
    }
    void ProcessCounting(int64_t now);
    void ProcessSingle(int64_t now);
};

class CGestureDoubleTap final : public CGestureTap {
public:
    CGestureDoubleTap() { kind = GestureKind::DoubleTap; }
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (Touching()) {
            if (StillEnough(now)) return;
            if (!Gesture_Settings().tapCount) {
                MakeDragFromStart(now);
                GestureMapBuilder map = EventMap(m_startX, m_startY, m_startX, m_startY);
                map.Add("tapcount", 1);
                Gesture_CollectInstances(kGestureTap, m_startX, m_startY, instances, false);
                Gesture_PostEvent(kGestureTap, map.Create(), instances);
            }
            state = -1;
            return;
        }
        PostAtCurrent(kGestureDoubleTap);
        state = -1;
    }
};

// A new tap or double tap at the gesture's current point.
template <typename Kind>
void GestureMakeAtCurrent(int32_t device, int64_t now, int32_t x, int32_t y, int32_t startX, int32_t startY) {
    auto gesture = std::make_unique<Kind>();
    gesture->Begin(device, now, x, y, startX, startY);
    Gesture_Add(std::move(gesture));
}

void CGestureTap::ProcessCounting(int64_t now) {
    if (state == 0) {
        m_tapCount = 1;
        PostAtCurrent(kGestureTap, "tapcount", 1);
        startTime = now;
        state = 1;
        return;
    }
    if (state == 1) {
        if (now - startTime > Gesture_Settings().doubleTapTime) {
            state = -1;
            return;
        }
        if (!Touching()) return;
        if (!NearStart()) {
            state = -1;
            return;
        }
        startTime = now;
        state = 2;
        if (m_tapCount == 1) GestureMakeAtCurrent<CGestureDoubleTap>(m_device, now, m_x, m_y, m_x, m_y);
        return;
    }
    if (Touching()) {
        if (StillEnough(now)) return;
        MakeDragFromStart(now);
        state = -1;
        return;
    }
    ++m_tapCount;
    PostAtCurrent(kGestureTap, "tapcount", m_tapCount);
    startTime = now;
    state = 1;
}

void CGestureTap::ProcessSingle(int64_t now) {
    if (now - startTime <= Gesture_Settings().doubleTapTime) {
        if (!Touching()) return;
        if (NearStart()) {
            GestureMakeAtCurrent<CGestureDoubleTap>(m_device, now, m_x, m_y, m_x, m_y);
        } else {
            PostAtCurrent(kGestureTap, "tapcount", 1);
        }
        state = -1;
        return;
    }
    PostAtCurrent(kGestureTap, "tapcount", 1);
    state = -1;
}

class CGestureUnknown final : public CSingleFingerGesture {
public:
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (Touching()) {
            if (StillEnough(now)) return;
            MakeDragFromStart(now);
        } else {
            GestureMakeAtCurrent<CGestureTap>(m_device, now, m_x, m_y, m_startX, m_startY);
        }
        state = -1;
    }
};

// The two touches of a pinch or a rotation and their latest samples.
class CTwoFingerGesture : public CGesture {
public:
    bool UsesDevice(int32_t device) const override {
        const TouchPoint* a = GestureTouch_Find(m_touchA);
        const TouchPoint* b = GestureTouch_Find(m_touchB);
        return (a != nullptr && a->device == device) || (b != nullptr && b->device == device);
    }
    bool UsesTouch(int32_t touchId) const override { return touchId == m_touchA || touchId == m_touchB; }
    int32_t FingerCount() const override { return 2; }

    void Begin(int32_t touchA, int32_t touchB, int64_t now) {
        id = Gesture_NextId();
        m_touchA = touchA;
        m_touchB = touchB;
        startTime = lastTime = now;
    }

protected:
    // Both touches live: their latest samples; false when either ended or vanished.
    bool Latest(const GestureSample*& a, const GestureSample*& b) const {
        bool endedA = true, endedB = true;
        a = GestureTouch_Latest(m_touchA, &endedA);
        b = GestureTouch_Latest(m_touchB, &endedB);
        return a != nullptr && b != nullptr && !endedA && !endedB;
    }
    static bool Moved(int32_t touchId) {
        const TouchPoint* touch = GestureTouch_Find(touchId);
        if (touch == nullptr || touch->samples.size() < 2) return false;
        const GestureSample& last = touch->samples.back();
        const GestureSample& before = touch->samples[touch->samples.size() - 2];
        return last.x != before.x || last.y != before.y;
    }
    // The two touches' points and their room and GUI forms, keys ending in 1 and 2.
    void AddTouches(GestureMapBuilder& map, const GestureSample& a, const GestureSample& b) const {
        map.Add("gesture", id);
        map.Add("touch1", m_touchA);
        map.Add("touch2", m_touchB);
        static const char* const kKeys[2][6] = {{"posX1", "posY1", "rawposX1", "rawposY1", "guiposX1", "guiposY1"},
                                                {"posX2", "posY2", "rawposX2", "rawposY2", "guiposX2", "guiposY2"}};
        const GestureSample* samples[2] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            const GestureSample& s = *samples[i];
            map.AddPoint(kKeys[i][0], kKeys[i][1], GestureRoomPoint(m_view, s.x, s.y));
            map.AddPoint(kKeys[i][2], kKeys[i][3], {float(s.x), float(s.y)});
            map.AddPoint(kKeys[i][4], kKeys[i][5], GestureGuiPoint(s.x, s.y));
        }
    }
    void AddCentre(GestureMapBuilder& map, const char* const keys[6]) const {
        map.AddPoint(keys[0], keys[1], GestureRoomPoint(m_view, m_centreX, m_centreY));
        map.AddPoint(keys[2], keys[3], {float(m_centreX), float(m_centreY)});
        map.AddPoint(keys[4], keys[5], GestureGuiPoint(m_centreX, m_centreY));
    }
    // The start: the centre fixed between the touches and the instances under it that have
    // the events (the first event's list, then the others appended). False, and the gesture
    // finished, when a touch has gone.
    bool Start(const GestureSample* a, const GestureSample* b, std::initializer_list<int32_t> events) {
        if (a == nullptr || b == nullptr) {
            state = -1;
            return false;
        }
        m_centreX = (a->x + b->x) / 2;
        m_centreY = (a->y + b->y) / 2;
        m_view = GestureViewAt(m_centreX, m_centreY);
        bool append = false;
        for (int32_t number : events) {
            Gesture_CollectInstances(number, m_centreX, m_centreY, instances, append);
            append = true;
        }
        return true;
    }
    // A touch's latest sample, or an empty one when it has gone.
    static const GestureSample& SampleOrNone(const GestureSample* sample) {
        static const GestureSample kNone;
        return sample != nullptr ? *sample : kNone;
    }

    int32_t m_touchA = 0, m_touchB = 0;
    int32_t m_centreX = 0, m_centreY = 0;
    int32_t m_view = -1;
};

class CGesturePinch final : public CTwoFingerGesture {
public:
    CGesturePinch() { kind = GestureKind::Pinch; }
    void Process(int64_t now) override {
        (void)now;
        const GestureSample* a = nullptr;
        const GestureSample* b = nullptr;
        const bool live = Latest(a, b);
        if (state == 0) {
            if (!Start(a, b, {kGesturePinchIn, kGesturePinchOut, kGesturePinchStart, kGesturePinchEnd})) return;
            m_startDistance = m_previousDistance = Distance(*a, *b);
            Post(kGesturePinchStart, *a, *b, 1, 1);
            state = 1;
            return;
        }
        if (!live) {
            Post(kGesturePinchEnd, SampleOrNone(a), SampleOrNone(b), 1, 1);
            state = -1;
            return;
        }
        if (!Moved(m_touchA) && !Moved(m_touchB)) return;
        const float distance = Distance(*a, *b);
        const float absolute = m_startDistance != 0 ? distance / m_startDistance : 1.0f;
        if (m_previousDistance <= 0) return;
        const float relative = distance / m_previousDistance;
        m_previousDistance = distance;
        if (relative > 1) Post(kGesturePinchOut, *a, *b, relative, absolute);
        if (relative < 1) Post(kGesturePinchIn, *a, *b, relative, absolute);
    }

private:
    static float Distance(const GestureSample& a, const GestureSample& b) {
        return std::hypot(a.inchX - b.inchX, a.inchY - b.inchY);
    }
    void Post(int32_t number, const GestureSample& a, const GestureSample& b, double relative, double absolute) {
        static const char* const kMidpoint[6] = {"midpointX",    "midpointY",    "rawmidpointX",
                                                 "rawmidpointY", "guimidpointX", "guimidpointY"};
        GestureMapBuilder map;
        AddTouches(map, a, b);
        AddCentre(map, kMidpoint);
        map.Add("relativescale", relative);
        map.Add("absolutescale", absolute);
        Gesture_PostEvent(number, map.Create(), instances);
    }

    float m_startDistance = 0, m_previousDistance = 0;
};

// The angle of the vector from a to b (inches): acos(dy / length), mirrored when dx < 0.
double GestureAngle(float ax, float ay, float bx, float by) {
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (length == 0) return 0;
    const double angle = std::acos(dy / length);
    return dx < 0 ? kGestureTwoPi - angle : angle;
}

// A change of angle folded into (-pi, pi].
double GestureAngleChange(double change) { return change > kGestureTwoPi / 2 ? change - kGestureTwoPi : change; }

class CGestureRotate final : public CTwoFingerGesture {
public:
    CGestureRotate() { kind = GestureKind::Rotate; }
    void Process(int64_t now) override {
        (void)now;
        const GestureSample* a = nullptr;
        const GestureSample* b = nullptr;
        const bool live = Latest(a, b);
        if (state == 0) {
            if (!Start(a, b, {kGestureRotating, kGestureRotateStart, kGestureRotateEnd})) return;
            m_previousAngle = GestureAngle(a->inchX, a->inchY, b->inchX, b->inchY);
            m_accumulated = 0;
            Post(kGestureRotateStart, *a, *b, 0, 0);
            state = 1;
            return;
        }
        if (!live) {
            Post(kGestureRotateEnd, SampleOrNone(a), SampleOrNone(b), 0, m_accumulated * kGestureRadiansToDegrees);
            state = -1;
            return;
        }
        if (a->x == b->x && a->y == b->y) return;
        const double angle = GestureAngle(a->inchX, a->inchY, b->inchX, b->inchY);
        if (angle == m_previousAngle) return;
        const double relative = GestureAngleChange(angle - m_previousAngle);
        m_accumulated += relative;
        m_previousAngle = angle;
        Post(kGestureRotating, *a, *b, relative * kGestureRadiansToDegrees, m_accumulated * kGestureRadiansToDegrees);
    }

private:
    void Post(int32_t number, const GestureSample& a, const GestureSample& b, double relative, double absolute) {
        static const char* const kPivot[6] = {"pivotX", "pivotY", "rawpivotX", "rawpivotY", "guipivotX", "guipivotY"};
        GestureMapBuilder map;
        AddTouches(map, a, b);
        AddCentre(map, kPivot);
        map.Add("relativeangle", relative);
        map.Add("absoluteangle", absolute);
        Gesture_PostEvent(number, map.Create(), instances);
    }

    double m_previousAngle = 0;
    double m_accumulated = 0;
};

}  // namespace

std::unique_ptr<CGesture> Gesture_MakeUnknown(int32_t device, int64_t now, int32_t x, int32_t y) {
    auto gesture = std::make_unique<CGestureUnknown>();
    gesture->Begin(device, now, x, y, x, y);
    return gesture;
}

std::unique_ptr<CGesture> Gesture_MakePinch(int32_t touchA, int32_t touchB, int64_t now) {
    auto gesture = std::make_unique<CGesturePinch>();
    gesture->Begin(touchA, touchB, now);
    return gesture;
}

std::unique_ptr<CGesture> Gesture_MakeRotate(int32_t touchA, int32_t touchB, int64_t now) {
    auto gesture = std::make_unique<CGestureRotate>();
    gesture->Begin(touchA, touchB, now);
    return gesture;
}

bool Gesture_IsPinch(const CGesture& gesture) { return gesture.kind == GestureKind::Pinch; }
bool Gesture_IsRotate(const CGesture& gesture) { return gesture.kind == GestureKind::Rotate; }
