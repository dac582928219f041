// Tilemap and tile-word builtins: word bits, cells, masks and the tile-set test, room position
// to cell, sizes and the texts of missing and damaged tilemaps.
#include "engine/Room_Builtins/Room_BuiltinsTestSupport.h"

namespace {

// Tile set 3: 16 x 16 pixel tiles, 10 of them.
bool TilemapTestTileset(int32_t index, RoomTileset* out) {
    if (index != 3) return false;
    *out = {16, 16, 10};
    return true;
}

class TilemapBuiltins : public LayerBuiltinTest {
protected:
    void SetUp() override {
        LayerBuiltinTest::SetUp();
        RoomServices services;
        services.tileset = TilemapTestTileset;
        Room_SetServices(services);
        Layer_SetGlobalTileMask(TILE_DEFAULT_MASK);
        layer = Real("layer_create", {0, "ground"});
    }
    void TearDown() override {
        Room_SetServices({});
        Layer_SetGlobalTileMask(TILE_DEFAULT_MASK);
        LayerBuiltinTest::TearDown();
    }

    // A tilemap of tile set 3 on the test layer.
    double Tilemap(double x, double y, int width, int height) {
        return Real("layer_tilemap_create", {layer, x, y, 3, width, height});
    }

    double layer = -1;
};

TEST_F(TilemapBuiltins, TileWordsKeepTheirBits) {
    struct WordCase {
        const char* name;
        std::vector<Arg> args;
        double expected;
    };
    const double flipped5 = 5 | 0x20000000;
    const double mirrorFlip = 0x10000000 | 0x20000000;
    const WordCase cases[] = {
        {"tile_set_flip", {5, 1}, flipped5},
        {"tile_get_index", {flipped5}, 5},
        {"tile_get_flip", {flipped5}, 1},
        {"tile_set_flip", {flipped5, 0.25}, 5},
        {"tile_set_empty", {5 | 0x10000000 | 0x20000000}, mirrorFlip},
        {"tile_get_empty", {mirrorFlip}, 1},
        {"tile_get_mirror", {mirrorFlip}, 1},
        {"tile_get_rotate", {mirrorFlip}, 0},
        {"tile_set_index", {5 | 0x10000000, 7}, 7 | 0x10000000},
        {"tile_set_index", {0, 0x7FFFF + 2}, 0x80001},  // the index is not masked
        {"tile_set_rotate", {0, 1}, 0x40000000},
        {"tile_set_mirror", {-1, 0}, -1 & ~0x10000000},  // results are signed
    };
    for (const WordCase& c : cases) {
        const RValue& value = CallWith(c.name, c.args);
        EXPECT_EQ(value.real, c.expected) << c.name;
    }
    const std::pair<const char*, const char*> countTexts[] = {
        {"tile_get_empty", "tilemap_tile_get_empty() - wrong number of arguments"},
        {"tile_get_index", "tilemap_tile_get_index() - wrong number of arguments"},
        {"tile_get_flip", "tilemap_tile_get_flip() - wrong number of arguments"},
        {"tile_get_mirror", "tilemap_tile_get_mirror() - wrong number of arguments"},
        {"tile_get_rotate", "tilemap_tile_get_rotate() - wrong number of arguments"},
        {"tile_set_empty", "tile_set_empty() - wrong number of arguments"},
    };
    for (const auto& [name, text] : countTexts) EXPECT_EQ(Error(name, {}), text) << name;
}

TEST_F(TilemapBuiltins, CellsStoreWordsUnmaskedAfterTheTileSetTest) {
    const double map = Tilemap(0, 0, 4, 3);
    EXPECT_EQ(Real("tilemap_get_global_mask", {}), 2147483647);
    const RValue& stored = Call("tilemap_set", {map, 9 | 0x10000000, 3, 2});
    EXPECT_EQ(RValue_KindOf(&stored), KIND_BOOL);
    EXPECT_EQ(stored.real, 1);
    EXPECT_EQ(Real("tilemap_get", {map, 3, 2}), 9 | 0x10000000);
    EXPECT_EQ(Printed([&] { EXPECT_EQ(Call("tilemap_set", {map, 10, 0, 0}).real, 0); }),
              "tilemap_set() - tile index outside tile set size\n");
    Call("tilemap_set_global_mask", {0});
    EXPECT_EQ(Call("tilemap_set", {map, 10, 0, 0}).real, 1);
    EXPECT_EQ(Real("tilemap_get", {map, 0, 0}), 10);
    // Outside the grid: silent, -1 and false.
    EXPECT_EQ(Real("tilemap_get", {map, 4, 0}), -1);
    EXPECT_EQ(Real("tilemap_get", {map, 0, -1}), -1);
    EXPECT_EQ(Call("tilemap_set", {map, 1, 0, 3}).real, 0);
    Call("tilemap_clear", {map, 2});
    EXPECT_EQ(Real("tilemap_get", {map, 3, 2}), 2);
    Call("tilemap_set_mask", {map, 4294967295.0});
    EXPECT_EQ(Real("tilemap_get_mask", {map}), 4294967295.0);
}

TEST_F(TilemapBuiltins, RoomPositionsMapToCellsThroughTheLayerOffset) {
    const double map = Tilemap(32, 0, 10, 2);
    Call("layer_x", {layer, 8});
    EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {map, 140.5, 5}), 6);
    EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {map, 39, 5}), -1);
    EXPECT_EQ(Real("tilemap_get_cell_y_at_pixel", {map, 40, 17}), 1);
    EXPECT_EQ(Real("tilemap_get_cell_y_at_pixel", {map, 40, 32}), -1);  // below the last row
    Call("tilemap_set", {map, 4, 0, 0});
    EXPECT_EQ(Real("tilemap_get_at_pixel", {map, 40, 0}), 4);
    EXPECT_EQ(Call("tilemap_set_at_pixel", {map, 7, 199.99, 31.99}).real, 1);
    EXPECT_EQ(Real("tilemap_get", {map, 9, 1}), 7);
    EXPECT_EQ(Printed([&] { Call("tilemap_set_at_pixel", {map, 10, 40, 0}); }),
              "tilemap_set_at_pixel() - tile index outside tile set count\n");
    Call("tilemap_tileset", {map, 8});
    EXPECT_EQ(Error("tilemap_get_at_pixel", {map, 40, 0}), "tilemap_get_at_pixel() - could not find tileset for this map");
    EXPECT_EQ(Error("tilemap_set_at_pixel", {map, 1, 40, 0}), "tilemap_set_at_pixel() - could not find tileset for this map\n");
    EXPECT_EQ(Error("tilemap_get_tile_width", {map}), "tilemap_get_tile_width() - could not find tileset for this map");
    Call("tilemap_tileset", {map, 3});
    EXPECT_EQ(Real("tilemap_get_tile_height", {map}), 16);
    EXPECT_EQ(Text("tileset_get_name", {3}), "<undefined>");  // no background table here
}

