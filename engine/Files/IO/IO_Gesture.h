// Touch gestures: taps, double taps, drags, flicks, pinches and rotations recognised from the
// pointer devices of the input state (device 0 is the mouse; a device touches while its
// button 1 is down) and run as gesture events with a map of details as `event_data`.
// Recognition runs only in new-format games that have a gesture event.
#pragma once

#include <cstdint>

struct GestureSettings {
    int64_t dragTime = 160000;  // microseconds
    float dragDistance = 0.1f;  // inches
    float flickSpeed = 2.0f;    // inches per second
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f;  // degrees
    float pinchAngleAway = 45.0f;
    float pinchOpposedAngle = 45.0f;
    int64_t rotateTime = 160000;
    float rotateAngle = 5.0f;
    bool tapCount = true;
};
GestureSettings& Gesture_Settings();

// The per-frame pass, from the mouse event generator before the mouse events.
void Gesture_Frame();
// True when some object has a gesture event 0-12 or 64-76 (counted once, then cached).
bool Gesture_HasEvents();
// The map of the gesture event being run, or -1.
int32_t Gesture_CurrentEventData();
// Frees the gestures, touch points and pending events and forgets the cached event count (game
// end and restart); the settings keep their values.
void Gesture_Reset();
// Active gestures and touch points now (tests and diagnostics).
int32_t Gesture_ActiveCount();
int32_t Gesture_TouchPointCount();

// Registers the 22 gesture builtins (setters, then getters).
void Gesture_Register();
