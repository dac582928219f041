// The frame step: the order of its passes, the early end when a room change is pending, the
// motion pass, the image animation and the pending activation list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/Code/Code_GC.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Function/Function_GameSpeed.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Path/Path_Main.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_Step.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_FrameTimer.h"
#include "engine/Files/Object/Object_TestSupport.h"

namespace {

using objtest::Behaviours;
using objtest::CalledCodes;
using objtest::Calls;

// Handler codes of the test objects.
enum Code : int32_t {
    kBeginStep = 1,
    kAlarm0,
    kStep,
    kEndStep,
    kEndOfPath,
    kAnimationEnd,
};

// Everything the step did, in order: the handlers (by event) and the hooks (by area).
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

RunStepHooks RecordingHooks() {
    RunStepHooks hooks;
    hooks.inputUpdate = [] { Log().push_back("input"); };
    hooks.updateLayers = [](CRoom*) { Log().push_back("layers"); };
    hooks.sequenceEvents = [](int32_t type, int32_t number) {
        Log().push_back("sequences " + std::to_string(type) + "," + std::to_string(number));
    };
    hooks.sequenceUpdate = [] { Log().push_back("sequence update"); };
    hooks.sequenceMessages = [] { Log().push_back("sequence messages"); };
    hooks.networkEvents = [] { Log().push_back("network"); };
    hooks.storeCallbacks = [] { Log().push_back("store"); };
    hooks.keyboardEvents = [] { Log().push_back("keyboard"); };
    hooks.joystickEvents = [] { Log().push_back("joystick"); };
    hooks.mouseEvents = [] { Log().push_back("mouse"); };
    hooks.outsideViewEvents = [] { Log().push_back("outside"); };
    hooks.asyncResults = [] { Log().push_back("async"); };
    hooks.collisionEvents = [] { Log().push_back("collisions"); };
    hooks.particles = [] { Log().push_back("particles"); };
    hooks.physicsStep = [](CPhysicsWorld*, int32_t speed, bool) {
        Log().push_back("physics " + std::to_string(speed));
    };
    return hooks;
}

class RunStep : public objtest::World {
protected:
    void SetUp() override {
        World::SetUp();
        // The fixture deletes its instances itself: the collector must leave them alone.
        GC_SetEnabled(false);
        g_GameData.header.version2 = false;
        m_room.m_speed = 30;
        Log().clear();
        Run_ClearStepHooks();
        Run_SetStepHooks(RecordingHooks());
        Room_InstallFrameHooks();  // the game speed is the room's speed
        m_object = AddObject(0, "oStepper");
        struct Handler {
            int32_t type, number, code;
            const char* name;
        };
        const Handler handlers[] = {{EVENT_STEP, EVENT_STEP_BEGIN, kBeginStep, "BeginStep"},
                                    {EVENT_ALARM, 0, kAlarm0, "Alarm0"},
                                    {EVENT_STEP, EVENT_STEP_NORMAL, kStep, "Step"},
                                    {EVENT_STEP, EVENT_STEP_END, kEndStep, "EndStep"},
                                    {EVENT_OTHER, EVENT_OTHER_END_OF_PATH, kEndOfPath, "EndOfPath"},
                                    {EVENT_OTHER, EVENT_OTHER_ANIMATION_END, kAnimationEnd, "AnimationEnd"}};
        for (const Handler& handler : handlers) {
            AddHandler(m_object, handler.type, handler.number, handler.code);
            const std::string name = handler.name;
            Behaviours()[handler.code] = [name](CInstance*, CInstance*) { Log().push_back(name); };
        }
        Object_BuildEventLists();
    }

    void TearDown() override {
        Run_ClearStepHooks();
        Run_SetFrameHooks({});
        Path_FreeAll();
        Sprite_Free();
        delete m_room.m_physicsWorld;
        m_room.m_physicsWorld = nullptr;
        GC_SetEnabled(true);
        g_GameData.header.version2 = false;
        FrameTimer_Game().SetFPS(0);
        World::TearDown();
    }

    // A straight path of 100 pixels with the instance about to reach its end this step.
    void PutNearPathEnd(CInstance* instance) {
        if (m_path < 0) {
            m_path = Path_Add();
            Path_Get(m_path)->AddPoint(0, 0, 100);
            Path_Get(m_path)->AddPoint(100, 0, 100);
        }
        instance->StartPath(m_path, 10, 1, 0, true, PATH_END_STOP);
        PathRec_SetPosition(instance, 0.95f);
    }

