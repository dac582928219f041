// The unit table: what init_units leaves in global.unit_map, the record's definers and setters,
// and the readers and writers other subsystems add (unit_get, define_unit_sfx,
// defined_unit_set_debug).
#include <map>
#include <set>
#include <vector>

#include "game/19_units/Units.h"
#include "game/52_dialogue/Dialogue.h"
#include "game/72_console/Console.h"
#include "game/Game_TestSupport.h"
#include "game/shared/Shared.h"

namespace {

using tsl::Value;

constexpr const char* kUndefinedTypeError = "Unit ID hasn't been defined by define_unit()\n ";

class SharedUnits : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        fn::init_units();
    }
    static Value Slot(int type, int slot) { return fn::unit_get(type, slot, "no record"); }
    static double Number(int type, int slot) { return Slot(type, slot).Real(); }
};

std::vector<int> UnitTypeRange(int first, int last) {
    std::vector<int> types;
    for (int type = first; type <= last; ++type) types.push_back(type);
    return types;
}

TEST_F(SharedUnits, TheTableHolds154TypesAndTheBoardSize) {
    EXPECT_EQ(fn::ds_map_size(tsl::global[g::unit_map]).Real(), 154);
    EXPECT_EQ(tsl::global[g::grid_width].Real(), 8);
    EXPECT_EQ(tsl::global[g::grid_height].Real(), 9);
    for (const int missing : {7, 16, 31, 49, -1, 158, 1000}) {
        EXPECT_EQ(fn::unit_get(missing, unit_slot::hp, -7).Real(), -7) << missing;
        EXPECT_TRUE(fn::unit_get(missing, unit_slot::hp).IsUndefined()) << missing;
    }
}

// Every defined type has a full record; a type defined with define_unit and never touched
// again shows the definers' defaults.
TEST_F(SharedUnits, ARecordHoldsTheDefinersDefaults) {
    for (int type = 0; type <= 157; ++type) {
        if (type == 7 || type == 16 || type == 31 || type == 49) continue;
        EXPECT_TRUE(fn::is_array(fn::ds_map_find_value(tsl::global[g::unit_map], type))) << type;
        EXPECT_EQ(fn::array_length(fn::ds_map_find_value(tsl::global[g::unit_map], type)).Real(), 34) << type;
    }
    const std::map<int, Value> defaults = {
        {6, spr::placeholder}, {7, spr::placeholder}, {8, spr::placeholder}, {9, ""},  {10, 1}, {11, 0},
        {12, 0}, {13, 0}, {14, 1}, {15, 0}, {16, 0}, {17, 1}, {18, 0}, {19, 0}, {20, tsl::undefined},
        {21, 0}, {22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, spr::placeholder}, {28, 0},
        {29, snd::unit_default}, {30, snd::unit_default}, {31, 1}, {32, 1}, {33, tsl::undefined},
    };
    for (const auto& [slot, expected] : defaults) {
        const Value held = Slot(157, slot);
        EXPECT_EQ(held.Kind(), expected.Kind()) << slot;
        EXPECT_TRUE(held == expected || expected.IsUndefined()) << slot;
    }
    EXPECT_EQ(Number(157, unit_slot::hp), 1);
    EXPECT_EQ(GameText(Slot(157, unit_slot::name)), "");
}

