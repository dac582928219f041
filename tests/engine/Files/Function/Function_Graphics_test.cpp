// The graphics builtin table and the drawing, display, information and colour builtins that
// answer without pixels: registration by name and count, argument conventions and error texts,
// UV sets, colours and the screen-save rectangle.
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Display.h"
#include "Files/Function/Function_GraphicsInfo.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Support/Support_Timing.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

// name:count rows the drawing, display and information tables must hold.
const char kGraphicsTableRows[] =
    "draw_sprite:4 draw_sprite_ext:9 draw_sprite_stretched:6 draw_sprite_stretched_ext:8 draw_sprite_part:8 "
    "draw_sprite_part_ext:12 draw_sprite_general:16 draw_sprite_tiled:4 draw_sprite_tiled_ext:8 draw_sprite_pos:11 "
    "draw_self:0 draw_text:3 draw_text_ext:5 draw_text_transformed:6 draw_text_ext_transformed:8 draw_text_color:8 "
    "draw_text_colour:8 draw_text_ext_color:10 draw_text_ext_colour:10 draw_text_transformed_color:11 "
    "draw_text_transformed_colour:11 draw_text_ext_transformed_color:13 draw_text_ext_transformed_colour:13 "
    "string_width:1 string_height:1 string_width_ext:3 string_height_ext:3 draw_set_font:1 draw_get_font:0 "
    "draw_set_halign:1 draw_set_valign:1 draw_get_halign:0 draw_get_valign:0 draw_clear:1 draw_clear_alpha:2 "
    "draw_point:2 draw_point_color:3 draw_point_colour:3 draw_line:4 draw_line_color:6 draw_line_colour:6 "
    "draw_line_width:5 draw_line_width_color:7 draw_line_width_colour:7 draw_rectangle:5 draw_rectangle_color:9 "
    "draw_rectangle_colour:9 draw_roundrect:5 draw_roundrect_ext:5 draw_roundrect_color:7 draw_roundrect_colour:7 "
    "draw_roundrect_color_ext:7 draw_roundrect_colour_ext:7 draw_triangle:7 draw_triangle_color:10 "
    "draw_triangle_colour:10 draw_circle:4 draw_circle_color:6 draw_circle_colour:6 draw_ellipse:5 "
    "draw_ellipse_color:7 draw_ellipse_colour:7 draw_arrow:5 draw_button:5 draw_healthbar:11 draw_path:4 "
    "draw_primitive_begin:1 draw_primitive_begin_texture:2 draw_primitive_end:0 draw_vertex:2 draw_vertex_color:4 "
    "draw_vertex_colour:4 draw_vertex_texture:4 draw_vertex_texture_color:6 draw_vertex_texture_colour:6 "
    "draw_set_color:1 draw_set_colour:1 draw_get_color:0 draw_get_colour:0 draw_set_alpha:1 draw_get_alpha:0 "
    "draw_set_circle_precision:1 draw_get_circle_precision:0 draw_getpixel:2 draw_getpixel_ext:2 "
    "draw_enable_drawevent:1 shader_enable_corner_id:1 draw_enable_swf_aa:1 draw_set_swf_aa_level:1 "
    "draw_get_swf_aa_level:0 draw_enable_skeleton_blendmodes:1 draw_get_enable_skeleton_blendmodes:0 "
    "display_get_width:0 display_get_height:0 display_get_colordepth:0 display_get_frequency:0 "
    "display_get_orientation:0 display_set_size:2 display_set_colordepth:1 display_set_frequency:1 "
    "display_set_all:4 display_test_all:4 display_reset:1 display_mouse_get_x:0 display_mouse_get_y:0 "
    "display_mouse_set:2 display_set_timing_method:1 display_get_timing_method:0 display_set_sleep_margin:1 "
    "display_get_sleep_margin:0 display_set_windows_alternate_sync:1 display_set_ui_visibility:1 "
    "window_set_fullscreen:1 window_get_caption:0 window_views_mouse_set:2 screen_save:1 screen_save_part:5 "
    "sprite_get_info:1 sprite_get_uvs:2 sprite_get_texture:2 font_get_info:1 font_get_uvs:2 font_get_texture:1 "
    "font_cache_glyph:2 texture_get_uvs:1 texture_get_width:1 texture_get_height:1 texture_preload:1 "
    "texture_set_priority:2 texture_global_scale:1 make_color_rgb:3 make_colour_rgb:3 make_color_hsv:3 "
    "make_colour_hsv:3 color_get_red:1 colour_get_red:1 color_get_green:1 colour_get_green:1 color_get_blue:1 "
    "colour_get_blue:1 color_get_hue:1 colour_get_hue:1 color_get_saturation:1 colour_get_saturation:1 "
    "color_get_value:1 colour_get_value:1 merge_color:3 merge_colour:3 skeleton_skin_get:2 "
    "draw_skeleton_instance:4 draw_skeleton_collision:9";

class GraphicsBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Graphics_RegisterBuiltins();
    }
    void TearDown() override {
        Sprite_Free();
        Image_SetTextureGlobalScale(1);
        BuiltinTest::TearDown();
    }
};

TEST_F(GraphicsBuiltinTest, EveryRowIsRegisteredOnceWithItsCount) {
    std::istringstream rows(kGraphicsTableRows);
    std::string row;
    while (rows >> row) {
        const std::string name = row.substr(0, row.find(':'));
        const int32_t count = std::stoi(row.substr(row.find(':') + 1));
        const int32_t index = Function_FindBuiltin(name.c_str());
        ASSERT_GE(index, 0) << name;
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = -2;
        ASSERT_TRUE(Function_GetEntry(index, &entry, &routine, &argCount));
        EXPECT_EQ(argCount, count) << name;
    }
    std::set<std::string> names;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &argCount));
        EXPECT_TRUE(names.insert(entry->name).second) << entry->name << " registered twice";
    }
}

TEST_F(GraphicsBuiltinTest, SpriteBuiltinsCheckTheSpriteBeforeReadingTheRest) {
    EXPECT_EQ(Error("draw_sprite", {99, 0, 0, 0}), "Trying to draw non-existing sprite.");
    // A later argument's type is only checked for an existing sprite.
    EXPECT_EQ(Error("draw_sprite_ext", {99, 0, "x", 0, 1, 1, 0, 0, 1}), "Trying to draw non-existing sprite.");
    EXPECT_EQ(Error("draw_sprite_pos", {99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), "Trying to draw non-existing sprite.");
    EXPECT_EQ(Error("draw_path", {99, 0, 0, 1}), "Trying to drawn non-existing path.");

    CSprite* vector = SpriteTestMake({{"##"}});
    vector->m_kind = SPRITE_KIND_VECTOR;
    CSprite* skeleton = SpriteTestMake({{"##"}});
    skeleton->m_kind = SPRITE_KIND_SKELETON;
    struct Case {
        const char* builtin;
        int32_t argc;
    };
    const Case cases[] = {{"draw_sprite_part", 8}, {"draw_sprite_part_ext", 12}, {"draw_sprite_general", 16},
                          {"draw_sprite_pos", 11}};
    for (const Case& c : cases) {
        for (const CSprite* sprite : {vector, skeleton}) {
            std::vector<Arg> args(size_t(c.argc), Arg(0));
            args[0] = Arg(sprite->m_index);
            const std::string expected = std::string(c.builtin) + (sprite == vector
                                                                        ? ": not supported for vector sprites"
                                                                        : ": not supported for skeleton based sprites");
            EXPECT_EQ(ErrorOf([&] { CallWith(c.builtin, args); }), expected);
        }
    }
}

TEST_F(GraphicsBuiltinTest, DrawStateKeepsColourAndAlphaApart) {
    Call("draw_set_colour", {0x123456});
    Call("draw_set_alpha", {0.5});
    EXPECT_EQ(Real("draw_get_colour", {}), 0x123456);
    EXPECT_NEAR(Real("draw_get_alpha", {}), 0.5, 1.0 / 255);  // kept as a byte
    Call("draw_set_alpha", {1});
    Call("draw_set_swf_aa_level", {3});
    EXPECT_EQ(Real("draw_get_swf_aa_level", {}), 1);
    EXPECT_EQ(Real("draw_enable_skeleton_blendmodes", {1}), -1);
    EXPECT_EQ(Real("draw_get_enable_skeleton_blendmodes", {}), 1);
    Call("draw_enable_skeleton_blendmodes", {0});
}

TEST_F(GraphicsBuiltinTest, BuiltinsRegisteredShortReadTheirMissingArgumentsAsUndefined) {
    // Registered with 5 and 7 arguments, they read 7 and 9: the missing ones are undefined, which
    // the number reader refuses with its usual error instead of reading past the arguments.
    EXPECT_NE(Error("draw_roundrect_ext", {0, 0, 10, 10, 2}), "");
    EXPECT_NE(Error("draw_roundrect_colour_ext", {0, 0, 10, 10, 2, 2, 0}), "");
}

TEST_F(GraphicsBuiltinTest, TimingMethodAndSleepMargin) {
    EXPECT_EQ(Real("display_get_timing_method", {}), 1);
    Call("display_set_timing_method", {0});
    EXPECT_EQ(Real("display_get_timing_method", {}), 0);
    Call("display_set_timing_method", {2});
    EXPECT_EQ(Real("display_get_timing_method", {}), 0);
    Call("display_set_timing_method", {1});
    const uint32_t margin = Timing_GetSleepMargin();
    Call("display_set_sleep_margin", {4});
    EXPECT_EQ(Real("display_get_sleep_margin", {}), 4);
    Timing_SetSleepMargin(margin);
    EXPECT_EQ(Real("display_set_ui_visibility", {1}), 0);
}

TEST(ScreenSaveRect, NegativeCornersMoveInAndTheClientAreaCutsTheSize) {
    struct Case {
        ScreenSaveRect given;
        bool saved;
        ScreenSaveRect expected;
    };
    const Case cases[] = {
        {{-10, 0, 100, 20}, true, {0, 0, 90, 20}},
        {{0, -5, 10, 20}, true, {0, 0, 10, 15}},
        {{600, 400, 100, 100}, true, {600, 400, 40, 80}},
        {{-200, 0, 100, 10}, false, {}},
        {{640, 0, 10, 10}, false, {}},
    };
    for (const Case& c : cases) {
        ScreenSaveRect rect = c.given;
        ASSERT_EQ(Screen_ClipSaveRect(rect, 640, 480), c.saved) << c.given.x << "," << c.given.y;
        if (!c.saved) continue;
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.width, c.expected.width);
        EXPECT_EQ(rect.height, c.expected.height);
    }
}

