// oKeeper: makes a grid, a map and a stack through the direct container entries, adds to them
// every step and reports what they hold at game end, leaving them for the engine's clean-up.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;
namespace ds = tsl::ds;

TSL_VAR(steps);
TSL_VAR(board);
TSL_VAR(names);
TSL_VAR(history);
TSL_FUNC(string);
TSL_FUNC(ds_map_create);
TSL_FUNC(ds_map_find_value);
TSL_FUNC(ds_stack_size);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oKeeper, Create, 0) {
    self[v::steps] = 0;
    self[v::board] = ds::GridCreate(3, 2);
    self[v::names] = fn::ds_map_create();
    self[v::history] = ds::StackCreate();
}

TSL_EVENT(oKeeper, Step, 0) {
    self[v::steps] += 1;
    const Value step = self[v::steps];
    ds::GridSet(self[v::board], 1, 1, step * 10);
    ds::MapAdd(self[v::names], fn::string(step), step);
    ds::StackPush(self[v::history], step, Value("after ") + fn::string(step));
}

TSL_EVENT(oKeeper, Other, 3) {
    const Value popped = ds::StackPop(self[v::history]);
    fn::e2e_say("oKeeper", Value("Game End grid=") + fn::string(ds::GridGet(self[v::board], 1, 1)) +
                               " map=" + fn::string(fn::ds_map_find_value(self[v::names], "2")) +
                               " popped=" + popped + " stack=" + fn::string(fn::ds_stack_size(self[v::history])));
}
