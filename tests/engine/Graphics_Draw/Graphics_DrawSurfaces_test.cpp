// Frames through the application surface and view surfaces, read back from the GL device of an
// offscreen window: letterboxing, a view drawn into a surface and shown again, the GUI size of
// the application surface, the unbalanced-stack error, the cursor; the window size a room asks
// for and the camera cache.
#include <vector>

#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/ShaderM.h"
#include "Files/IO/IO_Input.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Graphics_DrawTestSupport.h"
#include "Win32/Win32_Window.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "support/Shader_TestPrograms.h"

namespace {

using graphics_test::Hex;
using graphics_test::NearColour;

constexpr int32_t kFrameWidth = 32;
constexpr int32_t kFrameHeight = 24;
constexpr uint32_t kFrameBlue = 0xFFFF0000u;  // 0xAABBGGRR
constexpr uint32_t kFrameGreen = 0xFF00FF00u;
constexpr uint32_t kFrameRed = 0xFF0000FFu;

class DrawSurfaces : public drawtest::DrawWorld {
protected:
    void SetUp() override {
        DrawWorld::SetUp();
        START_OFFSCREEN_GL_OR_RETURN(kFrameWidth, kFrameHeight);
        m_room.m_width = kFrameWidth;
        m_room.m_height = kFrameHeight;
        m_room.m_colour = 0x0000FF;  // red
        m_room.m_showColour = true;
    }
    void TearDown() override {
        Window_State().headerFlags &= ~kHeaderFlagKeepAspect;
        View_GUISettings() = GUISettings{};
        Variable_GlobalValues().cursorSprite = -1;
        Sprite_Free();
        graphics_test::StopOffscreenGL();
        DrawWorld::TearDown();
    }

    static std::vector<uint32_t> Screen() { return graphics_test::ReadScreen(kFrameWidth, kFrameHeight); }

