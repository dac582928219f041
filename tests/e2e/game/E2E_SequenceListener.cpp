// oSequenceListener: writes each broadcast message a sequence sends it, and ends the game after
// the message "last" (or gives up after kSequenceGiveUpStep steps).
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(steps);
TSL_VAR(event_data);
TSL_FUNC(ds_map_find_value);
TSL_FUNC(game_end);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oSequenceListener, Create, 0) { self[v::steps] = 0; }

TSL_EVENT(oSequenceListener, Other, 76) {
    const Value map = self[v::event_data];
    const Value message = fn::ds_map_find_value(map, "message");
    fn::e2e_say("oSequenceListener", Value("") + message + " " + fn::ds_map_find_value(map, "event_type"));
    if (message == Value("last")) fn::game_end();
}

TSL_EVENT(oSequenceListener, Step, 0) {
    self[v::steps] += 1;
    if (self[v::steps] == e2e::kSequenceGiveUpStep) {
        fn::e2e_say("oSequenceListener", "gave up");
        fn::game_end();
    }
}
