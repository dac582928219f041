// oExtensionCaller: calls an extension package's function by its id, logs the result, ends the game.
#include "Files/Code/Code_Facade.h"
#include "Files/Code/Code_Function.h"
#include "Files/Extension/Extension_Main.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_FUNC(game_end);
TSL_FUNC(string);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oExtensionCaller, Create, 0) {
    Value first(2.5), second(4.0), sum;
    RValue args[2] = {*first.Raw(), *second.Raw()};
    const bool called = Extension_CallById(FUNCTION_ID_EXTENSION_BASE + e2e::kExtensionAddId, 2, args, sum.Raw());
    fn::e2e_say("oExtensionCaller", Value(called ? "sum=" : "not called sum=") + fn::string(sum));
    fn::game_end();
}
