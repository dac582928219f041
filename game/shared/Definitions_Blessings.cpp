// init_blessings: the blessing table global.blessing_map, a list of 27 seven-field records in id
// order, and the four empty lists the save data fills later (offered, owned by each player,
// locked). A second call makes new lists and leaves the old ones.
#include "game/shared/Shared.h"

using tsl::global;
using tsl::Value;

namespace {

struct BlessingRow {
    const char* key_word;
    int price;
};

// By id: the key word of the three keys, and the price.
constexpr BlessingRow kBlessings[] = {
    {"MEAL_TICKET", 6000},  {"NAPKIN", 8000},        {"PREMIUM_TICKET", 8000},     {"PHOENIX", 10000},
    {"GLOVES", 8000},       {"DAGGER", 10000},       {"THIRD", 8000},              {"SHOCKPROOF", 6000},
    {"LIQUID", 6000},       {"FIZZLE", 6000},        {"DIAMOND_DUST", 8000},       {"OBSIDIAN_DRILL", 6000},
    {"PIGGY_CHARM", 6000},  {"VEVOVE", 6000},        {"GEM_CHAIN", 8000},          {"BUCKET", 8000},
    {"MORE_EXP_PER_KILL", 8000}, {"CHARM", 6000},    {"POISON_STRIKE", 10000},     {"CLOVER", 8000},
    {"BOMB_SEEDS", 6000},   {"RIRUREZODE", 6000},    {"BEET", 6000},               {"HOURGLASS", 6000},
    {"FIVE", 10000},        {"BOOSTER", 10000},      {"MORE_DAMAGE_AFTER_KILL", 10000},
};

}  // namespace

TSL_SCRIPT(init_blessings) {
    global[g::blessing_map] = fn::ds_list_create();
    global[g::available_blessings] = fn::ds_list_create();
    global[g::owned_blessings_1P] = fn::ds_list_create();
    global[g::owned_blessings_2P] = fn::ds_list_create();
    global[g::locked_blessings] = fn::ds_list_create();
    int id = 0;
    for (const BlessingRow& blessing : kBlessings) {
        const Value word = blessing.key_word;
        fn::ds_list_add(global[g::blessing_map],
                        tsl::MakeArray({Value("BLESSING_NAME_") + word, Value("BLESSING_DESC_") + word, spr::blessing,
                                        id, blessing.price, Value("BLESSING_SHORT_DESC_") + word, 0}));
        ++id;
    }
    return tsl::undefined;
}
