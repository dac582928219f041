// Gesture recognition from the mouse under a fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../Object/Object_TestSupport.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_Events.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_Header.h"
#include "Files/IO/IO_Input.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_FakeClock.h"

namespace {

using objtest::World;

constexpr int32_t kGestureTestCode = 1;
const char* const kGestureTestNames[] = {"tap",    "double", "drag_start", "dragging", "drag_end", "flick",     "pinch_start",
                                         "pinch_in", "pinch_out", "pinch_end", "rotate_start", "rotating", "rotate_end"};

// A number entry of the event map being run; NaN when it is absent.
double GestureTestMapNumber(const char* key) {
    DsMutexHold hold;
    CDS_Map* map = DS_MapGetById(Gesture_CurrentEventData());
    if (map == nullptr) return std::nan("");
    RValue name{};
    RValue_SetString(&name, key);
    const DS_MapEntry* entry = map->Find(&name);
    RValue_Free(&name);
    return entry != nullptr ? entry->value.real : std::nan("");
}

class GestureRecognition : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Timing_InstallSource(&m_clock);
        IO_Clear();
        std::memset(&IO_FrameStateForWrite(), 0, sizeof(IOInputState));
        Gesture_Reset();
        Gesture_Settings() = GestureSettings{};
        Header_SetLastingFlags(true, Header_NoExternalCalls());
    }
    void TearDown() override {
        Gesture_Reset();
        Gesture_Settings() = GestureSettings{};
        Header_SetLastingFlags(false, Header_NoExternalCalls());
        Timing_InstallSource(nullptr);
        Sprite_Free();
        World::TearDown();
    }

    // An object with every instance gesture event, one 200 x 200 instance at the origin, and a
    // handler that writes "frame name[:tapcount|:isflick]" for each event it runs.
    void GestureObject() {
        CObjectTS* object = AddObject(0, "oTouch");
        for (int32_t n = 0; n <= 12; ++n) AddHandler(object, EVENT_GESTURE, n, kGestureTestCode);
        Object_BuildEventLists();
        const int32_t sprite = Sprite_AddEmpty();
        CSprite* box = Sprite_Get(sprite);
        box->m_width = box->m_height = 200;
        box->m_frameCount = 1;
        box->m_bboxRight = box->m_bboxBottom = 199;
        CInstance* instance = AddInstance(0);
        instance->SetSpriteIndex(sprite);
        instance->ComputeBoundingBox(false);
        objtest::Behaviours()[kGestureTestCode] = [this](CInstance*, CInstance*) {
            const int32_t number = objtest::Calls().back().event.number;
            std::string line = "f" + std::to_string(m_frame) + " " + kGestureTestNames[number];
            if (number == 0) line += ":" + std::to_string(int(GestureTestMapNumber("tapcount")));
            if (number == 4) line += ":" + std::to_string(int(GestureTestMapNumber("isflick")));
            m_log.push_back(line);
        };
    }

    // One frame of the mouse: the button held or not at (x, y), dt microseconds after the last.
    void Frame(bool down, int32_t x, int32_t y, int64_t dt = 10000) {
        m_clock.Advance(dt);
        IOInputState& frame = IO_FrameStateForWrite();
        frame.mouseDown[0][0] = down;
        frame.mouseX[0] = x;
        frame.mouseY[0] = y;
        Gesture_Frame();
        ++m_frame;
    }

    CFakeClock m_clock;
    int m_frame = 0;
    std::vector<std::string> m_log;
};

struct GestureFrame {
    bool down;
    int32_t x, y;
    int32_t repeat;  // the same frame this many times
};

struct GestureCase {
    const char* what;
    bool tapCount;
    std::vector<GestureFrame> frames;
    std::vector<std::string> events;
};

