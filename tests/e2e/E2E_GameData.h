// Data files of the end-to-end test game. The code chunk, the scripts and the object table come
// from the code registry (this program links the test game and the game, as runner_e2e does),
// so every code index in the file is the one runner_e2e's compiled table has; the rooms are each
// test's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/DataFile.h"
#include "tools/registry/Registry_GameData.h"

namespace e2e {

// A room and the objects of its instances, one instance each, in creation order.
struct RoomPlan {
    std::string name;
    std::vector<int32_t> objects;
    bool persistent = false;
    bool physics = false;  // a physics world of 0.1 metres per pixel
};

// Frames per second of the test games (game speed and room speed): frames run without waiting
// to speak of.
constexpr int32_t kFastSpeed = 1000;
// Instances are numbered from this id on, room after room, in creation order.
constexpr int32_t kFirstInstanceId = 100001;

// The registry's part of the test game's files: the test game's objects, the game's global
// start-up scripts followed by the test game's.
registry::RegistryGameParts GameData_Parts();

// The game's own files for `runner`, which links the game without the test game: the game's
// objects, global start-up scripts and code, and the rooms given.
datafile::GameDataDescription GameData_BuildGameOnly(const std::vector<RoomPlan>& rooms);

// The game with the rooms in this order, the first one entered first.
datafile::GameDataDescription GameData_Build(const std::vector<RoomPlan>& rooms);

}  // namespace e2e
