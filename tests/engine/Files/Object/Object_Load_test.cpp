// The OBJT chunk written by the writer and read back, for each record layout; damaged chunks
// and parent cycles fail the load with a clear error.
#include <gtest/gtest.h>

#include <string>

#include "Object_TestSupport.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

using datafile::ObjectDesc;
using objtest::World;

ObjectDesc Named(const std::string& name, int32_t sprite = -1) {
    ObjectDesc object;
    object.name = name;
    object.sprite = sprite;
    return object;
}

ObjectDesc EmptySlot() {
    ObjectDesc object;
    object.empty = true;
    return object;
}

// oWall (0), an empty slot (1), oEnemy (2, child of oWall) with handlers, oBoss (3, child of
// oEnemy) with physics.
datafile::GameDataDescription GameWithObjects(uint8_t version) {
    datafile::GameDataDescription game;
    game.header.bytecodeVersion = version;
    ObjectDesc wall;
    wall.name = "oWall";
    wall.sprite = 4;
    wall.solid = true;
    wall.depth = -10;
    wall.events = {{EVENT_STEP, EVENT_STEP_NORMAL, 1}, {EVENT_COLLISION, 2, 2}};
    ObjectDesc enemy;
    enemy.name = "oEnemy";
    enemy.visible = false;
    enemy.persistent = true;
    enemy.parent = 0;
    enemy.mask = 7;
    enemy.events = {{EVENT_CREATE, 0, 3},
                    {EVENT_ALARM, 5, 4},
                    {EVENT_OTHER, 12, std::nullopt},
                    {EVENT_ALARM, 1, 5}};
    ObjectDesc boss;
    boss.name = "oBoss";
    boss.parent = 2;
    boss.physics.usesPhysics = true;
    boss.physics.sensor = true;
    boss.physics.shape = 2;
    boss.physics.density = 0.75f;
    boss.physics.group = -3;
    boss.physics.friction = 0.5f;
    boss.physics.kinematic = true;
    boss.physics.points = {{1.0f, 2.0f}, {3.5f, -4.0f}};
    game.objects = {wall, EmptySlot(), enemy, boss};
    return game;
}

class ObjectChunk : public World, public ::testing::WithParamInterface<uint8_t> {
  protected:
    void SetUp() override {
        World::SetUp();
        Object_RegisterLoader();
    }
    void TearDown() override {
        World::TearDown();
        GameData_Free();
    }
};

const CCode* CodeOf(int32_t object, int32_t type, int32_t number) {
    const CEvent* event = Object_FindByIndex(object)->GetEvent(type, number);
    return event ? event->m_code : nullptr;
}