    // Every pixel of the rectangle near the colour; the first that is not is named.
    static ::testing::AssertionResult Block(const std::vector<uint32_t>& screen, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2, uint32_t colour) {
        if (screen.empty()) return ::testing::AssertionFailure() << "no screen";
        for (int32_t y = y1; y < y2; ++y) {
            for (int32_t x = x1; x < x2; ++x) {
                const uint32_t actual = screen[size_t(y) * kFrameWidth + x];
                if (!NearColour(actual, colour)) {
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << Hex(actual) << ", not "
                                                         << Hex(colour);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // An instance whose handler of the draw event (number) runs the body.
    void OnDrawEvent(int32_t number, std::function<void()> body) {
        AddDrawObject(0, {number});
        PrepareObjects();
        AddOnLayer(0, AddLayer(0));
        objtest::Behaviours()[1] = [body](CInstance*, CInstance*) { body(); };
    }

    RoomView& View(int32_t index, int32_t portX, int32_t portY, int32_t portW, int32_t portH, float viewW,
                   float viewH) {
        RoomView& view = *m_room.m_views[index];
        view.visible = true;
        view.portX = portX;
        view.portY = portY;
        view.portWidth = portW;
        view.portHeight = portH;
        view.viewX = view.viewY = 0.0f;
        view.viewWidth = viewW;
        view.viewHeight = viewH;
        CCamera* camera = Camera_Manager().NewCamera();
        View_SetCamera(0, 0, viewW, viewH, 0.0f, camera);
        view.camera = camera->GetId();
        return view;
    }

    static void FillScreen(uint32_t colour) { GR_D3D_Clear(colour, 1.0f, 0, kClearColour); }
};

TEST_F(DrawSurfaces, AKeptAspectLetterboxesTheApplicationSurfaceOntoTheWindow) {
    Window_State().headerFlags |= kHeaderFlagKeepAspect;
    AppSurface_Switches().requestedWidth = 16;
    AppSurface_Switches().requestedHeight = 16;
    m_room.m_width = m_room.m_height = 16;
    FillScreen(kFrameBlue);
    Graphics_Draw(&m_room);
    ASSERT_GE(Surface_AppState().id, 0);
    EXPECT_EQ(GR_Surface_GetWidth(Surface_AppState().id), 16);
    const std::vector<uint32_t> screen = Screen();
    EXPECT_TRUE(Block(screen, 0, 0, 4, kFrameHeight, kFrameBlue));
    EXPECT_TRUE(Block(screen, 4, 0, 28, kFrameHeight, kFrameRed));
    EXPECT_TRUE(Block(screen, 28, 0, kFrameWidth, kFrameHeight, kFrameBlue));
}

TEST_F(DrawSurfaces, AViewDrawnIntoASurfaceIsShownAgainByTheGUI) {
    g_GameData.header.version2 = true;
    m_room.m_enableViews = true;
    const int32_t surface = GR_Surface_Create(16, 12, -1);
    View(0, 0, 0, kFrameWidth, kFrameHeight, float(kFrameWidth), float(kFrameHeight));
    View(1, 0, 0, 16, 12, 16, 12).surface = surface;
    AddDrawObject(0, {DRAW_EVENT_DRAW, DRAW_EVENT_GUI});
    PrepareObjects();
    AddOnLayer(0, AddLayer(0));
    objtest::Behaviours()[1] = [surface](CInstance*, CInstance*) {
        if (Draw_GetState().drawingGUI) {
            GR_Surface_DrawExt(surface, 16, 12, 1, 1, 0, 0xFFFFFF, 1);
        } else {
            graphics_test::DrawColourRect(0, 0, 8, 6, kFrameGreen);
        }
    };
    Graphics_Draw(&m_room);
    const std::vector<uint32_t> screen = Screen();
    EXPECT_TRUE(Block(screen, 0, 0, 8, 6, kFrameGreen));  // view 0 straight onto the surface
    EXPECT_TRUE(Block(screen, 8, 0, kFrameWidth, 12, kFrameRed));
    EXPECT_TRUE(Block(screen, 16, 12, 24, 18, kFrameGreen));  // view 1 through its surface
    EXPECT_TRUE(Block(screen, 24, 12, kFrameWidth, kFrameHeight, kFrameRed));
    EXPECT_TRUE(Block(screen, 0, 12, 16, kFrameHeight, kFrameRed));
    EXPECT_EQ(GR_Surface_StackDepth(), 0);
}

TEST_F(DrawSurfaces, TheGUIIsSizedLikeTheApplicationSurfaceUnlessSet) {
    AppSurface_Switches().requestedWidth = 16;
    AppSurface_Switches().requestedHeight = 12;
    OnDrawEvent(DRAW_EVENT_GUI, [] { graphics_test::DrawColourRect(0, 0, 8, 6, kFrameGreen); });
    Graphics_Draw(&m_room);
    std::vector<uint32_t> screen = Screen();
    EXPECT_TRUE(Block(screen, 0, 0, 16, 12, kFrameGreen));
    EXPECT_TRUE(Block(screen, 16, 12, kFrameWidth, kFrameHeight, kFrameRed));
    View_GUISettings().width = 8;
    View_GUISettings().height = 6;
    Graphics_Draw(&m_room);
    EXPECT_TRUE(Block(Screen(), 0, 0, kFrameWidth, kFrameHeight, kFrameGreen));
}

TEST_F(DrawSurfaces, ATargetLeftSetShowsTheErrorAndSkipsTheWindowCopyAndTheGUI) {
    const int32_t surface = GR_Surface_Create(4, 4, -1);
    int32_t guiRuns = 0;
    AddDrawObject(0, {DRAW_EVENT_DRAW, DRAW_EVENT_GUI});
    PrepareObjects();
    AddOnLayer(0, AddLayer(0));
    objtest::Behaviours()[1] = [&](CInstance*, CInstance*) {
        if (Draw_GetState().drawingGUI) {
            ++guiRuns;
        } else {
            Surface_SetTargetDirect(surface);
        }
    };
    m_room.m_enableViews = true;
    View(0, 0, 0, kFrameWidth, kFrameHeight, float(kFrameWidth), float(kFrameHeight));
    FillScreen(kFrameBlue);
    EXPECT_EQ(ErrorOf([&] { Graphics_Draw(&m_room); }),
              "Unbalanced surface stack. You MUST use surface_reset_target() for each set.");
    EXPECT_EQ(guiRuns, 0);
    EXPECT_EQ(Variable_GlobalValues().viewCurrent, 0);
    EXPECT_FALSE(Draw_GetState().drawingGUI);
    EXPECT_TRUE(Block(Screen(), 0, 0, kFrameWidth, kFrameHeight, kFrameBlue));
    while (GR_Surface_StackDepth() > 0) Surface_ResetTargetDirect();
}

TEST_F(DrawSurfaces, TheCursorSpriteIsDrawnAtTheMouseEvenOutsideTheView) {
    const int32_t index = Sprite_AddEmpty();
    const std::vector<uint32_t> red(4, kFrameRed);
    SpriteLoadRequest request{};
    request.frameCount = 1;
    request.copyAsIs = true;
    ASSERT_TRUE(Sprite_Get(index)->LoadFromPixels(reinterpret_cast<const uint8_t*>(red.data()), 2, 2, request));
    Variable_GlobalValues().cursorSprite = index;
    IO_FrameStateForWrite().mouseX[0] = 29;
    IO_FrameStateForWrite().mouseY[0] = 20;
    m_room.m_colour = 0xFF0000;  // blue
    m_room.m_width = m_room.m_height = 8;
    Graphics_Draw(&m_room);
    const std::vector<uint32_t> screen = Screen();
    EXPECT_TRUE(Block(screen, 29, 20, 31, 22, kFrameRed));
    EXPECT_TRUE(Block(screen, 27, 18, 29, 20, kFrameBlue));
}

TEST_F(DrawSurfaces, ALayerWithAShaderDrawsItsInstancesThroughItWithItsUniform) {
    const std::vector<uint8_t> vertex = gpu::ShaderBlob_Write(shader_test::TintVertexProgram());
    const std::vector<uint8_t> pixel = gpu::ShaderBlob_Write(shader_test::TintPixelProgram());
    ShaderEntry entry;
    entry.name = "shTint";
    entry.vertex[3] = ShaderProgramRef{vertex.data(), uint32_t(vertex.size())};
    entry.fragment[3] = ShaderProgramRef{pixel.data(), uint32_t(pixel.size())};
    const int32_t shader = Shader_Add(entry);
    ASSERT_FALSE(Shader_Get(shader)->hasError) << Shader_Get(shader)->errorText;
    Shader_SetDirect(shader);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    Shader_PrepareUniformUpload();
    ASSERT_TRUE(GR_D3D_SetUniformF(GR_D3D_GetUniformIndex(*Shader_Get(shader), "u_tint"), 4, green));
    Shader_ResetDirect();

    AddDrawObject(0, {DRAW_EVENT_DRAW});
    PrepareObjects();
    CLayer* shaded = AddLayer(10);
    shaded->m_shader = shader;
    CLayer* missing = AddLayer(5);
    missing->m_shader = shader + 40;  // names no shader: drawn plainly
    AddOnLayer(0, shaded);
    AddOnLayer(0, missing);
    AddOnLayer(0, AddLayer(0));
    objtest::Behaviours()[1] = [shaded, missing](CInstance* self, CInstance*) {
        const float x = self->m_layer == shaded->m_id ? 0.0f : self->m_layer == missing->m_id ? 10.0f : 20.0f;
        graphics_test::DrawColourRect(x, 0, x + 8, 6, 0xFFFFFFFFu);
    };
    Graphics_Draw(&m_room);
    const std::vector<uint32_t> screen = Screen();
    EXPECT_TRUE(Block(screen, 0, 0, 8, 6, kFrameGreen));
    EXPECT_TRUE(Block(screen, 10, 0, 18, 6, 0xFFFFFFFFu));
    EXPECT_TRUE(Block(screen, 20, 0, 28, 6, 0xFFFFFFFFu));
    EXPECT_TRUE(Block(screen, 0, 8, kFrameWidth, kFrameHeight, kFrameRed));
    EXPECT_EQ(Shader_GetRequested(), nullptr);
    Shader_Clear();
}

TEST_F(DrawSurfaces, ARoomAsksForTheSizeOfItsPortsOrItselfWithinTheWindow) {
    struct RoomSizeCase {
        bool views;
        int32_t roomW, roomH, portW, portH;
        int32_t width, height;
    };
    const RoomSizeCase cases[] = {
        {false, 4, 4, 0, 0, 4, 4},        // no minimum without views
        {true, 4, 4, 2, 3, 8, 8},         // at least 8 x 8 with views
        {true, 4, 4, 20, 10, 20, 10},
        {false, 100, 50, 0, 0, 32, 24},  // within the client area
    };
    CRoom* running = g_RunRoom;
    g_RunRoom = &m_room;
    for (const RoomSizeCase& c : cases) {
        m_room.m_enableViews = c.views;
        m_room.m_width = c.roomW;
        m_room.m_height = c.roomH;
        RoomView& view = *m_room.m_views[0];
        view.visible = c.views;
        view.portX = view.portY = 0;
        view.portWidth = c.portW;
        view.portHeight = c.portH;
        Window_ResizeForRoom();
        EXPECT_EQ(GR_D3D_Display().screenWidth, c.width) << c.roomW << " " << c.portW;
        EXPECT_EQ(GR_D3D_Display().screenHeight, c.height) << c.roomH << " " << c.portH;
        EXPECT_EQ(AppSurface_Switches().requestedWidth, c.width);
    }
    g_RunRoom = running;
}

TEST_F(DrawSurfaces, CameraSetUpsAreCachedByRectangleAndTheOldestMakesRoom) {
    CameraCache_Clear();
    CCamera* camera = Camera_Manager().NewCamera();
    View_SetCamera(10, 20, 64, 48, 0, camera);
    CCamera* cached = CameraCache_Find(10.000001f, 20, 64, 48, 0);
    ASSERT_NE(cached, nullptr);
    float expected[16], actual[16];
    camera->GetViewMat(expected);
    cached->GetViewMat(actual);
    EXPECT_EQ(std::vector<float>(actual, actual + 16), std::vector<float>(expected, expected + 16));
    EXPECT_EQ(CameraCache_Find(10.5f, 20, 64, 48, 0), nullptr);
    EXPECT_EQ(CameraCache_Find(10, 20, 64, 48, 90), nullptr);
    for (int32_t i = 1; i <= kCameraCacheSize; ++i) View_SetCamera(float(100 * i), 0, 64, 48, 0, camera);
    EXPECT_EQ(CameraCache_Find(10, 20, 64, 48, 0), nullptr);
    EXPECT_NE(CameraCache_Find(float(100 * kCameraCacheSize), 0, 64, 48, 0), nullptr);
}

}  // namespace
