// oSaver: saves a buffer in an asynchronous group in its Create event and ends the game when the
// group's save/load event arrives, writing the id the group returned and the event's id and
// status; it gives up after kSaverGiveUpStep steps without the event.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(steps);
TSL_VAR(saving);
TSL_VAR(async_load);
TSL_FUNC(string);
TSL_FUNC(game_end);
TSL_FUNC(buffer_create);
TSL_FUNC(buffer_write);
TSL_FUNC(buffer_delete);
TSL_FUNC(buffer_async_group_begin);
TSL_FUNC(buffer_save_async);
TSL_FUNC(buffer_async_group_end);
TSL_FUNC(ds_map_find_value);
TSL_USES_SCRIPT(e2e_say);

namespace {

constexpr int32_t kSaverBufferGrow = 1;
constexpr int32_t kSaverBufferString = 11;

}  // namespace

TSL_EVENT(oSaver, Create, 0) {
    self[v::steps] = 0;
    const Value buffer = fn::buffer_create(16, kSaverBufferGrow, 1);
    fn::buffer_write(buffer, kSaverBufferString, "progress");
    fn::buffer_async_group_begin("slot1");
    fn::buffer_save_async(buffer, "progress.sav", 0, -1);
    self[v::saving] = fn::buffer_async_group_end();
    fn::buffer_delete(buffer);  // the group holds its own copy of the bytes
    fn::e2e_say("oSaver", Value("group ") + fn::string(self[v::saving]));
}

TSL_EVENT(oSaver, Other, 72) {
    const Value map = self[v::async_load];
    fn::e2e_say("oSaver", Value("saved id=") + fn::string(fn::ds_map_find_value(map, "id")) +
                              " status=" + fn::string(fn::ds_map_find_value(map, "status")));
    fn::game_end();
}

TSL_EVENT(oSaver, Step, 0) {
    self[v::steps] += 1;
    if (self[v::steps] == e2e::kSaverGiveUpStep) {
        fn::e2e_say("oSaver", "gave up");
        fn::game_end();
    }
}
