#include "E2E_GameData.h"

#include <cstring>

#include "Files/Code/Code_FacadeRegistry.h"
#include "e2e/game/E2E_Game.h"
#include "tools/registry/Registry_GameData.h"

namespace e2e {

namespace {

constexpr int32_t kInstanceLayerId = 1;
constexpr int32_t kInstanceSpacing = 32;

// Every room puts its instances on one instance layer.
datafile::RoomDesc Room(const RoomPlan& plan, int32_t& nextId) {
    datafile::RoomDesc room;
    room.name = plan.name;
    room.speed = kFastSpeed;
    room.persistent = plan.persistent ? 1 : 0;
    room.physicsWorld = plan.physics ? 1 : 0;
    datafile::RoomLayerDesc layer;
    layer.name = "Instances";
    layer.id = kInstanceLayerId;
    layer.type = datafile::kRoomLayerInstances;
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        datafile::RoomInstanceDesc instance;
        instance.x = static_cast<int32_t>(i + 1) * kInstanceSpacing;
        instance.y = kInstanceSpacing;
        instance.objectIndex = plan.objects[i];
        instance.id = nextId++;
        room.instances.push_back(instance);
        layer.instances.push_back(instance.id);
    }
    room.layers.push_back(layer);
    return room;
}

// The test game's scripts are named e2e_…; its events belong to its objects.
bool IsTestGameCode(const CodeRegistryEntry& entry) {
    if (std::strncmp(entry.name, "tsl_Script_e2e_", 15) == 0) return true;
    if (entry.objectName == nullptr) return false;
    for (const GameObject& object : kObjects) {
        if (std::strcmp(entry.objectName, object.name) == 0) return true;
    }
    return false;
}

datafile::GameDataDescription GameWithRooms(const std::vector<RoomPlan>& rooms,
                                            const registry::RegistryGameParts& parts) {
    datafile::GameDataDescription game;
    game.header.gameName = "e2e";
    game.header.gameSpeed = static_cast<float>(kFastSpeed);
    game.writeTextures = false;
    registry::Registry_FillGameData(game, parts);
    int32_t nextId = kFirstInstanceId;
    for (size_t i = 0; i < rooms.size(); ++i) {
        game.rooms.push_back(Room(rooms[i], nextId));
        game.header.roomOrder.push_back(static_cast<int32_t>(i));
    }
    game.header.lastInstanceId = static_cast<uint32_t>(nextId - 1);
    return game;
}

}  // namespace

registry::RegistryGameParts GameData_Parts() {
    registry::RegistryGameParts parts = registry::Registry_GameParts();
    parts.objects.clear();
    for (const GameObject& object : kObjects) parts.objects.push_back({object.index, object.name, object.persistent});
    parts.globalStartup.emplace_back("tsl_Script_e2e_global_init");
    return parts;
}

datafile::GameDataDescription GameData_Build(const std::vector<RoomPlan>& rooms) {
    return GameWithRooms(rooms, GameData_Parts());
}

datafile::GameDataDescription GameData_BuildGameOnly(const std::vector<RoomPlan>& rooms) {
    registry::RegistryGameParts parts = registry::Registry_GameParts();
    parts.keep = [](const CodeRegistryEntry& entry) { return !IsTestGameCode(entry); };
    return GameWithRooms(rooms, parts);
}

}  // namespace e2e
