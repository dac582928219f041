// Global start-up scripts of the game, run once when the game data is loaded, before any room:
// the string formatter's buffer and format cache, and the array joiner's buffer, which
// array_join makes the first time it finds it undefined.
#include "game/09_startup/Startup.h"

using tsl::global;

TSL_SCRIPT(sfmt_global_init) {
    global[g::sfmt_buf] = fn::buffer_create(1024, k::buffer_grow, 1);
    global[g::sfmt_map] = fn::ds_map_create();
    return tsl::undefined;
}

TSL_SCRIPT(array_join_global_init) {
    global[g::array_join_buf] = tsl::undefined;
    return tsl::undefined;
}
