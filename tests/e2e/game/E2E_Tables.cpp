// oTableBuilder: runs the game's table builders in the order the start-up object runs them
// (those that exist so far), traces a line about each table through sfmt, and ends the game.
// oUndefinedUnitSetter: sets a property of a unit type that was never defined.
#include "e2e/game/E2E_Game.h"
#include "game/shared/Shared.h"

using tsl::global;

TSL_EVENT(oTableBuilder, Create, 0) {
    fn::color_macros();
    fn::init_units();
    fn::init_levels();
    fn::init_blessings();
    fn::init_unlocks();
    fn::init_dsl_vs();
    fn::trace(fn::sfmt("Units: % types on a %x% board", fn::ds_map_size(global[g::unit_map]),
                       global[g::grid_width], global[g::grid_height]));
    fn::trace(fn::sfmt("Levels: %, level 3 is %", fn::ds_map_size(global[g::level_map]),
                       fn::ds_map_find_value(global[g::level_map], 3)));
    fn::trace(fn::sfmt("Blessings: %, unlocks: %", fn::ds_list_size(global[g::blessing_map]),
                       fn::ds_map_size(global[g::unlocks])));
    fn::trace(fn::sfmt("Versus: % enemies, first %", fn::ds_list_size(global[g::dsl_vs]),
                       fn::ds_list_find_value(global[g::dsl_vs], 0)));
    fn::game_end();
}

TSL_EVENT(oUndefinedUnitSetter, Create, 0) {
    fn::init_units();
    fn::define_unit_bomb(7, 1);
}
