// oResourceUser: a font added from a font file, the asset tag builtins on its own object and a
// script run through script_execute, each result logged; then the game ends.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_FUNC(asset_add_tags);
TSL_FUNC(asset_get_index);
TSL_FUNC(asset_get_tags);
TSL_FUNC(asset_has_tags);
TSL_FUNC(font_add);
TSL_FUNC(font_get_fontname);
TSL_FUNC(game_end);
TSL_FUNC(script_execute);
TSL_FUNC(string);
TSL_FUNC(string_width);
TSL_FUNC(draw_set_font);
TSL_FUNC(tag_get_assets);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oResourceUser, Create, 0) {
    const Value font = fn::font_add("e2e_font.ttf", 12, false, false, 32, 127);
    fn::draw_set_font(font);
    fn::e2e_say("oResourceUser", Value("font=") + fn::string(font) + " face=" + fn::font_get_fontname(font) +
                                     " width=" + fn::string(fn::string_width("MMMM")));
    fn::e2e_say("oResourceUser", Value("tags=") + fn::string(fn::asset_get_tags("oResourceUser")));
    fn::asset_add_tags("oResourceUser", "added");
    fn::e2e_say("oResourceUser", Value("has=") + fn::string(fn::asset_has_tags("oResourceUser", "added")) +
                                     " tagged=" + fn::string(fn::tag_get_assets("added")));
    fn::script_execute(Value(100000) + fn::asset_get_index("e2e_say"), "oResourceUser", "through script_execute");
    fn::game_end();
}
