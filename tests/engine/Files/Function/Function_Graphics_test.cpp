// The graphics builtin table and the drawing, display, information and colour builtins that
// answer without pixels: registration by name and count, argument conventions and error texts,
// UV sets, colours and the screen-save rectangle.
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Animation/SkeletonAnimation_Scramble.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Display.h"
#include "Files/Function/Function_GraphicsInfo.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Support/Support_Timing.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"
#include "support/Graphics_TestSupport.h"
#include "tests/support/Test_SkeletonFixture.h"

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

TEST_F(GraphicsInfoTest, TilesetBuiltinsNeedATileset) {
    RValue result = Undefined();
    RValue missing = Number(999);
    EXPECT_EQ(ErrorOf([&] { F_tileset_get_uvs(&result, nullptr, nullptr, 1, &missing); }),
              "Trying to get texture from non-existing background.");
    EXPECT_EQ(ErrorOf([&] { F_tileset_get_texture(&result, nullptr, nullptr, 1, &missing); }),
              "Trying to get texture from non-existing background.");
    RValue_Free(&result);
}

TEST_F(GraphicsInfoTest, AFailedModeChangeStillFreesEverySurface) {
    const int32_t surface = GR_Surface_Create(8, 8, -1);
    ASSERT_TRUE(GR_Surface_Exists(surface));
    EXPECT_EQ(Real("display_set_size", {3, 3}), 0);  // no such mode
    EXPECT_FALSE(GR_Surface_Exists(surface));
}

