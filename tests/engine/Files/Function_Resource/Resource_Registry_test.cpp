// The resource group's registration once the font routines are installed: only the two sprite
// rows that wait for surfaces still answer "not available in this build", and the rows built
// here keep their argument counts.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_Text.h"
#include "Files/IO/IO_GameData.h"

namespace {

// One row of the resource group's registration: name, argument count, registered only in
// version-2 games.
struct ResourceRegistryRow {
    const char* name;
    int32_t argCount;
    bool version2Only;
};

// Every resource builtin in the order it is registered.
const ResourceRegistryRow kResourceRegistryOrder[] = {
    {"sprite_name", 1, false}, {"sprite_exists", 1, false}, {"sprite_get_name", 1, false},
    {"sprite_get_number", 1, false}, {"sprite_get_width", 1, false}, {"sprite_get_height", 1, false},
    {"sprite_get_xoffset", 1, false}, {"sprite_get_yoffset", 1, false}, {"sprite_get_bbox_mode", 1, false},
    {"sprite_get_bbox_left", 1, false}, {"sprite_get_bbox_right", 1, false}, {"sprite_get_bbox_top", 1, false},
    {"sprite_get_bbox_bottom", 1, false}, {"sprite_collision_mask", 9, false}, {"sprite_set_cache_size", 2, false},
    {"sprite_set_cache_size_ext", 3, false}, {"font_set_cache_size", 2, false}, {"sprite_get_tpe", 2, false},
    {"sprite_set_offset", 3, false}, {"sprite_set_bbox_mode", 2, false}, {"sprite_set_bbox", 5, false},
    {"sprite_set_alpha_from_sprite", 2, false}, {"sprite_add", 6, false}, {"sprite_create_from_surface", 9, false},
    {"sprite_add_from_surface", 8, false}, {"sprite_replace", 7, false}, {"sprite_save_strip", 2, false},
    {"sprite_delete", 1, false}, {"sprite_duplicate", 1, false}, {"sprite_assign", 2, false},
    {"sprite_merge", 2, false}, {"sprite_save", 3, false}, {"sprite_prefetch", 1, false},
    {"sprite_prefetch_multi", 1, false}, {"sprite_flush", 1, false}, {"sprite_flush_multi", 1, false},
    {"sprite_set_speed", 3, true}, {"sprite_get_speed_type", 1, true}, {"sprite_get_speed", 1, true},
    {"sprite_get_nineslice", 1, false}, {"sprite_set_nineslice", 2, false}, {"sprite_nineslice_create", 0, false},
    {"texture_is_ready", 1, true}, {"texture_prefetch", 1, true}, {"texture_flush", 1, true},
    {"texturegroup_get_textures", 1, true}, {"texturegroup_get_sprites", 1, true},
    {"texturegroup_get_fonts", 1, true}, {"texturegroup_get_tilesets", 1, true}, {"texture_debug_messages", 1, true},
    {"font_name", 1, false}, {"font_exists", 1, false}, {"font_get_name", 1, false}, {"font_get_fontname", 1, false},
    {"font_get_size", 1, false}, {"font_get_bold", 1, false}, {"font_get_italic", 1, false},
    {"font_get_first", 1, false}, {"font_get_last", 1, false}, {"font_add_enable_aa", 1, false},
    {"font_add_get_enable_aa", 0, false}, {"font_add", 6, false}, {"font_add_sprite", 4, false},
    {"font_add_sprite_ext", 4, false}, {"font_replace_sprite", 5, false}, {"font_replace_sprite_ext", 5, false},
    {"font_delete", 1, false}, {"script_exists", 1, false}, {"script_get_name", 1, false},
    {"script_execute", -1, false}, {"script_execute_ext", -1, false}, {"path_name", 1, false},
    {"path_exists", 1, false}, {"path_get_name", 1, false}, {"path_get_length", 1, false},
    {"path_get_kind", 1, false}, {"path_get_closed", 1, false}, {"path_get_precision", 1, false},
    {"path_get_number", 1, false}, {"path_get_point_x", 2, false}, {"path_get_point_y", 2, false},
    {"path_get_point_speed", 2, false}, {"path_get_x", 2, false}, {"path_get_y", 2, false},
    {"path_get_speed", 2, false}, {"path_set_kind", 2, false}, {"path_set_closed", 2, false},
    {"path_set_precision", 2, false}, {"path_add", 0, false}, {"path_duplicate", 1, false}, {"path_assign", 2, false},
    {"path_append", 2, false}, {"path_delete", 1, false}, {"path_add_point", 4, false},
    {"path_insert_point", 5, false}, {"path_change_point", 5, false}, {"path_delete_point", 2, false},
    {"path_clear_points", 1, false}, {"path_reverse", 1, false}, {"path_mirror", 1, false}, {"path_flip", 1, false},
    {"path_rotate", 2, false}, {"path_rescale", 3, false}, {"path_shift", 3, false}, {"timeline_name", 1, false},
    {"timeline_exists", 1, false}, {"timeline_get_name", 1, false}, {"timeline_add", 0, false},
    {"timeline_delete", 1, false}, {"timeline_moment_clear", 2, false}, {"timeline_clear", 1, false},
    {"timeline_moment_add", 3, false}, {"timeline_moment_add_script", 3, false}, {"timeline_size", 1, false},
    {"timeline_max_moment", 1, false}, {"object_name", 1, false}, {"object_exists", 1, false},
    {"object_get_name", 1, false}, {"object_get_sprite", 1, false}, {"object_get_solid", 1, false},
    {"object_get_visible", 1, false}, {"object_get_persistent", 1, false}, {"object_get_mask", 1, false},
    {"object_get_parent", 1, false}, {"object_get_physics", 1, false}, {"object_is_ancestor", 2, false},
    {"object_set_sprite", 2, false}, {"object_set_solid", 2, false}, {"object_set_visible", 2, false},
    {"object_set_persistent", 2, false}, {"object_set_mask", 2, false}, {"object_set_parent", 2, false},
    {"object_add", 0, false}, {"object_delete", 1, false}, {"object_event_clear", 3, false},
    {"object_event_add", 4, false}, {"room_exists", 1, false}, {"room_get_name", 1, false},
    {"room_set_width", 2, false}, {"room_set_height", 2, false}, {"room_set_caption", 2, false},
    {"room_set_persistent", 2, false}, {"room_set_background_color", 3, false},
    {"room_set_background_colour", 3, false}, {"room_set_viewport", 7, true}, {"room_get_viewport", 2, true},
    {"room_set_view_enabled", 2, false}, {"room_add", 0, false}, {"room_duplicate", 1, false},
    {"room_assign", 2, false}, {"room_instance_add", 4, false}, {"room_instance_clear", 1, false},
    {"room_get_camera", 2, true}, {"room_set_camera", 3, true}, {"asset_get_index", 1, false},
    {"asset_get_type", 1, false}, {"sequence_length", 2, true}, {"sequence_fps", 2, true},
    {"sequence_loopmode", 2, true}, {"sequence_name", 2, true}, {"sequence_get_length", 1, true},
    {"sequence_get_fps", 1, true}, {"sequence_get_loopmode", 1, true}, {"sequence_get_name", 1, true},
    {"sequence_get_tracks", 1, true}, {"sequence_track_get_name", 1, true}, {"sequence_track_get_type", 1, true},
    {"sequence_track_get_animcurves", 1, true}, {"sequence_track_get_numkeyframes", 1, true},
    {"sequence_track_get_keyframe", 2, true}, {"sequence_track_get_tracks", 1, true}, {"animcurve_get", 1, true},
    {"animcurve_get_channel", 2, true}, {"animcurve_get_channel_index", 2, true},
    {"animcurve_channel_evaluate", 2, true}, {"sequence_create", 0, true}, {"sequence_destroy", 1, true},
    {"sequence_get", 1, true}, {"sequence_exists", 1, true}, {"animcurve_create", 0, true},
    {"animcurve_destroy", 1, true}, {"animcurve_exists", 1, true}, {"animcurve_channel_new", 0, true},
    {"animcurve_point_new", 0, true}, {"sequence_keyframe_new", 1, true}, {"sequence_keyframedata_new", 1, true},
    {"sequence_track_new", 1, true}, {"sequence_get_objects", 1, true},
    {"sequence_instance_override_object", 3, true}, {"tag_get_asset_ids", 2, false}, {"tag_get_assets", 1, false},
    {"asset_get_tags", 1, false}, {"asset_add_tags", 2, false}, {"asset_remove_tags", 2, false},
    {"asset_has_tags", 2, false}, {"asset_has_any_tag", 2, false}, {"asset_clear_tags", 1, false},
};

// The table Resource_RegisterFunctions leaves behind, as (name, argument count) in order.
std::vector<std::pair<std::string, int32_t>> ResourceRegistry_Registered(bool version2) {
    g_GameData.header.version2 = version2;
    Resource_RegisterFunctions();
    std::vector<std::pair<std::string, int32_t>> registered;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        if (Function_GetEntry(i, &entry, &routine, &argCount)) registered.emplace_back(entry->name, argCount);
    }
    Function_FreeTable();
    g_GameData.header.version2 = false;
    return registered;
}

}  // namespace

