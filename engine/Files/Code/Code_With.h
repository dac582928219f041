// The `with` statement of compiled code: its body runs once for every instance (or the struct)
// a target names, with self switched to that instance and other to the self before the loop.
//
// Compiled code runs:  count = With_Begin (...); if (count > 0) do body while (With_Next (...));
// and With_End in every case, also when the body leaves by an exception. The instances are
// gathered at With_Begin: what the body creates or destroys does not change what is visited.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Kept on the compiled function's stack for one with statement.
struct WithIterator {
    CInstance* savedSelf;
    CInstance* savedOther;
    CInstance** list;    // entry 0 null, then all gathered instances but the one made self first
    CInstance** cursor;  // one past the next entry to visit
};

// Sets the loop up; the body runs when the count is above 0. A target that is neither a
// number-like value, a string nor an object raises "invalid with reference" (count 0).
int32_t With_Begin(WithIterator* iterator, CInstance** self, CInstance** other, const RValue* target);
// Advances to the next instance (made self); false ends the loop.
bool With_Next(WithIterator* iterator, CInstance** self);
// Frees the list and restores self and other.
void With_End(WithIterator* iterator, CInstance** self, CInstance** other);

// The process-wide with-list that gathers the instances of an object index. Appending an
// instance already listed moves it to the end.
void WithList_Append(CInstance* instance);
// Appends the active instances of an object's instance list, then those of the pending object
// and activation changes of that object.
void WithList_GatherObject(int32_t objectIndex);
// The interpreter's form: appends and tells whether the instance was already listed.
bool WithList_AppendReportingListed(CInstance* instance);
int32_t WithList_Count();
// Reads the list out into a new block (entry 0 null, then every instance but the last, in list
// order), empties the list and gives the last instance through *last (null when empty). The
// block is freed with QK_FREE; null when the list was empty.
CInstance** WithList_ReadOut(int32_t* count, CInstance** last);
