// The game's objects that code refers to by number, with their names, and the game's global
// start-up scripts in the order the game-data file lists them. Game code and the game-data
// builders take both from here, so an index means the same object everywhere.
#pragma once

#include <cstdint>

namespace game {

// Object indices of the game-data file.
inline constexpr int32_t oEndOfLevel = 8;
inline constexpr int32_t oGrid = 22;
inline constexpr int32_t oMASTER = 42;
inline constexpr int32_t oDescriptionPopup = 70;
inline constexpr int32_t oBossIntro = 71;
inline constexpr int32_t oSparkle = 73;
inline constexpr int32_t oUnit = 82;
inline constexpr int32_t oTransition = 86;
inline constexpr int32_t oCeilingCrusher = 87;
inline constexpr int32_t oVSRespawnAngel = 115;
inline constexpr int32_t oDialogue = 116;

struct GameObjectName {
    int32_t index;
    const char* name;
};

// In index order; indices not listed are objects no game code names yet.
inline constexpr GameObjectName kGameObjects[] = {
    {oEndOfLevel, "oEndOfLevel"},         {oGrid, "oGrid"},
    {oMASTER, "oMASTER"},                 {oDescriptionPopup, "oDescriptionPopup"},
    {oBossIntro, "oBossIntro"},           {oSparkle, "oSparkle"},
    {oUnit, "oUnit"},                     {oTransition, "oTransition"},
    {oCeilingCrusher, "oCeilingCrusher"}, {oVSRespawnAngel, "oVSRespawnAngel"},
    {oDialogue, "oDialogue"},
};

// The global start-up scripts by code name, in the order the engine runs them when the game is
// loaded: the string formatter's buffer and cache, then the array joiner's buffer.
inline constexpr const char* kGlobalStartupScripts[] = {
    "tsl_Script_sfmt_global_init",
    "tsl_Script_array_join_global_init",
};

}  // namespace game
