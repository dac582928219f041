// level_get: one field of a level's record in global.level_map, or the caller's default when the
// level has none. A field outside the record is the array read's runtime error.
#include "game/24_levels/Levels.h"
#include "game/shared/Shared.h"

using tsl::global;
using tsl::Value;

TSL_SCRIPT(level_get) {
    Value record = fn::ds_map_find_value(global[g::level_map], args[0]);
    if (fn::is_array(record)) return record[args[1]];
    return args[2];
}
