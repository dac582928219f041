// Tilemaps and backgrounds drawn by whole frames on the GL device of an offscreen window:
// mirrored, flipped and turned cells of a bordered tileset, cells that name nothing, a sprite
// background tiled or stretched; and the batch reservations of large tilemaps on the null
// device.
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Graphics/Graphics_Tilemap.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Graphics_DrawTestSupport.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

using graphics_test::Hex;
using graphics_test::NearColour;

constexpr int32_t kTileScreenWidth = 32;
constexpr int32_t kTileScreenHeight = 24;
constexpr uint32_t kTileRed = 0xFF0000FFu;  // 0xAABBGGRR
constexpr uint32_t kTileGreen = 0xFF00FF00u;
constexpr uint32_t kTileBlue = 0xFFFF0000u;
constexpr uint32_t kTileWhite = 0xFFFFFFFFu;
constexpr uint32_t kTileBlack = 0xFF000000u;
constexpr uint32_t kTileMagenta = 0xFFFF00FFu;

// An 8 x 4 "RAW " page of two 2 x 2 tiles with a border of 1: cell 0 magenta, cell 1 red, green
// over blue, white; the borders magenta.
std::vector<uint8_t> TilesetPage() {
    std::vector<uint8_t> image = {'R', 'A', 'W', ' ', 8, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    const uint32_t quadrants[2][2] = {{kTileRed, kTileGreen}, {kTileBlue, kTileWhite}};
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 5 && x <= 6 && y >= 1 && y <= 2;
            const uint32_t colour = inside ? quadrants[y - 1][x - 5] : kTileMagenta;
            for (int32_t shift = 0; shift < 32; shift += 8) image.push_back(uint8_t(colour >> shift));
        }
    }
    return image;
}

datafile::GameDataDescription TilesetGame() {
    datafile::GameDataDescription game;
    game.header.majorVersion = 2;
    datafile::TexturePageItemDesc item;
    item.width = item.cropWidth = item.frameWidth = 8;
    item.height = item.cropHeight = item.frameHeight = 4;
    game.texturePageItems = {item};
    datafile::TexturePageDesc page;
    page.image = TilesetPage();
    game.texturePages = {page};
    datafile::BackgroundDesc background;
    background.name = "tsQuadrants";
    background.texturePageItem = 0;
    datafile::TilesetDesc tileset;
    tileset.tileWidth = tileset.tileHeight = 2;
    tileset.borderX = tileset.borderY = 1;
    tileset.columns = 2;
    tileset.framesPerTile = 1;
    tileset.tileCount = 2;
    tileset.tiles = {0, 1};
    background.tileset = tileset;
    game.backgrounds = {background};
    return game;
}

class DrawTilemaps : public drawtest::DrawWorld {
protected:
    void SetUp() override {
        DrawWorld::SetUp();
        START_OFFSCREEN_GL_OR_RETURN(kTileScreenWidth, kTileScreenHeight);
        Background_RegisterLoader();
        m_room.m_colour = 0;
        m_room.m_showColour = true;
    }
    void TearDown() override {
        Layer_RemoveAll(&m_room);
        Background_Shutdown();
        Sprite_Free();
        graphics_test::StopOffscreenGL();
        GameData_Free();
        DrawWorld::TearDown();
    }

    CLayerTilemapElement* AddTilemap(int32_t width, int32_t height, const std::vector<uint32_t>& cells) {
        auto* tilemap = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
        tilemap->m_tileset = 0;
        Tilemap_Resize(tilemap, width, height);
        for (size_t i = 0; i < cells.size(); ++i) tilemap->m_cells[i] = cells[i];
        Layer_AddElement(&m_room, AddLayer(0), tilemap, false);
        return tilemap;
    }

    // The colour at the centre of room pixel (x, y) when the room fills the screen.
    uint32_t RoomPixel(const std::vector<uint32_t>& screen, int32_t x, int32_t y) const {
        const int32_t sx = kTileScreenWidth / m_room.m_width, sy = kTileScreenHeight / m_room.m_height;
        return screen[size_t(y * sy + sy / 2) * kTileScreenWidth + size_t(x * sx + sx / 2)];
    }
};