TEST_F(SharedUnits, KeysAndHitPointsFollowTheRoster) {
    std::set<int> emptyNames;
    for (int type = 0; type <= 157; ++type) {
        if (fn::is_array(fn::ds_map_find_value(tsl::global[g::unit_map], type)) && GameText(Slot(type, 0)).empty())
            emptyNames.insert(type);
    }
    EXPECT_EQ(emptyNames, (std::set<int>{4, 5, 27, 28, 44, 45, 46, 48, 65, 130, 134, 156, 157}));
    EXPECT_EQ(GameText(Slot(18, unit_slot::name)), "DESC_EXIT");
    EXPECT_EQ(GameText(Slot(18, unit_slot::desc)), "");
    EXPECT_EQ(GameText(Slot(13, unit_slot::name)), "NAME_ZIVIDOV");
    EXPECT_EQ(GameText(Slot(13, unit_slot::desc)), "DESC_GLIZTEM");
    EXPECT_EQ(GameText(Slot(134, unit_slot::desc)), "DESC_BOSS_AEGRIN_DAVIRA");
    for (const int type : {97, 98}) EXPECT_EQ(GameText(Slot(type, 0)), "NAME_BONECLANG");
    EXPECT_EQ(Number(26, unit_slot::hp), 0);
    EXPECT_EQ(Number(23, unit_slot::hp), 1000);

    for (const int type : {2, 3, 4, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 65})
        EXPECT_EQ(Number(type, unit_slot::hp), 1000) << type;
    std::vector<int> sturdy = UnitTypeRange(32, 48);
    sturdy.insert(sturdy.end(), {27, 28, 60, 149});
    for (const int type : sturdy) EXPECT_EQ(Number(type, unit_slot::hp), 100000) << type;
    for (const int type : {0, 1, 5, 26, 30, 61, 62, 63, 64, 126, 50, 59, 77})
        EXPECT_EQ(Number(type, unit_slot::hp), 0) << type;
    for (const int type : UnitTypeRange(132, 148)) {
        EXPECT_GE(Number(type, unit_slot::hp), 20) << type;
        EXPECT_LE(Number(type, unit_slot::hp), 50) << type;
        EXPECT_EQ(Number(type, unit_slot::atk), 1) << type;
    }
    for (const int type : UnitTypeRange(78, 92)) {
        if (type == 91) continue;
        EXPECT_GE(Number(type, unit_slot::hp), 3) << type;
        EXPECT_LE(Number(type, unit_slot::hp), 5) << type;
        EXPECT_EQ(Number(type, unit_slot::atk), 1) << type;
    }
    EXPECT_EQ(Number(91, unit_slot::hp), 1);
    EXPECT_EQ(Number(91, unit_slot::atk), 0);
}

// Which types share a sprite or portraits; types outside a relation keep their own art.
TEST_F(SharedUnits, SharedArtFollowsTheRelations) {
    const auto sprite = [](int type) { return Number(type, unit_slot::sprite); };
    const auto portraits = [](int type) {
        return std::vector<double>{Number(type, 6), Number(type, 7), Number(type, 8)};
    };
    const std::map<int, int> knightOfBoss = {{133, 78}, {134, 78}, {135, 82}, {136, 83}, {137, 84}, {138, 79},
                                             {139, 85}, {140, 80}, {141, 86}, {142, 87}, {143, 90}, {145, 89}};
    for (const auto& [boss, knight] : knightOfBoss) {
        EXPECT_EQ(sprite(boss), sprite(knight)) << boss;
        EXPECT_EQ(portraits(boss), portraits(knight)) << boss;
    }
    EXPECT_EQ(sprite(144), sprite(92));
    EXPECT_EQ(Number(144, 6), Number(92, 6));
    EXPECT_EQ(Number(144, 7), Number(92, 7));
    EXPECT_NE(Number(144, 8), Number(92, 8));
    EXPECT_EQ(Number(92, 8), Number(92, 6));
    EXPECT_NE(sprite(148), sprite(85));
    EXPECT_EQ(portraits(148), portraits(85));
    for (const int type : {91, 126}) {
        EXPECT_EQ(sprite(type), sprite(90));
        EXPECT_EQ(portraits(type), portraits(90));
    }
    EXPECT_EQ(sprite(40), sprite(144));
    EXPECT_EQ(portraits(40), portraits(144));
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{
             {32, 39}, {33, 47}, {41, 42}, {17, 18}, {23, 26}, {95, 96}, {124, 125}, {150, 151}}) {
        EXPECT_EQ(sprite(a), sprite(b)) << a;
        EXPECT_EQ(portraits(a), portraits(b)) << a;
    }
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{
             {6, 8}, {24, 25}, {29, 154}, {109, 110}, {109, 111}, {109, 112}, {118, 119}, {120, 121}}) {
        EXPECT_EQ(portraits(a), portraits(b)) << a;
        if (!(a == 109 && b == 111)) {
            EXPECT_NE(sprite(a), sprite(b)) << a << " " << b;
        }
    }
    EXPECT_EQ(sprite(109), sprite(111));
    EXPECT_EQ(sprite(110), sprite(112));
    EXPECT_EQ(sprite(0), sprite(4));
    for (const int type : {20, 21, 22, 23, 26}) EXPECT_EQ(sprite(type), sprite(19)) << type;
    EXPECT_NE(portraits(19), portraits(20));
    for (const int type : {150, 151}) EXPECT_EQ(sprite(type), sprite(24));
    for (const int type : {152, 156}) EXPECT_EQ(sprite(type), sprite(25));
    EXPECT_EQ(sprite(130), sprite(94));
    for (const int type : {93, 94, 97, 98, 99, 100, 102, 103, 104, 106, 109, 110, 111, 112, 113, 117, 118, 119, 122})
        EXPECT_EQ(Number(type, 8), Number(78, 8)) << type;
    EXPECT_NE(Number(101, 8), Number(78, 8));
    for (const int type : {5, 45, 46}) EXPECT_EQ(sprite(type), spr::placeholder) << type;
    EXPECT_EQ(Number(108, 8), spr::placeholder);
    for (const int type : {4, 12, 15, 51, 129, 157})
        EXPECT_EQ(portraits(type), (std::vector<double>(3, spr::placeholder))) << type;
}

