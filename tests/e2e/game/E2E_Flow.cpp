// The objects that move the game on: oTraveller (persistent) goes to the next room, oRestarter
// restarts the game once, oQuitter and oEnder end it. Each writes a line before it acts.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::global;
using tsl::Value;

TSL_VAR(steps);
TSL_GLOBAL(room);
TSL_GLOBAL(restarts);
TSL_FUNC(show_debug_message);
TSL_FUNC(string);
TSL_FUNC(room_goto);
TSL_FUNC(game_restart);
TSL_FUNC(game_end);

namespace {

void Say(const char* object, const Value& text) {
    fn::show_debug_message(Value("@ ") + object + " " + text);
}

Value InRoom() {
    return Value(" room=") + fn::string(global[g::room]);
}

Value CountStep(tsl::Self& self) {
    self[v::steps] += 1;
    return self[v::steps];
}

}  // namespace

// The game's global initialisation: runs once when the game is loaded, not again on restart.
TSL_SCRIPT(e2e_global_init) {
    global[g::restarts] = 0;
    return tsl::undefined;
}

TSL_EVENT(oTraveller, Create, 0) {
    self[v::steps] = 0;
    Say("oTraveller", Value("Create") + InRoom());
}

TSL_EVENT(oTraveller, Step, 0) {
    const Value step = CountStep(self);
    Say("oTraveller", Value("Step ") + fn::string(step));
    if (step == e2e::kTravelStep) {
        const Value next = global[g::room] + 1;
        Say("oTraveller", Value("room_goto ") + fn::string(next));
        fn::room_goto(next);
    }
}

TSL_EVENT(oTraveller, Other, 4) {
    Say("oTraveller", Value("Room Start") + InRoom() + " steps=" + fn::string(self[v::steps]) +
                          " id=" + fn::string(self.Id()));
}

TSL_EVENT(oTraveller, Other, 5) {
    Say("oTraveller", Value("Room End") + InRoom());
}

TSL_EVENT(oTraveller, Other, 3) {
    Say("oTraveller", "Game End");
}

TSL_EVENT(oRestarter, Create, 0) {
    self[v::steps] = 0;
    Say("oRestarter", Value("Create restarts=") + fn::string(global[g::restarts]));
}

TSL_EVENT(oRestarter, Step, 0) {
    if (CountStep(self) == e2e::kRestartStep && global[g::restarts] == 0) {
        global[g::restarts] += 1;
        Say("oRestarter", "game_restart");
        fn::game_restart();
    }
}

TSL_EVENT(oQuitter, Create, 0) {
    Say("oQuitter", "game_end");
    fn::game_end();
}

TSL_EVENT(oEnder, Create, 0) {
    self[v::steps] = 0;
}

TSL_EVENT(oEnder, Step, 0) {
    if (CountStep(self) == e2e::kEndStep) {
        Say("oEnder", Value("game_end") + InRoom());
        fn::game_end();
    }
}