TEST_F(GraphicsBuiltinTest, ColoursPackUnpackAndBlend) {
    EXPECT_EQ(Real("make_colour_rgb", {300, 0, 0}), 300);
    EXPECT_EQ(Real("make_color_rgb", {1, 2, 3}), 0x030201);
    EXPECT_EQ(Real("merge_colour", {0, 0xFFFFFF, 0.5}), 0x808080);
    EXPECT_EQ(Real("colour_get_hue", {0x0000FF}), 0);
    EXPECT_EQ(Real("color_get_hue", {0xFF0000}), 170);
    EXPECT_EQ(Real("make_colour_hsv", {0, 0, 255}), 0xFFFFFF);
}

TEST_F(GraphicsBuiltinTest, TheGlobalTextureScaleTakesPositivePowersOfTwo) {
    for (int32_t scale : {3, 0, -2}) {
        EXPECT_EQ(Error("texture_global_scale", {scale}),
                  "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    }
    EXPECT_EQ(Image_GetTextureGlobalScale(), 1);
    Call("texture_global_scale", {4});
    EXPECT_EQ(Image_GetTextureGlobalScale(), 4);
}

class GraphicsInfoTest : public GraphicsBuiltinTest {
protected:
    void SetUp() override {
        GraphicsBuiltinTest::SetUp();
        graphics_test::UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
    }
    void TearDown() override {
        Sprite_Free();
        graphics_test::StopGraphics();
        GraphicsBuiltinTest::TearDown();
    }

    static std::vector<double> Numbers(const RValue& value) {
        std::vector<double> out;
        if (RValue_KindOf(&value) != KIND_ARRAY) return out;
        for (int32_t i = 0; i < value.array->length; ++i) out.push_back(value.array->items[i].real);
        return out;
    }
};

TEST_F(GraphicsInfoTest, UVSetsOfFramesEntriesAndBareTextures) {
    CSprite* sprite = SpriteTestMake({{"##..", "##.."}, {"####", "####"}, {"#...", "...."}, {"....", "...#"}});
    ASSERT_NE(sprite->m_entries, nullptr);
    TexturePageEntry& entry = *sprite->m_entries[1];
    double expected[8];
    Texture_UVSet(&entry, expected);
    EXPECT_EQ(Numbers(Call("sprite_get_uvs", {sprite->m_index, 5})), std::vector<double>(expected, expected + 8));
    EXPECT_EQ(expected[2], 4.0 / GR_Texture_GetEntry(entry.textureId)->width) << "right u covers the crop";

    const std::vector<double> defaults = {0, 0, 1, 1, 0, 0, 1, 1};
    EXPECT_EQ(Numbers(Call("texture_get_uvs", {double(entry.textureId)})), defaults);
    EXPECT_EQ(Numbers(Call("texture_get_uvs", {-1})), defaults);
    EXPECT_EQ(Real("texture_get_width", {123456789.0}), 1);

    // A sprite without frames answers the default set instead of wrapping by zero frames.
    CSprite* empty = Sprite_Get(Sprite_AddEmpty());
    EXPECT_EQ(Numbers(Call("sprite_get_uvs", {empty->m_index, 3})), defaults);
    EXPECT_EQ(Error("sprite_get_uvs", {999, 0}), "Trying to get texture from non-existing sprite.");
}

TEST_F(GraphicsInfoTest, SpriteInfoDescribesTheSpriteAndItsFrames) {
    CSprite* sprite = SpriteTestMake({{"##", "##"}, {"#.", ".#"}});
    const RValue& info = Call("sprite_get_info", {sprite->m_index});
    ASSERT_EQ(RValue_KindOf(&info), KIND_OBJECT);
    EXPECT_EQ(info.object->GetVarByName("num_subimages")->real, 2);
    EXPECT_EQ(info.object->GetVarByName("frame_speed")->real, -1);
    EXPECT_EQ(info.object->GetVarByName("messages"), nullptr);
    const RValue* frames = info.object->GetVarByName("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(RValue_KindOf(frames), KIND_ARRAY);
    EXPECT_EQ(frames->array->length, 2);
    EXPECT_EQ(RValue_KindOf(&Call("sprite_get_info", {999})), KIND_UNDEFINED);
}

}  // namespace
