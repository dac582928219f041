// A running room with a 10 x 10 sprite and three objects using it: oMover (0), the solid
// oWall (1) and oDecal (2), for the motion, collision and planning builtins, with the
// data-structure builtins beside them for the results that go into ds_lists and ds_grids.
#pragma once

#include <gtest/gtest.h>

#include "Commands_TestSupport.h"
#include "engine/Instance/Instance_TestSupport.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace motiontest {

class MotionBuiltins : public cmdtest::Commands {
protected:
    void SetUp() override {
        Commands::SetUp();
        DS_RegisterBuiltins();
        SpatialIndex_Reset();
        m_box = MakeSprite(10, 10, 0, 0)->m_index;
        AddObject(0, "oMover")->m_spriteIndex = m_box;
        CObjectTS* wall = AddObject(1, "oWall");
        wall->m_spriteIndex = m_box;
        wall->m_flags |= OBJECT_SOLID;
        AddObject(2, "oDecal")->m_spriteIndex = m_box;
    }
    void TearDown() override {
        DS_FreeAll();
        SpatialIndex_Reset();
        Commands::TearDown();
        Sprite_Free();
    }

    int32_t m_box = -1;
};

}  // namespace motiontest
