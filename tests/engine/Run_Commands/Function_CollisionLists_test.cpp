// The list forms of the collision builtins: what they append to a ds_list, in which order, and
// what an unknown list handle does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Motion_TestSupport.h"

namespace {

constexpr double kListUnordered = 0;
constexpr double kListOrdered = 1;
constexpr double kListKeptEntry = -7;  // what the list held before the call

class CollisionLists : public motiontest::MotionBuiltins {
protected:
    // A list builtin's own arguments followed by the list handle and the ordered flag.
    const RValue& CallList(CInstance* self, const char* name, std::vector<double> args,
                           double list, double ordered) {
        args.push_back(list);
        args.push_back(ordered);
        return Call(self, name, args);
    }

    // The entries of a list, each of which must be a number.
    static std::vector<double> ListNumbers(double handle) {
        std::vector<double> numbers;
        const CDS_List* list = g_DSLists.Get(static_cast<int32_t>(handle));
        if (list == nullptr) return numbers;
        for (int32_t i = 0; i < list->Size(); ++i) {
            EXPECT_EQ(RValue_KindOf(list->Get(i)), KIND_NUMBER) << "entry " << i;
            numbers.push_back(list->Get(i)->real);
        }
        return numbers;
    }
};

}  // namespace

TEST_F(CollisionLists, ListsTakeTheIdsFoundAfterTheirEntriesNearestFirstWhenOrdered) {
    CInstance* mover = Create(0, 0, 0);
    CInstance* w1 = Create(1, 100, 0);
    CInstance* w2 = Create(1, 120, 0);
    CInstance* w3 = Create(1, 140, 0);
    CInstance* d1 = Create(2, 200, 0);  // d1 and d2 overlap over x 205..209
    CInstance* d2 = Create(2, 205, 0);

    struct ListCase {
        const char* name;
        std::vector<double> args;
        double ordered;
        std::vector<CInstance*> expected;  // in order when ordered
    };
    const std::vector<ListCase> cases = {
        // From the rectangle's and the ellipse's centre (125, 2.5), not a corner.
        {"collision_rectangle_list", {95, 0, 155, 5, 1, 1, 0}, kListOrdered, {w2, w3, w1}},
        {"collision_rectangle_list", {95, 0, 155, 5, 1, 1, 0}, kListUnordered, {w1, w2, w3}},
        {"collision_ellipse_list", {95, -20, 155, 25, 1, 1, 0}, kListOrdered, {w2, w3, w1}},
        // From the circle's centre.
        {"collision_circle_list", {125, 2, 30, 1, 1, 0}, kListOrdered, {w2, w3, w1}},
        {"collision_circle_list", {125, 2, 30, -3, 1, 0}, kListUnordered, {w1, w2, w3}},
        // From the segment's first end.
        {"collision_line_list", {155, 5, 95, 5, 1, 1, 0}, kListOrdered, {w3, w2, w1}},
        {"collision_point_list", {208, 2, 2, 1, 0}, kListOrdered, {d2, d1}},
        {"collision_point_list", {208, 2, -3, 1, 0}, kListUnordered, {d1, d2}},
        {"instance_position_list", {208, 2, 2}, kListOrdered, {d2, d1}},
        // From the place tried, not where self stands.
        {"instance_place_list", {207, 0, 2}, kListOrdered, {d2, d1}},
        {"instance_place_list", {207, 0, -3}, kListUnordered, {d1, d2}},
        // Not-me drops self; nothing found leaves the list as it was.
        {"collision_rectangle_list", {-5, -5, 15, 15, -3, 1, 0}, kListOrdered, {mover}},
        {"collision_rectangle_list", {-5, -5, 15, 15, -3, 1, 1}, kListOrdered, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.ordered != 0 ? " ordered" : " unordered"));
        const double list = Real(nullptr, "ds_list_create", {});
        Call(nullptr, "ds_list_add", {list, kListKeptEntry});
        const RValue& found = CallList(mover, c.name, c.args, list, c.ordered);
        ASSERT_EQ(RValue_KindOf(&found), KIND_NUMBER);
        EXPECT_EQ(found.real, static_cast<double>(c.expected.size()));

        std::vector<double> expected = {kListKeptEntry};
        for (const CInstance* instance : c.expected) expected.push_back(instance->m_id);
        std::vector<double> entries = ListNumbers(list);
        if (c.ordered == kListUnordered && entries.size() > 1) {
            std::sort(entries.begin() + 1, entries.end());
        }
        EXPECT_EQ(entries, expected);
    }
    EXPECT_EQ(mover->m_x, 0.0f);  // the place test put self back
}

TEST_F(CollisionLists, AnUnknownListRaisesAndLeavesTheResultAlone) {
    CInstance* mover = Create(0, 0, 0);
    Create(1, 100, 0);
    const double destroyed = Real(nullptr, "ds_list_create", {});
    Call(nullptr, "ds_list_destroy", {destroyed});

    struct BuiltinCall {
        const char* name;
        std::vector<double> args;
    };
    const BuiltinCall calls[] = {
        {"collision_point_list", {105, 5, -3, 1, 0}},
        {"collision_rectangle_list", {95, 0, 155, 5, -3, 1, 0}},
        {"collision_circle_list", {105, 5, 30, -3, 1, 0}},
        {"collision_ellipse_list", {95, 0, 155, 5, -3, 1, 0}},
        {"collision_line_list", {95, 5, 155, 5, -3, 1, 0}},
        {"instance_position_list", {105, 5, -3}},
        {"instance_place_list", {100, 0, -3}},
    };
    for (const BuiltinCall& call : calls) {
        for (double handle : {destroyed, 12.0, -1.0}) {
            SCOPED_TRACE(std::string(call.name) + " on " + std::to_string(handle));
            EXPECT_EQ(ErrorOf([&] { CallList(mover, call.name, call.args, handle, 1); }),
                      "Data structure with index does not exist.");
            ErrorSuppressScope suppressed;
            const RValue& result = CallList(mover, call.name, call.args, handle, 1);
            EXPECT_TRUE(suppressed.Pending());
            EXPECT_EQ(RValue_KindOf(&result), KIND_UNDEFINED);
        }
    }
}