TEST_P(ObjectChunk, RecordsAreReadBackAndPrepared) {
    const uint8_t version = GetParam();
    const LoadResult result = LoadGame(GameWithObjects(version));
    ASSERT_TRUE(result.loaded) << GameData_FailureText();
    // The internal object follows the chunk's four indices.
    EXPECT_EQ(Object_LoadedCount(), 5);
    EXPECT_EQ(Object_ExtraIndex(), 4);
    EXPECT_STREQ(Object_GetName(4), "__QKInternalObject__4");
    EXPECT_FALSE(Object_Exists(1));

    const CObjectTS* wall = Object_FindByIndex(0);
    ASSERT_NE(wall, nullptr);
    EXPECT_STREQ(wall->m_name, "oWall");
    EXPECT_EQ(wall->m_spriteIndex, 4);
    EXPECT_EQ(wall->m_flags & 0x3F, OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_INDEXABLE);
    EXPECT_EQ(wall->m_depth, -10);
    const CObjectTS* enemy = Object_FindByIndex(2);
    EXPECT_EQ(enemy->m_flags & 0x3F, OBJECT_PERSISTENT | OBJECT_INDEXABLE);
    EXPECT_EQ(enemy->m_maskIndex, 7);
    EXPECT_EQ(enemy->m_parent, wall);
    EXPECT_EQ(Object_FindByName("oBoss"), 3);

    // Handlers run their code entries; inheritance and collision spreading are done.
    ASSERT_NE(CodeOf(2, EVENT_CREATE, 0), nullptr);
    EXPECT_EQ(CodeOf(2, EVENT_CREATE, 0)->m_compiled, &objtest::CompiledTable()[3]);
    EXPECT_EQ(CodeOf(2, EVENT_ALARM, 1)->m_index, 5);
    EXPECT_EQ(CodeOf(3, EVENT_ALARM, 5)->m_index, 4);
    EXPECT_EQ(CodeOf(3, EVENT_STEP, 0)->m_index, 1);
    EXPECT_EQ(Object_FindByIndex(3)->GetEvent(EVENT_STEP, 0)->m_objectIndex, 0);
    EXPECT_EQ(CodeOf(0, EVENT_COLLISION, 3)->m_index, 2);  // oBoss is oEnemy's child
    EXPECT_TRUE(enemy->HasEvent(EVENT_OTHER, 12));
    EXPECT_EQ(CodeOf(2, EVENT_OTHER, 12), nullptr);

    const CObjectTS* boss = Object_FindByIndex(3);
    if (version >= 6) {
        EXPECT_TRUE(boss->m_usesPhysics);
        EXPECT_TRUE(boss->m_physicsSensor);
        EXPECT_EQ(boss->m_physicsShape, 2);
        EXPECT_EQ(boss->m_physicsDensity, 0.75f);
        EXPECT_EQ(boss->m_physicsGroup, -3);
        ASSERT_EQ(boss->m_physicsShapePointCount, 2);
        EXPECT_EQ(boss->m_physicsShapePoints[2], 3.5f);
        EXPECT_EQ(boss->m_physicsShapePoints[3], -4.0f);
    } else {
        EXPECT_FALSE(boss->m_usesPhysics);
        EXPECT_EQ(boss->m_physicsShapePointCount, 0);
    }
    EXPECT_EQ(boss->m_physicsFriction, version >= 9 ? 0.5f : 0.2f);
    EXPECT_EQ(boss->m_physicsKinematic, version >= 9);
    EXPECT_TRUE(boss->m_physicsAwake);

    EXPECT_EQ(Object_Add(), 5);
    EXPECT_STREQ(Object_GetName(5), "__QKInternalObject__5");
}

INSTANTIATE_TEST_SUITE_P(Versions, ObjectChunk, ::testing::Values(17, 8, 5));

TEST_F(ObjectChunk, AfterFiftyObjectsTheInternalObjectIsFiftyAndAddGivesFiftyOne) {
    datafile::GameDataDescription game;
    for (int i = 0; i < 50; ++i) game.objects.push_back(Named("o" + std::to_string(i)));
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    EXPECT_EQ(Object_ExtraIndex(), 50);
    EXPECT_EQ(Object_Add(), 51);
    EXPECT_STREQ(Object_GetName(51), "__QKInternalObject__51");
    EXPECT_EQ(Object_FindByName("o49"), 49);
}

TEST_F(ObjectChunk, SpriteMarkBitIsTakenOffOnlyFromPlainSpriteIndices) {
    datafile::GameDataDescription game;
    game.objects = {Named("a", static_cast<int32_t>(0x90000005u)), Named("b")};
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(Object_FindByIndex(0)->m_spriteIndex, static_cast<int32_t>(0x90000005u));
    EXPECT_EQ(Object_FindByIndex(1)->m_spriteIndex, -1);
    EXPECT_FALSE(Object_MarkedFlag());
    game.objects[1].sprite = static_cast<int32_t>(0x80000006u);
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(Object_FindByIndex(1)->m_spriteIndex, 6);
    EXPECT_TRUE(Object_MarkedFlag());
    Object_SetMarkedFlag(false);
}

struct DamageCase {
    const char* name;
    void (*damage)(std::vector<uint8_t>& file, uint32_t chunk);
};