TEST_F(GraphicsInfoTest, SpriteInfoDescribesTheSpriteAndItsFrames) {
    CSprite* sprite = SpriteTestMake({{"##", "##"}, {"#.", ".#"}});
    const RValue& info = Call("sprite_get_info", {sprite->m_index});
    ASSERT_EQ(RValue_KindOf(&info), KIND_OBJECT);
    EXPECT_EQ(info.object->GetVarByName("num_subimages")->real, 2);
    EXPECT_EQ(info.object->GetVarByName("frame_speed")->real, -1);
    EXPECT_FALSE(info.object->HasOwnVar("messages"));
    const RValue* frames = info.object->GetVarByName("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(RValue_KindOf(frames), KIND_ARRAY);
    EXPECT_EQ(frames->array->length, 2);
    EXPECT_EQ(RValue_KindOf(&Call("sprite_get_info", {999})), KIND_UNDEFINED);
}

// A sprite animated by a sequence: speed 12 frames per game frame, two message keyframes (the
// second with two texts; a keyframe without data adds none) and a frame track of two keyframes.
CSprite* SpriteInfoWithSequence() {
    CSprite* sprite = SpriteTestMake({{"#"}, {"."}});
    auto* sequence = new CSequence();
    sequence->m_playbackSpeed = 12;
    sequence->m_playbackSpeedType = 1;
    const std::vector<std::pair<float, std::vector<std::string>>> messageKeyframes = {
        {2, {"step"}}, {4, {}}, {6, {"hit", "shake"}}};
    for (const auto& [frame, texts] : messageKeyframes) {
        KeyChannelMap<CMessageEventKey> channels;
        if (!texts.empty()) {
            channels[1] = std::make_unique<CMessageEventKey>();
            channels[1]->m_messages = texts;
        }
        sequence->m_messageEvents.AddKeyframe(frame, 1, false, false, channels);
    }
    auto track = std::make_unique<CSequenceSpriteFramesTrack>();
    for (const auto& [frame, image] : std::vector<std::pair<float, int32_t>>{{0, 1}, {3, 0}}) {
        KeyChannelMap<CSpriteFramesTrackKey> channels;
        channels[0] = std::make_unique<CSpriteFramesTrackKey>();
        channels[0]->m_imageIndex = image;
        track->m_store.AddKeyframe(frame, 3, false, false, channels);
    }
    sequence->m_tracks.push_back(std::move(track));
    sprite->m_sequence = sequence;
    return sprite;
}

// A skeletal sprite over the test skeleton, its atlas split into two pages.
CSprite* SpriteInfoWithSkeleton() {
    CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
    std::vector<uint8_t> json(test_skeleton::kJson, test_skeleton::kJson + std::strlen(test_skeleton::kJson));
    const std::string atlasText = std::string("page a.png\nsize 8 4\nregion body\nxy 0 0\nsize 4 4\n") +
                                  "page b.png\nsize 8 4\nregion arm\nxy 4 0\nsize 4 4\n";
    std::vector<uint8_t> atlas(atlasText.begin(), atlasText.end());
    SkeletonScramble_Apply(json.data(), json.size());
    SkeletonScramble_Apply(atlas.data(), atlas.size());
    static const std::vector<uint8_t> kSpriteInfoPagePixels(8 * 4 * 4, 0xFF);
    const SkeletonPageImage page = {kSpriteInfoPagePixels.data(), uint32_t(kSpriteInfoPagePixels.size()), 8, 4};
    sprite->m_kind = SPRITE_KIND_SKELETON;
    sprite->m_skeleton = new CSkeletonSprite();
    EXPECT_TRUE(sprite->m_skeleton->LoadFromTexts(json.data(), uint32_t(json.size()), atlas.data(),
                                                  uint32_t(atlas.size()), {page, page}));
    return sprite;
}

TEST_F(GraphicsInfoTest, SpriteInfoMembersFollowTheSpriteKindAndItsSequence) {
    const struct {
        const char* name;
        CSprite* sprite;
        double frameSpeed, frameType;
        bool frames, skeleton, messages, frameInfo;
    } cases[] = {
        {"bitmap", SpriteTestMake({{"#"}}), -1, -1, true, false, false, false},
        {"sequence", SpriteInfoWithSequence(), 12, 1, true, false, true, true},
        {"skeleton", SpriteInfoWithSkeleton(), -1, -1, false, true, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const RValue& info = Call("sprite_get_info", {row.sprite->m_index});
        ASSERT_EQ(RValue_KindOf(&info), KIND_OBJECT);
        QKObjectBase* members = info.object;
        EXPECT_EQ(members->GetVarByName("frame_speed")->real, row.frameSpeed);
        EXPECT_EQ(members->GetVarByName("frame_type")->real, row.frameType);
        EXPECT_EQ(members->HasOwnVar("frames"), row.frames);
        for (const char* name : {"num_atlas", "atlas_textures", "premultiplied", "animation_names", "skin_names",
                                 "bones", "slots"}) {
            EXPECT_EQ(members->HasOwnVar(name), row.skeleton) << name;
        }
        EXPECT_TRUE(members->HasOwnVar("nineslice"));
        EXPECT_EQ(members->HasOwnVar("messages"), row.messages);
        EXPECT_EQ(members->HasOwnVar("frame_info"), row.frameInfo);
    }
}

// The struct at index i of an array member.
QKObjectBase* SpriteInfoElement(const RValue* array, int32_t i) {
    EXPECT_EQ(RValue_KindOf(array), KIND_ARRAY);
    EXPECT_LT(i, array->array->length);
    return array->array->items[i].object;
}

TEST_F(GraphicsInfoTest, SpriteInfoListsTheSequencesMessagesAndFrames) {
    const RValue& info = Call("sprite_get_info", {SpriteInfoWithSequence()->m_index});
    const RValue* messages = info.object->GetVarByName("messages");
    ASSERT_EQ(messages->array->length, 3);
    const std::pair<double, const char*> expectedMessages[] = {{2, "step"}, {6, "hit"}, {6, "shake"}};
    for (int32_t i = 0; i < 3; ++i) {
        QKObjectBase* message = SpriteInfoElement(messages, i);
        EXPECT_EQ(message->GetVarByName("frame")->real, expectedMessages[i].first);
        EXPECT_STREQ(RValue_GetCStringOrEmpty(message->GetVarByName("message")), expectedMessages[i].second);
    }
    const RValue* frameInfo = info.object->GetVarByName("frame_info");
    ASSERT_EQ(frameInfo->array->length, 2);
    EXPECT_EQ(SpriteInfoElement(frameInfo, 1)->GetVarByName("frame")->real, 3);
    EXPECT_EQ(SpriteInfoElement(frameInfo, 0)->GetVarByName("image_index")->real, 1);
    EXPECT_EQ(SpriteInfoElement(frameInfo, 1)->GetVarByName("image_index")->real, 0);
}

TEST_F(GraphicsInfoTest, SpriteInfoDescribesTheSkeleton) {
    const CSprite* sprite = SpriteInfoWithSkeleton();
    const RValue& info = Call("sprite_get_info", {sprite->m_index});
    QKObjectBase* members = info.object;
    EXPECT_EQ(members->GetVarByName("type")->real, SPRITE_KIND_SKELETON);
    EXPECT_EQ(members->GetVarByName("num_atlas")->real, 2);
    const RValue* textures = members->GetVarByName("atlas_textures");
    ASSERT_EQ(Numbers(*textures).size(), 2u);
    EXPECT_EQ(Numbers(*textures)[1], sprite->m_skeleton->GetAtlasPageTexture(1));
    EXPECT_NE(Numbers(*textures)[0], Numbers(*textures)[1]);
    EXPECT_FALSE(members->GetVarByName("premultiplied")->real);

    const RValue* animations = members->GetVarByName("animation_names");
    ASSERT_EQ(animations->array->length, 2);
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&animations->array->items[1]), "idle");
    EXPECT_EQ(members->GetVarByName("skin_names")->array->length, 2);

    const RValue* bones = members->GetVarByName("bones");
    ASSERT_EQ(bones->array->length, 2);
    EXPECT_EQ(RValue_KindOf(SpriteInfoElement(bones, 0)->GetVarByName("parent")), KIND_UNDEFINED);
    QKObjectBase* arm = SpriteInfoElement(bones, 1);
    EXPECT_STREQ(RValue_GetCStringOrEmpty(arm->GetVarByName("parent")), "root");
    EXPECT_STREQ(RValue_GetCStringOrEmpty(arm->GetVarByName("name")), "arm");
    EXPECT_EQ(arm->GetVarByName("index")->real, 1);
    EXPECT_EQ(arm->GetVarByName("length")->real, 10);
    EXPECT_EQ(arm->GetVarByName("x")->real, 10);

    const RValue* slots = members->GetVarByName("slots");
    ASSERT_EQ(slots->array->length, 4);
    QKObjectBase* body = SpriteInfoElement(slots, 0);
    EXPECT_STREQ(RValue_GetCStringOrEmpty(body->GetVarByName("bone")), "root");
    EXPECT_STREQ(RValue_GetCStringOrEmpty(body->GetVarByName("attachment")), "body");
    EXPECT_FALSE(body->HasOwnVar("dark_red"));
    QKObjectBase* armSlot = SpriteInfoElement(slots, 2);
    EXPECT_EQ(armSlot->GetVarByName("index")->real, 2);
    EXPECT_EQ(armSlot->GetVarByName("green")->real, 0.5);
    ASSERT_TRUE(armSlot->HasOwnVar("dark_blue"));
    EXPECT_FLOAT_EQ(float(armSlot->GetVarByName("dark_blue")->real), 0.3f);
    EXPECT_EQ(armSlot->GetVarByName("blend_mode")->real, 0);
}

}  // namespace

#include "Files/Function/Function_Init.h"

namespace {

// Across every group of the start-up registration no graphics name comes twice.
TEST(GraphicsBuiltinStartup, NoNameIsRegisteredTwice) {
    InitTSLFunctions();
    std::set<std::string> names;
    std::vector<std::string> twice;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &argCount));
        if (!names.insert(entry->name).second) twice.push_back(entry->name);
    }
    Function_FreeTable();
    std::vector<std::string> graphicsTwice;
    for (const std::string& name : twice) {
        if (name.rfind("http_", 0) != 0) graphicsTwice.push_back(name);
    }
    EXPECT_EQ(graphicsTwice, std::vector<std::string>{});
}

}  // namespace
