// Instance builtins: creating, copying, changing and destroying instances, asking whether they
// exist, counting, finding and picking them, and activating and deactivating them.
//
// An instance is returned as its id, no instance as noone (-4), except that in games of the
// newer scripting runtime instance_create_depth, instance_create_layer and instance_find return
// the instance itself as an object value (undefined when there is none).
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_instance_create_depth);
QK_BUILTIN(F_instance_create_layer);
QK_BUILTIN(F_instance_copy);
QK_BUILTIN(F_instance_change);
QK_BUILTIN(F_instance_destroy);
QK_BUILTIN(F_instance_exists);
QK_BUILTIN(F_instance_number);
QK_BUILTIN(F_instance_find);
QK_BUILTIN(F_instance_nearest);
QK_BUILTIN(F_instance_furthest);
QK_BUILTIN(F_instance_id_get);
QK_BUILTIN(F_position_destroy);
QK_BUILTIN(F_position_change);

QK_BUILTIN(F_instance_activate_all);
QK_BUILTIN(F_instance_activate_object);
QK_BUILTIN(F_instance_activate_region);
QK_BUILTIN(F_instance_deactivate_all);
QK_BUILTIN(F_instance_deactivate_object);
QK_BUILTIN(F_instance_deactivate_region);

// Entry points of compiled game code, with self and other given.
// instance_destroy: every live instance of the target, with or without its destroy event.
void Instance_DestroyDirect(CInstance* self, CInstance* other, int32_t target,
                            bool runDestroyEvent);
// instance_exists: true at the first live instance the target denotes.
bool Instance_ExistsDirect(CInstance* self, CInstance* other, int32_t target);
// instance_number: -1 and -2 count self and other (1 when live), anything else Instance_Number.
int32_t Instance_ExistsOrCount(CInstance* self, CInstance* other, int32_t target);
// instance_activate_object.
void Instance_ActivateDirect(CInstance* self, CInstance* other, int32_t target);
