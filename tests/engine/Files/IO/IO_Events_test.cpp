// The keyboard and mouse event generators over the frame half of the input state.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "../Object/Object_TestSupport.h"
#include "Files/IO/IO_Events.h"
#include "Files/IO/IO_Header.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Prepare.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

using objtest::Calls;
using objtest::World;

class InputEvents : public World {
  protected:
    void SetUp() override {
        World::SetUp();
        IO_Clear();
        std::memset(&IO_FrameStateForWrite(), 0, sizeof(IOInputState));
        IO_ResetEventState();
        Header_SetLastingFlags(false, Header_NoExternalCalls());
    }
    void TearDown() override {
        Sprite_Free();
        Header_SetLastingFlags(false, Header_NoExternalCalls());
        World::TearDown();
    }

    // One frame's keyboard: the key's flags as IO_StartFrame leaves them.
    static void KeyFrame(int key, bool down, bool pressed, bool released) {
        IOInputState& frame = IO_FrameStateForWrite();
        frame.keyDown[key] = down;
        frame.keyPressed[key] = pressed;
        frame.keyReleased[key] = released;
    }
    static void MouseFrame(int button, bool down, bool pressed, bool released, int x, int y) {
        IOInputState& frame = IO_FrameStateForWrite();
        frame.mouseDown[0][button - 1] = down;
        frame.mousePressed[0][button - 1] = pressed;
        frame.mouseReleased[0][button - 1] = released;
        frame.mouseX[0] = x;
        frame.mouseY[0] = y;
    }

    // The (type, number) of each recorded handler run.
    static std::vector<std::pair<int32_t, int32_t>> RanEvents() {
        std::vector<std::pair<int32_t, int32_t>> events;
        for (const objtest::Call& call : Calls()) events.emplace_back(call.event.type, call.event.number);
        Calls().clear();
        return events;
    }

    // A 10 x 10 box sprite with its origin at the top left, at (x, y).
    CInstance* BoxInstance(int32_t object, float x, float y) {
        if (m_spriteIndex < 0) {
            m_spriteIndex = Sprite_AddEmpty();
            CSprite* sprite = Sprite_Get(m_spriteIndex);
            sprite->m_width = sprite->m_height = 10;
            sprite->m_frameCount = 1;
            sprite->m_bboxRight = sprite->m_bboxBottom = 9;
        }
        CInstance* instance = AddInstance(object);
        instance->m_x = x;
        instance->m_y = y;
        instance->SetSpriteIndex(m_spriteIndex);
        instance->ComputeBoundingBox(false);
        return instance;
    }

    int32_t m_spriteIndex = -1;
};

using Events = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(InputEvents, HoldingAKeyForThreeFrames) {
    CObjectTS* object = AddObject(0, "oKeys");
    for (int32_t n : {0, 1, 65}) {
        AddHandler(object, EVENT_KEYBOARD, n, 1);
        AddHandler(object, EVENT_KEY_PRESS, n, 2);
        AddHandler(object, EVENT_KEY_RELEASE, n, 3);
    }
    Object_BuildEventLists();
    AddInstance(0);

    IO_KeyboardEvents();  // nothing held: the no-key events
    EXPECT_EQ(RanEvents(), (Events{{5, 0}, {9, 0}, {10, 0}}));
    KeyFrame(65, true, true, false);
    IO_KeyboardEvents();
    EXPECT_EQ(RanEvents(), (Events{{5, 65}, {9, 65}, {5, 1}, {9, 1}, {10, 0}}));
    KeyFrame(65, true, false, false);
    for (int frame = 0; frame < 2; ++frame) {
        IO_KeyboardEvents();
        EXPECT_EQ(RanEvents(), (Events{{5, 65}, {5, 1}, {9, 0}, {10, 0}}));
    }
    KeyFrame(65, false, false, true);
    IO_KeyboardEvents();
    EXPECT_EQ(RanEvents(), (Events{{10, 65}, {5, 0}, {9, 0}, {10, 1}}));
    // Codes below 8 never run by key.
    KeyFrame(65, false, false, false);
    KeyFrame(3, true, true, false);
    IO_KeyboardEvents();
    EXPECT_EQ(RanEvents(), (Events{{5, 0}, {9, 0}, {10, 0}}));
}

TEST_F(InputEvents, AnInstanceMadeByAKeyEventJoinsTheNextDispatch) {
    CObjectTS* object = AddObject(0, "oSpawner");
    AddHandler(object, EVENT_KEYBOARD, 40, 1);
    AddHandler(object, EVENT_KEYBOARD, 41, 2);
    AddHandler(object, EVENT_KEYBOARD, 1, 3);
    Object_BuildEventLists();
    CInstance* first = AddInstance(0);
    CInstance* made = nullptr;
    objtest::Behaviours()[1] = [&](CInstance*, CInstance*) {
        if (made == nullptr) made = AddInstance(0);
    };
    KeyFrame(40, true, false, false);
    KeyFrame(41, true, false, false);
    IO_KeyboardEvents();
    ASSERT_NE(made, nullptr);
    std::vector<std::pair<int32_t, int32_t>> codeAndSelf;
    for (const objtest::Call& call : Calls()) codeAndSelf.emplace_back(call.code, call.self);
    EXPECT_EQ(codeAndSelf, (std::vector<std::pair<int32_t, int32_t>>{
                               {1, first->m_id}, {2, first->m_id}, {2, made->m_id},
                               {3, first->m_id}, {3, made->m_id}}));
}

