// The loader's use of the compiled code's link record.
#pragma once

#include <cstdint>

// Lets the compiled code fill the link record (when it registered a provider).
void CodeLink_Fetch();
// Before the chunk walk: sizes the variable tables from the record's counts and registers
// the names of its variable slots (instance variable i, and the global-name list).
void CodeLink_PrepareVariables();
// Slots of the global-variable object: the larger of the two counts (0 without a record).
int32_t CodeLink_GlobalObjectSlots();
// After the chunk walk: every variable slot gets the id of its name; the function slots and
// the compiled script table go to the function table.
void CodeLink_ResolveSlots();
