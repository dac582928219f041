// oScriptObjects: game code using the script-object classes through the global object.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::global;
using tsl::Value;

TSL_GLOBAL(JSON);
TSL_GLOBAL(RegExp);
TSL_GLOBAL(String);
TSL_VAR(stringify);
TSL_VAR(replace);
TSL_VAR(word);
TSL_VAR(count);
TSL_FUNC(game_end);
TSL_USES_SCRIPT(e2e_say);
namespace fn {
// `new` of script-object code.
inline const ::tsl::Function js_new{"@@new@@"};
}  // namespace fn

TSL_EVENT(oScriptObjects, Create, 0) {
    frame.Line(1);
    Value data = tsl::MakeStruct();
    data[v::word] = "tessel/2";
    data[v::count] = 3;
    Value json = global[g::JSON];
    fn::e2e_say("oScriptObjects", tsl::CallMethod(json[v::stringify], data));

    frame.Line(2);
    Value pattern = fn::js_new(global[g::RegExp], "o+", "g");
    Value subject = fn::js_new(global[g::String], "foo boo");
    Value replace = subject[v::replace];
    Value replaced;
    // The method runs with the String object as this.
    TSL_WITH(subject) { replaced = tsl::CallMethod(replace, pattern, "0"); }
    fn::e2e_say("oScriptObjects", replaced);
    fn::game_end();
}
