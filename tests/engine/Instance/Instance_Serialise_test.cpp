#include <cstring>

#include "support/Test_Buffers.h"
#include "Files/Code/Code_String.h"
#include "Files/Variable/Variable_Names.h"
#include "Instance_TestSupport.h"

using InstanceSaving = InstanceTest;

namespace {

// Fields before the path record's presence word: 43 words.
constexpr int64_t kPresenceOffset = 43 * 4;

int32_t WordAt(const TestSaveBuffer& buffer, int64_t offset) {
    int32_t word = 0;
    std::memcpy(&word, buffer.Bytes().data() + offset, 4);
    return word;
}

void Fill(CInstance* instance) {
    instance->m_imageIndex = 2.5f;
    instance->m_imageXScale = -1.0f;
    instance->m_imageBlend = 0x00FF00;
    instance->m_depth = -7;
    instance->m_y = 4;
    instance->m_gravityDirection = 90;
    instance->m_vspeed = -3;
    instance->SetAlarm(3, 17);
    instance->m_layer = 9;
    instance->m_instanceFlags |= INSTANCE_FLAG_PERSISTENT | INSTANCE_FLAG_TIMELINE_LOOPS;
    instance->AddReal("hp", 12, 0);
    instance->AddString("label", "knight", 0);
}

void ExpectSameState(const CInstance* copy, const CInstance* source) {
    EXPECT_EQ(copy->m_id, source->m_id);
    EXPECT_EQ(copy->m_imageIndex, 2.5f);
    EXPECT_EQ(copy->m_imageXScale, -1.0f);
    EXPECT_EQ(copy->m_imageBlend, 0x00FF00u);
    EXPECT_EQ(copy->m_depth, -7.0f);
    EXPECT_EQ(copy->m_y, 4.0f);
    EXPECT_EQ(copy->m_gravityDirection, 90.0f);
    EXPECT_EQ(copy->m_vspeed, -3.0f);
    EXPECT_EQ(copy->GetAlarm(3), 17);
    EXPECT_EQ(copy->GetAlarm(4), -1);
    EXPECT_EQ(copy->m_layer, 9);
    EXPECT_NE(copy->m_instanceFlags & INSTANCE_FLAG_PERSISTENT, 0u);
    EXPECT_NE(copy->m_instanceFlags & INSTANCE_FLAG_TIMELINE_LOOPS, 0u);
    auto* object = const_cast<CInstance*>(copy);
    ASSERT_NE(object->GetVarByName("hp"), nullptr);
    EXPECT_EQ(object->GetVarByName("hp")->real, 12.0);
    EXPECT_STREQ(RValue_GetCString(object->GetVarByName("label")), "knight");
}

}  // namespace

TEST_F(InstanceSaving, RoundTripWithoutAPathRecord) {
    MakeObject(0, "oKnight");
    CInstance* source = Make(3, 4, 0, true);
    Fill(source);
    TestSaveBuffer buffer;
    source->Serialise(&buffer);
    EXPECT_EQ(WordAt(buffer, kPresenceOffset), 0);
    EXPECT_EQ(WordAt(buffer, kPresenceOffset + 4), 9);  // the layer follows at once
    EXPECT_EQ(WordAt(buffer, kPresenceOffset + 8), 2);  // two named variables

    CInstance* copy = Make(0, 0);
    buffer.Seek(0, 0);
    ASSERT_TRUE(copy->Deserialise(&buffer, true));
    EXPECT_EQ(buffer.Tell(), buffer.m_used);
    ExpectSameState(copy, source);
    EXPECT_EQ(copy->m_object, source->m_object);
    EXPECT_EQ(copy->m_pathAndTimeline, nullptr);
    EXPECT_EQ(copy->m_object->m_instances.count, 2);
}

