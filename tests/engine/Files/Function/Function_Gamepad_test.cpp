// The gamepad builtins over SDL virtual joysticks: a game controller in slot 0 and a raw
// joystick, mapped by a database line, in slot 4.
#include <gtest/gtest.h>

#include <SDL.h>

#include "Files/Function/Function_Gamepad.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/IO/IO_Gamepad.h"
#include "Files/IO/IO_GamepadMapping.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

constexpr int kGpFace1 = 32769;
constexpr int kGpShoulderLB = 32775;
constexpr int kGpPadU = 32781;
constexpr int kGpAxisLH = 32785;
constexpr int kGpAxisLV = 32786;

class GamepadBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Gamepad_Register();
        ASSERT_TRUE(Gamepad_Supported()) << SDL_GetError();
        Gamepad_InitSlots(true);
    }
    void TearDown() override {
        Gamepad_Shutdown();
        for (SDL_Joystick* joystick : m_opened) SDL_JoystickClose(joystick);
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) SDL_JoystickDetachVirtual(i);
        Mapping_FreeDatabase();
        Async_FreeAll();
        BuiltinTest::TearDown();
    }

    // A virtual device, opened for the test to move its controls.
    SDL_Joystick* Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        m_opened.push_back(joystick);
        return joystick;
    }
    static void Frame() {
        SDL_JoystickUpdate();
        Gamepad_FramePoll();
    }

    std::vector<SDL_Joystick*> m_opened;
};

TEST_F(GamepadBuiltinTest, AControllerFillsSlotZeroInTheStandardNumbering) {
    SDL_Joystick* joystick = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    const int32_t eventsBefore = Async_CountRequests();
    Frame();
    ASSERT_EQ(Real("gamepad_is_connected", {0}), 1.0);
    EXPECT_EQ(Async_CountRequests(), eventsBefore + 1);  // "gamepad discovered"
    EXPECT_EQ(Real("gamepad_get_device_count", {}), 12.0);
    EXPECT_EQ(Text("gamepad_get_description", {0}), "XInput STANDARD GAMEPAD");
    EXPECT_EQ(Text("gamepad_get_guid", {0}), "none");
    EXPECT_EQ(Text("gamepad_get_mapping", {0}), "no mapping");
    EXPECT_EQ(Real("gamepad_button_count", {0}), 16.0);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // fully up
    // SDL maps the raw trigger axis -32768..32767 onto 0..32767: raw 1 is 128/256.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    Frame();
    struct CheckCase {
        const char* builtin;
        int code;
        double expected;
    };
    const CheckCase cases[] = {
        {"gamepad_button_check", kGpFace1, 1.0},
        {"gamepad_button_check_pressed", kGpFace1, 1.0},
        {"gamepad_button_check", kGpShoulderLB, 1.0},  // the trigger at 128/256
        {"gamepad_button_check", kGpAxisLH, 0.0},      // translated to d-pad up
        {"gamepad_button_check", kGpPadU, 0.0},
        {"gamepad_axis_value", kGpAxisLV, -1.0},       // y up reads negative
        {"gamepad_button_value", kGpShoulderLB, 0.5},
    };
    for (const CheckCase& c : cases) EXPECT_NEAR(Real(c.builtin, {0, c.code}), c.expected, 1e-3) << c.builtin << " " << c.code;
    Frame();
    EXPECT_EQ(Real("gamepad_button_check_pressed", {0, kGpFace1}), 0.0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    Frame();
    EXPECT_EQ(Real("gamepad_button_check_released", {0, kGpFace1}), 1.0);

    SDL_JoystickDetachVirtual(0);
    Frame();
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0.0);
    EXPECT_EQ(Async_CountRequests(), eventsBefore + 2);  // "gamepad lost"
    EXPECT_EQ(Text("gamepad_get_description", {0}), "");
    EXPECT_EQ(Real("gamepad_button_count", {0}), 0.0);
}