TEST_F(GestureRecognition, OneFingerGestures) {
    GestureObject();
    const GestureCase cases[] = {
        {"a quick click taps in its release frame", true, {{true, 50, 50, 1}, {false, 50, 50, 20}}, {"f1 tap:1"}},
        {"a second click counts and double-taps",
         true,
         {{true, 50, 50, 1}, {false, 50, 50, 3}, {true, 52, 50, 1}, {false, 52, 50, 20}},
         {"f1 tap:1", "f5 tap:2", "f5 double"}},
        {"a second click too far away starts afresh",
         true,
         {{true, 50, 50, 1}, {false, 50, 50, 3}, {true, 150, 50, 1}, {false, 150, 50, 20}},
         {"f1 tap:1", "f5 tap:1"}},
        {"without tap counting the tap waits for the double-tap time",
         false,
         {{true, 50, 50, 1}, {false, 50, 50, 20}},
         {"f12 tap:1"}},
        {"without tap counting a second click only double-taps",
         false,
         {{true, 50, 50, 1}, {false, 50, 50, 3}, {true, 50, 50, 1}, {false, 50, 50, 20}},
         {"f5 double"}},
        {"holding still drags, moving frames only",
         true,
         {{true, 50, 50, 18}, {true, 60, 50, 1}, {true, 60, 50, 1}, {false, 60, 50, 2}},
         {"f17 drag_start", "f18 dragging", "f20 drag_end:0"}},
        {"a fast release flicks",
         true,
         {{true, 10, 50, 1}, {true, 60, 50, 1}, {true, 150, 50, 1}, {false, 150, 50, 2}},
         {"f1 drag_start", "f2 dragging", "f3 drag_end:1", "f3 flick"}},
    };
    for (const GestureCase& c : cases) {
        Gesture_Reset();
        Gesture_Settings().tapCount = c.tapCount;
        m_log.clear();
        m_frame = 0;
        for (const GestureFrame& frame : c.frames) {
            for (int i = 0; i < frame.repeat; ++i) Frame(frame.down, frame.x, frame.y);
        }
        EXPECT_EQ(m_log, c.events) << c.what;
        EXPECT_EQ(Gesture_ActiveCount(), 0) << c.what;
        EXPECT_EQ(Gesture_TouchPointCount(), 0) << c.what;
    }
}

TEST_F(GestureRecognition, TwoDevicesMovingApartPinchOut) {
    GestureObject();
    IOInputState& frame = IO_FrameStateForWrite();
    auto twoFingers = [&](int32_t leftX, int32_t rightX, bool down) {
        frame.mouseDown[1][0] = down;
        frame.mouseX[1] = rightX;
        frame.mouseY[1] = 100;
        Frame(down, leftX, 100);
    };
    twoFingers(90, 110, true);
    for (int step = 1; step <= 4; ++step) twoFingers(90 - 20 * step, 110 + 20 * step, true);
    twoFingers(10, 190, false);
    twoFingers(10, 190, false);
    std::vector<std::string> pinch;
    for (const std::string& line : m_log) {
        if (line.find("pinch") != std::string::npos) pinch.push_back(line.substr(line.find(' ') + 1));
    }
    ASSERT_GE(pinch.size(), 3u);
    EXPECT_EQ(pinch.front(), "pinch_start");
    EXPECT_EQ(pinch[1], "pinch_out");
    EXPECT_EQ(pinch.back(), "pinch_end");
}

TEST_F(GestureRecognition, NothingIsTrackedWithoutAGestureEvent) {
    AddObject(0, "oPlain");
    Object_BuildEventLists();
    AddInstance(0);
    Frame(true, 50, 50);
    Frame(false, 50, 50);
    EXPECT_FALSE(Gesture_HasEvents());
    EXPECT_EQ(Gesture_TouchPointCount(), 0);
    EXPECT_EQ(Gesture_ActiveCount(), 0);
}

TEST_F(GestureRecognition, SettingsRoundTripThroughTheBuiltins) {
    Gesture_Register();
    struct SettingCase {
        const char* setter;
        const char* getter;
        double value;
    };
    for (const SettingCase& c : {SettingCase{"gesture_drag_time", "gesture_get_drag_time", 0.5},
                                 {"gesture_double_tap_time", "gesture_get_double_tap_time", 0.5},
                                 {"gesture_rotate_time", "gesture_get_rotate_time", 0.25},
                                 {"gesture_flick_speed", "gesture_get_flick_speed", 3.5},
                                 {"gesture_tap_count", "gesture_get_tap_count", 0}}) {
        RValue argument{};
        RValue_SetReal(&argument, c.value);
        RValue* arguments[] = {&argument};
        RValue result{};
        Builtin_Call(nullptr, nullptr, &result, 1, Function_FindBuiltin(c.setter), arguments);
        Builtin_Call(nullptr, nullptr, &result, 0, Function_FindBuiltin(c.getter), nullptr);
        EXPECT_EQ(result.real, c.value) << c.getter;
    }
    EXPECT_EQ(Gesture_Settings().dragTime, 500000);
    Function_FreeTable();
}

}  // namespace
