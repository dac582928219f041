// oRecorder: a line on the debug console for every event it receives, so that a test can read
// back which events ran, in which room and in which order.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::global;
using tsl::Value;

TSL_VAR(steps);
TSL_VAR(alarms);
TSL_GLOBAL(room);
TSL_FUNC(show_debug_message);
TSL_FUNC(string);
TSL_FUNC(alarm_set);

namespace {

void Say(const Value& text) {
    fn::show_debug_message(Value("@ oRecorder ") + text);
}

Value InRoom() {
    return Value(" room=") + fn::string(global[g::room]);
}

}  // namespace

TSL_EVENT(oRecorder, Create, 0) {
    self[v::steps] = 0;
    self[v::alarms] = 0;
    fn::alarm_set(0, e2e::kAlarmFrames);
    Say(Value("Create") + InRoom());
}

TSL_EVENT(oRecorder, Other, 2) {
    Say("Game Start");
}

TSL_EVENT(oRecorder, Other, 4) {
    Say(Value("Room Start") + InRoom());
}

TSL_EVENT(oRecorder, Step, 0) {
    self[v::steps] += 1;
    Say(Value("Step ") + fn::string(self[v::steps]));
}

TSL_EVENT(oRecorder, Alarm, 0) {
    self[v::alarms] += 1;
    Say(Value("Alarm 0 after step ") + fn::string(self[v::steps]));
    if (self[v::alarms] == 1) fn::alarm_set(0, e2e::kAlarmFrames);
}

TSL_EVENT(oRecorder, Other, 5) {
    Say(Value("Room End") + InRoom());
}

TSL_EVENT(oRecorder, Other, 3) {
    Say("Game End");
}
