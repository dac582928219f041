// What the gesture pass and the gesture kinds share.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>


struct GestureSample {
    int64_t time = 0;
    int32_t x = 0, y = 0;        // window pixels
    float inchX = 0, inchY = 0;  // the same in inches
    float velocityX = 0, velocityY = 0;  // inches per second from the previous sample
};

struct TouchPoint {
    int32_t device = 0;
    int32_t id = 0;
    GestureSample first;
    std::deque<GestureSample> samples;  // the latest 64
    bool ended = false;
    int64_t endTime = 0;
};

enum class GestureKind { Undecided, Tap, DoubleTap, Drag, Pinch, Rotate };

class CGesture {
public:
    virtual ~CGesture() = default;
    virtual void Process(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool UsesTouch(int32_t touchId) const { return false; }
    virtual int32_t FingerCount() const { return 1; }

    int32_t id = 0;
    GestureKind kind = GestureKind::Undecided;
    std::vector<int32_t> instances;  // the instances its instance events go to
    int32_t state = 0;               // 0 new, 1 and 2 in progress, -1 finished
    int64_t startTime = 0;
    int64_t lastTime = 0;
};

// The pass's services to the gesture kinds.
const GestureSample* GestureTouch_Latest(int32_t touchId, bool* ended);
TouchPoint* GestureTouch_Find(int32_t touchId);
bool GestureDevice_Touching(int32_t device);
void GestureDevice_Position(int32_t device, int32_t& x, int32_t& y);
float Gesture_DpiX();
float Gesture_DpiY();
// A new gesture joins the end of the active list (processed in the same pass).
void Gesture_Add(std::unique_ptr<CGesture> gesture);
int32_t Gesture_NextId();
// Queues an event with its map and a copy of the instance list.
void Gesture_PostEvent(int32_t number, int32_t map, const std::vector<int32_t>& instances);
// Adds the ids of the instances whose objects have gesture event `number` and whose shape holds
// the room point of window point (x, y); without append the list is emptied first, with it ids
// already present are skipped.
void Gesture_CollectInstances(int32_t number, int32_t x, int32_t y, std::vector<int32_t>& list, bool append);

// The one-finger kinds, made by the pass and by each other.
std::unique_ptr<CGesture> Gesture_MakeUnknown(int32_t device, int64_t now, int32_t x, int32_t y);
// The two-finger kinds.
std::unique_ptr<CGesture> Gesture_MakePinch(int32_t touchA, int32_t touchB, int64_t now);
std::unique_ptr<CGesture> Gesture_MakeRotate(int32_t touchA, int32_t touchB, int64_t now);
bool Gesture_IsPinch(const CGesture& gesture);
bool Gesture_IsRotate(const CGesture& gesture);