    // A one-frame sprite standing still: without a sprite the animation ends every frame.
    void StandStill(CInstance* instance) {
        if (m_stillSprite < 0) {
            m_stillSprite = Sprite_AddEmpty();
            Sprite_Get(m_stillSprite)->m_frameCount = 1;
        }
        instance->m_spriteIndex = m_stillSprite;
        instance->m_imageSpeed = 0;
    }

    CObjectTS* m_object = nullptr;
    int32_t m_path = -1;
    int32_t m_stillSprite = -1;
};

TEST_F(RunStep, PassesRunInTheirOrderAndEveryFrameEndsWithDrawingAndScrolling) {
    CInstance* instance = AddInstance(0);
    instance->SetAlarm(0, 1);
    StandStill(instance);
    m_room.m_backgrounds[0]->hspeed = 2;
    CFakeClock clock;
    Timing_InstallSource(&clock);
    Run_FrameLoopState().stepPreviousStart = Timing_GetMicroseconds();
    clock.Advance(16000);
    const int64_t frames = Run_RoomFrameCounter();
    Draw_GetState().cursorImageIndex = 4.0f;

    Run_Step();

    const std::vector<std::string> expected = {
        "input", "layers", "sequences 3,1", "BeginStep", "network", "store",
        "Alarm0", "keyboard", "joystick", "mouse", "sequence update", "sequences 3,0",
        "Step", "sequence messages", "outside", "async", "collisions",
        "sequences 3,2", "EndStep", "particles"};
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(Run_FrameLoopState().stepDeltaTime, 16000);
    EXPECT_EQ(Run_RoomFrameCounter(), frames + 1);
    EXPECT_EQ(m_room.m_backgrounds[0]->x, 2.0f);
    EXPECT_EQ(Draw_GetState().cursorImageIndex, 5.0f);  // the cursor's frame counter, once a frame
    Draw_GetState().cursorImageIndex = 0.0f;
    Timing_InstallSource(nullptr);
}

TEST_F(RunStep, RoomChangeInBeginStepEndsTheStepBeforeTheOtherPassesAndTheDrawing) {
    CInstance* instance = AddInstance(0);
    instance->SetAlarm(0, 1);
    StandStill(instance);
    instance->SetHSpeed(3);
    m_room.m_backgrounds[0]->hspeed = 2;
    CFakeClock clock;
    Timing_InstallSource(&clock);
    Behaviours()[kBeginStep] = [&clock](CInstance*, CInstance*) {
        Log().push_back("BeginStep");
        Run_SetPendingRoom(4);
        clock.Advance(5);
    };
    const int64_t frames = Run_RoomFrameCounter();
    DebugOverlay_BeginFrame();

    Run_Step();
    Timing_InstallSource(nullptr);

    EXPECT_EQ(Log(), (std::vector<std::string>{"input", "layers", "sequences 3,1", "BeginStep"}));
    EXPECT_EQ(instance->GetAlarm(0), 1);
    EXPECT_EQ(instance->m_x, 0.0f);  // no motion pass
    EXPECT_EQ(Run_RoomFrameCounter(), frames);
    EXPECT_EQ(m_room.m_backgrounds[0]->x, 0.0f);
    // The overlay's "Update" marker is closed all the same.
    const DebugOverlayMarker* update = nullptr;
    for (int32_t i = 0; i < DebugOverlay_MarkerCount(); ++i) {
        if (std::string(DebugOverlay_Markers()[i].name) == "Update") update = &DebugOverlay_Markers()[i];
    }
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->end - update->start, 5);
}

TEST_F(RunStep, MotionAppliesSpeedsAndTheEndOfPathSkipsInstancesCreatedDuringThePass) {
    CInstance* walker = AddInstance(0);
    CInstance* mover = AddInstance(0);
    PutNearPathEnd(walker);
    mover->SetPosition(10, 20);
    mover->SetHSpeed(2);
    mover->SetVSpeed(-3);
    CInstance* created = nullptr;
    Behaviours()[kEndOfPath] = [&](CInstance* self, CInstance*) {
        Log().push_back("EndOfPath " + std::to_string(self->m_id));
        if (created != nullptr) return;
        // Joins the room's list behind the mover, so the pass still reaches it.
        created = AddInstance(0);
        PutNearPathEnd(created);
    };

    EXPECT_FALSE(Run_Motion(false));

    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{"EndOfPath " + std::to_string(walker->m_id)});
    EXPECT_EQ(created->m_pathAndTimeline->pathIndex, -1);  // it reached its end all the same
    EXPECT_EQ(mover->m_x, 12.0f);
    EXPECT_EQ(mover->m_y, 17.0f);

    // In the next pass the new instance is no longer new.
    PutNearPathEnd(created);
    Log().clear();
    Run_Motion(false);
    EXPECT_EQ(Log(), std::vector<std::string>{"EndOfPath " + std::to_string(created->m_id)});
}

