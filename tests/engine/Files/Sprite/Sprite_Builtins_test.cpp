// The sprite builtins of the resource group: their registration, the property readers, copies and
// their checks, masks, playback speed and nine-slice objects as scripts see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Property.h"
#include "Files/Function/Function_Resource.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"

namespace {

using SpriteBuiltins = SpriteBuiltinTest;

// A nine-slice property through its accessor, as a script reads or writes it.
RValue SpriteBuiltinsGetProperty(CNineSliceData* object, const char* name, int32_t index = INT32_MIN) {
    QKObjectBase* property = Property_Of(Object_FindMember(object, name));
    RValue out = Undefined();
    RValue argument = Int64(index);
    Property_Getter(property)(&out, Object_AsSelf(object), Object_AsSelf(object), 1, &argument);
    return out;
}

void SpriteBuiltinsSetProperty(CNineSliceData* object, const char* name, const RValue& value,
                               int32_t index = INT32_MIN) {
    QKObjectBase* property = Property_Of(Object_FindMember(object, name));
    RValue arguments[2] = {value, Int64(index)};
    RValue out = Undefined();
    Property_Setter(property)(&out, Object_AsSelf(object), Object_AsSelf(object), 2, arguments);
}

}  // namespace

TEST(SpriteBuiltinRegistry, OrderCountsAndTheNewerRows) {
    const struct {
        const char* name;
        int32_t argCount;
    } firstRows[] = {{"sprite_name", 1}, {"sprite_exists", 1}, {"sprite_get_name", 1}, {"sprite_get_number", 1}};
    for (bool version2 : {false, true}) {
        g_GameData.header.version2 = version2;
        Resource_RegisterFunctions();
        EXPECT_EQ(Function_Count(), version2 ? 197 : 197 - 48) << version2;
        for (int32_t i = 0; i < 4; ++i) {
            QKBuiltinEntry* entry = nullptr;
            QKBuiltinRoutine routine = nullptr;
            int32_t argCount = 0;
            ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &argCount));
            EXPECT_STREQ(entry->name, firstRows[i].name);
            EXPECT_EQ(argCount, firstRows[i].argCount);
        }
        const bool hasSpeed = Function_FindBuiltin("sprite_get_speed") >= 0;
        EXPECT_EQ(hasSpeed, version2);
        EXPECT_GE(Function_FindBuiltin("sprite_nineslice_create"), 0);
        Function_FreeTable();
    }
    g_GameData.header.version2 = false;
}

TEST_F(SpriteBuiltins, PropertiesAnswerMinusOneForMissingSprites) {
    CSprite* sprite = SpriteTestMake({{"###", "#.."}});
    const int32_t index = sprite->m_index;
    struct PropertyCase {
        QKBuiltinRoutine routine;
        double value;
    };
    const PropertyCase cases[] = {
        {F_sprite_get_number, 1}, {F_sprite_get_width, 3},     {F_sprite_get_height, 2},
        {F_sprite_get_xoffset, 0}, {F_sprite_get_bbox_mode, 0}, {F_sprite_get_bbox_right, 2},
        {F_sprite_get_bbox_bottom, 1},
    };
    for (const PropertyCase& test : cases) {
        EXPECT_EQ(Real(test.routine, {Number(index)}), test.value);
        EXPECT_EQ(Real(test.routine, {Number(-1)}), -1.0);
    }
    EXPECT_EQ(Real(F_sprite_exists, {Number(index)}), 1.0);
    EXPECT_EQ(Real(F_sprite_exists, {Number(index + 1)}), 0.0);
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&Call(F_sprite_get_name, {Number(index + 5)})), "<undefined>");

    Call(F_sprite_set_offset, {Number(index), Number(30), Number(40)});
    EXPECT_EQ(sprite->m_xOrigin, 30);
    EXPECT_EQ(sprite->m_cullRadius, 50);  // the far corner moved with the origin
    Call(F_sprite_set_bbox, {Number(index), Number(0), Number(0), Number(1), Number(1)});
    EXPECT_EQ(sprite->m_bboxRight, 2);  // not in manual mode
    Call(F_sprite_set_bbox_mode, {Number(index), Number(2)});
    Call(F_sprite_set_bbox, {Number(index), Number(0), Number(0), Number(1), Number(1)});
    EXPECT_EQ(sprite->m_bboxRight, 1);

    EXPECT_EQ(Real(F_sprite_delete, {Number(index)}), 1.0);
    EXPECT_EQ(Real(F_sprite_delete, {Number(index)}), -1.0);
    EXPECT_EQ(Real(F_sprite_duplicate, {Number(index)}), -1.0);
}

