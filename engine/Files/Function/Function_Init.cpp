#include "Files/Function/Function_Init.h"

#include <cstdint>
#include <optional>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Gamepad.h"
#include "Files/Function/Function_Http.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Function/Function_Text.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/Graphics/Graphics_GPUStateBuiltins.h"
#include "Files/Graphics/Graphics_ShaderBuiltins.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Networking/Network_Builtins.h"
#include "Files/Particle/Particle_Builtins.h"
#include "Files/Room/Room_LayerBuiltins.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/Support/Support_Console.h"

namespace {

// The table generation that the groups were last registered into (none yet).
std::optional<uint32_t> g_InitTSLRegisteredGeneration;

}  // namespace

// The builtin groups in the order that fixes the builtin indices; each word goes to the
// start-up console before its group. A group whose area offers no builtins yet registers
// nothing. The table keeps its builtins until shutdown frees it: a second header chunk, or
// another file read before then, finds them there and adds no second copy of each.
void InitTSLFunctions() {
    if (g_InitTSLRegisteredGeneration == Function_TableGeneration()) return;
    g_InitTSLRegisteredGeneration = Function_TableGeneration();
    tagIConsole& console = Console_Startup();
    console.Output("HighScore..");
    console.Output("Game..");
    Function_Game_Init();
    console.Output("Math..");
    Function_Math_Init();
    console.Output("Graphic..");
    Graphics_RegisterBuiltins();
    GPUState_RegisterBuiltins();
    console.Output("Action..");
    console.Output("File..");
    File_RegisterBuiltins();
    HTTP_InstallBuiltins();
    console.Output("Resource..");
    Resource_RegisterFunctions();
    Font_InstallBuiltins();
    console.Output("Interaction..");
    Function_Interaction_Init();
    console.Output("3D..");
    console.Output("Particle..");
    Particle_RegisterBuiltins();
    console.Output("Misc..");
    Function_Misc_Init();
    JS_Runtime_Install();
    console.Output("DS..");
    DS_RegisterBuiltins();
    console.Output("Sound..");
    Sound_RegisterBuiltins();
    console.Output("Physics..");
    Physics_RegisterBuiltins();
    console.Output("Gamepad..");
    Gamepad_Register();
    console.Output("Buffers..");
    Buffer_RegisterBuiltins();
    VertexFormat_RegisterBuiltins();
    VertexBuffer_RegisterBuiltins();
    console.Output("Networking..");
    Network_RegisterBuiltins();
    console.Output("Shaders..");
    Shader_RegisterBuiltins();
    PushFunctions_Register();
    console.Output("Vantor..");
    VantorFunctions_Register();
    LiveTiles_Register();
    Layer_RegisterBuiltins();
    console.Output("Fini\n");
}
