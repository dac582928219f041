// oFaulty: a runtime error in its Step event, raised inside a script it calls, that nothing
// catches.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(steps);

// Reads past the end of a one-element array.
TSL_USES_SCRIPT(e2e_read_past_end);
TSL_SCRIPT(e2e_read_past_end) {
    frame.Line(2);
    Value list = tsl::MakeArray({1});
    frame.Line(3);
    return list[3];
}

TSL_EVENT(oFaulty, Create, 0) {
    self[v::steps] = 0;
}

TSL_EVENT(oFaulty, Step, 0) {
    frame.Line(1);
    self[v::steps] += 1;
    frame.Line(2);
    if (self[v::steps] == e2e::kFaultStep) fn::e2e_read_past_end();
}
