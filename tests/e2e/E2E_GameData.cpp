#include "E2E_GameData.h"

#include <cstring>
#include <stdexcept>

#include "Files/Code/Code_FacadeRegistry.h"
#include "e2e/game/E2E_Game.h"

namespace e2e {

namespace {

constexpr const char* kGlobalInitCode = "tsl_Script_e2e_global_init";
constexpr int32_t kInstanceLayerId = 1;
constexpr int32_t kInstanceSpacing = 32;

// The code chunk holds every registered entry by name, without bytecode: the runner runs the
// compiled function at the same index. Scripts are listed under their code names.
void AddCode(datafile::GameDataDescription& game) {
    for (int32_t i = 0; i < CodeRegistry_CodeCount(); ++i) {
        const CodeRegistryEntry* entry = CodeRegistry_Code(i);
        datafile::CodeEntryDesc code;
        code.name = entry->name;
        game.code.push_back(code);
        if (entry->eventType < 0) game.scripts.push_back({entry->name, i, false});
    }
    const int32_t init = CodeRegistry_IndexOf(kGlobalInitCode);
    if (init < 0) throw std::logic_error(std::string(kGlobalInitCode) + " is not registered");
    game.globalInitCodes = std::vector<int32_t>{init};
}

// Each object's events are the registered events of its name.
void AddObjects(datafile::GameDataDescription& game) {
    for (const GameObject& object : kObjects) {
        if (static_cast<size_t>(object.index) != game.objects.size())
            throw std::logic_error("objects out of order");
        datafile::ObjectDesc desc;
        desc.name = object.name;
        desc.persistent = object.persistent;
        for (int32_t i = 0; i < CodeRegistry_CodeCount(); ++i) {
            const CodeRegistryEntry* entry = CodeRegistry_Code(i);
            if (entry->objectName == nullptr || std::strcmp(entry->objectName, object.name) != 0)
                continue;
            desc.events.push_back({entry->eventType, entry->eventNumber, i});
        }
        game.objects.push_back(desc);
    }
}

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

}  // namespace

datafile::GameDataDescription GameData_Build(const std::vector<RoomPlan>& rooms) {
    datafile::GameDataDescription game;
    game.header.gameName = "e2e";
    game.header.gameSpeed = static_cast<float>(kFastSpeed);
    game.writeTextures = false;
    AddCode(game);
    AddObjects(game);
    int32_t nextId = kFirstInstanceId;
    for (size_t i = 0; i < rooms.size(); ++i) {
        game.rooms.push_back(Room(rooms[i], nextId));
        game.header.roomOrder.push_back(static_cast<int32_t>(i));
    }
    game.header.lastInstanceId = static_cast<uint32_t>(nextId - 1);
    return game;
}

}  // namespace e2e
