// A whole frame drawn by runner_e2e from a data file of the writer: a tileset (BGND) under a
// tilemap layer with mirrored, flipped and turned cells, a view scaling the room onto the
// window through the application surface, and an instance layer drawn through a shader (SHDR)
// whose uniform the game sets. The screen pixels read back at the end of the frame are the
// golden image.
#include <string>
#include <vector>

#include "E2E_GameData.h"
#include "E2E_Runner.h"
#include "e2e/game/E2E_Game.h"
#include "support/Shader_TestPrograms.h"

#ifndef QK_RUNNER_E2E_PATH
#error "QK_RUNNER_E2E_PATH must name the runner with the test game"
#endif

namespace {

using namespace e2e;

// An 8 x 4 "RAW " page of two 2 x 2 tiles with a border of 1 (words 0xAABBGGRR): tile 1 red,
// green over blue, white; everything else magenta.
std::vector<uint8_t> FrameE2E_TilesetPage() {
    std::vector<uint8_t> image = {'R', 'A', 'W', ' ', 8, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    const uint32_t quadrants[2][2] = {{0xFF0000FFu, 0xFF00FF00u}, {0xFFFF0000u, 0xFFFFFFFFu}};
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 5 && x <= 6 && y >= 1 && y <= 2;
            const uint32_t colour = inside ? quadrants[y - 1][x - 5] : 0xFFFF00FFu;
            for (int32_t shift = 0; shift < 32; shift += 8) image.push_back(static_cast<uint8_t>(colour >> shift));
        }
    }
    return image;
}

class FrameEndToEnd : public RunnerEndToEnd {
protected:
    FrameEndToEnd() { m_runnerPath = QK_RUNNER_E2E_PATH; }
};

TEST_F(FrameEndToEnd, ViewsTilemapsAndALayerShaderMakeTheGoldenFrame) {
    datafile::GameDataDescription game = GameData_Build({{"rFrame", {oFrameReader}}});
    game.header.windowWidth = 32;
    game.header.windowHeight = 24;
    game.writeTextures = true;
    datafile::TexturePageItemDesc item;
    item.width = item.cropWidth = item.frameWidth = 8;
    item.height = item.cropHeight = item.frameHeight = 4;
    game.texturePageItems = {item};
    datafile::TexturePageDesc page;
    page.image = FrameE2E_TilesetPage();
    game.texturePages = {page};
    datafile::BackgroundDesc tileset;
    tileset.name = "tsQuadrants";
    tileset.texturePageItem = 0;
    datafile::TilesetDesc tiles;
    tiles.tileWidth = tiles.tileHeight = 2;
    tiles.borderX = tiles.borderY = 1;
    tiles.columns = 2;
    tiles.tileCount = 2;
    tiles.tiles = {0, 1};
    tileset.tileset = tiles;
    game.backgrounds = {tileset};
    datafile::ShaderDesc shader;
    shader.name = "shTint";
    shader.vertex = shader_test::TintVertexProgram();
    shader.pixel = shader_test::TintPixelProgram();
    game.shaders = {shader};

    datafile::RoomDesc& room = game.rooms[0];
    room.width = 16;
    room.height = 12;
    room.colour = 0xFF0000;  // blue
    room.enableViews = true;
    datafile::RoomViewDesc view;
    view.visible = 1;
    view.viewWidth = 16;
    view.viewHeight = 12;
    view.portWidth = 32;
    view.portHeight = 24;
    room.views = {view};
    datafile::RoomLayerDesc tilemap;
    tilemap.name = "Tiles";
    tilemap.id = 2;
    tilemap.type = datafile::kRoomLayerTilemap;
    tilemap.depth = 100;
    tilemap.width = 4;
    tilemap.height = 2;
    const uint32_t mirror = 0x10000000u, flip = 0x20000000u, rotate = 0x40000000u;
    tilemap.cells = {1, 1 | mirror, 1 | mirror | rotate, 0, 1 | flip, 1 | rotate, 0, 0};
    room.layers.push_back(tilemap);
    WriteGame("frame.win", game);

    const RunnerResult result = Run({"-game", "frame.win", "-debugoutput", "log.txt", "-output", "out.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output << Read("log.txt");
    std::vector<std::string> pixels;
    const std::string prefix = std::string(kLinePrefix) + "oFrameReader pixel ";
    for (const std::string& line : Lines("log.txt")) {
        if (line.rfind(prefix, 0) == 0) pixels.push_back(line.substr(prefix.size()));
    }
    // The room is shown twice its size. Top row of tiles: plain (red), mirrored (green), mirrored
    // then turned (white), empty (the room's blue); second row: flipped (blue), turned (blue).
    // The white rectangle at (8, 6)-(12, 10) comes through the green tint.
    const std::vector<std::string> expected = {
        "1 1 0xff0000ff",   "5 1 0xff00ff00",   "1 5 0xffff0000",   "5 5 0xffff0000",   "9 1 0xffffffff",
        "13 1 0xffff0000",  "9 5 0xffff0000",   "13 5 0xffff0000",  "18 14 0xff00ff00", "22 18 0xff00ff00",
        "30 22 0xffff0000", "26 8 0xffff0000",  "2 14 0xffff0000"};
    EXPECT_EQ(pixels, expected) << Read("log.txt");
}

}  // namespace