TEST_F(DrawTilemaps, CellsAreMirroredFlippedAndTurnedAfterMirroring) {
    ASSERT_TRUE(LoadGame(TilesetGame()).loaded) << GameData_FailureText();
    m_room.m_width = 8;
    m_room.m_height = 4;
    const uint32_t m = TILE_MIRROR, f = TILE_FLIP, r = TILE_ROTATE;
    // Row 2 also holds an index past the tileset, an empty cell and a cell whose only other bit
    // is bit 31, which the global mask clears.
    AddTilemap(4, 2, {1, 1 | m, 1 | f, 1 | m | r, 1 | r, 5, 0, 1 | 0x80000000u});
    Graphics_Draw(&m_room);
    const std::vector<uint32_t> screen = graphics_test::ReadScreen(kTileScreenWidth, kTileScreenHeight);
    ASSERT_FALSE(screen.empty());
    const uint32_t R = kTileRed, G = kTileGreen, B = kTileBlue, W = kTileWhite, K = kTileBlack;
    // Each cell's four pixels: top-left, top-right, bottom-left, bottom-right.
    const std::vector<std::vector<uint32_t>> expected = {
        {R, G, B, W}, {G, R, W, B}, {B, W, R, G}, {W, G, B, R},  // plain, mirror, flip, mirror then turn
        {B, R, W, G}, {K, K, K, K}, {K, K, K, K}, {R, G, B, W},  // turn, past the tiles, empty, bit 31
    };
    for (int32_t cell = 0; cell < 8; ++cell) {
        const int32_t column = cell % 4, row = cell / 4;
        for (int32_t quadrant = 0; quadrant < 4; ++quadrant) {
            const uint32_t actual = RoomPixel(screen, column * 2 + quadrant % 2, row * 2 + quadrant / 2);
            EXPECT_TRUE(NearColour(actual, expected[size_t(cell)][size_t(quadrant)], 8))
                << "cell " << cell << " pixel " << quadrant << ": " << Hex(actual);
        }
    }
}

TEST_F(DrawTilemaps, ASpriteBackgroundTilesFromTheLayerOrStretchesOverTheRoom) {
    m_room.m_width = 8;
    m_room.m_height = 4;
    const int32_t sprite = Sprite_AddEmpty();
    const std::vector<uint32_t> quadrants = {kTileRed, kTileGreen, kTileBlue, kTileWhite};
    SpriteLoadRequest request{};
    request.frameCount = 1;
    request.copyAsIs = true;
    ASSERT_TRUE(
        Sprite_Get(sprite)->LoadFromPixels(reinterpret_cast<const uint8_t*>(quadrants.data()), 2, 2, request));
    Sprite_Get(sprite)->m_xOrigin = 1;  // drawn from (0, 0) all the same
    auto* element = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    element->m_background = new CLayerBackground();
    CLayerBackground& background = *element->m_background;
    background.visible = true;
    background.sprite = sprite;
    background.htiled = background.vtiled = true;
    background.blend = 0xFFFFFF;
    background.alpha = 1.0f;
    CLayer* layer = AddLayer(0);
    layer->m_x = 1;
    Layer_AddElement(&m_room, layer, element, false);
    CRoom* running = g_RunRoom;
    g_RunRoom = &m_room;

    Graphics_Draw(&m_room);
    std::vector<uint32_t> screen = graphics_test::ReadScreen(kTileScreenWidth, kTileScreenHeight);
    ASSERT_FALSE(screen.empty());
    // Tiled from x 1: columns 0, 2, 4, 6 show the sprite's right column.
    EXPECT_TRUE(NearColour(RoomPixel(screen, 0, 0), kTileGreen, 8)) << Hex(RoomPixel(screen, 0, 0));
    EXPECT_TRUE(NearColour(RoomPixel(screen, 1, 0), kTileRed, 8)) << Hex(RoomPixel(screen, 1, 0));
    EXPECT_TRUE(NearColour(RoomPixel(screen, 6, 3), kTileWhite, 8)) << Hex(RoomPixel(screen, 6, 3));
    EXPECT_EQ(Sprite_Get(sprite)->m_xOrigin, 1);

    background.stretch = true;
    layer->m_x = 0;
    Graphics_Draw(&m_room);
    screen = graphics_test::ReadScreen(kTileScreenWidth, kTileScreenHeight);
    // One copy over the whole room: each quadrant 4 x 2 room pixels.
    EXPECT_TRUE(NearColour(RoomPixel(screen, 3, 1), kTileRed, 8)) << Hex(RoomPixel(screen, 3, 1));
    EXPECT_TRUE(NearColour(RoomPixel(screen, 4, 1), kTileGreen, 8)) << Hex(RoomPixel(screen, 4, 1));
    EXPECT_TRUE(NearColour(RoomPixel(screen, 7, 3), kTileWhite, 8)) << Hex(RoomPixel(screen, 7, 3));
    g_RunRoom = running;
}

// Tilemaps on the null device: how many vertices the batch holds afterwards.
class TilemapBatch : public drawtest::DrawWorld {
protected:
    void SetUp() override {
        DrawWorld::SetUp();
        graphics_test::UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
        Background_RegisterLoader();
        ASSERT_TRUE(LoadGame(TilesetGame()).loaded) << GameData_FailureText();
        GR_Batch_Flush();
    }
    void TearDown() override {
        GR_Batch_Discard();
        Background_Shutdown();
        graphics_test::StopGraphics();
        // Later tests start the runner's own device.
        GR_D3D_Display().driverTypes = DisplayState{}.driverTypes;
        GameData_Free();
        DrawWorld::TearDown();
    }

