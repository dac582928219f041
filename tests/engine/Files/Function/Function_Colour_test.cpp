#include <gtest/gtest.h>

#include "Files/Function/Function_Graphics.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class ColourBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Graphics_RegisterBuiltins();
    }
};

// Red is the low byte, green the next, blue the third; bits above 23 play no part, and both
// spellings answer alike.
TEST_F(ColourBuiltinTest, ComponentsComeFromTheirBytes) {
    struct ColourCase {
        double colour;
        double red, green, blue;
    };
    const ColourCase cases[] = {
        {255, 255, 0, 0},           {16711680, 0, 0, 255},     {1193046, 0x56, 0x34, 0x12},
        {0xFF123456, 0x56, 0x34, 0x12}, {0, 0, 0, 0},          {12.9, 12, 0, 0},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(Real("color_get_red", {c.colour}), c.red);
        EXPECT_EQ(Real("colour_get_green", {c.colour}), c.green);
        EXPECT_EQ(Real("color_get_blue", {c.colour}), c.blue);
        EXPECT_EQ(Real("colour_get_blue", {c.colour}), c.blue);
    }
}

TEST_F(ColourBuiltinTest, ANonNumberIsTheArgumentError) {
    EXPECT_NE(Error("color_get_red", {"red"}), "");
}

}  // namespace
