// oInputWatcher: a line for every keyboard, key-press, key-release and mouse event it receives,
// so that a test can read back which input events ran in which frame.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(steps);
TSL_FUNC(string);
TSL_FUNC(game_end);
TSL_FUNC(keyboard_key_press);
TSL_FUNC(keyboard_key_release);
TSL_USES_SCRIPT(e2e_say);

namespace {

void InputWatcherSay(tsl::Self& self, const char* what) {
    fn::e2e_say("oInputWatcher", Value(what) + " after step " + fn::string(self[v::steps]));
}

}  // namespace

TSL_EVENT(oInputWatcher, Create, 0) {
    self[v::steps] = 0;
}

TSL_EVENT(oInputWatcher, Step, 0) {
    self[v::steps] += 1;
    if (self[v::steps] == 1) fn::keyboard_key_press(e2e::kInputWatcherKey);
    if (self[v::steps] == 2) fn::keyboard_key_release(e2e::kInputWatcherKey);
    if (self[v::steps] == e2e::kInputEndStep) fn::game_end();
}

TSL_EVENT(oInputWatcher, Keyboard, 65) { InputWatcherSay(self, "Keyboard A"); }
TSL_EVENT(oInputWatcher, KeyPress, 65) { InputWatcherSay(self, "KeyPress A"); }
TSL_EVENT(oInputWatcher, KeyRelease, 65) { InputWatcherSay(self, "KeyRelease A"); }
TSL_EVENT(oInputWatcher, KeyPress, 1) { InputWatcherSay(self, "KeyPress any"); }
TSL_EVENT(oInputWatcher, Mouse, 4) { InputWatcherSay(self, "Left Press"); }
TSL_EVENT(oInputWatcher, Mouse, 7) { InputWatcherSay(self, "Left Release"); }
TSL_EVENT(oInputWatcher, Mouse, 10) { InputWatcherSay(self, "Mouse Enter"); }
TSL_EVENT(oInputWatcher, Mouse, 11) { InputWatcherSay(self, "Mouse Leave"); }
TSL_EVENT(oInputWatcher, Mouse, 53) { InputWatcherSay(self, "Global Left Press"); }
TSL_EVENT(oInputWatcher, Mouse, 60) { InputWatcherSay(self, "Wheel Up"); }
