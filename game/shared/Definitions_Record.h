// The record of a unit type that a setter is about to change.
#pragma once

#include "game/shared/Shared.h"

// The type's record in global.unit_map; for a type that was never defined, the fatal error
// every record setter raises (show_error does not return).
inline tsl::Value Definitions_RecordToChange(const tsl::Value& type) {
    const tsl::Value record = fn::ds_map_find_value(tsl::global[g::unit_map], type);
    if (!fn::is_array(record)) fn::show_error("Unit ID hasn't been defined by define_unit()\n ", true);
    return record;
}
