// The physics world's place in the engine: the motion pass steps the room's world, and the
// phy_ variables join the instance block of the builtin variable table.
#pragma once

// Installs the step hook and the phy_ variable block (before the variable table is set up).
void Physics_Install();
// Registers phy_rotation … phy_col_normal_y in their fixed order.
void Variable_RegisterInstancePhysics();
