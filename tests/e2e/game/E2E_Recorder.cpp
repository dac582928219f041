// oRecorder: a line on the debug console for every event it receives, so that a test can read
// back which events ran, in which room and in which order.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(steps);
TSL_VAR(alarms);
TSL_FUNC(string);
TSL_FUNC(alarm_set);
TSL_USES_SCRIPT(e2e_say);
TSL_USES_SCRIPT(e2e_in_room);

namespace {

void Say(const Value& text) {
    fn::e2e_say("oRecorder", text);
}

}  // namespace

TSL_EVENT(oRecorder, Create, 0) {
    self[v::steps] = 0;
    self[v::alarms] = 0;
    fn::alarm_set(0, e2e::kAlarmFrames);
    Say(Value("Create") + fn::e2e_in_room());
}

TSL_EVENT(oRecorder, Other, 2) {
    Say("Game Start");
}

TSL_EVENT(oRecorder, Other, 4) {
    Say(Value("Room Start") + fn::e2e_in_room());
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
    Say(Value("Room End") + fn::e2e_in_room());
}

TSL_EVENT(oRecorder, Other, 3) {
    Say("Game End");
}
