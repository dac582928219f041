// oAudioPlayer: plays sound 0 and loads audio group 1, reports the status notice, the group's
// load event and the end of the sound, and ends the game once the sound has ended and the
// group's event has come.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(voice);
TSL_VAR(steps);
TSL_VAR(ended);
TSL_VAR(grouped);
TSL_VAR(async_load);
TSL_FUNC(string);
TSL_FUNC(audio_play_sound);
TSL_FUNC(audio_is_playing);
TSL_FUNC(audio_group_load);
TSL_FUNC(audio_group_is_loaded);
TSL_FUNC(ds_map_find_value);
TSL_FUNC(game_end);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oAudioPlayer, Create, 0) {
    self[v::steps] = 0;
    self[v::ended] = 0;
    self[v::grouped] = 0;
    self[v::voice] = fn::audio_play_sound(0, 1, false);
    fn::e2e_say("oAudioPlayer", Value("play voice=") + fn::string(self[v::voice]) +
                                    " playing=" + fn::string(fn::audio_is_playing(self[v::voice])) +
                                    " load=" + fn::string(fn::audio_group_load(1)));
}

TSL_EVENT(oAudioPlayer, Step, 0) {
    self[v::steps] += 1;
    if (self[v::ended] == 0 && fn::audio_is_playing(self[v::voice]) == 0) {
        self[v::ended] = 1;
        fn::e2e_say("oAudioPlayer", "sound ended");
    }
    // The group's event comes in the frame's asynchronous pass after the tick that loaded it.
    if (self[v::ended] == 1 && self[v::grouped] == 1 && fn::audio_group_is_loaded(1) == 1) {
        fn::game_end();
    } else if (self[v::steps] >= e2e::kAudioGiveUpStep) {
        fn::e2e_say("oAudioPlayer", "gave up");
        fn::game_end();
    }
}

TSL_EVENT(oAudioPlayer, Other, 75) {
    const Value map = self[v::async_load];
    fn::e2e_say("oAudioPlayer", Value("system ") + fn::ds_map_find_value(map, "event_type") + " " +
                                    fn::ds_map_find_value(map, "status"));
}

TSL_EVENT(oAudioPlayer, Other, 72) {
    const Value map = self[v::async_load];
    self[v::grouped] = 1;
    fn::e2e_say("oAudioPlayer", Value("group ") + fn::ds_map_find_value(map, "type") + " " +
                                    fn::string(fn::ds_map_find_value(map, "group_id")));
}
