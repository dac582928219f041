// The set-up of the builtin variable table: the instance block first, then the global block.
//
// The instance block (x, y, speed, …), the physics-body variables inside it and the
// operating-system variables that close the global block belong to their own areas: they plug
// in through BuiltinVariableBlocks; while one is unset it registers nothing.
#pragma once

#include <cstdint>

struct BuiltinVariableBlocks {
    void (*registerInstance)() = nullptr;     // the instance variables
    void (*registerPhysics)() = nullptr;      // phy_rotation, … phy_col_normal_y
    void (*registerOSVariables)() = nullptr;  // os_type, os_device, … browser_height
};
// Keeps the routines already installed where the given ones are unset.
void Variable_SetBuiltinBlocks(const BuiltinVariableBlocks& blocks);
void Variable_ClearBuiltinBlocks();

// Empties the table, then registers the instance block and the global block.
void Variable_BuiltIn_Init();
// The physics-body variables, which the instance block registers between iap_data and
// display_aa.
void Variable_BuiltIn_RegisterPhysics();
// Records the instance/global boundary, then registers the global variables in their fixed
// order, then the operating-system variables.
void Variable_BuiltIn_RegisterGlobal();

// The number of global variables the global block registers before the operating-system ones.
constexpr int32_t kGlobalBuiltinVariableCount = 118;
