// The registry's part of the game's data files: the code chunk in registry order, the scripts,
// the global start-up code in the game's order and the object table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Files/Code/Code_FacadeRegistry.h"
#include "game/shared/Game_Objects.h"
#include "tools/registry/Registry_GameData.h"

namespace {

TEST(GameRegistryData, TheGamesFileListsItsCodeStartUpScriptsAndObjects) {
    datafile::GameDataDescription game;
    registry::Registry_FillGameData(game, registry::Registry_GameParts());
    ASSERT_EQ(game.code.size(), static_cast<size_t>(CodeRegistry_CodeCount()));
    for (int32_t i = 0; i < CodeRegistry_CodeCount(); ++i) EXPECT_EQ(game.code[i].name, CodeRegistry_Code(i)->name);
    bool initUnits = false;
    for (const datafile::ScriptDesc& script : game.scripts) {
        EXPECT_EQ(game.code[static_cast<size_t>(script.codeIndex)].name, script.name);
        initUnits = initUnits || script.name == "tsl_Script_init_units";
    }
    EXPECT_TRUE(initUnits);

    ASSERT_TRUE(game.globalInitCodes.has_value());
    ASSERT_EQ(game.globalInitCodes->size(), std::size(game::kGlobalStartupScripts));
    for (size_t i = 0; i < game.globalInitCodes->size(); ++i)
        EXPECT_EQ(game.code[static_cast<size_t>((*game.globalInitCodes)[i])].name, game::kGlobalStartupScripts[i]);

    ASSERT_EQ(game.objects.size(), static_cast<size_t>(game::oDialogue + 1));
    EXPECT_EQ(game.objects[game::oMASTER].name, "oMASTER");
    EXPECT_FALSE(game.objects[game::oMASTER].empty);
    EXPECT_TRUE(game.objects[0].empty);
    EXPECT_TRUE(game.objects[game::oMASTER + 1].empty);
}

TEST(GameRegistryData, AKeptSubsetIsNumberedAfreshAndBadPartsAreRefused) {
    registry::RegistryGameParts parts = registry::Registry_GameParts();
    parts.keep = [](const CodeRegistryEntry& entry) { return std::string(entry.name).find("init_") != std::string::npos; };
    parts.globalStartup.clear();
    datafile::GameDataDescription game;
    registry::Registry_FillGameData(game, parts);
    ASSERT_FALSE(game.code.empty());
    for (const datafile::CodeEntryDesc& code : game.code) EXPECT_NE(code.name.find("init_"), std::string::npos);
    for (const datafile::ScriptDesc& script : game.scripts)
        EXPECT_EQ(game.code[static_cast<size_t>(script.codeIndex)].name, script.name);

    // A start-up script the file leaves out, one nobody registered, two objects at one index.
    parts = registry::Registry_GameParts();
    parts.keep = [](const CodeRegistryEntry& entry) { return std::string(entry.name) != game::kGlobalStartupScripts[0]; };
    datafile::GameDataDescription other;
    EXPECT_THROW(registry::Registry_FillGameData(other, parts), std::logic_error);
    parts = registry::Registry_GameParts();
    parts.globalStartup.emplace_back("tsl_Script_no_such_script");
    EXPECT_THROW(registry::Registry_FillGameData(other, parts), std::logic_error);
    parts = registry::Registry_GameParts();
    parts.objects.push_back({game::oGrid, "oGridAgain"});
    EXPECT_THROW(registry::Registry_FillGameData(other, parts), std::logic_error);
}

}  // namespace
