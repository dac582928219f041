// The path, room and timeline builtins of the resource group: appending paths and its errors,
// room viewports by view number, and moments added by script.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "engine/Files/Code/Code_TestSupport.h"

namespace {

struct AssetBuiltins : ::testing::Test {
    void SetUp() override { RValue_InitUndefined(&result); }
    void TearDown() override {
        RValue_Free(&result);
        Path_FreeAll();
        TimeLine_Free();
    }
    const RValue& Call(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        RValue_Free(&result);
        RValue_InitUndefined(&result);
        routine(&result, nullptr, nullptr, static_cast<int32_t>(arguments.size()), arguments.data());
        return result;
    }
    double Real(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        return RValue_ToReal(&Call(routine, std::move(arguments)));
    }
    RValue result;
};

}  // namespace

TEST_F(AssetBuiltins, PathAppendAddsThePointsOrRaisesForAMissingPath) {
    const int32_t first = Path_Add();
    const int32_t second = Path_Add();
    Call(F_path_add_point, {Number(first), Number(0), Number(0), Number(100)});
    Call(F_path_add_point, {Number(second), Number(30), Number(40), Number(100)});
    Call(F_path_set_closed, {Number(first), Number(0)});
    Call(F_path_append, {Number(first), Number(second)});
    EXPECT_EQ(Real(F_path_get_number, {Number(first)}), 2);
    EXPECT_EQ(Real(F_path_get_length, {Number(first)}), 50) << "the path was recomputed";
    EXPECT_EQ(Real(F_path_get_point_x, {Number(first), Number(1)}), 30);

    Call(F_path_delete, {Number(second)});
    EXPECT_EQ(ErrorOf([&] { Call(F_path_append, {Number(first), Number(second)}); }), "Appending a non-existing path.");
    EXPECT_EQ(ErrorOf([&] { Call(F_path_append, {Number(second), Number(first)}); }), "Appending to non-existing path.");
    EXPECT_EQ(Real(F_path_get_number, {Number(first)}), 2) << "unchanged";
    EXPECT_EQ(ErrorOf([&] { Call(F_path_delete, {Number(second)}); }), "Trying to delete non-existing path.");
    EXPECT_EQ(Real(F_path_get_length, {Number(second)}), -1);
    EXPECT_EQ(Real(F_path_get_closed, {Number(second)}), 0);
}

TEST_F(AssetBuiltins, RoomViewportsByViewNumber) {
    const int32_t room = Room_Add();
    CRoom* record = Room_Get(room);
    ASSERT_NE(record, nullptr);
    for (int32_t view = 0; view < ROOM_VIEW_SLOTS; ++view) {
        if (record->m_views[view] == nullptr) record->m_views[view] = new RoomView();
    }
    Call(F_room_set_viewport, {Number(room), Number(2), Number(1), Number(5), Number(6), Number(70), Number(80)});
    double viewport[5] = {};
    ASSERT_TRUE(Array_ReadReals(&Call(F_room_get_viewport, {Number(room), Number(2)}), 5, viewport));
    EXPECT_EQ(std::vector<double>(viewport, viewport + 5), (std::vector<double>{1, 5, 6, 70, 80}));
    for (int32_t view : {8, -1}) {
        ASSERT_TRUE(Array_ReadReals(&Call(F_room_get_viewport, {Number(room), Number(view)}), 5, viewport));
        EXPECT_EQ(std::vector<double>(viewport, viewport + 5), std::vector<double>(5, 0.0)) << view;
    }
    EXPECT_EQ(Real(F_room_get_camera, {Number(room), Number(8)}), -1);
}

TEST_F(AssetBuiltins, AMomentAddedByScriptKeepsTheCodeOfAStepThatHasOne) {
    const int32_t timeline = static_cast<int32_t>(Real(F_timeline_add, {}));
    Call(F_timeline_moment_add_script, {Number(timeline), Number(10), Number(100001)});
    Call(F_timeline_moment_add_script, {Number(timeline), Number(10), Number(100002)});
    Call(F_timeline_moment_add_script, {Number(timeline), Number(4), Number(100003)});
    const CTimeLine* record = TimeLine_Get(timeline);
    ASSERT_EQ(record->GetMomentCount(), 2);
    EXPECT_EQ(TimeLineSlot_Script(record->GetMomentEvent(1)), 100001);
    EXPECT_EQ(Real(F_timeline_max_moment, {Number(timeline)}), 10);
    Call(F_timeline_moment_clear, {Number(timeline), Number(10)});
    EXPECT_EQ(Real(F_timeline_size, {Number(timeline)}), 1);
    EXPECT_EQ(Real(F_timeline_size, {Number(timeline + 5)}), -1);
}