    // A tilemap of width x height cells, each 1 where keep(index) is true.
    static CLayerTilemapElement* Tilemap(int32_t width, int32_t height, bool (*keep)(int32_t)) {
        auto* tilemap = new CLayerTilemapElement();
        tilemap->m_tileset = 0;
        Tilemap_Resize(tilemap, width, height);
        for (int32_t i = 0; i < width * height; ++i) tilemap->m_cells[i] = keep(i) ? 1u : 0u;
        return tilemap;
    }
    static void Free(CLayerTilemapElement* tilemap) {
        QK_FREE(tilemap->m_cells);
        delete tilemap;
    }
};

TEST_F(TilemapBatch, ReservationsHoldAtMostTheVisibleCellsLeftAndGiveBackWhatIsUnused) {
    const DrawRect everything = {0, 0, 1000, 1000};
    struct ReservationCase {
        const char* what;
        bool (*keep)(int32_t);
        uint64_t reservations;
        uint32_t pending;  // vertices in the batch: six for each tile drawn, none unused
    };
    const ReservationCase cases[] = {
        // 3600 full cells: 2730 tiles, then the 870 left.
        {"full", [](int32_t) { return true; }, 2, 3600 * 6},
        // Every other cell: 1800 tiles fit the first reservation, the rest is given back.
        {"half", [](int32_t i) { return i % 2 == 0; }, 1, 1800 * 6},
        {"empty", [](int32_t) { return false; }, 0, 0},
    };
    for (const ReservationCase& c : cases) {
        CLayerTilemapElement* tilemap = Tilemap(60, 60, c.keep);
        const uint64_t before = GR_Batch_Stats().allocations;
        Draw_TilemapElement(everything, nullptr, tilemap, 0, 0, 0);
        EXPECT_EQ(GR_Batch_Stats().allocations - before, c.reservations) << c.what;
        EXPECT_EQ(GR_Batch_Pending().count, c.pending) << c.what;
        GR_Batch_Discard();
        Free(tilemap);
    }
    // Culled to the rectangle: a 4 x 4 tile view of a 60 x 60 map takes its 3 x 3 cells and the
    // partly visible next row and column.
    CLayerTilemapElement* tilemap = Tilemap(60, 60, [](int32_t) { return true; });
    Draw_TilemapElement({0, 0, 6, 6}, nullptr, tilemap, 0, 0, 0);
    EXPECT_EQ(GR_Batch_Pending().count, 16u * 6);
    GR_Batch_Discard();
    // Moved left by 100 pixels: no column reaches the rectangle.
    Draw_TilemapElement({0, 0, 6, 6}, nullptr, tilemap, -200, 0, 0);
    EXPECT_EQ(GR_Batch_Pending().count, 0u);
    Free(tilemap);
}

TEST_F(TilemapBatch, AnAnimationFrameWrapsAndATilesetWithoutColumnsDrawsNothing) {
    CLayerTilemapElement* tilemap = Tilemap(2, 1, [](int32_t) { return true; });
    tilemap->m_frame = 7.5f;  // one frame per tile: frame 7 wraps to 0
    Draw_TilemapElement({0, 0, 100, 100}, nullptr, tilemap, 0, 0, 0);
    EXPECT_EQ(GR_Batch_Pending().count, 12u);
    GR_Batch_Discard();
    Background_Get(0)->m_tileColumns = 0;
    Draw_TilemapElement({0, 0, 100, 100}, nullptr, tilemap, 0, 0, 0);
    Tile_Draw({0, 0, 100, 100}, *Background_Get(0), 1, 0, 0, 0, 0);
    EXPECT_EQ(GR_Batch_Pending().count, 0u);
    Free(tilemap);
}

TEST_F(TilemapBatch, LegacyRoomsDrawTheirBackgroundSlotsAndTheTilesInView) {
    g_GameData.header.version2 = false;
    RoomBackground& slot = *m_room.m_backgrounds[0];
    slot.visible = true;
    slot.background = 0;
    slot.htiled = slot.vtiled = false;
    RoomBackground& missing = *m_room.m_backgrounds[1];
    missing.visible = true;
    missing.background = 7;  // no such background: nothing
    m_room.m_showColour = false;
    const RoomTile inView{4, 4, 0, 0, 0, 8, 4, 0, 1, 1, 1, 0xFFFFFF, 1, true};
    RoomTile outside = inView;
    outside.x = 70;  // starts right of the 64-wide rectangle
    RoomTile hidden = inView;
    hidden.visible = false;
    m_room.m_tiles = static_cast<RoomTile*>(QK_ALLOC(sizeof(RoomTile) * 3));
    m_room.m_tiles[0] = inView;
    m_room.m_tiles[1] = outside;
    m_room.m_tiles[2] = hidden;
    m_room.m_tileCount = m_room.m_tileCapacity = 3;
    GR_Batch_Flush();
    const uint32_t before = GR_Batch_Stats().verticesThisFrame;
    Draw_View(&m_room, {0, 0, 64, 48});
    GR_Batch_Flush();
    // The background slot once and the tile in view: a quad each.
    EXPECT_EQ(GR_Batch_Stats().verticesThisFrame - before, 12u);
}

}  // namespace
