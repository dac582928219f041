// The layer area's and the cameras' registration blocks: their size, order and counts.
#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Room/Room_CameraBuiltins.h"
#include "Files/Room/Room_LayerBuiltins.h"

namespace {

struct RegistryRow {
    int32_t index;
    const char* name;
    int32_t argCount;
};

void RegistryTest_Expect(const RegistryRow& row) {
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine routine = nullptr;
    int32_t argCount = 0;
    ASSERT_TRUE(Function_GetEntry(row.index, &entry, &routine, &argCount)) << row.name;
    EXPECT_EQ(std::string(entry->name), row.name);
    EXPECT_EQ(argCount, row.argCount) << row.name;
    EXPECT_EQ(Function_FindBuiltin(row.name), row.index);
}

TEST(LayerRegistry, LayerBlockHoldsItsBuiltinsInTableOrder) {
    Layer_RegisterBuiltins();
    ASSERT_EQ(Function_Count(), 183);
    const RegistryRow rows[] = {
        {0, "layer_get_id", 1},          {3, "layer_create", 2},          {37, "layer_get_forced_depth", 0},
        {38, "layer_background_get_id", 1}, {53, "layer_background_change", 2}, {67, "layer_sprite_create", 4},
        {91, "layer_tilemap_create", 6}, {103, "tilemap_set_width", 1},   {116, "tilemap_get_frame", 1},
        {117, "tileset_get_texture", 1}, {120, "tile_set_empty", 1},      {131, "layer_tile_create", 8},
        {151, "layer_instance_get_instance", 1}, {152, "layer_sequence_create", 4},
        {178, "sequence_instance_exists", 1}, {179, "instance_activate_layer", 1}, {181, "draw_tilemap", 3},
        {182, "draw_tile", 5},
    };
    for (const RegistryRow& row : rows) RegistryTest_Expect(row);
    Function_FreeTable();
}

TEST(LayerRegistry, CameraBlockHoldsItsBuiltinsOnce) {
    Camera_RegisterFunctions();
    Camera_RegisterFunctions();  // the same table: no second copy
    ASSERT_EQ(Function_Count(), 47);
    const RegistryRow rows[] = {
        {0, "camera_create", 0}, {1, "camera_create_view", 4}, {18, "camera_get_view_mat", 1},
        {32, "camera_get_view_target", 1}, {33, "view_get_camera", 1}, {46, "view_set_surface_id", 2},
    };
    for (const RegistryRow& row : rows) RegistryTest_Expect(row);
    Function_FreeTable();
}

}  // namespace
