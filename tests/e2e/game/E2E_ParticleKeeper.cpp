// oParticleKeeper: a particle system made in the first room that goes on into the next one.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::global;
using tsl::Value;

TSL_VAR(steps);
TSL_VAR(system);
TSL_VAR(arrivedAt);
TSL_GLOBAL(room);
TSL_FUNC(string);
TSL_FUNC(room_goto);
TSL_FUNC(game_end);
TSL_FUNC(part_system_create);
TSL_FUNC(part_system_exists);
TSL_FUNC(part_system_get_layer);
TSL_FUNC(part_type_create);
TSL_FUNC(part_type_life);
TSL_FUNC(part_particles_create);
TSL_FUNC(part_particles_count);
TSL_USES_SCRIPT(e2e_say);

namespace {

Value ParticleKeeper_Report(tsl::Self& self) {
    const Value system = self[v::system];
    return Value(" exists=") + fn::string(fn::part_system_exists(system)) +
           " count=" + fn::string(fn::part_particles_count(system)) +
           " on layer=" + fn::string(fn::part_system_get_layer(system) >= 0);
}

}  // namespace

TSL_EVENT(oParticleKeeper, Create, 0) {
    self[v::steps] = 0;
    self[v::arrivedAt] = -1;
    self[v::system] = fn::part_system_create();
    const Value type = fn::part_type_create();
    fn::part_type_life(type, 1000, 1000);
    fn::part_particles_create(self[v::system], 8, 8, type, 5);
    fn::e2e_say("oParticleKeeper", Value("Create") + ParticleKeeper_Report(self));
}

TSL_EVENT(oParticleKeeper, Step, 0) {
    self[v::steps] += 1;
    const Value step = self[v::steps];
    if (step == e2e::kTravelStep) fn::room_goto(global[g::room] + 1);
    if (self[v::arrivedAt] >= 0 && step == self[v::arrivedAt] + e2e::kParticleEndSteps) {
        fn::e2e_say("oParticleKeeper", Value("Step ") + fn::string(step) + ParticleKeeper_Report(self));
        fn::game_end();
    }
}

TSL_EVENT(oParticleKeeper, Other, 4) {
    if (self[v::steps] < e2e::kTravelStep) return;
    self[v::arrivedAt] = self[v::steps];
    fn::e2e_say("oParticleKeeper", Value("Room Start") + ParticleKeeper_Report(self));
}
