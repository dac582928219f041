#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_State.h"
#include "Files/Function/Function_Misc.h"
#include "Platform/QKObjectBase.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class CollectorBuiltins : public BuiltinTest {
protected:
    void SetUp() override { Function_Misc_Init(); }
    void TearDown() override {
        GC_SetEnabled(true);
        GC_SetTargetFrameTime(100);
        g_GC.requested = false;
        BuiltinTest::TearDown();
    }
};

TEST_F(CollectorBuiltins, EnableAndTargetFrameTimeRoundTrip) {
    Call("gc_enable", {false});
    EXPECT_EQ(Real("gc_is_enabled", {}), 0);
    Call("gc_enable", {true});
    EXPECT_EQ(Real("gc_is_enabled", {}), 1);

    const std::pair<double, int64_t> times[] = {{250, 250}, {-5, 0}, {0, 0}};
    for (const auto& [given, read] : times) {
        Call("gc_target_frame_time", {given});
        const RValue& result = Call("gc_get_target_frame_time", {});
        EXPECT_EQ(RValue_KindOf(&result), KIND_INT64);
        EXPECT_EQ(result.i64, read) << given;
    }
}

TEST_F(CollectorBuiltins, CollectRequestsAFullCollectionEvenWhenDisabled) {
    Call("gc_enable", {false});
    Call("gc_collect", {});
    EXPECT_TRUE(g_GC.requested);
    EXPECT_EQ(g_GC.nextGeneration, 3);
}

TEST_F(CollectorBuiltins, StatsAreAStructOfTheLastCollection) {
    for (int32_t i = 0; i < 3; ++i) QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    const int32_t registered = GC_ObjectCount();
    const RValue& stats = Call("gc_get_stats", {});
    ASSERT_EQ(RValue_KindOf(&stats), KIND_OBJECT);
    QKObjectBase* object = stats.object;
    EXPECT_STREQ(object->m_className, "Object");

    const char* members[] = {"objects_touched", "objects_collected", "traversal_time",
                             "collection_time", "gc_frame", "generation_collected"};
    for (const char* name : members) {
        const RValue* member = object->GetVarByName(name);
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(RValue_KindOf(member), KIND_NUMBER) << name;
        EXPECT_EQ(member->real, 0) << name;  // nothing collected yet
    }
    EXPECT_EQ(object->GetVarByName("num_generations")->real, 5);

    const RValue* counts = object->GetVarByName("num_objects_in_generation");
    ASSERT_NE(counts, nullptr);
    ASSERT_EQ(RValue_KindOf(counts), KIND_ARRAY);
    ASSERT_EQ(counts->array->length, 5);
    double total = 0;
    for (int32_t g = 0; g < 5; ++g) total += counts->array->items[g].real;
    EXPECT_GE(counts->array->items[0].real, 3);
    EXPECT_EQ(total, registered);

}

}  // namespace
