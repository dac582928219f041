// Layer records, ids, the engine-wide layer state and the lookups of layers and elements.
#include "Files/Room/Room_Layers.h"

#include <strings.h>

#include <algorithm>

#include "Files/Room/Room_Table.h"
#include "Platform/CInstance.h"

namespace {

int32_t g_lastRuntimeLayerId = 0;
int32_t g_maxGameDataLayerId = 0;
int32_t g_lastElementId = 0;
uint32_t g_globalTileMask = TILE_DEFAULT_MASK;
int32_t g_targetRoom = -1;
bool g_forceDrawDepth = false;
int32_t g_forcedDrawDepth = 0;

constexpr int32_t kDrawDepthLimit = 16000;

}  // namespace

CLayer::CLayer() {
    RValue_InitUndefined(&m_beginScript);
    m_beginScript.kind = KIND_NUMBER;
    m_beginScript.real = -1.0;
    RValue_InitUndefined(&m_endScript);
    m_endScript.kind = KIND_NUMBER;
    m_endScript.real = -1.0;
}

// ---- Ids and engine-wide state ----

int32_t Layer_NextId() {
    g_lastRuntimeLayerId = std::max(g_lastRuntimeLayerId, g_maxGameDataLayerId) + 1;
    return g_lastRuntimeLayerId;
}

void Layer_NoteGameDataId(int32_t id) { g_maxGameDataLayerId = std::max(g_maxGameDataLayerId, id); }
void Layer_SetMaxGameDataId(int32_t id) { g_maxGameDataLayerId = id; }
int32_t Layer_NextElementId() { return ++g_lastElementId; }

uint32_t Layer_GlobalTileMask() { return g_globalTileMask; }
void Layer_SetGlobalTileMask(uint32_t mask) { g_globalTileMask = mask; }

void Layer_SetTargetRoomIndex(int32_t index) { g_targetRoom = index; }
int32_t Layer_TargetRoomIndex() { return g_targetRoom; }

CRoom* Layer_GetTargetRoom() {
    if (g_targetRoom != -1) {
        CRoom* room = Room_Get(g_targetRoom);
        if (room != nullptr) return room;
    }
    return g_RunRoom;
}

void Layer_ForceDrawDepth(bool force, int32_t depth) {
    g_forceDrawDepth = force;
    g_forcedDrawDepth = std::clamp(depth, -kDrawDepthLimit, kDrawDepthLimit);
}
bool Layer_IsDrawDepthForced() { return g_forceDrawDepth; }
int32_t Layer_ForcedDrawDepth() { return g_forcedDrawDepth; }

CInstance* Layer_GetScriptInstance() {
    // A blank instance: no object, never in a room; the collector keeps it while it is set.
    if (g_LayerScriptSelf == nullptr) g_LayerScriptSelf = new CInstance(0);
    return g_LayerScriptSelf;
}

void Layer_DropScriptInstance() { g_LayerScriptSelf = nullptr; }

// ---- Lookups ----

CLayer* Layer_GetById(CRoom* room, int32_t id) {
    CLayer* layer = nullptr;
    if (room != nullptr) room->m_layerMap.Find(id, &layer);
    return layer;
}

CLayer* Layer_GetByName(CRoom* room, const char* name) {
    if (room == nullptr || name == nullptr) return nullptr;
    for (CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) {
        if (layer->m_name != nullptr && strcasecmp(layer->m_name, name) == 0) return layer;
    }
    return nullptr;
}

CLayer* Layer_FindAtDepth(CRoom* room, int32_t depth, bool automaticOnly) {
    if (room == nullptr) return nullptr;
    for (CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) {
        if (layer->m_depth > depth) break;
        if (layer->m_depth == depth && (!automaticOnly || layer->m_automatic)) return layer;
    }
    return nullptr;
}

CLayerElement* Layer_LookUpElement(CRoom* room, int32_t elementId, CLayer** layerOut) {
    if (layerOut != nullptr) *layerOut = nullptr;
    if (room == nullptr) return nullptr;
    CLayerElement* element = nullptr;
    if (!room->m_elementMap.Find(elementId, &element)) return nullptr;
    room->m_lastElementFound = element;
    if (layerOut != nullptr) *layerOut = element->m_layer;
    return element;
}

CLayerElement* Layer_FindElementInLayer(CLayer* layer, int32_t elementId) {
    if (layer == nullptr) return nullptr;
    for (CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        if (element->m_id == elementId) return element;
    }
    return nullptr;
}

CLayerElement* Layer_FindElementByName(CLayer* layer, const char* name) {
    if (layer == nullptr || name == nullptr) return nullptr;
    for (CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        if (element->m_name != nullptr && strcasecmp(element->m_name, name) == 0) return element;
    }
    return nullptr;
}

int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId) {
    if (room == nullptr) return -1;
    CLayerInstanceElement* element = nullptr;
    if (!room->m_instanceElementMap.Find(instanceId, &element) || element->m_layer == nullptr) return -1;
    return element->m_layer->m_id;
}
