#include "Files/Variable/Variable_Instance.h"

#include "Files/Variable/Variable_Register.h"

void Variable_BuiltIn_RegisterInstance() {
    Variable_RegisterInstanceMotion();
    Variable_RegisterInstanceFlags();
    Variable_RegisterInstanceImage();
    Variable_RegisterInstancePath();
    Variable_RegisterInstanceEventMaps();
    Variable_BuiltIn_RegisterPhysics();
    Variable_RegisterInstanceDisplay();
    Variable_RegisterInstanceLayer();
}

void Variable_InstallInstanceBlock() {
    BuiltinVariableBlocks blocks;
    blocks.registerInstance = Variable_BuiltIn_RegisterInstance;
    Variable_SetBuiltinBlocks(blocks);
}
