#include <string>
#include <vector>

#include "Files/Run/Run_SpatialIndex.h"
#include "Instance_TestSupport.h"

namespace {

// A tree that records what the upkeep asks of it. Removal finds an entry only under the exact
// rectangle it was inserted with, like a real tree searched with an outdated box.
class RecordingTree : public ISpatialTree {
public:
    struct Entry {
        SpatialRect rect;
        CInstance* instance;
    };
    void Insert(const SpatialRect& rect, CInstance* instance) override {
        entries.push_back({rect, instance});
        log.push_back("insert");
    }
    bool Remove(const SpatialRect& rect, CInstance* instance) override {
        const bool cover = rect == RootCover();
        log.push_back(cover ? "remove-cover" : "remove");
        for (size_t i = 0; i < entries.size(); ++i) {
            const bool under = cover || entries[i].rect == rect;
            if (entries[i].instance == instance && under) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                return false;
            }
        }
        return true;
    }
    SpatialRect RootCover() const override { return {-1000000, -1000000, 1000000, 1000000}; }
    int32_t RootLevel() const override { return 0; }
    int32_t Search(const SpatialRect&, SpatialSearchCallback, void*) const override { return 0; }
    int32_t SearchSegment(double, double, double, double, SpatialSearchCallback,
                          void*) const override {
        return 0;
    }

    std::vector<Entry> entries;
    std::vector<std::string> log;
};

// The index owns its tree; this is the one it made last.
RecordingTree* g_tree = nullptr;
ISpatialTree* MakeTree() { return g_tree = new RecordingTree(); }

}  // namespace

class SpatialUpkeep : public InstanceTest {
protected:
    void SetUp() override {
        SpatialIndex_SetTreeFactory(MakeTree);
        SpatialIndex_Reset();
        MakeSprite(10, 10, 0, 0);
    }
    void TearDown() override {
        InstanceTest::TearDown();
        SpatialIndex_SetTreeFactory(nullptr);
        SpatialIndex_Reset();
        g_tree = nullptr;
    }
};

TEST_F(SpatialUpkeep, EntriesFollowTheBoxOfEligibleInstances) {
    MakeObject(0, "oTarget", 0, OBJECT_DEFAULT_FLAGS | OBJECT_COLLISION_TARGET);
    CInstance* instance = Make(0, 0, 0, true);
    EXPECT_TRUE(g_SpatialStaleList.Holds(instance));
    SpatialIndex_Flush();
    EXPECT_EQ(g_SpatialStaleList.count, 0);
    ASSERT_NE(g_tree, nullptr);
    ASSERT_EQ(g_tree->entries.size(), 1u);
    EXPECT_EQ(g_tree->entries[0].rect, (SpatialRect{0, 0, 9, 9}));
    EXPECT_NE(instance->m_instanceFlags & INSTANCE_FLAG_IN_SPATIAL_INDEX, 0u);

    instance->ComputeBoundingBox(true);  // unchanged box: no work
    EXPECT_EQ(g_tree->log, (std::vector<std::string>{"insert"}));

    instance->SetPosition(20, 0);
    SpatialIndex_Flush();
    EXPECT_EQ(g_tree->log, (std::vector<std::string>{"insert", "remove", "insert"}));
    EXPECT_EQ(g_tree->entries[0].rect, (SpatialRect{20, 0, 29, 9}));

    // An entry recorded under a box that has changed since is found under the root's cover.
    instance->m_bboxLeft = 500;
    Instance_RemoveFromSpatialIndex(instance);
    EXPECT_TRUE(g_tree->entries.empty());
    EXPECT_EQ(g_tree->log.back(), "remove-cover");
    EXPECT_EQ(instance->m_instanceFlags & INSTANCE_FLAG_IN_SPATIAL_INDEX, 0u);
}

TEST_F(SpatialUpkeep, OnlyEligibleInstancesEnterTheIndex) {
    MakeObject(0, "oScenery", 0);  // no collisions, not solid
    CInstance* scenery = Make(0, 0, 0, true);
    EXPECT_FALSE(g_SpatialStaleList.Holds(scenery));
    scenery->ComputeBoundingBox(true);
    EXPECT_EQ(scenery->m_instanceFlags & INSTANCE_FLAG_IN_SPATIAL_INDEX, 0u);

    g_SpatialIndexAllInstances = true;  // a query over all instances indexes every one
    scenery->ComputeBoundingBox(true);
    EXPECT_NE(scenery->m_instanceFlags & INSTANCE_FLAG_IN_SPATIAL_INDEX, 0u);
    g_SpatialIndexAllInstances = false;

    MakeObject(1, "oGone", 0, OBJECT_DEFAULT_FLAGS | OBJECT_COLLISIONS);
    CInstance* destroyed = Make(0, 0, 1, true);
    EXPECT_TRUE(g_CollisionCandidateList.Holds(destroyed));
    destroyed->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    destroyed->ComputeBoundingBox(true);
    EXPECT_EQ(destroyed->m_instanceFlags & INSTANCE_FLAG_IN_SPATIAL_INDEX, 0u);
}

TEST_F(SpatialUpkeep, TakingANonCollidingObjectLeavesTheIndex) {
    MakeObject(0, "oWall", 0, OBJECT_SOLID | OBJECT_INDEXABLE);
    MakeObject(1, "oDecal", 0);
    CInstance* instance = Make(0, 0, 0, true);
    SpatialIndex_Flush();
    ASSERT_EQ(g_tree->entries.size(), 1u);
    instance->SetObjectIndex(1, true);
    EXPECT_TRUE(g_tree->entries.empty());
    EXPECT_FALSE(g_SpatialStaleList.Holds(instance));
}

TEST_F(SpatialUpkeep, DeletedInstancesLeaveEveryList) {
    MakeObject(0, "oMover", 0, OBJECT_DEFAULT_FLAGS | OBJECT_COLLISIONS);
    CInstance* first = Make(0, 0, 0, true);
    CInstance* second = Make(0, 0, 0, true);
    EXPECT_EQ(g_CollisionCandidateList.count, 2);
    SpatialIndex_Flush();
    delete second;
    m_instances.pop_back();
    EXPECT_EQ(g_CollisionCandidateList.count, 1);
    EXPECT_EQ(g_CollisionCandidateList.first, first);
    EXPECT_EQ(g_tree->entries.size(), 1u);
}