TEST_F(SharedUnits, GibSpritesFormEightGroups) {
    const std::vector<std::vector<int>> groups = {
        [] {
            std::vector<int> a = UnitTypeRange(0, 5);
            for (const auto& part : {UnitTypeRange(9, 15), UnitTypeRange(19, 28), UnitTypeRange(32, 39), UnitTypeRange(44, 48), UnitTypeRange(52, 74)})
                a.insert(a.end(), part.begin(), part.end());
            a.insert(a.end(), {30, 157});
            return a;
        }(),
        [] {
            std::vector<int> b = {29, 102, 105, 110, 112, 117};
            for (const auto& part : {UnitTypeRange(40, 43), UnitTypeRange(78, 92), UnitTypeRange(122, 126), UnitTypeRange(128, 130), UnitTypeRange(132, 149)})
                b.insert(b.end(), part.begin(), part.end());
            return b;
        }(),
        {103, 104, 106, 107, 108, 109, 111, 113, 114, 115, 116, 118, 119, 120, 121, 127, 131},
        {6, 8, 17, 18, 75, 76, 77},
        UnitTypeRange(150, 156),
        {50, 51, 99, 100, 101},
        UnitTypeRange(95, 98),
        {93, 94},
    };
    std::set<double> gibs;
    size_t members = 0;
    for (const std::vector<int>& group : groups) {
        const double gib = Number(group.front(), unit_slot::gib_sprite);
        gibs.insert(gib);
        members += group.size();
        for (const int type : group) EXPECT_EQ(Number(type, unit_slot::gib_sprite), gib) << type;
    }
    EXPECT_EQ(gibs.size(), 8u);
    EXPECT_EQ(members, 154u);
}

