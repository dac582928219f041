// The sprite builtins of the resource group and the registration of every resource builtin.
#include "Files/Function/Function_Resource.h"
#include "Files/Animation/Sequence_ResourceBuiltins.h"
#include "Files/Function/Function_Surface.h"

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "Files/Support/Support_Console.h"

namespace {

// Booleans of the resource builtins: an int32 greater than 0.
bool ResourceArgFlag(const RValue* args, int32_t index) { return QKGetInt32(args, index) > 0; }

CSprite* ResourceArgSprite(const RValue* args, int32_t index) { return Sprite_Get(QKGetInt32(args, index)); }

// A sprite property as a number, -1 when the sprite does not exist.
template <int32_t CSprite::*Field>
QK_BUILTIN(F_sprite_property) {
    CBuiltinArgs<1> a(argc, args);
    const CSprite* sprite = ResourceArgSprite(a.Values(), 0);
    Builtin_ReturnReal(result, sprite != nullptr ? sprite->*Field : -1);
}

// The builtins kept for older games that answer 0 and do nothing else.
QK_BUILTIN(F_sprite_answer_zero) { Builtin_ReturnReal(result, 0.0); }

bool ResourceIsBitmap(const CSprite* sprite) { return sprite->m_kind == SPRITE_KIND_BITMAP; }

// The checks of sprite_assign and sprite_merge, in order; false once one has raised its error.
bool ResourceCheckCopy(const CSprite* destination, const CSprite* source, const char* verb, const char* builtin) {
    if (destination == nullptr || source == nullptr) {
        Code_Error("Cannot %s to or from non-existing sprite", verb);
        return false;
    }
    const struct {
        const CSprite* sprite;
        int32_t kind;
        const char* text;
    } checks[] = {
        {destination, SPRITE_KIND_VECTOR, "not supported for vector sprites - destination sprite is a vector sprite"},
        {source, SPRITE_KIND_VECTOR, "not supported for vector sprites - source sprite is a vector sprite"},
        {destination, SPRITE_KIND_SKELETON,
         "not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {source, SPRITE_KIND_SKELETON, "not supported for skeleton based sprites - source sprite is a skeleton sprite"},
    };
    for (const auto& check : checks) {
        if (check.sprite->m_kind == check.kind) {
            Code_Error("%s: %s", builtin, check.text);
            return false;
        }
    }
    return true;
}

// sprite_get_speed and sprite_get_speed_type: the field asked for, -1 and a line for a missing
// sprite.
void ResourceSpeedQuery(RValue* result, int32_t argc, RValue* args, float CSprite::*speed,
                        int32_t CSprite::*speedType) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    const CSprite* sprite = Sprite_Get(index);
    Builtin_ReturnReal(result, -1.0);
    if (sprite == nullptr) {
        Console_Debug().Output("Sprite id %d not found\n", index);
        return;
    }
    Builtin_ReturnReal(result, speed != nullptr ? sprite->*speed : sprite->*speedType);
}

}  // namespace