TEST_F(RunStep, PhysicsRoomStepsTheWorldInsteadOfMotionAndCollisionEvents) {
    m_room.m_physicsWorld = new CPhysicsWorld(0.1f, 30);
    CInstance* instance = AddInstance(0);
    StandStill(instance);
    instance->SetHSpeed(5);

    Run_Step();

    const std::vector<std::string>& log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "physics 30"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "collisions"), log.end());
    EXPECT_EQ(instance->m_x, 0.0f);
}

TEST_F(RunStep, ImageAnimationAdvancesWrapsOnceAndEndsTheAnimation) {
    struct Case {
        bool version2;
        int32_t speedType;
        float spriteSpeed;
        double gameSpeed;
        float imageSpeed;
        float start;
        float expected;
        bool ended;
    };
    const Case cases[] = {
        {false, SPRITE_SPEED_FRAMES_PER_SECOND, 30, 60, -0.5f, 0.25f, 3.75f, true},
        {false, SPRITE_SPEED_FRAMES_PER_SECOND, 30, 60, 1, 3.5f, 0.5f, true},
        {false, SPRITE_SPEED_FRAMES_PER_SECOND, 30, 60, -5, 1, 0, true},  // one wrap only
        {false, SPRITE_SPEED_FRAMES_PER_SECOND, 30, 60, 0.5f, 1, 1.5f, false},
        {true, SPRITE_SPEED_FRAMES_PER_GAME_FRAME, 1, 60, -0.5f, 0.25f, 3.75f, true},
        {true, SPRITE_SPEED_FRAMES_PER_GAME_FRAME, 2, 60, 1, 1, 3, false},
        {true, SPRITE_SPEED_FRAMES_PER_SECOND, 15, 60, 2, 1, 1.5f, false},
        {true, SPRITE_SPEED_FRAMES_PER_SECOND, 15, 0, 2, 1, 1, false},  // no game speed
    };
    CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
    sprite->m_frameCount = 4;
    CInstance* instance = AddInstance(0);
    instance->m_spriteIndex = sprite->m_index;
    for (const Case& c : cases) {
        g_GameData.header.version2 = c.version2;
        GameSpeed_Set(c.gameSpeed, GAME_SPEED_FPS);
        sprite->m_playbackSpeedType = c.speedType;
        sprite->m_playbackSpeed = c.spriteSpeed;
        instance->m_imageSpeed = c.imageSpeed;
        instance->m_imageIndex = c.start;
        Log().clear();
        Instance_UpdateImage(instance);
        EXPECT_FLOAT_EQ(instance->m_imageIndex, c.expected) << c.start << " by " << c.imageSpeed;
        EXPECT_EQ(Log().size(), c.ended ? 1u : 0u) << c.start << " by " << c.imageSpeed;
    }
}

TEST_F(RunStep, StepKeepsPreviousPositionsAndAnimatesBeforeThePasses) {
    CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
    sprite->m_frameCount = 2;
    CInstance* instance = AddInstance(0);
    instance->m_spriteIndex = sprite->m_index;
    instance->m_imageIndex = 1.5f;
    instance->SetPosition(7, 8);
    instance->SetVSpeed(1);

    Run_Step();

    EXPECT_EQ(instance->m_xPrevious, 7.0f);
    EXPECT_EQ(instance->m_yPrevious, 8.0f);
    EXPECT_EQ(instance->m_y, 9.0f);
    EXPECT_FLOAT_EQ(instance->m_imageIndex, 0.5f);
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[1], "AnimationEnd");  // after the input update, before every pass
}

TEST_F(RunStep, InstanceListedTwiceForActivationLeavesNoEntryWhenDeleted) {
    auto* twice = new CInstance(200001);
    CInstance* other = AddInstance(0);
    PendingList& list = g_PendingInstanceLists.activationChanges;
    list.Add(twice);
    list.Add(other);
    list.Add(twice);

    delete twice;

    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.items[0], other);
}

}  // namespace
