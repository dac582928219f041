#include "Files/Variable/Variable_InstanceEngine.h"

#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Variable/Variable_Instance.h"

namespace {

EventMapSources g_EventMaps;

constexpr int32_t kNoMap = -1;

template <int32_t (*EventMapSources::*Source)()>
bool GV_EventMap(CInstance*, int32_t, RValue* out) {
    const auto source = g_EventMaps.*Source;
    return Variable_GiveNumber(out, source != nullptr ? source() : kNoMap);
}

// A mask of the supported sample counts: bit n set when n samples are supported (2, 4, 8, 16);
// 0 without a device.
bool GV_DisplayAa(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, GR_D3D_Display().multisampleMask);
}

bool GV_DeltaTime(CInstance*, int32_t, RValue* out) {
    Variable_SetInt64(out, Run_FrameLoopState().stepDeltaTime);
    return true;
}

bool GV_WebglEnabled(CInstance*, int32_t, RValue* out) {
    return Variable_GiveNumber(out, 1);
}

const InstanceVariableEntry kEventMaps[] = {
    {"async_load", GV_EventMap<&EventMapSources::asyncLoad>, nullptr},
    {"event_data", GV_EventMap<&EventMapSources::eventData>, nullptr},
    {"iap_data", GV_EventMap<&EventMapSources::iapData>, nullptr},
};

const InstanceVariableEntry kDisplay[] = {
    {"display_aa", GV_DisplayAa, nullptr},
    {"delta_time", GV_DeltaTime, nullptr},
    {"webgl_enabled", GV_WebglEnabled, nullptr},
};

}  // namespace

void Variable_SetEventMapSources(const EventMapSources& sources) {
    if (sources.asyncLoad != nullptr) g_EventMaps.asyncLoad = sources.asyncLoad;
    if (sources.eventData != nullptr) g_EventMaps.eventData = sources.eventData;
    if (sources.iapData != nullptr) g_EventMaps.iapData = sources.iapData;
}

int32_t Variable_AsyncLoadMap() { return g_EventMaps.asyncLoad != nullptr ? g_EventMaps.asyncLoad() : kNoMap; }

int32_t Variable_EventDataMap() { return g_EventMaps.eventData != nullptr ? g_EventMaps.eventData() : kNoMap; }

void Variable_ClearEventMapSources() {
    g_EventMaps = EventMapSources{};
}

void Variable_RegisterInstanceEventMaps() {
    Variable_RegisterInstanceEntries(kEventMaps);
}

void Variable_RegisterInstanceDisplay() {
    Variable_RegisterInstanceEntries(kDisplay);
}
