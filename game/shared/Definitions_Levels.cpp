// The level table (the twelve levels with their name key, music and special room kind), the
// versus list of enemy types and the two unlock tables, built once at start-up; color_macros,
// which runs first among the start-up scripts, has nothing to do at run time.
#include "game/shared/Shared.h"

using tsl::global;
using tsl::Value;

TSL_SCRIPT(define_level) {
    Value record = fn::array_create(3, tsl::undefined);
    fn::ds_map_set(global[g::level_map], args[0], record);
    record[0] = args[1];
    record[1] = args[2];
    record[2] = args[3];
    return tsl::undefined;
}

TSL_SCRIPT(init_levels) {
    global[g::level_map] = fn::ds_map_create();
    fn::define_level(0, "LEVEL_0", snd::level_music(0), "none");
    fn::define_level(1, "LEVEL_1", snd::level_music(1), "none");
    fn::define_level(2, "LEVEL_2", snd::level_music(2), "zadiver");
    fn::define_level(3, "LEVEL_3", snd::level_music(3), "shrine");
    fn::define_level(4, "LEVEL_4", snd::level_music(4), "zadiver");
    fn::define_level(5, "LEVEL_5", snd::level_music(5), "zadiver");
    fn::define_level(6, "LEVEL_6", snd::level_music(6), "shrine");
    fn::define_level(7, "LEVEL_7", snd::level_music(7), "zadiver");
    fn::define_level(8, "LEVEL_8", snd::level_music(8), "shrine");
    fn::define_level(9, "LEVEL_9", snd::level_music(9), "shrine");
    fn::define_level(10, "LEVEL_10", snd::level_music(10), "zadiver");
    fn::define_level(11, "LEVEL_11", snd::level_music(11), "zadiver");
    return tsl::undefined;
}

// The enemies of versus play, appended in one call.
TSL_SCRIPT(init_dsl_vs) {
    global[g::dsl_vs] = fn::ds_list_create();
    fn::ds_list_add(global[g::dsl_vs], 93, 97, 99, 102, 106, 105, 103, 104, 109, 100, 117, 124, 115, 98, 127, 114, 122,
                    116);
    return tsl::undefined;
}

TSL_SCRIPT(init_unlocks) {
    global[g::unlocks] = fn::ds_map_create();
    global[g::skin_unlocks] = fn::ds_list_create();
    return tsl::undefined;
}

TSL_SCRIPT(color_macros) { return tsl::undefined; }