TEST_F(InstanceSaving, RoundTripWithAPathRecord) {
    CInstance* source = Make(3, 4);
    Fill(source);
    PathRec_SetIndex(source, 2);
    PathRec_SetPosition(source, 0.25f);
    PathRec_SetOriginX(source, 40);
    source->PathRecord()->timelineSpeed = 2;
    TestSaveBuffer buffer;
    source->Serialise(&buffer);
    EXPECT_EQ(WordAt(buffer, kPresenceOffset), 1);
    EXPECT_EQ(WordAt(buffer, kPresenceOffset + 4), 2);  // path index first

    CInstance* copy = Make(0, 0);
    buffer.Seek(0, 0);
    ASSERT_TRUE(copy->Deserialise(&buffer, false));
    ExpectSameState(copy, source);
    ASSERT_NE(copy->m_pathAndTimeline, nullptr);
    EXPECT_EQ(copy->m_pathAndTimeline->pathIndex, 2);
    EXPECT_EQ(copy->m_pathAndTimeline->pathPosition, 0.25f);
    EXPECT_EQ(copy->m_pathAndTimeline->pathOriginX, 40.0f);
    EXPECT_EQ(copy->m_pathAndTimeline->timelineSpeed, 2.0f);
}

TEST_F(InstanceSaving, DeserialiseKeepsTheOnLayerBitAndRefusesDamagedInput) {
    CInstance* source = Make(0, 0);
    Fill(source);
    TestSaveBuffer buffer;
    source->Serialise(&buffer);

    CInstance* target = Make(0, 0);
    target->m_instanceFlags |= INSTANCE_FLAG_ON_LAYER;
    buffer.Seek(0, 0);
    ASSERT_TRUE(target->Deserialise(&buffer, false));
    EXPECT_NE(target->m_instanceFlags & INSTANCE_FLAG_ON_LAYER, 0u);

    // Cut short before the last value's text: always refused, never read past the end. (A
    // text cut short reads up to the end of the bytes, as buffer strings do.)
    const std::vector<uint8_t> whole = buffer.Bytes();
    const size_t lastKindWord = whole.size() - std::strlen("knight") - 1 - 4;
    for (size_t length : {size_t{0}, size_t{10}, size_t{kPresenceOffset}, lastKindWord + 3}) {
        TestSaveBuffer cut(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(Make(0, 0)->Deserialise(&cut, false)) << length;
    }
    // A variable count larger than the bytes that follow.
    std::vector<uint8_t> damaged = whole;
    const int32_t count = 0x7FFFFFFF;
    std::memcpy(damaged.data() + kPresenceOffset + 8, &count, 4);
    TestSaveBuffer huge(damaged);
    EXPECT_FALSE(Make(0, 0)->Deserialise(&huge, false));
}

TEST_F(InstanceSaving, CopyFromTakesTheWholeState) {
    CObjectTS* object = MakeObject(0, "oKnight");
    CInstance* source = Make(3, 4, 0, true);
    Fill(source);
    PathRec_SetPosition(source, 0.5f);
    PathRec_SetOriginX(source, 33);
    source->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;

    CInstance* copy = Make(0, 0);
    copy->CopyFrom(source, true);
    ExpectSameState(copy, source);
    EXPECT_EQ(copy->m_object, object);
    EXPECT_EQ(object->m_instances.count, 2);
    EXPECT_EQ(copy->m_pathAndTimeline->pathPosition, 0.5f);
    EXPECT_EQ(copy->m_pathAndTimeline->pathOriginX, 0.0f);  // the origin is not copied
    // Own variables, not shared cells.
    copy->GetVarByName("hp")->real = 1;
    EXPECT_EQ(source->GetVarByName("hp")->real, 12.0);
}

TEST_F(InstanceSaving, ThePrototypeRendersOnlyTheInstancesOwnVariables) {
    CInstance* instance = Make(0, 0);
    instance->AddReal("hp", 3, 0);
    ScopedRValue text;
    Struct_ToString(&text.value, instance, instance, 0, nullptr);
    EXPECT_STREQ(RValue_GetCString(&text.value), "{ hp : 3 }");
    EXPECT_STREQ(Instance_Prototype()->m_className, "[[Instance]]");
}