uint32_t Word(const std::vector<uint8_t>& file, uint32_t at) {
    return datafile::DataFile_ReadU32(file, at);
}
void Put(std::vector<uint8_t>& file, uint32_t at, uint32_t value) {
    datafile::DataFile_WriteU32(file, at, value);
}
// Object record i of the chunk.
uint32_t Record(const std::vector<uint8_t>& file, uint32_t chunk, uint32_t i) {
    return Word(file, chunk + 4 + i * 4);
}
// Version 17: the event-type count follows 80 bytes of fields and the shape points.
constexpr uint32_t kEventTypesOfWall = 80;

TEST_F(ObjectChunk, DamagedRecordsFailWithAClearErrorAndAnEmptyTable) {
    const DamageCase cases[] = {
        {"count", [](auto& f, uint32_t c) { Put(f, c, 0x1000); }},
        {"record", [](auto& f, uint32_t c) { Put(f, c + 4, 0x7FFFFFF0); }},
        {"record at the end",
         [](auto& f, uint32_t c) { Put(f, c + 4, static_cast<uint32_t>(f.size()) - 8); }},
        {"name", [](auto& f, uint32_t c) { Put(f, Record(f, c, 0), 0x7FFFFFF0); }},
        {"shape points", [](auto& f, uint32_t c) { Put(f, Record(f, c, 3) + 64, 0x20000000); }},
        {"event types",
         [](auto& f, uint32_t c) { Put(f, Record(f, c, 0) + kEventTypesOfWall, 0x40000000); }},
        {"event list",
         [](auto& f, uint32_t c) {
             Put(f, Record(f, c, 0) + kEventTypesOfWall + 4 + 3 * 4, 0xFFFFFFF0);
         }},
        {"event count",
         [](auto& f, uint32_t c) {
             Put(f, Word(f, Record(f, c, 0) + kEventTypesOfWall + 4 + 3 * 4), 0x3FFFFFFF);
         }},
        {"event record",
         [](auto& f, uint32_t c) {
             Put(f, Word(f, Record(f, c, 0) + kEventTypesOfWall + 4 + 3 * 4) + 4, 0);
         }},
        {"action record",
         [](auto& f, uint32_t c) {
             const uint32_t list = Word(f, Record(f, c, 0) + kEventTypesOfWall + 4 + 3 * 4);
             Put(f, Word(f, list + 4) + 8, static_cast<uint32_t>(f.size()) - 4);
         }},
    };
    const auto whole = datafile::DataFile_Build(GameWithObjects(17));
    for (const DamageCase& damage : cases) {
        auto bytes = whole;
        const auto chunk = datafile::DataFile_FindChunk(bytes, "OBJT");
        ASSERT_TRUE(chunk);
        damage.damage(bytes, chunk->offset);
        const LoadResult result = LoadGame(bytes);
        EXPECT_FALSE(result.loaded) << damage.name;
        EXPECT_NE(GameData_FailureText().find("chunk OBJT"), std::string::npos) << damage.name;
        EXPECT_EQ(Object_FindByIndex(0), nullptr) << damage.name;
    }
}

TEST_F(ObjectChunk, ObjectsThatAreTheirOwnAncestorsAreRejected) {
    datafile::GameDataDescription game = GameWithObjects(17);
    game.objects[0].parent = 3;  // oWall <- oEnemy <- oBoss <- oWall
    EXPECT_FALSE(LoadGame(game).loaded);
    EXPECT_NE(GameData_FailureText().find("object oWall (0) is its own ancestor"),
              std::string::npos)
        << GameData_FailureText();
    game.objects[0].parent = -1;
    game.objects[3].parent = 3;
    EXPECT_FALSE(LoadGame(game).loaded);
    EXPECT_NE(GameData_FailureText().find("object oBoss (3) is its own ancestor"),
              std::string::npos);
    EXPECT_EQ(Object_FindByIndex(0), nullptr);
}

}  // namespace
