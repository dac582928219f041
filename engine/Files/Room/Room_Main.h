// The current room as the collector sees it: the instances it owns are alive while the room
// holds them. The room's own services (layers, views, creation order, switching) extend this.
#pragma once

#include <cstdint>

class CInstance;

// A room's instances in ascending sort depth, linked through CInstance::m_next / m_previous.
struct InstanceList {
    CInstance* first;
    CInstance* last;
    int32_t count;
};

class CRoom {
public:
    InstanceList m_active = {};       // instances the frame processes
    InstanceList m_deactivated = {};  // instances taken out of processing, still alive
};

// The current room; null before the first room starts.
extern CRoom* g_RunRoom;

// Instances the engine itself runs scripts as: the self of layer begin/end scripts and of
// camera update scripts (null when there is none).
extern CInstance* g_LayerScriptSelf;
extern CInstance* g_CameraScriptSelf;