QK_BUILTIN(F_sprite_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Sprite_Exists(QKGetInt32(a.Values(), 0)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_sprite_get_name) {
    CBuiltinArgs<1> a(argc, args);
    RValue_SetString(result, Sprite_GetName(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_sprite_get_number) { F_sprite_property<&CSprite::m_frameCount>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_width) { F_sprite_property<&CSprite::m_width>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_height) { F_sprite_property<&CSprite::m_height>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_xoffset) { F_sprite_property<&CSprite::m_xOrigin>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_yoffset) { F_sprite_property<&CSprite::m_yOrigin>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_bbox_mode) { F_sprite_property<&CSprite::m_bboxMode>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_bbox_left) { F_sprite_property<&CSprite::m_bboxLeft>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_bbox_right) { F_sprite_property<&CSprite::m_bboxRight>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_bbox_top) { F_sprite_property<&CSprite::m_bboxTop>(result, self, other, argc, args); }
QK_BUILTIN(F_sprite_get_bbox_bottom) { F_sprite_property<&CSprite::m_bboxBottom>(result, self, other, argc, args); }

QK_BUILTIN(F_sprite_collision_mask) {
    CBuiltinArgs<9> a(argc, args);
    CSprite* sprite = ResourceArgSprite(a.Values(), 0);
    if (sprite == nullptr || sprite->m_frameCount <= 0) return;
    if (!ResourceIsBitmap(sprite)) {
        Code_Error("sprite_collision_mask: not supported for vector sprites");
        return;
    }
    const RValue* values = a.Values();
    const SpriteRect rectangle = {QKGetInt32(values, 3), QKGetInt32(values, 4), QKGetInt32(values, 5),
                                  QKGetInt32(values, 6)};
    const uint32_t tolerance = static_cast<uint32_t>(QKGetInt32(values, 8)) << 24;
    sprite->m_precise = true;
    sprite->SetCollisionMask(ResourceArgFlag(values, 1), QKGetInt32(values, 2), rectangle, QKGetInt32(values, 7),
                             tolerance);
}

// The origin moves the frame corners: the cull radius follows, so the sprite is not culled
// while part of it is still on screen.
QK_BUILTIN(F_sprite_set_offset) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    sprite->m_xOrigin = QKGetInt32(a.Values(), 1);
    sprite->m_yOrigin = QKGetInt32(a.Values(), 2);
    sprite->ComputeCullRadius();
    Sprite_RefreshInstances(index);
}

QK_BUILTIN(F_sprite_set_bbox_mode) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    sprite->SetBoundingBoxMode(QKGetInt32(a.Values(), 1));
    Sprite_RefreshInstances(index);
}

QK_BUILTIN(F_sprite_set_bbox) {
    CBuiltinArgs<5> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    const RValue* values = a.Values();
    sprite->SetBoundingBox(QKGetInt32(values, 1), QKGetInt32(values, 2), QKGetInt32(values, 3), QKGetInt32(values, 4));
    Sprite_RefreshInstances(index);
}

QK_BUILTIN(F_sprite_set_alpha_from_sprite) {
    CBuiltinArgs<2> a(argc, args);
    CSprite* sprite = ResourceArgSprite(a.Values(), 0);
    const CSprite* source = ResourceArgSprite(a.Values(), 1);
    if (sprite == nullptr || source == nullptr) return;
    if (!ResourceIsBitmap(sprite)) {
        Code_Error("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector "
                   "sprite");
        return;
    }
    if (!ResourceIsBitmap(source)) {
        Code_Error("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency "
                   "from is a vector sprite");
        return;
    }
    sprite->SetAlphaFromSprite(*source);
}

QK_BUILTIN(F_sprite_delete) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Sprite_Delete(QKGetInt32(a.Values(), 0)) ? 1.0 : -1.0);
}

QK_BUILTIN(F_sprite_duplicate) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    const CSprite* sprite = Sprite_Get(index);
    Builtin_ReturnReal(result, -1.0);
    if (sprite == nullptr) return;
    if (sprite->m_kind == SPRITE_KIND_VECTOR) {
        Code_Error("sprite_duplicate: not supported for vector sprites");
        return;
    }
    if (sprite->m_kind == SPRITE_KIND_SKELETON) {
        Code_Error("sprite_duplicate: not supported for skeleton based sprites");
        return;
    }
    Builtin_ReturnReal(result, Sprite_Duplicate(index));
}

QK_BUILTIN(F_sprite_assign) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t destination = QKGetInt32(a.Values(), 0);
    const int32_t source = QKGetInt32(a.Values(), 1);
    if (!ResourceCheckCopy(Sprite_Get(destination), Sprite_Get(source), "assign", "sprite_assign")) return;
    if (!Sprite_Assign(destination, source)) Code_Error("Error assigning a sprite.");
}

QK_BUILTIN(F_sprite_merge) {
    CBuiltinArgs<2> a(argc, args);
    CSprite* destination = ResourceArgSprite(a.Values(), 0);
    const CSprite* source = ResourceArgSprite(a.Values(), 1);
    if (!ResourceCheckCopy(destination, source, "merge", "sprite_merge")) return;
    destination->Merge(*source);
}

