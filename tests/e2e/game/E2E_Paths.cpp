// oPathFollower: starts along path 0 in its Create event and writes where its End Of Path
// event finds it, then ends the game (or gives up after kPathGiveUpStep steps).
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(x);
TSL_VAR(y);
TSL_VAR(steps);
TSL_FUNC(string);
TSL_FUNC(path_start);
TSL_FUNC(game_end);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oPathFollower, Create, 0) {
    self[v::steps] = 0;
    fn::path_start(0, e2e::kPathSpeed, 0, 1);
    fn::e2e_say("oPathFollower", Value("path_start x=") + fn::string(self[v::x]) + " y=" +
                                     fn::string(self[v::y]));
}

TSL_EVENT(oPathFollower, Step, 0) {
    self[v::steps] += 1;
    if (self[v::steps] == e2e::kPathGiveUpStep) {
        fn::e2e_say("oPathFollower", "gave up");
        fn::game_end();
    }
}

TSL_EVENT(oPathFollower, Other, 8) {
    fn::e2e_say("oPathFollower", Value("End Of Path x=") + fn::string(self[v::x]) + " y=" +
                                     fn::string(self[v::y]) + " steps=" +
                                     fn::string(self[v::steps]));
    fn::game_end();
}
