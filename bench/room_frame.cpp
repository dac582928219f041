// A whole room frame on the null device: a 640 x 360 room with four tilemap layers of 16 x 16
// tiles and 500 instances showing their sprites, drawn by Draw_Room, against the same quads
// written straight into the vertex batch.
//
//   RoomQuads_batch  the baseline: the tile quads of the four layers (corners from the cell,
//                    texture coordinates from the tileset's columns) with the tileset's
//                    texture, then one quad for each instance with the sprite's texture, six
//                    vertices each, the batch flushed at the end of the frame.
//   Room_draw        Draw_Room: the application surface, the clears, the event walks, the
//                    layers with their tilemaps culled to the view, the instance elements
//                    through the sprite code, the application surface onto the screen, the GUI
//                    passes.
//
// After the runs the program prints Room_draw as a multiple of the baseline, min / median / max
// over repetitions; Google Benchmark's table gives the milliseconds per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Bench_RatioReporter.h"

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_GameFile.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_Thread.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"
#include "tools/datafile/DataFile.h"

namespace {

constexpr int32_t kRoomWidth = 640;
constexpr int32_t kRoomHeight = 360;
constexpr int32_t kTileSide = 16;
constexpr int32_t kTilemapLayers = 4;
constexpr int32_t kMapColumns = kRoomWidth / kTileSide;                    // 40
constexpr int32_t kMapRows = (kRoomHeight + kTileSide - 1) / kTileSide;   // 23
constexpr int32_t kTilesetColumns = 8;
constexpr int32_t kTilesetTiles = 16;
constexpr int32_t kInstances = 500;
constexpr int32_t kSpriteSide = 16;
constexpr int kRoomRepetitions = 10;

// Instance i's position, inside the room.
void RoomFrameInstancePosition(int32_t i, float& x, float& y) {
    x = float((i * 37) % (kRoomWidth - kSpriteSide) + kSpriteSide / 2);
    y = float((i * 53) % (kRoomHeight - kSpriteSide) + kSpriteSide / 2);
}

// The null device, a tileset of 16 tiles on a 128 x 32 texture (read from a written BGND
// chunk), a 16 x 16 sprite and the room.
class RoomFrameBench {
public:
    RoomFrameBench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Thread_SetMainMarker(1);
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        GR_Init(nullptr, kRoomWidth, kRoomHeight, 0);
        g_GameData.header.version2 = true;
        LoadTileset();
        MakeSprite();
        MakeRoom();
    }
    ~RoomFrameBench() {
        Layer_RemoveAll(&m_room);
        for (CInstance* instance : m_instances) delete instance;
        m_room.m_active = {};
        GR_Surface_FreeAll();
        Background_Shutdown();
        Sprite_Free();
        GR_D3D_Shutdown();
        GR_Texture_FreeAll();
        Thread_SetMainMarker(0);
    }
    bool Ready() const {
        return GR_D3D_Device != nullptr && Background_Get(0) != nullptr && m_spriteEntry != nullptr;
    }

    CRoom m_room;
    TexturePageEntry* m_spriteEntry = nullptr;

private:
    void LoadTileset() {
        datafile::GameDataDescription game;
        game.header.majorVersion = 2;
        game.writeTextures = false;
        datafile::BackgroundDesc background;
        background.name = "tsBench";
        datafile::TilesetDesc tileset;
        tileset.tileWidth = tileset.tileHeight = kTileSide;
        tileset.columns = kTilesetColumns;
        tileset.tileCount = kTilesetTiles;
        for (int32_t tile = 0; tile < kTilesetTiles; ++tile) tileset.tiles.push_back(tile);
        background.tileset = tileset;
        game.backgrounds = {background};
        m_file = datafile::DataFile_Build(game);
        const auto where = datafile::DataFile_FindChunk(m_file, "BGND");
        if (!where) return;
        GameChunk chunk;
        chunk.tag = GameFile_Tag("BGND");
        chunk.offset = where->offset;
        chunk.size = where->size;
        if (!Background_Load(GameFileImage(m_file.data(), uint32_t(m_file.size())), chunk)) return;
        std::vector<uint32_t> pixels(size_t(kTilesetColumns * kTileSide) * 2 * kTileSide, 0xFF406080u);
        Background_Get(0)->m_textureId = GR_Texture_CreateFromPixels(
            kTilesetColumns * kTileSide, 2 * kTileSide, reinterpret_cast<const uint8_t*>(pixels.data()),
            uint32_t(pixels.size() * 4));
    }

    void MakeSprite() {
        m_sprite = Sprite_AddEmpty();
        CSprite* sprite = Sprite_Get(m_sprite);
        sprite->m_width = sprite->m_height = kSpriteSide;
        sprite->m_xOrigin = sprite->m_yOrigin = kSpriteSide / 2;
        sprite->m_bitmapCount = sprite->m_frameCount = 1;
        sprite->m_bitmaps = static_cast<uint32_t**>(QK_ALLOC(sizeof(uint32_t*)));
        sprite->m_bitmaps[0] = static_cast<uint32_t*>(QK_ALLOC(sizeof(uint32_t) * kSpriteSide * kSpriteSide));
        for (int32_t i = 0; i < kSpriteSide * kSpriteSide; ++i) sprite->m_bitmaps[0][i] = 0xFF808080u;
        sprite->CreateTextures();
        sprite->CreateTexturePageEntries();
        sprite->ComputeBoundingBox();
        sprite->ComputeCullRadius();
        m_spriteEntry = sprite->m_entries != nullptr ? sprite->m_entries[0] : nullptr;
    }