QK_BUILTIN(F_sprite_set_speed) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        Console_Debug().Output("Sprite id %d not found\n", index);
        return;
    }
    sprite->m_playbackSpeed = QKGetFloat(a.Values(), 1);
    sprite->m_playbackSpeedType = QKGetInt32(a.Values(), 2);
}

QK_BUILTIN(F_sprite_get_speed) { ResourceSpeedQuery(result, argc, args, &CSprite::m_playbackSpeed, nullptr); }

QK_BUILTIN(F_sprite_get_speed_type) {
    ResourceSpeedQuery(result, argc, args, nullptr, &CSprite::m_playbackSpeedType);
}

QK_BUILTIN(F_sprite_get_nineslice) {
    if (argc != 1) {
        Code_Error("Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
        return;
    }
    const int32_t index = QKGetInt32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    Builtin_ReturnReal(result, -1.0);
    if (sprite == nullptr) {
        Console_Debug().Output("Sprite id %d not found\n", index);
        return;
    }
    if (sprite->m_nineSlice == nullptr) sprite->SetNineSlice(new CNineSliceData());
    Builtin_ReturnObject(result, sprite->m_nineSlice);
}

QK_BUILTIN(F_sprite_set_nineslice) {
    if (argc != 2) {
        Code_Error("Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
        return;
    }
    Builtin_ReturnReal(result, -1.0);
    const int32_t index = QKGetInt32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        Console_Debug().Output("Sprite id %d not found\n", index);
        return;
    }
    if (RValue_KindOf(&args[1]) == KIND_NUMBER && args[1].real == -1.0) {
        sprite->SetNineSlice(nullptr);
        return;
    }
    CNineSliceData* nineSlice = NineSlice_FromValue(&args[1]);
    if (nineSlice == nullptr) {
        Console_Debug().Output("Invalid second argument passed to sprite_set_nineslice() - should be a nineslice "
                               "object\n");
        return;
    }
    sprite->SetNineSlice(nineSlice);
}

QK_BUILTIN(F_sprite_nineslice_create) { Builtin_ReturnObject(result, new CNineSliceData()); }

namespace {

struct ResourceBuiltinRow {
    const char* name;
    QKBuiltinRoutine routine;
    int32_t argCount;
    bool version2Only;
};

// Every resource builtin in registration order.
const ResourceBuiltinRow kResourceBuiltins[] = {
    {"sprite_name", F_sprite_get_name, 1, false},
    {"sprite_exists", F_sprite_exists, 1, false},
    {"sprite_get_name", F_sprite_get_name, 1, false},
    {"sprite_get_number", F_sprite_get_number, 1, false},
    {"sprite_get_width", F_sprite_get_width, 1, false},
    {"sprite_get_height", F_sprite_get_height, 1, false},
    {"sprite_get_xoffset", F_sprite_get_xoffset, 1, false},
    {"sprite_get_yoffset", F_sprite_get_yoffset, 1, false},
    {"sprite_get_bbox_mode", F_sprite_get_bbox_mode, 1, false},
    {"sprite_get_bbox_left", F_sprite_get_bbox_left, 1, false},
    {"sprite_get_bbox_right", F_sprite_get_bbox_right, 1, false},
    {"sprite_get_bbox_top", F_sprite_get_bbox_top, 1, false},
    {"sprite_get_bbox_bottom", F_sprite_get_bbox_bottom, 1, false},
    {"sprite_collision_mask", F_sprite_collision_mask, 9, false},
    {"sprite_set_cache_size", F_sprite_answer_zero, 2, false},
    {"sprite_set_cache_size_ext", F_sprite_answer_zero, 3, false},
    {"font_set_cache_size", F_NotAvailable, 2, false},
    {"sprite_get_tpe", F_sprite_answer_zero, 2, false},
    {"sprite_set_offset", F_sprite_set_offset, 3, false},
    {"sprite_set_bbox_mode", F_sprite_set_bbox_mode, 2, false},
    {"sprite_set_bbox", F_sprite_set_bbox, 5, false},
    {"sprite_set_alpha_from_sprite", F_sprite_set_alpha_from_sprite, 2, false},
    {"sprite_add", F_sprite_add, 6, false},
    {"sprite_create_from_surface", F_sprite_create_from_surface, 9, false},
    {"sprite_add_from_surface", F_sprite_add_from_surface, 8, false},
    {"sprite_replace", F_sprite_replace, 7, false},
    {"sprite_save_strip", F_sprite_save_strip, 2, false},
    {"sprite_delete", F_sprite_delete, 1, false},
    {"sprite_duplicate", F_sprite_duplicate, 1, false},
    {"sprite_assign", F_sprite_assign, 2, false},
    {"sprite_merge", F_sprite_merge, 2, false},
    {"sprite_save", F_sprite_save, 3, false},
    {"sprite_prefetch", F_sprite_prefetch, 1, false},
    {"sprite_prefetch_multi", F_sprite_prefetch_multi, 1, false},
    {"sprite_flush", F_sprite_flush, 1, false},
    {"sprite_flush_multi", F_sprite_flush_multi, 1, false},
    {"sprite_set_speed", F_sprite_set_speed, 3, true},
    {"sprite_get_speed_type", F_sprite_get_speed_type, 1, true},
    {"sprite_get_speed", F_sprite_get_speed, 1, true},
    {"sprite_get_nineslice", F_sprite_get_nineslice, 1, false},
    {"sprite_set_nineslice", F_sprite_set_nineslice, 2, false},
    {"sprite_nineslice_create", F_sprite_nineslice_create, 0, false},
    {"texture_is_ready", F_texture_is_ready, 1, true},
    {"texture_prefetch", F_texture_prefetch, 1, true},
    {"texture_flush", F_texture_flush, 1, true},
    {"texturegroup_get_textures", F_texturegroup_get_textures, 1, true},
    {"texturegroup_get_sprites", F_texturegroup_get_sprites, 1, true},
    {"texturegroup_get_fonts", F_texturegroup_get_fonts, 1, true},
    {"texturegroup_get_tilesets", F_texturegroup_get_tilesets, 1, true},
    {"texture_debug_messages", F_texture_debug_messages, 1, true},
    {"font_name", F_NotAvailable, 1, false},
    {"font_exists", F_NotAvailable, 1, false},
    {"font_get_name", F_NotAvailable, 1, false},
    {"font_get_fontname", F_NotAvailable, 1, false},
    {"font_get_size", F_NotAvailable, 1, false},
    {"font_get_bold", F_NotAvailable, 1, false},
    {"font_get_italic", F_NotAvailable, 1, false},
    {"font_get_first", F_NotAvailable, 1, false},
    {"font_get_last", F_NotAvailable, 1, false},
    {"font_add_enable_aa", F_NotAvailable, 1, false},
    {"font_add_get_enable_aa", F_NotAvailable, 0, false},
    {"font_add", F_NotAvailable, 6, false},
    {"font_add_sprite", F_NotAvailable, 4, false},
    {"font_add_sprite_ext", F_NotAvailable, 4, false},
    {"font_replace_sprite", F_NotAvailable, 5, false},
    {"font_replace_sprite_ext", F_NotAvailable, 5, false},
    {"font_delete", F_NotAvailable, 1, false},
    {"script_exists", F_script_exists, 1, false},
    {"script_get_name", F_script_get_name, 1, false},
    {"script_execute", F_script_execute, -1, false},
    {"script_execute_ext", F_script_execute_ext, -1, false},
    {"path_name", F_path_get_name, 1, false},
    {"path_exists", F_path_exists, 1, false},
    {"path_get_name", F_path_get_name, 1, false},
    {"path_get_length", F_path_get_length, 1, false},
    {"path_get_kind", F_path_get_kind, 1, false},
    {"path_get_closed", F_path_get_closed, 1, false},
    {"path_get_precision", F_path_get_precision, 1, false},
    {"path_get_number", F_path_get_number, 1, false},
    {"path_get_point_x", F_path_get_point_x, 2, false},
    {"path_get_point_y", F_path_get_point_y, 2, false},
    {"path_get_point_speed", F_path_get_point_speed, 2, false},
    {"path_get_x", F_path_get_x, 2, false},
    {"path_get_y", F_path_get_y, 2, false},
    {"path_get_speed", F_path_get_speed, 2, false},
    {"path_set_kind", F_path_set_kind, 2, false},
    {"path_set_closed", F_path_set_closed, 2, false},
    {"path_set_precision", F_path_set_precision, 2, false},
    {"path_add", F_path_add, 0, false},
    {"path_duplicate", F_path_duplicate, 1, false},
    {"path_assign", F_path_assign, 2, false},
    {"path_append", F_path_append, 2, false},
    {"path_delete", F_path_delete, 1, false},
    {"path_add_point", F_path_add_point, 4, false},
    {"path_insert_point", F_path_insert_point, 5, false},
    {"path_change_point", F_path_change_point, 5, false},
    {"path_delete_point", F_path_delete_point, 2, false},
    {"path_clear_points", F_path_clear_points, 1, false},
    {"path_reverse", F_path_reverse, 1, false},
    {"path_mirror", F_path_mirror, 1, false},
    {"path_flip", F_path_flip, 1, false},
    {"path_rotate", F_path_rotate, 2, false},
    {"path_rescale", F_path_rescale, 3, false},
    {"path_shift", F_path_shift, 3, false},
    {"timeline_name", F_timeline_get_name, 1, false},
    {"timeline_exists", F_timeline_exists, 1, false},
    {"timeline_get_name", F_timeline_get_name, 1, false},
    {"timeline_add", F_timeline_add, 0, false},
    {"timeline_delete", F_timeline_delete, 1, false},
    {"timeline_moment_clear", F_timeline_moment_clear, 2, false},
    {"timeline_clear", F_timeline_clear, 1, false},
    {"timeline_moment_add", F_timeline_moment_add, 3, false},
    {"timeline_moment_add_script", F_timeline_moment_add_script, 3, false},
    {"timeline_size", F_timeline_size, 1, false},
    {"timeline_max_moment", F_timeline_max_moment, 1, false},
    {"object_name", F_object_get_name, 1, false},
    {"object_exists", F_object_exists, 1, false},
    {"object_get_name", F_object_get_name, 1, false},
    {"object_get_sprite", F_object_get_sprite, 1, false},
    {"object_get_solid", F_object_get_solid, 1, false},
    {"object_get_visible", F_object_get_visible, 1, false},
    {"object_get_persistent", F_object_get_persistent, 1, false},
    {"object_get_mask", F_object_get_mask, 1, false},
    {"object_get_parent", F_object_get_parent, 1, false},
    {"object_get_physics", F_object_get_physics, 1, false},
    {"object_is_ancestor", F_object_is_ancestor, 2, false},
    {"object_set_sprite", F_object_set_sprite, 2, false},
    {"object_set_solid", F_object_set_solid, 2, false},
    {"object_set_visible", F_object_set_visible, 2, false},
    {"object_set_persistent", F_object_set_persistent, 2, false},
    {"object_set_mask", F_object_set_mask, 2, false},
    {"object_set_parent", F_object_set_parent, 2, false},
    {"object_add", F_object_add, 0, false},
    {"object_delete", F_object_delete, 1, false},
    {"object_event_clear", F_object_event_clear, 3, false},
    {"object_event_add", F_object_event_add, 4, false},
    {"room_exists", F_room_exists, 1, false},
    {"room_get_name", F_room_get_name, 1, false},
    {"room_set_width", F_room_set_width, 2, false},
    {"room_set_height", F_room_set_height, 2, false},
    {"room_set_caption", F_room_set_caption, 2, false},
    {"room_set_persistent", F_room_set_persistent, 2, false},
    {"room_set_background_color", F_room_set_background_colour, 3, false},
    {"room_set_background_colour", F_room_set_background_colour, 3, false},
    {"room_set_viewport", F_room_set_viewport, 7, true},
    {"room_get_viewport", F_room_get_viewport, 2, true},
    {"room_set_view_enabled", F_room_set_view_enabled, 2, false},
    {"room_add", F_room_add, 0, false},
    {"room_duplicate", F_room_duplicate, 1, false},
    {"room_assign", F_room_assign, 2, false},
    {"room_instance_add", F_room_instance_add, 4, false},
    {"room_instance_clear", F_room_instance_clear, 1, false},
    {"room_get_camera", F_room_get_camera, 2, true},
    {"room_set_camera", F_room_set_camera, 3, true},
    {"asset_get_index", F_asset_get_index, 1, false},
    {"asset_get_type", F_asset_get_type, 1, false},
    {"sequence_length", F_sequence_length, 2, true},
    {"sequence_fps", F_sequence_fps, 2, true},
    {"sequence_loopmode", F_sequence_loopmode, 2, true},
    {"sequence_name", F_sequence_name, 2, true},
    {"sequence_get_length", F_sequence_get_length, 1, true},
    {"sequence_get_fps", F_sequence_get_fps, 1, true},
    {"sequence_get_loopmode", F_sequence_get_loopmode, 1, true},
    {"sequence_get_name", F_sequence_get_name, 1, true},
    {"sequence_get_tracks", F_sequence_get_tracks, 1, true},
    {"sequence_track_get_name", F_sequence_track_get_name, 1, true},
    {"sequence_track_get_type", F_sequence_track_get_type, 1, true},
    {"sequence_track_get_animcurves", F_sequence_track_get_animcurves, 1, true},
    {"sequence_track_get_numkeyframes", F_sequence_track_get_numkeyframes, 1, true},
    {"sequence_track_get_keyframe", F_sequence_track_get_keyframe, 2, true},
    {"sequence_track_get_tracks", F_sequence_track_get_tracks, 1, true},
    {"animcurve_get", F_NotAvailable, 1, true},
    {"animcurve_get_channel", F_NotAvailable, 2, true},
    {"animcurve_get_channel_index", F_animcurve_get_channel_index, 2, true},
    {"animcurve_channel_evaluate", F_NotAvailable, 2, true},
    {"sequence_create", F_NotAvailable, 0, true},
    {"sequence_destroy", F_sequence_destroy, 1, true},
    {"sequence_get", F_NotAvailable, 1, true},
    {"sequence_exists", F_sequence_exists, 1, true},
    {"animcurve_create", F_NotAvailable, 0, true},
    {"animcurve_destroy", F_animcurve_destroy, 1, true},
    {"animcurve_exists", F_animcurve_exists, 1, true},
    {"animcurve_channel_new", F_NotAvailable, 0, true},
    {"animcurve_point_new", F_NotAvailable, 0, true},
    {"sequence_keyframe_new", F_NotAvailable, 1, true},
    {"sequence_keyframedata_new", F_NotAvailable, 1, true},
    {"sequence_track_new", F_NotAvailable, 1, true},
    {"sequence_get_objects", F_sequence_get_objects, 1, true},
    {"sequence_instance_override_object", F_NotAvailable, 3, true},
    {"tag_get_asset_ids", F_tag_get_asset_ids, 2, false},
    {"tag_get_assets", F_tag_get_assets, 1, false},
    {"asset_get_tags", F_asset_get_tags, 1, false},
    {"asset_add_tags", F_asset_add_tags, 2, false},
    {"asset_remove_tags", F_asset_remove_tags, 2, false},
    {"asset_has_tags", F_asset_has_tags, 2, false},
    {"asset_has_any_tag", F_asset_has_any_tag, 2, false},
    {"asset_clear_tags", F_asset_clear_tags, 1, false},
};

}  // namespace

void Resource_RegisterFunctions() {
    const bool version2 = g_GameData.header.version2;
    for (const ResourceBuiltinRow& row : kResourceBuiltins) {
        if (row.version2Only && !version2) continue;
        Function_Add(row.name, row.routine, row.argCount);
    }
}
