// Gamepad mapping strings and the pad's value tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/IO/IO_Gamepad.h"
#include "Files/IO/IO_GamepadMapping.h"

namespace {

const char* const kGamepadTypicalRow =
    "6d0416c2000000000000504944564944,Generic DirectInput Controller,a:b1,b:b2,back:b8,dpdown:h0.4,"
    "dpleft:h0.8,dpright:h0.2,dpup:h0.1,leftshoulder:b4,leftstick:b10,lefttrigger:b6,leftx:a0,lefty:a1,"
    "rightshoulder:b5,rightstick:b11,righttrigger:b7,rightx:a2,righty:a3,start:b9,x:b0,y:b3,platform:Windows,";

class GamepadMappingTest : public ::testing::Test {
protected:
    void TearDown() override { Mapping_FreeDatabase(); }
};

TEST_F(GamepadMappingTest, ParsesValuesAndWritesThemBackInRoleOrder) {
    GamepadMapping* mapping = Mapping_Parse(kGamepadTypicalRow);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(Mapping_ToText(*mapping),
              "6d0416c2000000000000504944564944,Generic DirectInput Controller,platform:Windows,a:b1,b:b2,x:b0,y:b3,"
              "leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,start:b9,leftstick:b10,"
              "rightstick:b11,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,"
              "righty:a3,back:b8,");
    delete mapping;

    struct ValueCase {
        const char* value;
        MappingEntry expected;
    };
    const ValueCase cases[] = {
        {"b12", {kMappingButton, 12, -1, 0}},
        {"+a2", {kMappingAxis, 2, -1, 1}},
        {"-a3", {kMappingAxis, 3, -1, 2}},
        {"a1~", {kMappingAxis, 1, -1, 4}},
        {"h0.4", {kMappingHat, 0, 4, 0}},
        {"z3", {kMappingNone, -1, -1, 0}},  // logged, left unset
    };
    for (const ValueCase& c : cases) {
        MappingEntry entry;
        Mapping_ParseValue(entry, c.value);
        EXPECT_EQ(entry.kind, c.expected.kind) << c.value;
        EXPECT_EQ(entry.index, c.expected.index) << c.value;
        EXPECT_EQ(entry.hatMask, c.expected.hatMask) << c.value;
        EXPECT_EQ(entry.modifiers, c.expected.modifiers) << c.value;
    }
    // Modifiers are kept but never written back.
    GamepadMapping* signedAxis = Mapping_Parse("00,Pad,lefttrigger:+a2,");
    ASSERT_NE(signedAxis, nullptr);
    EXPECT_EQ(Mapping_ToText(*signedAxis), "00,Pad,platform:Windows,lefttrigger:a2,");
    delete signedAxis;
}

TEST_F(GamepadMappingTest, DatabaseLinesLookupsAndPlatforms) {
    const uint8_t guid[16] = {0x6d, 0x04, 0x16, 0xc2, 0, 0, 0, 0, 0, 0, 'P', 'I', 'D', 'V', 'I', 'D'};
    const uint8_t linuxGuid[16] = {0xAB};
    const std::string text = std::string("# comment\r\n") + kGamepadTypicalRow + "\n\n" +
                             "6D0416C2000000000000504944564944,Newer Pad,a:b0,\r\n" +
                             "ab000000000000000000000000000000,Linux Pad,a:b0,platform:Linux,\n" +
                             "no-second-comma,\n";
    EXPECT_EQ(Mapping_LoadDatabase(text), 3);
    ASSERT_NE(Mapping_Find(guid), nullptr);
    EXPECT_EQ(Mapping_Find(guid)->description, "Newer Pad");  // the later line wins, any case
    EXPECT_EQ(Mapping_Find(linuxGuid), nullptr);               // stored, never found here
    EXPECT_EQ(Mapping_GuidText(guid), "6d0416c2000000000000504944564944");
    const std::string all = Mapping_DatabaseText();
    EXPECT_EQ(all.substr(0, all.find('\n')), "ab000000000000000000000000000000,Linux Pad,platform:linux,a:b0,");
}

TEST_F(GamepadMappingTest, ApplyBuildsTheStandardLayoutThenTheUnusedRawValues) {
    GamepadMapping* mapping = Mapping_Parse(kGamepadTypicalRow);
    ASSERT_NE(mapping, nullptr);
    // 12 raw buttons: roles use 0-11 but b8 is "back", b6/b7 the triggers; make lefttrigger an axis.
    Mapping_ParseValue(mapping->entries[6], "+a2");
    std::vector<float> buttons(12, 0.0f);
    buttons[1] = 1.0f;   // a
    buttons[6] = 1.0f;   // no longer used by a role
    std::vector<float> axes = {0.25f, -0.5f, 0.0f, 1.0f, 0.75f};
    std::vector<int32_t> hats = {1 | 2};  // up-right
    const MappedValues out = Mapping_Apply(*mapping, buttons.data(), 12, axes.data(), 5, hats.data(), 1);
    // 17 roles + raw button 6 (freed from lefttrigger); axes: 4 roles + raw axis 4.
    ASSERT_EQ(out.buttons.size(), 18u);
    ASSERT_EQ(out.axes.size(), 5u);
    EXPECT_EQ(out.buttons[0], 1.0f);   // a
    EXPECT_EQ(out.buttons[6], 0.5f);   // lefttrigger: (A[2] + 1) / 2
    EXPECT_EQ(out.buttons[12], 1.0f);  // dpup
    EXPECT_EQ(out.buttons[15], 1.0f);  // dpright
    EXPECT_EQ(out.buttons[13], 0.0f);  // dpdown
    EXPECT_EQ(out.buttons[17], 1.0f);  // raw button 6
    EXPECT_EQ(out.axes[1], -0.5f);
    EXPECT_EQ(out.axes[4], 0.75f);
    delete mapping;
}

class GamepadValueTest : public ::testing::Test {
protected:
    void SetUp() override { Gamepad_InitSlots(true); }
    void TearDown() override { Gamepad_Shutdown(); }
};

TEST_F(GamepadValueTest, DeadZoneThresholdAndFlags) {
    EXPECT_EQ(Gamepad_SlotCount(), 12);
    Gamepad* pad = Gamepad_Slot(0);
    float buttons[16] = {};
    float axes[4] = {0.6f, 0.1f, -0.6f, 1.0f};
    buttons[10] = 100.0f / 256.0f;
    pad->Update(buttons, axes);
    buttons[10] = 200.0f / 256.0f;
    pad->Update(buttons, axes);
    EXPECT_TRUE(pad->ButtonPressed(10));
    EXPECT_TRUE(pad->ButtonDown(10));
    EXPECT_FALSE(pad->ButtonReleased(10));
    EXPECT_FALSE(pad->ButtonDown(-1));
    EXPECT_FALSE(pad->ButtonDown(16));

    pad->axisDeadZone = 0.2f;
    struct AxisCase {
        int32_t index;
        float value;
    };
    const AxisCase cases[] = {
        {0, 0.5f},                         // (0.6 - 0.2) / 0.8
        {1, 0.0f},                         // inside the dead zone
        {2, -0.5f},
        {kGamepadInvert | 2, 0.5f},
        {kGamepadAxisAsButton | 10, 200.0f / 256.0f},  // a button read as an axis, no dead zone
        {4, 0.0f},
    };
    for (const AxisCase& c : cases) EXPECT_NEAR(pad->AxisValue(c.index), c.value, 1e-6) << c.index;
    // Axes read as buttons: the positive or negative half beyond the dead zone.
    EXPECT_NEAR(pad->ButtonValue(kGamepadAxisAsButton | 0), 0.6f, 1e-6);
    EXPECT_NEAR(pad->ButtonValue(kGamepadAxisAsButton | kGamepadNegativeHalf | 2), 0.6f, 1e-6);
    EXPECT_EQ(pad->ButtonValue(kGamepadAxisAsButton | 1), 0.0f);
    pad->axisDeadZone = 1.0f;
    EXPECT_EQ(pad->AxisValue(3), 1.0f);
    EXPECT_EQ(pad->AxisValue(2), 0.0f);  // below the dead zone
}

TEST_F(GamepadValueTest, TranslationBySlotKind) {
    struct TranslateCase {
        int32_t slot, code, button, axis;
    };
    const TranslateCase cases[] = {
        {0, 32769, 12, 0},  // gp_face1
        {0, 32777, 5, 0},   // gp_select
        {0, 32785, 0, 0},   // gp_axislh: on the button side an unknown code -> 0
        {0, 32786, 0, 0x8001},
        {0, 3, 3, 3},
        {4, 32769, 0, 32769},
        {4, 32786, 32786, 1},
    };
    for (const TranslateCase& c : cases) {
        EXPECT_EQ(Gamepad_TranslateButton(c.slot, c.code), c.button) << c.slot << " " << c.code;
        EXPECT_EQ(Gamepad_TranslateAxis(c.slot, c.code), c.axis) << c.slot << " " << c.code;
    }
    // The pool hands out slot 4 first and reuses the most recently returned pad.
    Gamepad* first = Gamepad_TakePoolPad();
    Gamepad* second = Gamepad_TakePoolPad();
    EXPECT_EQ(Gamepad_SlotOf(first), 4);
    EXPECT_EQ(Gamepad_SlotOf(second), 5);
    Gamepad_ReturnPoolPad(first);
    EXPECT_EQ(Gamepad_TakePoolPad(), first);
}

}  // namespace
