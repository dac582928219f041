// Areas plug their routines into shared tables (frame and step hooks, room-switch services,
// variable sources) at start-up, in any order: a later install keeps what an earlier one set
// unless it gives a routine of its own.
#pragma once

template <typename Routine>
void Routine_KeepUnlessGiven(Routine& installed, Routine given) {
    if (given != nullptr) installed = given;
}
