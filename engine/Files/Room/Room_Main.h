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

// Inserts the instance by depth: after every instance whose sort depth is not greater, so
// instances of equal depth keep their insertion order. The sort depth becomes the depth.
void InstanceList_InsertSorted(InstanceList* list, CInstance* instance);
// Unlinks the instance (which must be on the list) and clears both of its links.
bool InstanceList_Remove(InstanceList* list, CInstance* instance);

class CRoom {
public:
    InstanceList m_active = {};       // instances the frame processes
    InstanceList m_deactivated = {};  // instances taken out of processing, still alive
    bool m_persistent = false;        // the room keeps its state when left
};

// The current room; null before the first room starts.
extern CRoom* g_RunRoom;

// Instances the engine itself runs scripts as: the self of layer begin/end scripts and of
// camera update scripts (null when there is none).
extern CInstance* g_LayerScriptSelf;
extern CInstance* g_CameraScriptSelf;