TEST_F(GamepadBuiltinTest, ARawJoystickWithADatabaseLineFillsSlotFour) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 12, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index));
    uint8_t guid[16];
    const SDL_JoystickGUID sdlGuid = SDL_JoystickGetDeviceGUID(index);
    std::memcpy(guid, sdlGuid.data, sizeof(guid));
    const std::string line = Mapping_GuidText(guid) +
                             ",Test Stick,a:b1,b:b2,x:b0,y:b3,dpup:h0.1,leftx:a0,lefty:a1,lefttrigger:+a2,platform:Windows,";
    Call("gamepad_add_hardware_mapping_from_string", {line});
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    m_opened.push_back(joystick);
    SDL_JoystickSetVirtualButton(joystick, 1, 1);
    SDL_JoystickSetVirtualButton(joystick, 11, 1);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_UP);
    SDL_JoystickSetVirtualAxis(joystick, 1, 16384);
    Frame();
    ASSERT_EQ(Real("gamepad_is_connected", {4}), 1.0);
    EXPECT_EQ(Text("gamepad_get_description", {4}), "Test Stick");
    EXPECT_EQ(Text("gamepad_get_guid", {4}), Mapping_GuidText(guid));
    // 17 roles, then the 8 raw buttons no role uses; 4 role axes, then raw axes 2 and 3.
    EXPECT_EQ(Real("gamepad_button_count", {4}), 25.0);
    EXPECT_EQ(Real("gamepad_axis_count", {4}), 6.0);
    EXPECT_EQ(Real("gamepad_button_check", {4, kGpFace1}), 1.0);  // a: raw button 1
    EXPECT_EQ(Real("gamepad_button_check", {4, 32781}), 1.0);     // gp_padu: hat 0 up
    EXPECT_EQ(Real("gamepad_button_check", {4, 24}), 1.0);        // raw button 11, the last unused one
    EXPECT_NEAR(Real("gamepad_axis_value", {4, kGpAxisLV}), 0.5, 1e-3);
    EXPECT_NEAR(Real("gamepad_button_value", {4, 32775}), 0.5, 1e-3);  // lefttrigger: (0 + 1) / 2
}

TEST_F(GamepadBuiltinTest, SettingsDefaultsAndRangeErrors) {
    struct DefaultCase {
        const char* builtin;
        double expected;
    };
    const DefaultCase defaults[] = {
        {"gamepad_is_connected", 0}, {"gamepad_get_button_threshold", 0}, {"gamepad_button_count", 0},
        {"gamepad_axis_count", 0},   {"gamepad_hat_count", 0},
    };
    for (int pad : {-1, 12}) {
        for (const DefaultCase& c : defaults) EXPECT_EQ(Real(c.builtin, {pad}), c.expected) << c.builtin << " " << pad;
        EXPECT_EQ(Text("gamepad_get_guid", {pad}), "device index out of range");
        EXPECT_EQ(Text("gamepad_get_mapping", {pad}), "device index out of range");
        EXPECT_EQ(Real("gamepad_button_check", {pad, kGpFace1}), 0.0);
    }
    EXPECT_EQ(Real("gamepad_get_button_threshold", {1}), 0.5);
    Call("gamepad_set_axis_deadzone", {1, 0.25});
    EXPECT_EQ(ErrorOf([&] { Call("gamepad_set_axis_deadzone", {1, 1.5}); }),
              "Axis dead zone is outside the accepted range");
    EXPECT_EQ(Real("gamepad_get_axis_deadzone", {1}), 0.25);
    EXPECT_EQ(ErrorOf([&] { Call("gamepad_set_button_threshold", {1, -0.1}); }),
              "Button threshold is outside the accepted range");
    Call("gamepad_set_vibration", {1, 2, -1});
    EXPECT_EQ(Gamepad_Slot(1)->vibrationLeft, 1.0f);
    EXPECT_EQ(Gamepad_Slot(1)->vibrationRight, 0.0f);
    EXPECT_EQ(Real("gamepad_set_colour", {1, 255}), 0.0);
    const RValue& option = Call("gamepad_set_option", {1, "light", 1});
    EXPECT_EQ(RValue_KindOf(&option), KIND_BOOL);
    Call("gamepad_test_mapping", {1, "00,Tested,a:b4,"});
    EXPECT_EQ(Text("gamepad_get_mapping", {1}), "00,Tested,platform:Windows,a:b4,");
    Call("gamepad_remove_mapping", {1});
    EXPECT_EQ(Text("gamepad_get_mapping", {1}), "no mapping");
}

}  // namespace
