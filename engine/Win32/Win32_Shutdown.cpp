// The end of a run: the input closed, then every subsystem freed in the reverse of its set-up.
#include "Files/Background/Background_Main.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Debug/Debug_InputQuery.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Extension/Extension_DLL.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Function/Function_Achievements.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Gif.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_Input.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Networking/Network_Table.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Font/Font_Main.h"
#include "Files/Language/Language_Manager.h"
#include "Files/Tags/Tag_Manager.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Run/Run_Score.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DeferredDelete.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Steam/Steam_Init.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_Startup.h"
#include "Win32/Win32_Window.h"

namespace {

// The graphics support state: the surfaces, the objects waiting for deletion and the device.
void GR_ShutdownSupport() {
    GR_Surface_FreeAll();
    DeferredDelete_FlushAll();
    GR_D3D_Shutdown();
}

}  // namespace

void Runner_EndInput() {
    IO_Shutdown();
    Profiler_DumpAtExit();
}

void Runner_Shutdown() {
    Runner_RunGuarded([] {
        HighScore_SaveIfChanged();
        AchievementCache_Flush();
        Network_FreeAll();
        Steam_Shutdown();
        Function_FreeTable();
        Code_Constant_Free();
        Object_FreeTable();
        // While the room still runs: systems leave their layers; the shape textures go before the
        // texture table.
        Particles_Shutdown();
        // Rooms still kept or running (a headless run ends no game) and the instances carried
        // for the next room; with no object records left their events no longer run.
        Run_ResetRoomState();
        Rooms_Shutdown();
        TimeLine_Free();
        MPGrid_DestroyAll();
        Path_FreeAll();
        GR_Text_Shutdown();
        Font_FreeAll();
        Sprite_Free();  // before the texture table: the sprites give their textures back
        Sequences_FreeAll();  // after the rooms and sprites that played them
        Tag_Reset();
        Language_Reset();
        Background_Shutdown();
        Shader_Clear();
        VertexBuffer_FreeAll();
        VertexFormat_DeleteAll();
        GR_Texture_FreeAll();
        BuiltinVar_FreeAll();
        Script_Free();
        // The extension packages and the native libraries they and game code opened.
        Extension_FreeAll();
        DLL_FreeAll();
        SoundHardware_Free();
        // Open files are written back while the save folder is still known.
        File_CloseAllHandles();
        GameData_Free();
        GR_ShutdownSupport();
        WindowState& window = Window_State();
        if (window.handle != nullptr) Window_Destroy(window.handle);
        // Requests still waiting are dropped undelivered; their maps and buffers go before the
        // map and buffer tables.
        Async_FreeAll();
        Gif_CloseAll();  // the writers' buffers go with them
        DialogQueue_Reset();
        Gesture_Reset();
        Buffer_FreeAll();
        DS_FreeAll();
        GC_ReleaseGlobalRoots();
        GC_CollectNow();
        GC_Reset();
    });
}