    void MakeRoom() {
        m_room.m_width = kRoomWidth;
        m_room.m_height = kRoomHeight;
        m_room.m_showColour = true;
        for (int32_t layer = 0; layer < kTilemapLayers; ++layer) {
            auto* tilemap = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
            tilemap->m_tileset = 0;
            Tilemap_Resize(tilemap, kMapColumns, kMapRows);
            for (int32_t i = 0; i < kMapColumns * kMapRows; ++i) {
                tilemap->m_cells[i] = uint32_t(1 + (i + layer) % (kTilesetTiles - 1));
            }
            Layer_AddElement(&m_room, Layer_Create(&m_room, 100 + layer, nullptr), tilemap, false);
        }
        CLayer* instances = Layer_Create(&m_room, 0, nullptr);
        for (int32_t i = 0; i < kInstances; ++i) {
            auto* instance = new CInstance(100001 + i);
            RoomFrameInstancePosition(i, instance->m_x, instance->m_y);
            instance->m_spriteIndex = m_sprite;
            instance->m_instanceFlags |= INSTANCE_FLAG_VISIBLE | INSTANCE_FLAG_PLAIN_TRANSFORM;
            InstanceList_InsertSorted(&m_room.m_active, instance);
            Layer_AddInstanceToLayer(&m_room, instances, instance);
            m_instances.push_back(instance);
        }
    }

    std::vector<uint8_t> m_file;
    std::vector<CInstance*> m_instances;
    int32_t m_sprite = -1;
};

void RoomFrameWriteQuad(VertexTextured* v, float left, float top, float right, float bottom, float u0, float v0,
                        float u1, float v1, float depth) {
    const uint32_t colour = 0xFFFFFFFFu;
    v[0] = {u0, v0, colour, left, top, depth};
    v[1] = {u1, v0, colour, right, top, depth};
    v[2] = {u0, v1, colour, left, bottom, depth};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {u1, v1, colour, right, bottom, depth};
}

void RoomQuads_batch(benchmark::State& state) {
    RoomFrameBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("no null device or tileset");
        return;
    }
    const TextureEntry* tiles = GR_Texture_GetEntry(Background_Get(0)->m_textureId);
    const TexturePageEntry& entry = *bench.m_spriteEntry;
    const TextureEntry* sprite = GR_Texture_GetEntry(entry.textureId);
    const float tileU = kTileSide * tiles->texelWidth, tileV = kTileSide * tiles->texelHeight;
    const float depth = GR_GetDrawDepth();
    for (auto _ : state) {
        for (int32_t layer = 0; layer < kTilemapLayers; ++layer) {
            auto* v = static_cast<VertexTextured*>(GR_Batch_AllocVertices(
                kPrimTriangleList, tiles->texture, kVertexTextured, kMapColumns * kMapRows * 6));
            for (int32_t row = 0; row < kMapRows; ++row) {
                for (int32_t column = 0; column < kMapColumns; ++column, v += 6) {
                    const uint32_t image = uint32_t(1 + (row * kMapColumns + column + layer) % (kTilesetTiles - 1));
                    const float u0 = float(image % kTilesetColumns) * tileU;
                    const float v0 = float(image / kTilesetColumns) * tileV;
                    const float left = float(column * kTileSide), top = float(row * kTileSide);
                    RoomFrameWriteQuad(v, left, top, left + kTileSide, top + kTileSide, u0, v0, u0 + tileU, v0 + tileV,
                                       depth);
                }
            }
        }
        const float u0 = entry.x * sprite->texelWidth, u1 = (entry.x + entry.width) * sprite->texelWidth;
        const float v0 = entry.y * sprite->texelHeight, v1 = (entry.y + entry.height) * sprite->texelHeight;
        for (int32_t i = 0; i < kInstances; ++i) {
            float x, y;
            RoomFrameInstancePosition(i, x, y);
            auto* v = static_cast<VertexTextured*>(
                GR_Batch_AllocVertices(kPrimTriangleList, sprite->texture, kVertexTextured, 6));
            const float left = x - kSpriteSide / 2, top = y - kSpriteSide / 2;
            RoomFrameWriteQuad(v, left, top, left + kSpriteSide, top + kSpriteSide, u0, v0, u1, v1, depth);
        }
        GR_Batch_Flush();
        GR_Batch_EndFrame();
    }
}

void Room_draw(benchmark::State& state) {
    RoomFrameBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("no null device or tileset");
        return;
    }
    for (auto _ : state) {
        Draw_Room(&bench.m_room);
        GR_Batch_Flush();
        GR_Batch_EndFrame();
    }
}

}  // namespace

BENCHMARK(RoomQuads_batch)->Unit(benchmark::kMillisecond);
BENCHMARK(Room_draw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kRoomRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("RoomQuads_batch",
                         "Null device, a room frame as a multiple of its quads written into the batch:");
    benchmark::Shutdown();
    return 0;
}