TEST_F(TilemapBuiltins, SizesKeepOverlappingCellsAndRefuseWhatCannotBeHeld) {
    const double map = Tilemap(0, 0, 3, 3);
    Call("tilemap_set", {map, 5, 1, 1});
    Call("tilemap_set_width", {map, 0});
    EXPECT_EQ(Real("tilemap_get_width", {map}), 1);
    Call("tilemap_set_width", {map, 4});
    EXPECT_EQ(Real("tilemap_get", {map, 0, 1}), 0);
    Call("tilemap_set_height", {map, 2});
    EXPECT_EQ(Real("tilemap_get_height", {map}), 2);
    EXPECT_EQ(Error("tilemap_set_width", {map}), "tilemap_set_width() - wrong number of arguments");

    // Negative sizes and more cells than an int32 counts change nothing.
    EXPECT_EQ(Error("tilemap_set_width", {map, -3}), "tilemap_set_width() - size out of range");
    EXPECT_EQ(Error("tilemap_set_height", {map, 0x40000000}), "tilemap_set_height() - size out of range");
    EXPECT_EQ(Real("tilemap_get_width", {map}), 4);
    EXPECT_EQ(Real("tilemap_get_height", {map}), 2);
    EXPECT_EQ(Error("layer_tilemap_create", {layer, 0, 0, 3, 70000, 70000}), "layer_tilemap_create() - size out of range");
    EXPECT_EQ(Error("layer_tilemap_create", {layer, 0, 0, 3, -1, 2}), "layer_tilemap_create() - size out of range");
    EXPECT_EQ(Numbers(Call("layer_get_all_elements", {layer})), (std::vector<double>{map}));
}