TEST_F(InputEvents, ALeftClickOnAnInstance) {
    CObjectTS* clicked = AddObject(0, "oButton");
    for (int32_t n : {0, 3, 4, 7}) AddHandler(clicked, EVENT_MOUSE, n, 1);
    CObjectTS* listener = AddObject(1, "oListener");
    for (int32_t n : {12, 13, 50, 53, 56}) AddHandler(listener, EVENT_MOUSE, n, 2);
    Object_BuildEventLists();
    BoxInstance(0, 100, 100);
    BoxInstance(0, 300, 300);  // away from the mouse
    AddInstance(1);

    MouseFrame(1, true, true, false, 105, 105);
    IO_MouseEvents();
    EXPECT_EQ(RanEvents(), (Events{{6, 0}, {6, 50}, {6, 4}, {6, 12}, {6, 53}}));
    MouseFrame(1, false, false, true, 105, 105);
    IO_MouseEvents();
    EXPECT_EQ(RanEvents(), (Events{{6, 3}, {6, 7}, {6, 13}, {6, 56}}));

    // New-format games run the held events after the press events.
    Header_SetLastingFlags(true, Header_NoExternalCalls());
    MouseFrame(1, true, true, false, 105, 105);
    IO_MouseEvents();
    EXPECT_EQ(RanEvents(), (Events{{6, 4}, {6, 12}, {6, 53}, {6, 0}, {6, 50}}));
}

TEST_F(InputEvents, TwoButtonsPressedTogetherRunTheGlobalPressTwice) {
    AddHandler(AddObject(0, "oListener"), EVENT_MOUSE, EV_GLOBAL_PRESS, 1);
    Object_BuildEventLists();
    AddInstance(0);
    MouseFrame(1, true, true, false, 0, 0);
    MouseFrame(2, true, true, false, 0, 0);
    MouseFrame(4, true, true, false, 0, 0);  // buttons 4 and 5 raise nothing
    IO_MouseEvents();
    EXPECT_EQ(RanEvents(), (Events{{6, 12}, {6, 12}}));
}

TEST_F(InputEvents, EnterAndLeaveFollowTheMouse) {
    CObjectTS* object = AddObject(0, "oHover");
    AddHandler(object, EVENT_MOUSE, EV_MOUSE_ENTER, 1);
    AddHandler(object, EVENT_MOUSE, EV_MOUSE_LEAVE, 2);
    Object_BuildEventLists();
    CInstance* under = BoxInstance(0, 100, 100);
    CInstance* away = BoxInstance(0, 300, 300);

    struct Move {
        int x, y;
        std::vector<std::pair<int32_t, int32_t>> codeAndSelf;
    };
    const Move moves[] = {
        {105, 105, {{1, under->m_id}}},  // under it when made: enter; the other gets no leave
        {106, 106, {}},                  // still over it
        {305, 305, {{1, away->m_id}, {2, under->m_id}}},
        {0, 0, {{2, away->m_id}}},
        {1, 1, {}},
    };
    for (const Move& move : moves) {
        MouseFrame(1, false, false, false, move.x, move.y);
        Calls().clear();
        IO_MouseEvents();
        std::vector<std::pair<int32_t, int32_t>> ran;
        for (const objtest::Call& call : Calls()) ran.emplace_back(call.code, call.self);
        EXPECT_EQ(ran, move.codeAndSelf) << move.x << "," << move.y;
    }
}

TEST_F(InputEvents, WheelEvents) {
    CObjectTS* object = AddObject(0, "oWheel");
    AddHandler(object, EVENT_MOUSE, EV_MOUSE_WHEEL_UP, 1);
    AddHandler(object, EVENT_MOUSE, EV_MOUSE_WHEEL_DOWN, 2);
    Object_BuildEventLists();
    AddInstance(0);
    IO_FrameStateForWrite().wheelUp[0] = 1;
    IO_FrameStateForWrite().wheelDown[0] = 1;
    IO_MouseEvents();
    EXPECT_EQ(RanEvents(), (Events{{6, 60}, {6, 61}}));
    IO_FrameStateForWrite().wheelUp[0] = 0;
    IO_FrameStateForWrite().wheelDown[0] = 0;
    IO_MouseEvents();
    EXPECT_TRUE(RanEvents().empty());
}

}  // namespace