// The sound table: equal letters are one sound, an own sound belongs to one cell, and every
// other type keeps the default sound at pitch 1.
TEST_F(SharedUnits, SoundsFollowTheSoundTable) {
    struct SoundRow {
        std::vector<int> types;
        const char* hurt;
        const char* death;
        double hurtPitch, deathPitch;
    };
    std::vector<SoundRow> rows = {
        {{1}, "default", "own", 1, 1.25},       {{2}, "own", "default", 1, 1},    {{4}, "default", "own", 1, 1},
        {{10, 11}, "A", "A", 1, 1},             {{29}, "B", "C", 1, 1},           {{30}, "D", "E", 1.15, 1.15},
        {{48}, "own", "default", 1, 1},         {{64}, "F", "F", 1, 1},           {{93}, "G", "G", 1, 1},
        {{94}, "G", "G", 0.4, 0.4},             {{97, 98}, "H", "I", 1, 1},       {{99, 100}, "J", "K", 1, 1},
        {{101}, "B", "C", 0.8, 0.8},            {{102}, "L", "own", 1, 1},        {{103}, "own", "own", 1, 1},
        {{105}, "own", "own", 1, 1},            {{106}, "own", "own", 1, 1},      {{107}, "J", "own", 1.2, 1},
        {{108}, "M", "own", 1.2, 1},            {UnitTypeRange(109, 112), "N", "O", 1, 1}, {{113}, "L", "own", 1.3, 1},
        {{114}, "own", "own", 1, 1},            {{115}, "own", "own", 1, 1},      {{116}, "E", "own", 1, 1},
        {{117}, "own", "own", 1, 1},            {UnitTypeRange(118, 121), "M", "P", 1, 1}, {{122}, "own", "own", 1, 1},
        {{123}, "J", "own", 1.2, 1},            {{124}, "own", "own", 0.8, 1.3}, {{127}, "own", "own", 1, 1},
        {{128}, "G", "G", 1.6, 1.6},            {{131}, "Q", "own", 1, 1},        {UnitTypeRange(133, 146), "default", "R", 1.5, 1},
        {{147}, "Q", "own", 0.4, 1},            {{148}, "S", "own", 0.7, 0.7},    {{149}, "H", "I", 0.7, 0.7},
        {{150}, "T", "T", 1, 1},                {{151}, "U", "U", 1, 1},          {{152, 153}, "V", "W", 1, 1},
        {{154, 155}, "D", "S", 1, 1},           {{132, 0, 60, 78, 92, 126}, "default", "default", 1, 1},
    };
    std::map<std::string, double> letters;
    std::set<double> ownSounds;
    for (const SoundRow& row : rows) {
        for (const int type : row.types) {
            const std::pair<const char*, int> cells[] = {{row.hurt, unit_slot::sfx_hurt}, {row.death, unit_slot::sfx_death}};
            for (const auto& [cls, slot] : cells) {
                const double sound = Number(type, slot);
                const std::string kind = cls;
                if (kind == "default") {
                    EXPECT_EQ(sound, snd::unit_default) << type << " slot " << slot;
                } else if (kind == "own") {
                    EXPECT_TRUE(ownSounds.insert(sound).second) << type << " slot " << slot;
                } else if (letters.count(kind) == 0) {
                    letters[kind] = sound;
                } else {
                    EXPECT_EQ(sound, letters[kind]) << type << " slot " << slot;
                }
            }
            EXPECT_EQ(Number(type, unit_slot::sfx_hurt_pitch), row.hurtPitch) << type;
            EXPECT_EQ(Number(type, unit_slot::sfx_death_pitch), row.deathPitch) << type;
        }
    }
    std::set<double> letterSounds;
    for (const auto& [letter, sound] : letters) letterSounds.insert(sound);
    EXPECT_EQ(letterSounds.size(), letters.size());
    for (const double sound : letterSounds) EXPECT_EQ(ownSounds.count(sound), 0u);
    EXPECT_EQ(letterSounds.count(snd::unit_default), 0u);
}

TEST_F(SharedUnits, PropertiesSetByTheTable) {
    std::set<int> bombs, labelled;
    for (int type = 0; type <= 157; ++type) {
        if (!fn::is_array(fn::ds_map_find_value(tsl::global[g::unit_map], type))) continue;
        if (!Slot(type, unit_slot::bomb).IsUndefined()) bombs.insert(type);
        if (!Slot(type, unit_slot::debug_label).IsUndefined()) labelled.insert(type);
    }
    EXPECT_EQ(bombs, (std::set<int>{60, 61, 62, 63, 110}));
    EXPECT_EQ(labelled, (std::set<int>{27, 28, 44, 45, 46, 48}));
    EXPECT_EQ(GameText(Slot(45, unit_slot::debug_label)), "HIDDEN_WALL");
    EXPECT_EQ(GameText(Slot(28, unit_slot::debug_label)), "UNLOCKABLE_BLESSING");

    struct DunterCase {
        int type;
        double first, second;
    };
    for (const DunterCase& c : {DunterCase{81, 1, 0}, {110, 1, 1}, {155, 1, 1}, {17, 0, 0}, {45, 0, 0}, {93, 1, 0}}) {
        EXPECT_EQ(Number(c.type, unit_slot::dunter_davira_first), c.first) << c.type;
        EXPECT_EQ(Number(c.type, unit_slot::dunter_davira_second), c.second) << c.type;
    }
    for (const int type : UnitTypeRange(135, 147)) EXPECT_EQ(Number(type, unit_slot::dialogue), fn::dialogue_cutscene_boss.Id());
    for (const int type : {132, 133, 134, 148}) EXPECT_EQ(GameText(Slot(type, unit_slot::dialogue)), "") << type;
    // The dialogue itself is not built yet: a call says which script it is.
    EXPECT_EQ(RaisedBy([] { fn::dialogue_cutscene_boss(); }), "dialogue_cutscene_boss() - not available in this build");
    EXPECT_EQ(Number(77, unit_slot::item_attack_boost_amount), 3);
    EXPECT_EQ(Number(148, unit_slot::effect_offset_x), -96);
    EXPECT_EQ(Number(24, unit_slot::block), 0);
    EXPECT_EQ(Number(154, unit_slot::block), 1);
    EXPECT_EQ(Number(30, unit_slot::doesnt_chain), 0);
    EXPECT_EQ(Number(106, unit_slot::electric), 1);
    EXPECT_EQ(Number(91, unit_slot::mini_sprite), Number(90, unit_slot::mini_sprite));
    EXPECT_NE(Number(81, unit_slot::mini_sprite), spr::placeholder);
    EXPECT_EQ(Number(92, unit_slot::mini_sprite), spr::placeholder);
}

