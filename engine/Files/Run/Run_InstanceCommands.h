// The commands that create, change and destroy instances of the current room, and the counts and
// distance searches over them. The builtins call them with converted arguments; the sequence
// player creates and destroys its instances through them.
//
// They decide which events run and when; the lists an instance belongs to are the room's and
// its object's. A destroyed instance stays in every list, flagged, until the frame removes the
// destroyed instances; everything that walks the lists skips it by that flag.
#pragma once

#include <cstdint>

class CInstance;
struct QKObjectBase;

// A new instance of object at (x, y) in the current room; null without a current room. An
// object without a record raises "Creating instance for non-existing object: <index>" and gives
// null. With an owner (a sequence element's instance) the new instance is marked as the
// sequence's and keeps the owner alive. With runEvents its pre-create and create events run
// (self and other the new instance); without, its create-events-run byte stays false so that
// the owner runs them later.
CInstance* Instance_CreateDepth(int32_t object, float x, float y, int32_t depth,
                                QKObjectBase* owner, bool runEvents);
// The same on the layer with that id: a missing layer writes "Specified layer does not exist"
// to the debug console and gives null (no error).
CInstance* Instance_CreateOnLayerId(int32_t object, float x, float y, int32_t layerId,
                                    QKObjectBase* owner, bool runEvents);
// The same on the layer of that name (compared without regard to case): a missing layer raises
// "instance_create_layer :: specified layer "<name>" does not exist" and gives null.
CInstance* Instance_CreateOnNamedLayer(int32_t object, float x, float y, const char* layerName,
                                       QKObjectBase* owner, bool runEvents);

// instance_change: the instance becomes an instance of object. An object without a record
// raises "Asking to change into non-existing object: <index>"; a self that is not an instance
// raises "not an instance"; the instance's own object changes nothing. With runEvents the
// destroy and clean-up events of the old object run first (unless its destruction has begun)
// and the pre-create and create events of the new one afterwards. The instance leaves its old
// object's lists at once and joins the new one's when the frame applies its pending object
// changes; meanwhile it is found through the pending object-change list.
void Instance_ChangeObject(CInstance* instance, int32_t object, bool runEvents);
// position_change: every live instance of the room whose shape holds the point (precise test)
// changes into object (checked first, as above).
void Instance_ChangeAtPosition(float x, float y, int32_t object, bool runEvents);

// Destroys an instance: its destroy event, then its clean-up event, once however often it is
// asked (also from its own destroy event). A self that is not an instance raises "not an
// instance".
void Instance_Destroy(CInstance* instance);
// Every live instance the target denotes (-1 self, -2 other, -3 all, an object, an id): with
// runDestroyEvent as Instance_Destroy; without, only its clean-up event runs before it is
// flagged destroyed.
void Instance_DestroyTarget(CInstance* self, CInstance* other, int32_t target,
                            bool runDestroyEvent);
// position_destroy: every live instance of the room whose shape holds the point (precise test).
void Instance_DestroyAtPosition(float x, float y);

// The live instance of the target (-3 all, or an object and its descendants) nearest to or
// furthest from (x, y), by the distance to its position; among equal distances the first in
// list order. Null for an instance id or when there is none.
CInstance* Instance_Nearest(float x, float y, int32_t target);
CInstance* Instance_Furthest(float x, float y, int32_t target);
// The live instances of the target: -3 all, an instance id (0 or 1), or an object and its
// descendants including the instances joining it through pending object and activation
// changes. 0 without a current room.
int32_t Instance_Number(int32_t target);

// True when the instance is neither destroyed nor deactivated.
bool Instance_IsLive(const CInstance* instance);

// Gives rooms Instance_Destroy as their way to destroy an instance, unless one is set already.
void Instance_InstallCommands();
