// screen_save_part on the GL device: the rectangle is clipped to the window, and the file holds
// opaque pixels even where the screen texture is transparent.
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/IO/IO_GameData.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "support/Graphics_TestSupport.h"
#include "support/Test_Files.h"

namespace {

class GLScreenSaveTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Graphics_RegisterBuiltins();
        setenv("XDG_DATA_HOME", m_temp.File("data").c_str(), 1);
        g_GameData.header.gameName = "ShotGame";
        Platform_ResetGamePaths();
        START_OFFSCREEN_GL_OR_RETURN(32, 24);
    }
    void TearDown() override {
        graphics_test::StopOffscreenGL();
        g_GameData.header.gameName.clear();
        Platform_ResetGamePaths();
        unsetenv("XDG_DATA_HOME");
        BuiltinTest::TearDown();
    }

    TempFolder m_temp;
};

TEST_F(GLScreenSaveTest, APartStartingLeftOfTheWindowIsClippedAndOpaque) {
    GR_D3D_Clear(0x00000000u, 1.0f, 0, kClearColour | kClearDepth);  // transparent black
    graphics_test::DrawColourRect(0, 0, 4, 24, 0xFF0000FFu);
    GR_Batch_Flush();
    Call("screen_save_part", {"shot.png", -10, 0, 20, 24});
    const std::string bytes = Test_ReadFile(m_temp.File("data/ShotGame/shot.png"));
    int32_t width = 0, height = 0;
    const uint8_t* decoded = PNG_DecodeFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                  uint32_t(bytes.size()), &width, &height, false);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 24);
    const auto* pixels = reinterpret_cast<const uint32_t*>(decoded);
    EXPECT_EQ(graphics_test::Hex(pixels[0]), graphics_test::Hex(0xFF0000FFu));
    EXPECT_EQ(graphics_test::Hex(pixels[9]), graphics_test::Hex(0xFF000000u));  // was transparent
    ReadPNG_FreeCache();
}

}  // namespace
