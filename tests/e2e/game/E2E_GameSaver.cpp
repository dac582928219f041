// oGameSaver: the first run adds a high score, saves the game with the instance marked and ends;
// a run that finds the save marks the instance otherwise and loads it: the instance restored at
// the next step reports its saved mark and ends the game.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(steps);
TSL_VAR(phase);
TSL_VAR(mark);
TSL_FUNC(string);
TSL_FUNC(game_end);
TSL_FUNC(game_save);
TSL_FUNC(game_load);
TSL_FUNC(file_exists);
TSL_FUNC(highscore_add);
TSL_FUNC(highscore_name);
TSL_FUNC(highscore_value);
TSL_USES_SCRIPT(e2e_say);

namespace {

constexpr int32_t kGameSaverSaved = 1;
constexpr int32_t kGameSaverLoading = 2;
constexpr int32_t kGameSaverGiveUpStep = 5;

}  // namespace

TSL_EVENT(oGameSaver, Create, 0) {
    self[v::steps] = 0;
    if (fn::file_exists(e2e::kGameSaverFile)) {
        self[v::phase] = kGameSaverLoading;
        self[v::mark] = 1;
        fn::game_load(e2e::kGameSaverFile);
        fn::e2e_say("oGameSaver", Value("load queued, best ") + fn::highscore_name(1) + " " +
                                      fn::string(fn::highscore_value(1)));
        return;
    }
    self[v::phase] = kGameSaverSaved;
    self[v::mark] = 77;
    fn::highscore_add("first", 300);
    fn::game_save(e2e::kGameSaverFile);
    fn::e2e_say("oGameSaver", "saved");
    fn::game_end();
}

TSL_EVENT(oGameSaver, Step, 0) {
    self[v::steps] += 1;
    if (self[v::phase] == Value(kGameSaverSaved)) {
        fn::e2e_say("oGameSaver", Value("restored mark=") + fn::string(self[v::mark]));
        fn::game_end();
    } else if (self[v::steps] == Value(kGameSaverGiveUpStep)) {
        fn::e2e_say("oGameSaver", "not restored");
        fn::game_end();
    }
}
