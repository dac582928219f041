// oFileWriter: writes into the save folder through a text file it leaves open (written back at
// game end) and an INI file it closes, reads a JSON text back, then ends the game.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(notes);
TSL_FUNC(string);
TSL_FUNC(file_text_open_write);
TSL_FUNC(file_text_write_string);
TSL_FUNC(ini_open);
TSL_FUNC(ini_write_real);
TSL_FUNC(ini_close);
TSL_FUNC(json_parse);
TSL_FUNC(json_stringify);
TSL_FUNC(game_end);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oFileWriter, Create, 0) {
    self[v::notes] = fn::file_text_open_write("notes/log.txt");
    fn::file_text_write_string(self[v::notes], "first\nsecond");
    fn::ini_open("settings.ini");
    fn::ini_write_real("game", "score", 12);
    fn::ini_close();
    fn::e2e_say("oFileWriter", Value("handle=") + fn::string(self[v::notes]) + " json=" +
                                   fn::json_stringify(fn::json_parse("{\"a\":[1,true,null]}")));
    fn::game_end();
}
