// Array and instance helpers, through their script slots over the real builtins.
#include <cmath>
#include <limits>
#include <set>

#include "game/Game_TestSupport.h"
#include "game/shared/Shared.h"

namespace {

using tsl::MakeArray;
using tsl::Value;

class SharedArrays : public GameWorld {};

TEST_F(SharedArrays, ArrayContainsComparesAsTheRuntimeDoes) {
    const Value shared = MakeArray({1});
    struct ContainsCase {
        const char* what;
        Value array, value;
        double found;
    };
    const ContainsCase cases[] = {
        {"empty array", MakeArray({}), 1, 0},
        {"not an array", Value("abc"), "a", 0},
        {"undefined", tsl::undefined, tsl::undefined, 0},
        {"within the epsilon", MakeArray({5, 3.000001}), 3, 1},
        {"outside the epsilon", MakeArray({5, 3.001}), 3, 0},
        {"an equal string", MakeArray({"x", "key"}), "key", 1},
        {"held twice", MakeArray({2, 2}), 2, 1},
        {"a string that reads as the number", MakeArray({"7"}), 7, 1},
        {"an array by identity", MakeArray({shared}), shared, 1},
        {"an equal but other array", MakeArray({MakeArray({1})}), MakeArray({1}), 0},
        {"undefined is equal to nothing numeric", MakeArray({0}), tsl::undefined, 0},
    };
    for (const ContainsCase& c : cases) {
        const Value result = fn::array_contains(c.array, c.value);
        EXPECT_TRUE(result.IsNumber()) << c.what;
        EXPECT_EQ(result.Real(), c.found) << c.what;
    }
}

TEST_F(SharedArrays, ChooseFromArrayDrawsEveryElementAndFailsOnAnEmptyArray) {
    EXPECT_EQ(GameText(fn::choose_from_array(MakeArray({"only"}))), "only");
    std::set<double> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(fn::choose_from_array(MakeArray({1, 2, 3})).Real());
    EXPECT_EQ(drawn, (std::set<double>{1, 2, 3}));
    EXPECT_NE(RaisedBy([] { fn::choose_from_array(MakeArray({})); }).find("index out of bounds"), std::string::npos);
    EXPECT_NE(RaisedBy([] { fn::choose_from_array("abc"); }), "");
}

TEST_F(SharedArrays, InstanceIsValidHoldsOnlyForLiveInstancesAndObjectsWithOne) {
    CObjectTS* unitObject = Object_FindByIndex(game::oUnit);
    ASSERT_NE(unitObject, nullptr);
    AddInstance(100001, unitObject);
    CInstance* destroyed = AddInstance(100002, unitObject);
    destroyed->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    struct ValidCase {
        Value value;
        double valid;
    };
    const ValidCase cases[] = {
        {tsl::undefined, 0}, {k::noone, 0}, {-3, 0}, {0, 0},   {100002, 0},         {100003, 0},
        {100001, 1},         {100001.7, 1}, {game::oUnit, 1}, {game::oGrid, 0}, {"100001", 1},
    };
    for (const ValidCase& c : cases) {
        const Value result = fn::instance_is_valid(c.value);
        EXPECT_TRUE(result.IsNumber());
        EXPECT_EQ(result.Real(), c.valid) << GameText(fn::string(c.value));
    }
}

TEST_F(SharedArrays, LoopNumberWrapsIntoTheRangeAndNeverLoopsForEver) {
    struct LoopCase {
        double value, min, max, wrapped;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const LoopCase cases[] = {
        {-1, 0, 7, 7},   {8, 0, 7, 0},       {3, 0, 7, 3},     {-9, 0, 7, 7},   {16, 0, 7, 0},
        {0, 0, 7, 0},    {7, 0, 7, 7},       {4.5, 0, 4, -0.5}, {7.000001, 0, 7, 7.000001},
        {5, 3, 3, 3},    {5, 7, 0, 5},       {-2, 7, 0, -2},   {inf, 0, 7, inf}, {-inf, 0, 7, -inf},
        {1e300, 0, 7, 1e300},
    };
    for (const LoopCase& c : cases) {
        EXPECT_EQ(fn::loop_number(c.value, c.min, c.max).Real(), c.wrapped) << c.value << " in " << c.min << ".." << c.max;
    }
    EXPECT_TRUE(std::isnan(fn::loop_number(std::nan(""), 0, 7).Real()));
}

}  // namespace
