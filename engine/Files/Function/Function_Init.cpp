#include "Files/Function/Function_Init.h"

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/Support/Support_Console.h"

// The builtin groups in the order that fixes the builtin indices; each word goes to the
// start-up console before its group. A group whose area offers no builtins yet registers
// nothing.
void InitTSLFunctions() {
    tagIConsole& console = Console_Startup();
    console.Output("HighScore..");
    console.Output("Game..");
    Function_Game_Init();
    console.Output("Math..");
    Function_Math_Init();
    console.Output("Graphic..");
    console.Output("Action..");
    console.Output("File..");
    console.Output("Resource..");
    Asset_RegisterBuiltins();
    console.Output("Interaction..");
    Function_Interaction_Init();
    console.Output("3D..");
    console.Output("Particle..");
    console.Output("Misc..");
    Function_Misc_Init();
    JS_Runtime_Install();
    console.Output("DS..");
    DS_RegisterBuiltins();
    console.Output("Sound..");
    console.Output("Physics..");
    console.Output("Gamepad..");
    console.Output("Buffers..");
    VertexFormat_RegisterBuiltins();
    console.Output("Networking..");
    console.Output("Shaders..");
    console.Output("Vantor..");
    VantorFunctions_Register();
    console.Output("Fini\n");
}
