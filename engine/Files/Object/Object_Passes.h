// The recurring event passes of a frame: alarms, begin step, step and end step, timeline
// moments and the asynchronous events. The frame step decides their order.
//
// The pass counter is a process-wide 64-bit count: every instance records its value when it is
// created, and every pass first reads the value V and then raises the counter by one. Within
// the pass an instance whose recorded value is greater than V (one created during the pass) is
// skipped, so it takes part from the next pass on.
//
// The alarm, step and asynchronous passes visit, for each object in the event's list (ascending
// index), the object's own instances in the order they joined it, skipping destroyed,
// deactivated and newly created ones. Instances of objects without the handler are never
// visited: their alarms do not count down.
#pragma once

#include <cstdint>

class CInstance;

// The counter's value; instances record it when they are created.
int64_t Event_PassCounter();
// Starts a pass: returns the counter's value V and raises the counter by one.
int64_t Event_BeginPass();
// True when the instance was created during the pass that started with value V.
bool Event_CreatedDuringPass(const CInstance* instance, int64_t pass);

// Decides whether a dispatch runs its event on an instance (with the caller's context).
using EventInstanceFilter = bool (*)(CInstance* instance, void* context);
// Starts a pass and runs event (type, number) on every instance that the pass does not skip,
// of every object listed for the event, with self and other both the instance. With a filter
// only the instances it accepts run the event.
void Event_DispatchToAll(int32_t type, int32_t number, EventInstanceFilter accept = nullptr,
                         void* context = nullptr);

// Counts every alarm 0-11 of the visited instances down by one; an alarm reaching 0 runs its
// event (an alarm of 0 becomes -1 without running).
void Event_AlarmPass();
// number: EVENT_STEP_BEGIN, EVENT_STEP_NORMAL or EVENT_STEP_END.
void Event_StepPass(int32_t number);
// Advances every running timeline of the current room's active instances by its speed, running
// the moments passed over.
void Event_TimelinePass();
// Raises other-event `number` (60-64 or 66-75; anything else does nothing) on the instances of
// the objects with a handler, without the dispatch guards.
void Event_AsyncPass(int32_t number);

// An instance's timeline state: position and speed read -1 while the instance has no timeline
// record; the setters make the record when it is missing.
float Instance_GetTimelinePosition(const CInstance* instance);
float Instance_GetTimelineSpeed(const CInstance* instance);
void Instance_SetTimelinePosition(CInstance* instance, float position);
void Instance_SetTimelinePreviousPosition(CInstance* instance, float position);
