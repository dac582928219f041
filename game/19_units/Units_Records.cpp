// Reading the unit table and the one writer of this subsystem: unit_get returns one slot of a
// type's record (or the caller's default when the type has none); define_unit_sfx sets a type's
// hurt and death sounds and their pitches while the table is built.
#include "game/19_units/Units.h"
#include "game/shared/Definitions_Record.h"

using tsl::global;
using tsl::Value;

// A record's slot comes back as it is, undefined included: only a type without a record gives
// the default. A slot outside the record is the array read's runtime error.
TSL_SCRIPT(unit_get) {
    Value record = fn::ds_map_find_value(global[g::unit_map], args[0]);
    if (fn::is_array(record)) return record[args[1]];
    return args[2];
}

// A sound or pitch is written only when it is a number of at least 0: -1 (or undefined) keeps
// the slot as it is. A pitch left out is 1.
TSL_SCRIPT(define_unit_sfx) {
    const Value hurt_pitch = fn::is_undefined(args[3]) ? Value(1) : args[3];
    const Value death_pitch = fn::is_undefined(args[4]) ? Value(1) : args[4];
    const Value record = Definitions_RecordToChange(args[0]);
    const Value values[] = {args[1], args[2], hurt_pitch, death_pitch};
    const int slots[] = {unit_slot::sfx_hurt, unit_slot::sfx_death, unit_slot::sfx_hurt_pitch, unit_slot::sfx_death_pitch};
    for (int i = 0; i < 4; ++i) {
        if (values[i] >= 0) fn::array_set(record, slots[i], values[i]);
    }
    return tsl::undefined;
}
