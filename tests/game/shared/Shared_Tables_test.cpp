// The blessing, level, versus and unlock tables as the start-up leaves them, and the level
// table's reader.
#include <map>
#include <set>

#include "game/19_units/Units.h"
#include "game/24_levels/Levels.h"
#include "game/Game_TestSupport.h"
#include "game/shared/Shared.h"

namespace {

using tsl::Value;

class SharedTables : public GameWorld {};

TEST_F(SharedTables, BlessingsAreTwentySevenRecordsInIdOrderAndTheOtherListsAreEmpty) {
    fn::init_units();
    fn::init_blessings();
    const Value blessings = tsl::global[g::blessing_map];
    ASSERT_EQ(fn::ds_list_size(blessings).Real(), 27);
    std::map<double, int> byPrice;
    for (int id = 0; id < 27; ++id) {
        Value record = fn::ds_list_find_value(blessings, id);
        ASSERT_EQ(fn::array_length(record).Real(), 7) << id;
        EXPECT_EQ(record[3].Real(), id);
        EXPECT_EQ(record[6].Real(), 0);
        EXPECT_EQ(record[2].Real(), fn::unit_get(0, unit_slot::sprite).Real());
        EXPECT_EQ(record[2].Real(), fn::unit_get(4, unit_slot::sprite).Real());
        ++byPrice[record[4].Real()];
    }
    EXPECT_EQ(byPrice, (std::map<double, int>{{6000, 12}, {8000, 9}, {10000, 6}}));
    Value meal = fn::ds_list_find_value(blessings, 0);
    EXPECT_EQ(GameText(meal[0]), "BLESSING_NAME_MEAL_TICKET");
    EXPECT_EQ(GameText(meal[1]), "BLESSING_DESC_MEAL_TICKET");
    EXPECT_EQ(GameText(meal[5]), "BLESSING_SHORT_DESC_MEAL_TICKET");
    Value last = fn::ds_list_find_value(blessings, 26);
    EXPECT_EQ(GameText(last[0]), "BLESSING_NAME_MORE_DAMAGE_AFTER_KILL");
    for (const tsl::VarSlot* list : {&g::available_blessings, &g::owned_blessings_1P, &g::owned_blessings_2P, &g::locked_blessings})
        EXPECT_EQ(fn::ds_list_size(tsl::global[*list]).Real(), 0) << list->link->name;

    // A second call makes new lists and leaves the old ones as they were.
    fn::ds_list_add(tsl::global[g::owned_blessings_1P], meal);
    const Value oldOwned = tsl::global[g::owned_blessings_1P];
    fn::init_blessings();
    EXPECT_FALSE(tsl::global[g::owned_blessings_1P] == oldOwned);
    EXPECT_FALSE(tsl::global[g::blessing_map] == blessings);
    EXPECT_EQ(fn::ds_list_size(oldOwned).Real(), 1);
    EXPECT_EQ(fn::ds_list_size(tsl::global[g::owned_blessings_1P]).Real(), 0);
    EXPECT_EQ(fn::ds_list_size(tsl::global[g::blessing_map]).Real(), 27);
}

TEST_F(SharedTables, LevelsVersusListAndUnlocks) {
    fn::color_macros();
    fn::init_levels();
    fn::init_dsl_vs();
    fn::init_unlocks();
    EXPECT_EQ(fn::ds_map_size(tsl::global[g::level_map]).Real(), 12);
    const std::map<std::string, std::set<int>> kinds = {
        {"none", {0, 1}}, {"shrine", {3, 6, 8, 9}}, {"zadiver", {2, 4, 5, 7, 10, 11}}};
    std::set<double> musics;
    for (const auto& [kind, levels] : kinds) {
        for (const int level : levels) {
            EXPECT_EQ(GameText(fn::level_get(level, 2, "none")), kind) << level;
            EXPECT_EQ(GameText(fn::level_get(level, 0)), "LEVEL_" + std::to_string(level));
            musics.insert(fn::level_get(level, 1).Real());
        }
    }
    EXPECT_EQ(musics.size(), 12u);
    EXPECT_EQ(GameText(fn::level_get(12, 0, "")), "");
    EXPECT_TRUE(fn::level_get(-1, 0).IsUndefined());
    EXPECT_EQ(RaisedBy([] { fn::level_get(0, 3, 0); }), "index out of bounds request 3 maximum size is 3");

    fn::define_level(3, "LEVEL_X");
    EXPECT_EQ(GameText(fn::level_get(3, 0)), "LEVEL_X");
    EXPECT_TRUE(fn::level_get(3, 2, "none").IsUndefined());

    const Value versus = tsl::global[g::dsl_vs];
    ASSERT_EQ(fn::ds_list_size(versus).Real(), 18);
    EXPECT_EQ(fn::ds_list_find_value(versus, 0).Real(), 93);
    EXPECT_EQ(fn::ds_list_find_value(versus, 13).Real(), 98);
    EXPECT_EQ(fn::ds_list_find_value(versus, 17).Real(), 116);
    EXPECT_EQ(fn::ds_map_size(tsl::global[g::unlocks]).Real(), 0);
    EXPECT_EQ(fn::ds_list_size(tsl::global[g::skin_unlocks]).Real(), 0);
}

}  // namespace