TEST(ResourceRegistry, RegistersEveryNameInOrderWithItsCountAndVersionGate) {
    ASSERT_EQ(std::size(kResourceRegistryOrder), 197u);
    for (const bool version2 : {true, false}) {
        std::vector<std::pair<std::string, int32_t>> expected;
        for (const ResourceRegistryRow& row : kResourceRegistryOrder) {
            if (version2 || !row.version2Only) expected.emplace_back(row.name, row.argCount);
        }
        EXPECT_EQ(ResourceRegistry_Registered(version2), expected) << (version2 ? "version-2 game" : "older game");
    }
}

TEST(ResourceRegistry, EveryRowButSurfaceSpritesHasItsRoutine) {
    g_GameData.header.version2 = true;
    Resource_RegisterFunctions();
    Font_InstallBuiltins();
    ASSERT_EQ(Function_Count(), 197);
    std::vector<std::string> unavailable;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &argCount));
        const std::string name = entry->name;
        const bool waits = name == "sprite_create_from_surface" || name == "sprite_add_from_surface";
        if (routine == F_NotAvailable && !waits) unavailable.push_back(name);
    }
    EXPECT_EQ(unavailable, std::vector<std::string>{});
    const struct {
        const char* name;
        int32_t argCount;
    } counts[] = {{"font_add", 6},       {"script_execute", -1}, {"script_execute_ext", -1}, {"path_insert_point", 5},
                  {"object_set_parent", 2}, {"room_set_viewport", 7}, {"tag_get_asset_ids", 2}, {"asset_clear_tags", 1},
                  {"sequence_instance_override_object", 3}, {"animcurve_point_new", 0}};
    for (const auto& row : counts) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(Function_FindBuiltin(row.name), &entry, &routine, &argCount)) << row.name;
        EXPECT_EQ(argCount, row.argCount) << row.name;
    }
    // Aliases share one routine.
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine named = nullptr, getter = nullptr;
    int32_t argCount = 0;
    Function_GetEntry(Function_FindBuiltin("object_name"), &entry, &named, &argCount);
    Function_GetEntry(Function_FindBuiltin("object_get_name"), &entry, &getter, &argCount);
    EXPECT_EQ(named, getter);
    Function_FreeTable();
    g_GameData.header.version2 = false;
}