TEST_F(SpriteBuiltins, CopiesCheckTheirSpritesInOrder) {
    const int32_t bitmap = SpriteTestMake({{"##", "##"}})->m_index;
    CSprite* vectorSprite = Sprite_Get(Sprite_AddEmpty());
    vectorSprite->m_kind = SPRITE_KIND_VECTOR;
    CSprite* skeletonSprite = Sprite_Get(Sprite_AddEmpty());
    skeletonSprite->m_kind = SPRITE_KIND_SKELETON;
    const int32_t vector = vectorSprite->m_index;
    const int32_t skeleton = skeletonSprite->m_index;
    struct CopyCase {
        int32_t destination;
        int32_t source;
        const char* assignError;
    };
    const CopyCase cases[] = {
        {bitmap, 999, "Cannot assign to or from non-existing sprite"},
        {vector, skeleton, "sprite_assign: not supported for vector sprites - destination sprite is a vector sprite"},
        {skeleton, vector, "sprite_assign: not supported for vector sprites - source sprite is a vector sprite"},
        {skeleton, bitmap,
         "sprite_assign: not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {bitmap, skeleton, "sprite_assign: not supported for skeleton based sprites - source sprite is a skeleton sprite"},
    };
    for (const CopyCase& test : cases) {
        EXPECT_EQ(ErrorOf([&] { Call(F_sprite_assign, {Number(test.destination), Number(test.source)}); }),
                  test.assignError);
        std::string mergeError = test.assignError;
        for (const char* verb : {"assign", "sprite_assign"}) {
            const size_t at = mergeError.find(verb);
            if (at != std::string::npos) mergeError.replace(at, std::strlen(verb), verb[0] == 'a' ? "merge" : "sprite_merge");
        }
        EXPECT_EQ(ErrorOf([&] { Call(F_sprite_merge, {Number(test.destination), Number(test.source)}); }), mergeError);
    }
    EXPECT_EQ(ErrorOf([&] { Call(F_sprite_duplicate, {Number(vector)}); }),
              "sprite_duplicate: not supported for vector sprites");

    // A merge appends the source's frames resized to the destination by nearest pixel.
    const int32_t small = SpriteTestMake({{"#.", ".."}})->m_index;
    Call(F_sprite_merge, {Number(bitmap), Number(small)});
    const CSprite* merged = Sprite_Get(bitmap);
    ASSERT_EQ(merged->m_frameCount, 2);
    ASSERT_EQ(merged->m_maskCount, 2);
    EXPECT_EQ(SpriteTestMaskRows(merged, 1), (std::vector<std::string>{"#.", ".."}));

    const double copy = Real(F_sprite_duplicate, {Number(bitmap)});
    ASSERT_GE(copy, 0.0);
    EXPECT_EQ(Sprite_Get(static_cast<int32_t>(copy))->m_frameCount, 2);
    EXPECT_NE(Sprite_Get(static_cast<int32_t>(copy))->m_bitmaps[0], merged->m_bitmaps[0]);
}

TEST_F(SpriteBuiltins, AlphaFromAnotherSpriteCyclesItsFrames) {
    CSprite* target = SpriteTestMake({{"##"}, {"##"}, {"##"}});
    CSprite* source = SpriteTestMake({{"#."}, {".#"}});
    for (int32_t frame = 0; frame < 2; ++frame) source->m_bitmaps[frame][frame] = 0xFF404040u;  // mean 0x40
    Call(F_sprite_set_alpha_from_sprite, {Number(target->m_index), Number(source->m_index)});
    const uint32_t expected[3][2] = {{0x40, 0x00}, {0x00, 0x40}, {0x40, 0x00}};
    for (int32_t frame = 0; frame < 3; ++frame) {
        for (int32_t x = 0; x < 2; ++x) {
            EXPECT_EQ(target->m_bitmaps[frame][x] >> 24, expected[frame][x]) << frame << "," << x;
        }
    }
}

TEST_F(SpriteBuiltins, CollisionMaskBuiltinShiftsTheTolerance) {
    CSprite* sprite = SpriteTestMake({{"#+", "++"}});
    sprite->m_precise = false;
    Call(F_sprite_collision_mask, {Number(sprite->m_index), Number(1), Number(0), Number(0), Number(0), Number(0),
                                   Number(0), Number(0), Number(0x80)});
    EXPECT_TRUE(sprite->m_precise);
    ASSERT_EQ(sprite->m_maskCount, 1);
    EXPECT_EQ(SpriteTestMaskRows(sprite, 0), (std::vector<std::string>{"#.", ".."}));
    CSprite* vector = Sprite_Get(Sprite_AddEmpty());
    vector->m_kind = SPRITE_KIND_VECTOR;
    vector->m_frameCount = 1;
    EXPECT_EQ(ErrorOf([&] {
                  Call(F_sprite_collision_mask, {Number(vector->m_index), Number(1), Number(0), Number(0), Number(0),
                                                 Number(0), Number(0), Number(0), Number(0)});
              }),
              "sprite_collision_mask: not supported for vector sprites");
}

TEST_F(SpriteBuiltins, NineSliceObjectsAndTheirProperties) {
    const int32_t index = SpriteTestMake({{"##", "##"}})->m_index;
    EXPECT_EQ(ErrorOf([&] { Call(F_sprite_get_nineslice, {}); }),
              "Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
    ASSERT_EQ(RValue_KindOf(&Call(F_sprite_get_nineslice, {Number(index)})), KIND_OBJECT);
    auto* nineSlice = static_cast<CNineSliceData*>(result.object);
    EXPECT_EQ(Sprite_Get(index)->m_nineSlice, nineSlice);
    EXPECT_STREQ(nineSlice->m_className, "NineSlice");

    // Borders set dirty; "enabled" does not.
    nineSlice->m_dirty = false;
    SpriteBuiltinsSetProperty(nineSlice, "enabled", Number(1));
    EXPECT_FALSE(nineSlice->m_dirty);
    EXPECT_EQ(SpriteBuiltinsGetProperty(nineSlice, "enabled").real, 1.0);
    SpriteBuiltinsSetProperty(nineSlice, "left", Number(8.7));
    EXPECT_EQ(nineSlice->m_left, 8);
    EXPECT_TRUE(nineSlice->m_dirty);
    EXPECT_EQ(ErrorOf([&] { SpriteBuiltinsGetProperty(nineSlice, "top", 0); }),
              "trying to index a property which is not an array");

    TestValues values;
    testing::internal::CaptureStdout();
    SpriteBuiltinsSetProperty(nineSlice, "tilemode",
                              ArrayValue(values.Array({Number(1), Number(1), Number(1), Number(1), Number(7)})));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Invalid mode (7) passed to tilemode property"),
              std::string::npos);
    EXPECT_EQ(nineSlice->m_tileModes[0], 1);
    EXPECT_EQ(nineSlice->m_tileModes[4], 0);
    EXPECT_EQ(ErrorOf([&] {
                  SpriteBuiltinsSetProperty(nineSlice, "tilemode", ArrayValue(values.Array({Number(0), Number(0)})));
              }),
              "Array passed to tilemode property is too small - should have 5 elements");
    SpriteBuiltinsSetProperty(nineSlice, "tilemode", Number(9), 2);
    EXPECT_EQ(nineSlice->m_tileModes[2], 9);
    EXPECT_EQ(SpriteBuiltinsGetProperty(nineSlice, "tilemode", 2).real, 9.0);
    EXPECT_EQ(ErrorOf([&] { SpriteBuiltinsGetProperty(nineSlice, "tilemode", 5); }),
              "trying to access index 5 from an array with 5 elements");
    RValue modes = SpriteBuiltinsGetProperty(nineSlice, "tilemode");
    ASSERT_EQ(RValue_KindOf(&modes), KIND_ARRAY);
    EXPECT_EQ(modes.array->length, 5);
    EXPECT_EQ(modes.array->items[2].real, 9.0);
    RValue_Free(&modes);

    // Removing it with -1; anything that is not a nine-slice object is refused with a message.
    Call(F_sprite_set_nineslice, {Number(index), Number(-1)});
    EXPECT_EQ(Sprite_Get(index)->m_nineSlice, nullptr);
    testing::internal::CaptureStdout();
    Call(F_sprite_set_nineslice, {Number(index), Number(5)});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("should be a nineslice object"), std::string::npos);
    Call(F_sprite_set_nineslice, {Number(index), Object(nineSlice)});
    EXPECT_EQ(Sprite_Get(index)->m_nineSlice, nineSlice);
    ASSERT_EQ(RValue_KindOf(&Call(F_sprite_nineslice_create, {})), KIND_OBJECT);
    EXPECT_EQ(result.object->m_kind, OBJECT_KIND_NINESLICE);
}

TEST_F(SpriteBuiltins, PlaybackSpeedOfMissingSpritesIsReported) {
    const int32_t index = Sprite_AddEmpty();
    Call(F_sprite_set_speed, {Number(index), Number(12.5), Number(1)});
    EXPECT_EQ(Real(F_sprite_get_speed, {Number(index)}), 12.5);
    EXPECT_EQ(Real(F_sprite_get_speed_type, {Number(index)}), 1.0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real(F_sprite_get_speed, {Number(index + 1)}), -1.0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Sprite id " + std::to_string(index + 1) + " not found"),
              std::string::npos);
}
