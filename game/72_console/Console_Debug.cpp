// defined_unit_set_debug: the debug label (slot 33) of a unit type's record, which the scene
// editor shows for types without a display name. A type without a record is left alone.
#include "game/72_console/Console.h"
#include "game/shared/Shared.h"

using tsl::global;
using tsl::Value;

TSL_SCRIPT(defined_unit_set_debug) {
    const Value record = fn::ds_map_find_value(global[g::unit_map], args[0]);
    if (fn::is_array(record)) fn::array_set(record, unit_slot::debug_label, args[1]);
    return tsl::undefined;
}