TEST_F(TilemapBuiltins, EmptyAndMissingTilemaps) {
    const double empty = Tilemap(0, 0, 0, 5);
    EXPECT_EQ(Printed([&] { Call("tilemap_set", {empty, 1, 0, 0}); }), "tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    EXPECT_EQ(Error("tilemap_get", {empty, 0, 0}), "tilemap_get() - tilemap element corrupted");
    EXPECT_EQ(Error("tilemap_clear", {empty, 0}), "tilemap_clear() - tilemap element corrupted");
    EXPECT_EQ(Printed([&] { Call("tilemap_get", {4242, 0, 0}); }), "tilemap_get() - couldn't find specified tilemap\n");
    EXPECT_EQ(Printed([&] { Call("tilemap_get_frame", {4242}); }), "tilemap_get_frame() - couldn't find specified tilemap\n");
    EXPECT_EQ(Printed([&] { Call("tilemap_get_cell_x_at_pixel", {4242, 0, 0}); }),
              "tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n");
    EXPECT_EQ(Printed([&] { Call("layer_tilemap_exists", {"nowhere", empty}); }), "layer_tilemap_exists() - specified tilemap not found\n");
    EXPECT_EQ(Real("layer_tilemap_exists", {layer, empty}), 1);
    EXPECT_EQ(Error("layer_tilemap_create", {"nowhere", 0, 0, 3, 1, 1}),
              "layer_tilemap_create() - could not find specified layer in current room\n");
    EXPECT_EQ(Error("tilemap_set", {empty}), "tilemap_set() - wrong number of arguments\n");
}

TEST_F(TilemapBuiltins, DrawingAtOnceReportsMissingThingsAndDrawsNothing) {
    const double empty = Tilemap(0, 0, 0, 5);
    EXPECT_EQ(Error("draw_tilemap", {empty, 0, 0}), "draw_tilemap() - tilemap element corrupted");
    EXPECT_EQ(Printed([&] { EXPECT_EQ(Real("draw_tilemap", {4242, 0, 0}), -1); }),
              "draw_tilemap() - couldn't find specified tilemap\n");
    // draw_tile reads tile sets from the background table, which holds none here.
    EXPECT_EQ(Printed([&] { EXPECT_EQ(Real("draw_tile", {3, 1, 0, 0, 0}), -1); }),
              "draw_tile() - couldn't find specified tilemap\n");
    EXPECT_EQ(Error("draw_tile", {3, 1, 0}), "draw_tile() - wrong number of arguments");
}

TEST_F(TilemapBuiltins, DestroyRemovesAnyElementAndAnEmptiedAutomaticLayer) {
    room->CreateInstance(0, 0, 77, -1);
    CLayer* automatic = Layer_FindAtDepth(room, 77, true);
    ASSERT_NE(automatic, nullptr);
    const int32_t automaticId = automatic->m_id;
    const double onAutomatic = Real("layer_tilemap_create", {automaticId, 0, 0, 3, 1, 1});
    const double kept = Tilemap(0, 0, 1, 1);
    Call("layer_tilemap_destroy", {kept});
    EXPECT_EQ(Real("layer_exists", {layer}), 1);  // a layer of its own stays when emptied
    // The instance keeps the automatic layer; an automatic layer emptied goes.
    Call("layer_tilemap_destroy", {onAutomatic});
    EXPECT_EQ(Real("layer_exists", {automaticId}), 1);
    const int32_t bare = Layer_CreateAutomatic(room, 500)->m_id;
    Call("layer_tilemap_destroy", {Real("layer_tilemap_create", {bare, 0, 0, 3, 1, 1})});
    EXPECT_EQ(Real("layer_exists", {bare}), 0);
}

}  // namespace