TEST_F(SharedUnits, ASetterOnAnUndefinedTypeRaisesAndWritesNothing) {
    EXPECT_EQ(RaisedBy([] { fn::define_unit_bomb(7, 1); }), kUndefinedTypeError);
    EXPECT_EQ(RaisedBy([] { fn::define_unit_sfx(16, 1, 2, 3, 4); }), kUndefinedTypeError);
    EXPECT_EQ(RaisedBy([] { fn::define_unit_dunter_davira_properties(-5, 1, 1); }), kUndefinedTypeError);
    EXPECT_TRUE(fn::ds_map_find_value(tsl::global[g::unit_map], 7).IsUndefined());
    // The debug label has no such test: a type without a record is left alone.
    EXPECT_EQ(RaisedBy([] { fn::defined_unit_set_debug(7, "LABEL"); }), "");
    EXPECT_TRUE(fn::ds_map_find_value(tsl::global[g::unit_map], 7).IsUndefined());
}

TEST_F(SharedUnits, RedefiningATypeStartsItsRecordAfresh) {
    fn::define_unit(7, "NAME_NEW", 3, 1, "DESC_NEW", 5, 6);
    fn::define_unit_bomb(7, 1);
    fn::define_unit_dunter_davira_properties(7, 0, 1);
    EXPECT_EQ(Number(7, unit_slot::bomb), 1);
    EXPECT_EQ(Number(7, unit_slot::dunter_davira_first), 1);
    EXPECT_EQ(Number(7, unit_slot::dunter_davira_second), 1);
    fn::define_unit_with_portrait(7, "NAME_AGAIN");
    EXPECT_TRUE(Slot(7, unit_slot::bomb).IsUndefined());
    EXPECT_EQ(Number(7, unit_slot::dunter_davira_second), 0);
    EXPECT_EQ(GameText(Slot(7, unit_slot::name)), "NAME_AGAIN");
    for (int slot = unit_slot::hp; slot <= unit_slot::portrait_win; ++slot) EXPECT_TRUE(Slot(7, slot).IsUndefined()) << slot;
    EXPECT_EQ(GameText(Slot(7, unit_slot::dialogue)), "");
    // Setters store their values as they come.
    fn::define_unit_durability_loss(7, "lots");
    EXPECT_EQ(GameText(Slot(7, unit_slot::durability_loss)), "lots");
}

TEST_F(SharedUnits, UnitGetReadsTheRecordAsItIs) {
    EXPECT_TRUE(fn::unit_get(5, unit_slot::bomb, "default").IsUndefined());
    EXPECT_EQ(RaisedBy([] { fn::unit_get(5, 34, 0); }), "index out of bounds request 34 maximum size is 34");
    EXPECT_NE(RaisedBy([] { fn::unit_get(5, -1, 0); }).find("index out of bounds"), std::string::npos);
}

TEST_F(SharedUnits, SoundSettingsKeepNegativeSoundsAndResetLeftOutPitches) {
    fn::define_unit_sfx(2, 5, 6, 0.5, 0.25);
    fn::define_unit_sfx(2, -1, -1);
    EXPECT_EQ(Number(2, unit_slot::sfx_hurt), 5);
    EXPECT_EQ(Number(2, unit_slot::sfx_death), 6);
    EXPECT_EQ(Number(2, unit_slot::sfx_hurt_pitch), 1);
    EXPECT_EQ(Number(2, unit_slot::sfx_death_pitch), 1);
    fn::define_unit_sfx(2, 0, tsl::undefined, -2, 3);
    EXPECT_EQ(Number(2, unit_slot::sfx_hurt), 0);
    EXPECT_EQ(Number(2, unit_slot::sfx_death), 6);
    EXPECT_EQ(Number(2, unit_slot::sfx_hurt_pitch), 1);
    EXPECT_EQ(Number(2, unit_slot::sfx_death_pitch), 3);
}

}  // namespace
