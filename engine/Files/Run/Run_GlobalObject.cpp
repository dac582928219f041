#include "Files/Run/Run_GlobalObject.h"

#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_Chunks.h"
#include "Platform/QKObjectBase.h"

void Run_CreateGlobalObject(int32_t slots) {
    QKObjectBase* global = QKObjectBase_Alloc(slots, KIND_UNDEFINED, OBJECT_KIND_STRUCT, slots > 0);
    GC_SetGlobalObject(global);
}

void Run_InstallGlobalObjectHook() {
    GameDataHooks hooks = GameData_Hooks();
    hooks.createGlobalObject = Run_CreateGlobalObject;
    GameData_SetHooks(hooks);
}
