// Activation and deactivation builtins: what they change at once, what they leave to the
// frame's pending changes, and how the instances in between are counted.
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Prepare.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Run_Commands/Commands_TestSupport.h"

namespace {

using cmdtest::IsDeactivated;

class Activation : public cmdtest::Commands {
  protected:
    void TearDown() override {
        Commands::TearDown();
        Sprite_Free();
    }

    // A 20 x 20 sprite with its origin at its top left corner.
    static int32_t Square() {
        const int32_t index = Sprite_AddEmpty();
        CSprite* sprite = Sprite_Get(index);
        sprite->m_width = sprite->m_height = 20;
        sprite->m_frameCount = 1;
        sprite->m_bboxRight = sprite->m_bboxBottom = 19;
        return index;
    }
};

TEST_F(Activation, DeactivateAllNotMeLeavesSelfActiveAndCountedOnce) {
    AddObject(0, "oThing");
    CInstance* self = Create(0);
    CInstance* first = Create(0);
    CInstance* second = Create(0);
    Call(self, "instance_deactivate_all", {1});
    EXPECT_FALSE(IsDeactivated(self));
    EXPECT_TRUE(IsDeactivated(first));
    EXPECT_TRUE(IsDeactivated(second));
    // Self stands in the pending list twice (deactivated, then activated again) and in its
    // object's list: it counts once.
    EXPECT_EQ(Real(self, "instance_number", {0}), 1);
    Run_ApplyPendingChanges();
    EXPECT_EQ(Real(self, "instance_number", {0}), 1);
    EXPECT_EQ(m_running->m_active.count, 1);
    EXPECT_EQ(m_running->m_deactivated.count, 2);
}

TEST_F(Activation, ActivatedInstanceCountsBeforeTheFrameMovesIt) {
    AddObject(0, "oThing");
    CInstance* sleeper = Create(0);
    Call(nullptr, "instance_deactivate_object", {0});
    Run_ApplyPendingChanges();
    EXPECT_EQ(Real(nullptr, "instance_number", {0}), 0);
    EXPECT_EQ(Real(nullptr, "instance_exists", {0}), 0);
    Call(nullptr, "instance_activate_object", {static_cast<double>(sleeper->m_id)});
    Call(nullptr, "instance_activate_object", {0});
    EXPECT_FALSE(IsDeactivated(sleeper));
    EXPECT_EQ(Real(nullptr, "instance_number", {0}), 1);
    EXPECT_EQ(Real(nullptr, "instance_find", {0, 0}), sleeper->m_id);
    Run_ApplyPendingChanges();
    EXPECT_EQ(m_running->m_active.count, 1);
    EXPECT_EQ(Real(nullptr, "instance_number", {0}), 1);
}

// The cached list of live instances is empty after the first call; the instance created after it
// is still found by the second.
TEST_F(Activation, InstancesJoiningTheRoomAreSeenByTheNextDeactivation) {
    AddObject(0, "oThing");
    Call(nullptr, "instance_deactivate_all", {0});
    CInstance* late = Create(0);
    Call(nullptr, "instance_deactivate_all", {0});
    EXPECT_TRUE(IsDeactivated(late));
}

TEST_F(Activation, ActivateObjectTakesDescendantsOnly) {
    AddObject(0, "oParent");
    AddObject(1, "oChild", 0);
    AddObject(2, "oStranger");
    Object_PrepareAll();
    CInstance* child = Create(1);
    CInstance* stranger = Create(2);
    Call(nullptr, "instance_deactivate_all", {0});
    Run_ApplyPendingChanges();
    Call(nullptr, "instance_activate_object", {0});
    EXPECT_FALSE(IsDeactivated(child));
    EXPECT_TRUE(IsDeactivated(stranger));
}

TEST_F(Activation, ActivateRegionTakesBoxesOverlappingTheRegionPartly) {
    AddObject(0, "oThing");
    const int32_t sprite = Square();
    CInstance* overlapping = Create(0, 90, 90);  // box 90..109
    CInstance* outside = Create(0, 150, 150);
    CInstance* point = Create(0, 50, 50);  // no sprite: tested by its position
    overlapping->SetSpriteIndex(sprite);
    outside->SetSpriteIndex(sprite);
    Call(nullptr, "instance_deactivate_all", {0});
    Run_ApplyPendingChanges();
    Call(nullptr, "instance_activate_region", {0, 0, 100, 100, 1});
    EXPECT_FALSE(IsDeactivated(overlapping));
    EXPECT_FALSE(IsDeactivated(point));
    EXPECT_TRUE(IsDeactivated(outside));
    Call(nullptr, "instance_activate_region", {0, 0, 100, 100, 0});
    EXPECT_FALSE(IsDeactivated(outside));
}

TEST_F(Activation, DeactivateRegionOutsideKeepsSelf) {
    AddObject(0, "oThing");
    CInstance* self = Create(0, 500, 500);
    CInstance* inside = Create(0, 10, 10);
    CInstance* far = Create(0, 300, 10);
    Call(self, "instance_deactivate_region", {0, 0, 100, 100, 0, 1});
    EXPECT_FALSE(IsDeactivated(self));
    EXPECT_FALSE(IsDeactivated(inside));
    EXPECT_TRUE(IsDeactivated(far));
}

}  // namespace
