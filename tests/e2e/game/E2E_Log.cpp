// The lines the test game writes: e2e_say(object, text) writes "@ <object> <text>" to the debug
// console; e2e_in_room() is the " room=<index>" the lines end with.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::global;
using tsl::Value;

TSL_GLOBAL(room);
TSL_FUNC(show_debug_message);
TSL_FUNC(string);

TSL_USES_SCRIPT(e2e_say);
TSL_SCRIPT(e2e_say) {
    fn::show_debug_message(Value(e2e::kLinePrefix) + args[0] + " " + args[1]);
    return tsl::undefined;
}

TSL_USES_SCRIPT(e2e_in_room);
TSL_SCRIPT(e2e_in_room) {
    return Value(" room=") + fn::string(global[g::room]);
}
