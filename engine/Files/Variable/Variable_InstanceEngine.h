// The engine-wide values registered in the instance block: the map ids of the data delivered
// with the event being run (async_load, event_data, iap_data), the anti-aliasing levels of the
// display (display_aa), the step's delta time (delta_time) and webgl_enabled.
//
// The asynchronous events, the sequence and broadcast events and the purchase events hand their
// maps over through EventMapSources when they run; while a routine is unset its variable reads
// -1, the id of no map.
#pragma once

#include <cstdint>

struct EventMapSources {
    int32_t (*asyncLoad)() = nullptr;  // the map of the asynchronous event being run
    int32_t (*eventData)() = nullptr;  // the map of the sequence or broadcast event being run
    int32_t (*iapData)() = nullptr;    // the map of the purchase event being run
};
// Keeps the routines already installed where the given ones are unset.
void Variable_SetEventMapSources(const EventMapSources& sources);
// The maps async_load and event_data read now (-1 for none).
int32_t Variable_AsyncLoadMap();
int32_t Variable_EventDataMap();
// Clears every routine (tests).
void Variable_ClearEventMapSources();
