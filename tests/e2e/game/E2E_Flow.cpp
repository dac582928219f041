// The objects that move the game on: oTraveller (persistent) goes to the next room, oShuttle
// (persistent) goes there and back, oRestarter restarts the game once, oSpawner makes an oEnder,
// oQuitter and oEnder end the game. Each writes a line before it acts.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::global;
using tsl::Value;

TSL_VAR(steps);
TSL_GLOBAL(room);
TSL_GLOBAL(restarts);
TSL_FUNC(string);
TSL_FUNC(room_goto);
TSL_FUNC(game_restart);
TSL_FUNC(game_end);
TSL_FUNC(instance_create_depth);
TSL_USES_SCRIPT(e2e_say);
TSL_USES_SCRIPT(e2e_in_room);

namespace {

Value CountStep(tsl::Self& self) {
    self[v::steps] += 1;
    return self[v::steps];
}

}  // namespace

// The game's global initialisation: runs once when the game is loaded, not again on restart.
TSL_USES_SCRIPT(e2e_global_init);
TSL_SCRIPT(e2e_global_init) {
    global[g::restarts] = 0;
    return tsl::undefined;
}

TSL_EVENT(oTraveller, Create, 0) {
    self[v::steps] = 0;
    fn::e2e_say("oTraveller", Value("Create") + fn::e2e_in_room());
}

TSL_EVENT(oTraveller, Step, 0) {
    const Value step = CountStep(self);
    fn::e2e_say("oTraveller", Value("Step ") + fn::string(step));
    if (step == e2e::kTravelStep) {
        const Value next = global[g::room] + 1;
        fn::e2e_say("oTraveller", Value("room_goto ") + fn::string(next));
        fn::room_goto(next);
    }
}

TSL_EVENT(oTraveller, Other, 4) {
    fn::e2e_say("oTraveller", Value("Room Start") + fn::e2e_in_room() + " steps=" +
                                  fn::string(self[v::steps]) + " id=" + fn::string(self.Id()));
}

TSL_EVENT(oTraveller, Other, 5) {
    fn::e2e_say("oTraveller", Value("Room End") + fn::e2e_in_room());
}

TSL_EVENT(oTraveller, Other, 3) {
    fn::e2e_say("oTraveller", "Game End");
}

TSL_EVENT(oShuttle, Create, 0) {
    self[v::steps] = 0;
}

TSL_EVENT(oShuttle, Step, 0) {
    const Value step = CountStep(self);
    if (step == e2e::kTravelStep || step == e2e::kReturnStep) {
        const Value next = global[g::room] + (step == e2e::kTravelStep ? 1 : -1);
        fn::e2e_say("oShuttle", Value("room_goto ") + fn::string(next));
        fn::room_goto(next);
    }
}

TSL_EVENT(oShuttle, Other, 4) {
    fn::e2e_say("oShuttle",
                Value("Room Start") + fn::e2e_in_room() + " steps=" + fn::string(self[v::steps]));
}

TSL_EVENT(oRestarter, Create, 0) {
    self[v::steps] = 0;
    fn::e2e_say("oRestarter", Value("Create restarts=") + fn::string(global[g::restarts]));
}

TSL_EVENT(oRestarter, Step, 0) {
    if (CountStep(self) == e2e::kRestartStep && global[g::restarts] == 0) {
        global[g::restarts] += 1;
        fn::e2e_say("oRestarter", "game_restart");
        fn::game_restart();
    }
}

TSL_EVENT(oQuitter, Create, 0) {
    fn::e2e_say("oQuitter", "game_end");
    fn::game_end();
}

TSL_EVENT(oSpawner, Create, 0) {
    self[v::steps] = 0;
}

TSL_EVENT(oSpawner, Step, 0) {
    if (CountStep(self) == 1) {
        fn::e2e_say("oSpawner", "instance_create_depth oEnder");
        fn::instance_create_depth(0, 0, 0, e2e::oEnder);
    }
}

TSL_EVENT(oEnder, Create, 0) {
    self[v::steps] = 0;
}

TSL_EVENT(oEnder, Step, 0) {
    if (CountStep(self) == e2e::kEndStep) {
        fn::e2e_say("oEnder", Value("game_end") + fn::e2e_in_room());
        fn::game_end();
    }
}
