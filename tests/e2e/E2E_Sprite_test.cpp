// A sprite of the game data drawn by runner_e2e: SPRT, TPAG and TXTR written by the data-file
// writer, an object drawing its sprite in its Draw event, the screen read back in Draw End.
#include <cstdio>
#include <cstring>

#include "E2E_GameData.h"
#include "E2E_Runner.h"
#include "e2e/game/E2E_Game.h"
#include "tests/support/Test_SkeletonFixture.h"

#ifndef QK_RUNNER_E2E_PATH
#error "QK_RUNNER_E2E_PATH must name the runner with the test game"
#endif

namespace {

using namespace e2e;

// An 8 x 8 "RAW " page: the left half red, the right half white (words 0xAABBGGRR).
std::vector<uint8_t> SpriteE2E_Page() {
    std::vector<uint8_t> image = {'R', 'A', 'W', ' ', 8, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const uint32_t colour = x < 4 ? 0xFF0000FFu : 0xFFFFFFFFu;
            for (int32_t shift = 0; shift < 32; shift += 8) image.push_back(static_cast<uint8_t>(colour >> shift));
        }
    }
    return image;
}

class SpriteEndToEnd : public RunnerEndToEnd {
protected:
    SpriteEndToEnd() { m_runnerPath = QK_RUNNER_E2E_PATH; }
};

TEST_F(SpriteEndToEnd, ObjectsDrawTheirTrimmedSpriteScaledTintedOrPlain) {
    datafile::GameDataDescription game = GameData_Build({{"rFirst", {oSpriteDrawer, oSpriteShower}}});
    game.writeTextures = true;
    // An 8 x 8 frame trimmed to its right half (white), which lies at x 4 on the page.
    datafile::TexturePageItemDesc item;
    item.x = 4;
    item.width = item.cropWidth = 4;
    item.height = item.cropHeight = 8;
    item.xOffset = 4;
    item.frameWidth = item.frameHeight = 8;
    game.texturePageItems = {item};
    datafile::TexturePageDesc page;
    page.image = SpriteE2E_Page();
    game.texturePages = {page};
    datafile::SpriteDesc sprite;
    sprite.name = "sTrimmed";
    sprite.width = sprite.height = 8;
    sprite.bboxRight = sprite.bboxBottom = 7;
    sprite.frames = {0};
    game.sprites = {sprite};
    game.objects[oSpriteDrawer].sprite = 0;
    game.objects[oSpriteShower].sprite = 0;
    WriteGame("game.win", game);
    const RunnerResult result = Run({"-game", "game.win", "-debugoutput", "log.txt", "-output", "out.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output << Read("log.txt");

    std::vector<std::string> pixels;
    const std::string prefix = std::string(kLinePrefix) + "oSpriteDrawer pixel ";
    for (const std::string& line : Lines("log.txt")) {
        if (line.rfind(prefix, 0) == 0) pixels.push_back(line.substr(prefix.size()));
    }
    // The frame covers 16 x 16 pixels from the drawer's position; its left half was trimmed
    // away and shows the room's black, the right half is white tinted yellow. The shower, 32
    // pixels further right, has no draw event and shows the frame unscaled and white.
    const std::vector<std::string> expected = {"+2 +2 0xff000000",  "+10 +2 0xff00ffff", "+14 +14 0xff00ffff",
                                               "+17 +2 0xff000000", "-1 +4 0xff000000",  "+34 +2 0xff000000",
                                               "+37 +6 0xffffffff"};
    EXPECT_EQ(pixels, expected) << Read("log.txt");
}

TEST_F(SpriteEndToEnd, ASkeletonsAnimationEventsReachTheInstanceDrawingIt) {
    datafile::GameDataDescription game = GameData_Build({{"rFirst", {oSkeletonWatcher}}});
    datafile::SpriteDesc sprite;
    sprite.name = "sSkeleton";
    sprite.headerVersion = 1;
    sprite.kind = 2;
    datafile::SkeletonBodyDesc body;
    body.json = test_skeleton::kJson;
    body.atlas = test_skeleton::kAtlas;
    body.pages = {{8, 4, std::vector<uint8_t>(8 * 4 * 4, 0xFF)}};
    sprite.skeleton = body;
    game.sprites = {sprite};
    game.objects[oSkeletonWatcher].sprite = 0;
    WriteGame("game.win", game);
    const RunnerResult result = Run({"-game", "game.win", "-debugoutput", "log.txt", "-output", "out.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output << Read("log.txt");

    std::vector<std::string> events;
    const std::string prefix = std::string(kLinePrefix) + "oSkeletonWatcher ";
    for (const std::string& line : Lines("log.txt")) {
        if (line.rfind(prefix, 0) == 0) events.push_back(line.substr(prefix.size()));
    }
    // The swing animation's two keys of the event "step": the first takes the event's own
    // string, the second brings its own string and integer.
    const std::vector<std::string> expected = {
        "event name=step track=0 integer=3 float=0.50 string=left",
        "event name=step track=0 integer=7 float=0.50 string=right",
    };
    EXPECT_EQ(events, expected) << Read("log.txt");
}

}  // namespace
