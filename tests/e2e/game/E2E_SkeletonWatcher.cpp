// oSkeletonWatcher: writes the event_data map of each animation event its skeleton fires while
// it is drawn, and ends the game after the second one (or gives up after kSkeletonGiveUpStep).
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(steps);
TSL_VAR(events);
TSL_VAR(event_data);
TSL_FUNC(ds_map_find_value);
TSL_FUNC(string);
TSL_FUNC(game_end);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oSkeletonWatcher, Create, 0) {
    self[v::steps] = 0;
    self[v::events] = 0;
}

TSL_EVENT(oSkeletonWatcher, Other, 59) {
    const Value map = self[v::event_data];
    Value line = Value("event");
    for (const char* key : {"name", "track", "integer", "float", "string"})
        line = line + " " + key + "=" + fn::string(fn::ds_map_find_value(map, key));
    fn::e2e_say("oSkeletonWatcher", line);
    self[v::events] += 1;
    if (self[v::events] == 2) fn::game_end();
}

TSL_EVENT(oSkeletonWatcher, Step, 0) {
    self[v::steps] += 1;
    if (self[v::steps] == e2e::kSkeletonGiveUpStep) {
        fn::e2e_say("oSkeletonWatcher", "gave up");
        fn::game_end();
    }
}
