// oBall and oFloor: a ball falls onto a floor in a physics room. Both bind their fixtures from
// game code; the ball writes its landing and where it rests.
#include "Files/Code/Code_Facade.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(x);
TSL_VAR(y);
TSL_VAR(id);
TSL_VAR(steps);
TSL_VAR(landed);
TSL_VAR(phy_collision_points);
TSL_FUNC(string);
TSL_FUNC(round);
TSL_FUNC(game_end);
TSL_FUNC(physics_world_gravity);
TSL_FUNC(physics_fixture_create);
TSL_FUNC(physics_fixture_set_box_shape);
TSL_FUNC(physics_fixture_set_circle_shape);
TSL_FUNC(physics_fixture_set_density);
TSL_FUNC(physics_fixture_bind);
TSL_FUNC(physics_fixture_delete);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oFloor, Create, 0) {
    self[v::y] = e2e::kFloorY;
    fn::physics_world_gravity(0, 100);
    const Value fixture = fn::physics_fixture_create();
    fn::physics_fixture_set_box_shape(fixture, 100, 8);
    fn::physics_fixture_bind(fixture, self[v::id]);
    fn::physics_fixture_delete(fixture);
}

TSL_EVENT(oBall, Create, 0) {
    self[v::steps] = 0;
    self[v::landed] = -1;
    const Value fixture = fn::physics_fixture_create();
    fn::physics_fixture_set_circle_shape(fixture, 8);
    fn::physics_fixture_set_density(fixture, 1);
    fn::physics_fixture_bind(fixture, self[v::id]);
    fn::physics_fixture_delete(fixture);
}

TSL_EVENT(oBall, Collision, 20) {
    if (self[v::landed] >= 0) return;
    self[v::landed] = self[v::steps];
    fn::e2e_say("oBall", Value("lands on oFloor points=") + fn::string(self[v::phy_collision_points]) +
                             " y=" + fn::string(self[v::y]));
}

TSL_EVENT(oBall, Step, 0) {
    self[v::steps] += 1;
    if (self[v::landed] >= 0 && self[v::steps] == self[v::landed] + e2e::kRestSteps) {
        fn::e2e_say("oBall", Value("rests x=") + fn::string(self[v::x]) + " y=" + fn::string(self[v::y]) +
                                 " rounded=" + fn::string(fn::round(self[v::y])));
        fn::game_end();
    }
    if (self[v::steps] == e2e::kBallGiveUpStep) {
        fn::e2e_say("oBall", "gave up");
        fn::game_end();
    }
}
