// A data file with FONT, TAGS and LANG chunks run by runner_e2e: its object adds a font from a
// font file beside the data file, reads and changes asset tags and runs a script through
// script_execute; the console log shows each result.
#include <algorithm>
#include <filesystem>

#include "E2E_GameData.h"
#include "E2E_Runner.h"
#include "e2e/game/E2E_Game.h"
#include "support/Test_Files.h"

#ifndef QK_RUNNER_E2E_PATH
#error "QK_RUNNER_E2E_PATH must name the runner with the test game"
#endif

namespace {

using namespace e2e;

class ResourcesEndToEnd : public RunnerEndToEnd {
protected:
    ResourcesEndToEnd() { m_runnerPath = QK_RUNNER_E2E_PATH; }
};

TEST_F(ResourcesEndToEnd, FontTagsAndScriptsReachTheGame) {
    datafile::GameDataDescription game = GameData_Build({{"rFirst", {oResourceUser}}});
    datafile::FontDesc font;
    font.name = "fntData";
    font.faceName = "Data Face";
    datafile::FontGlyphDesc space;
    space.character = ' ';
    space.shift = 4;
    font.glyphs = {space};
    game.fonts = {font};
    datafile::TagsDesc tags;
    tags.tags = {"player", "hero"};
    tags.assets = {{static_cast<uint32_t>(oResourceUser), {"player", "hero"}}};
    game.tags = tags;
    datafile::LanguageTableDesc languages;
    languages.languageCount = 1;
    languages.entryCount = 1;
    languages.entryNames = {"greeting"};
    languages.languages = {{"English", "GB", {"Hello"}}};
    game.languages = languages;
    WriteGame("game.win", game);
    m_folder.Write("e2e_font.ttf", Test_ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));

    const RunnerResult result = Run({"-game", "game.win", "-debugoutput", "log.txt", "-output", "out.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output << Read("log.txt");
    std::vector<std::string> said;
    const std::string prefix = std::string(kLinePrefix) + "oResourceUser ";
    for (const std::string& line : Lines("log.txt")) {
        if (line.rfind(prefix, 0) == 0) said.push_back(line.substr(prefix.size()));
    }
    // The data file's font is 0, so the added one is 1; a 12-point DejaVu Sans Mono advances
    // 10 pixels a character at 96 dots per inch.
    const std::vector<std::string> expected = {
        "font=1 face=e2e_font.ttf width=40",
        "tags=[ \"player\",\"hero\" ]",
        "has=1 tagged=[ \"oResourceUser\" ]",
        "through script_execute",
    };
    EXPECT_EQ(said, expected) << Read("log.txt");
}

}  // namespace
