// The motion variables: hspeed, vspeed, direction and speed stay consistent through the
// instance's coupled setters, with their snapping, wrapping and equality shortcuts.
#include <utility>
#include <vector>

#include "engine/Variable_Instance/Variable_Instance_TestSupport.h"

namespace {

struct MotionCase {
    const char* what;
    std::vector<std::pair<const char*, double>> writes;
    double hspeed, vspeed, direction, speed;
};

}  // namespace

TEST_F(InstanceVariables, MotionVariablesDeriveEachOther) {
    const MotionCase cases[] = {
        {"hspeed then vspeed", {{"hspeed", 3}, {"vspeed", -4}}, 3, -4, 53.130102, 5},
        {"straight down", {{"hspeed", 0}, {"vspeed", 2}}, 0, 2, 270, 2},
        {"stopping keeps the direction",
         {{"hspeed", 0}, {"vspeed", 2}, {"speed", 0}},
         0,
         0,
         270,
         0},
        {"negative direction wraps", {{"direction", -90}}, 0, 0, 270, 0},
        {"large direction wraps", {{"direction", 725}}, 0, 0, 5, 0},
        {"cos 90 snaps to 0", {{"direction", 90}, {"speed", 1}}, 0, -1, 90, 1},
        {"negative speed is kept", {{"speed", -2}}, -2, 0, 0, -2},
        {"hspeed makes it a magnitude", {{"speed", -2}, {"hspeed", 3}}, 3, 0, 0, 3},
        {"leftwards", {{"hspeed", -2}}, -2, 0, 180, 2},
        {"up and left", {{"hspeed", -1}, {"vspeed", -1}}, -1, -1, 135, 1.4142135},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.what);
        self->m_hspeed = self->m_vspeed = self->m_direction = self->m_speed = 0.0f;
        for (const auto& [variable, number] : c.writes) Set(variable, number);
        EXPECT_EQ(Get("hspeed"), c.hspeed);
        EXPECT_EQ(Get("vspeed"), c.vspeed);
        EXPECT_NEAR(Get("direction"), c.direction, 1e-4);
        EXPECT_NEAR(Get("speed"), c.speed, 1e-6);
    }
}

TEST_F(InstanceVariables, OnlyARealChangeOfHspeedVspeedOrSpeedRederivesTheMotion) {
    Set("hspeed", 3);
    const auto rederives = [this](const char* variable, double number) {
        self->m_instanceFlags &= ~INSTANCE_FLAG_BBOX_DIRTY;
        Set(variable, number);
        return (self->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0;
    };
    EXPECT_FALSE(rederives("hspeed", 3));
    EXPECT_FALSE(rederives("vspeed", 0));
    EXPECT_FALSE(rederives("speed", 3));
    EXPECT_TRUE(rederives("direction", 0));  // direction has no equality shortcut
    EXPECT_TRUE(rederives("vspeed", 4));
    EXPECT_EQ(Get("speed"), 5);

    // friction and gravity are plain fields.
    Set("gravity", 0.5);
    Set("gravity_direction", 90);
    EXPECT_EQ(Get("gravity"), 0.5);
    EXPECT_EQ(Get("vspeed"), 4);
}
