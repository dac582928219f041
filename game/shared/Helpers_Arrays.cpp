// Array and instance helpers used all over the game: membership, a random element, whether a
// value (above all a board cell) names a live instance, and wrapping an index into a range.
// The predicates answer with the numbers 1 and 0.
#include <cmath>

#include "game/shared/Shared.h"

using tsl::Value;

// The first element equal to the value (under the runtime's comparison) ends the scan. A value
// that is no array has no length, so nothing is compared.
TSL_SCRIPT(array_contains) {
    Value array = args[0];
    const Value value = args[1];
    const Value n = fn::array_length(array);
    for (Value i = 0; i < n; i += 1) {
        if (array[i] == value) return 1;
    }
    return 0;
}

// One draw of the shared random generator; an empty array reads outside itself, which is the
// runtime's index error.
TSL_SCRIPT(choose_from_array) {
    Value array = args[0];
    const Value n = fn::array_length(array);
    return array[fn::irandom_range(0, n - 1)];
}

// Only a value above 0 can name an instance: undefined (which compares with no number), the
// special targets and an empty cell's 0 are all no instance.
TSL_SCRIPT(instance_is_valid) {
    const Value value = args[0];
    if (!(value > 0)) return 0;
    return fn::instance_exists(value) ? 1 : 0;
}

// One step below min lands on max and one above max on min. A range whose max lies below its
// min has no period, and a value that is not finite (or so large that a period no longer
// changes it) would never come back: those values are returned as they are.
TSL_SCRIPT(loop_number) {
    Value value = args[0];
    const Value min = args[1];
    const Value max = args[2];
    if (max < min || (value.IsNumber() && !std::isfinite(value.Real()))) return value;
    while (value < min) {
        const Value next = value + (max - min + 1);
        if (next == value) return value;
        value = next;
    }
    while (value > max) {
        const Value next = value - (max - min + 1);
        if (next == value) return value;
        value = next;
    }
    return value;
}
