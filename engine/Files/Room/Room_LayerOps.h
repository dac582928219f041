// Operations on layers and elements: creating and removing layers, linking, binding, unbinding,
// moving and releasing elements, keeping every instance of the room on exactly one layer, and
// keeping the room's layer list in depth order when layers or instances change depth.
//
// Linking an element puts it into a layer's list and the room's maps; binding connects it to its
// run-time object (an instance, tile blocks, a sequence instance); releasing unlinks, unbinds
// and returns it to its pool. Every operation does nothing for a null room, layer or element.
#pragma once

#include <cstdint>

#include "Files/Room/Room_Layers.h"

// ---- Layers ----

// A new layer with the next layer id, inserted by depth.
CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name);
// A new automatic layer (made for a depth by the engine), without a name.
CLayer* Layer_CreateAutomatic(CRoom* room, int32_t depth);
// Inserts after every layer of lower or equal depth and enters it in the layer map.
void Layer_InsertSorted(CRoom* room, CLayer* layer);
// Releases the layer's elements, destroying its active instances, and the layer itself.
void Layer_Destroy(CRoom* room, int32_t layerId);
// Returns a layer record to the pool with its initial values.
void Layer_Release(CLayer* layer);
void Layer_SetName(CLayer* layer, const char* name);
// Moves a layer to a depth; moving deeper with merge set, an automatic layer joins an automatic
// layer of equal depth.
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge);
// Releases every element (destroying no instance) and layer; frees the room's map entries.
void Layer_RemoveAll(CRoom* room);

// ---- Elements ----

// Gives the element the next element id, links it and optionally binds it; -1 for a null room,
// layer or element.
int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool bind);
// On the layer at exactly that depth: the automatic one (made when missing) with automatic set,
// else the first one (-1 when there is none).
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool bind, bool automatic);
void Layer_LinkElement(CRoom* room, CLayer* layer, CLayerElement* element, bool atEnd);
void Layer_BindElement(CRoom* room, CLayer* layer, CLayerElement* element);
void Layer_UnbindElement(CRoom* room, CLayerElement* element);
void Layer_ReleaseElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstances);
void Layer_RemoveElement(CRoom* room, int32_t elementId, bool removeEmptyAutomaticLayer, bool destroyInstances);
void Layer_MoveElement(CRoom* room, CLayerElement* element, CLayer* layer);

// ---- Instances ----

// Layer-format games: puts an instance that is on no layer onto the layer its layer id names,
// else the automatic layer at its depth (made when missing).
void Layer_AddInstance(CRoom* room, CInstance* instance);
void Layer_AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RemoveInstance(CRoom* room, CInstance* instance);
void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance);
// The same removal for the element registered for an instance id (the instance's own fields
// are left to the caller).
void Layer_RemoveInstanceFromLayer(CRoom* room, CLayer* layer, int32_t instanceId);
// Active instances' elements to the front of their layer, deactivated ones to the end.
void Layer_RepositionInstanceElement(CRoom* room, CInstance* instance);
void Layer_MoveDeactivatedToEnd(CLayer* layer);
// A pending depth change: the instance's automatic layer moves with it when it is alone on it
// and the move is small, else the instance goes to the automatic layer of its new depth.
void Layer_OnInstanceDepthChanged(CRoom* room, CInstance* instance);
// The instance code's name for the same placement update.
inline void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance) { Layer_OnInstanceDepthChanged(room, instance); }

// ---- Room-wide ----

// After a running room is made: binds its elements, puts every instance on a layer and moves
// deactivated instances' elements to the end of their layers.
void Layer_BindAllInRoom(CRoom* room);
// The same for a room whose instances are those of its own lists (a room restored from a saved
// game): they go onto their layers in list order, the active ones first.
void Layer_BindRoomWithItsInstances(CRoom* room);
// When the running room ends: every element lets go of its run-time object.
void Layer_UnbindAllInRoom(CRoom* room);

// Resizes a tilemap's cell array, keeping the cells that both sizes hold; sizes below 2 become 1.
void Tilemap_Resize(CLayerTilemapElement* tilemap, int32_t width, int32_t height);
