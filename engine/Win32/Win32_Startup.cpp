#include "Win32/Win32_Startup.h"

#include <cstdlib>
#include <ctime>

#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Code/Code_GC.h"
#include "Files/Debug/Debug_Remote.h"
#include "Files/Background/Background_Main.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Variable/Variable_Register.h"
#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Primitive.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Header.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_RunnerLoad.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_CameraBuiltins.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Animation/Sequence_Update.h"
#include "Files/Font/Font_Main.h"
#include "Files/Language/Language_Manager.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Physics/Physics_Install.h"
#include "Files/Run/Run_GameSave.h"
#include "Files/Run/Run_Score.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Tags/Tag_Manager.h"
#include "Files/Run/Run_Collision.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_GlobalObject.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_OutsideView.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Thread.h"
#include "Files/Support/Support_Timing.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Files/Variable/Variable_GlobalDirectories.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Files/Variable/Variable_Instance.h"
#include "Files/Variable/Variable_Register.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Crash.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_MessageBox.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Platform.h"
#include "Win32/Win32_Runner.h"
#include "Win32/Win32_Window.h"

namespace {

constexpr const char* kBannerRule = "***************************************";  // 39

// The global initialisation code stops early once the game asked to end.
bool GameEndPending() { return Run_GetPendingRoom() == kRoomEndGame; }

// An allocation that fails becomes a runtime error of the game.
void RaiseAllocationFailure(const char* text) { Code_Error("%s", text); }

GameLoadSwitches LoadSwitches() {
    GameLoadSwitches switches;
    switches.inAWindow = Options_Get().inAWindow;
    return switches;
}

// The game file could not be read or is damaged: nothing can run. The reason is already on
// the debug console; outside "-headless" it is shown as well.
bool FailToReadGame() {
    const std::string& reason = GameData_FailureText();
    const bool headless = Options_Get().headless;
    if (!reason.empty() && !headless) Win32_MessageBoxUtf8(reason.c_str());
    // No file was named and none chosen: "-headless" ends without a word, anything else says so.
    if (reason.empty() && !headless) {
        Console_Debug().Output("No game file: no data.win beside the program, no -game given and none chosen\n");
    }
    Runner_SetExitCode(1);
    Runner_Process().startFailed = true;
    return false;
}

// A game that was read but cannot run (no graphics device, a failed load or preparation).
bool FailToStart() {
    Runner_SetExitCode(1);
    return false;
}

void WriteBanner() {
    tagIConsole& console = Console_Startup();
    console.Output("%s\n", kBannerRule);
    console.Output("Tessel Runner %d.%d.%d.%d\n", kEngineVersionMajor, kEngineVersionMinor, kEngineVersionBuild,
                   kEngineVersionRelease);
    console.Output("%s\n", kBannerRule);
}

bool LoadGameFile() {
    const CommandLineOptions& options = Options_Get();
    RunnerLoadRequest request;
    request.gameFile = options.gameFile;
    request.programFolder = Platform_GetExeFolder();
    request.saveFolder = GetSavePrePend();
    request.headless = options.headless;
    return RunnerLoadGame(request);
}

bool CreateMainWindow() {
    const GameHeader& header = g_GameData.header;
    WindowState& window = Window_State();
    window.headerFlags = header.optionFlags;
    window.optionsShowCursor = g_GameOptions.Has(kOptionShowCursor);
    window.optionsAltEnterFullscreen = g_GameOptions.Has(kOptionAltEnterSwitches);
    window.caption = header.gameName;
    Window_SetColour(g_GameOptions.windowColour);
    return Window_Create(static_cast<int>(header.windowWidth), static_cast<int>(header.windowHeight));
}

bool InitGraphics() {
    const GameHeader& header = g_GameData.header;
    if (!GR_Init(Window_State().handle, static_cast<int32_t>(header.windowWidth),
                 static_cast<int32_t>(header.windowHeight), header.optionFlags)) {
        return false;
    }
    Startup_RegisterBuiltinImages();
    Background_PrepareTextures();
    // The display mode the game asks for: the device's window must exist to take it.
    if (g_GameOptions.Has(kOptionSetDisplayMode)) {
        int width = 0;
        int height = 0;
        Options_Resolution(g_GameOptions.resolutionCode, width, height);
        Display_SetAll(width, height, Options_FrequencyHz(g_GameOptions.frequencyCode),
                       Options_ColourDepthBits(g_GameOptions.colourDepthCode));
    }
    return true;
}

bool StartUpSteps() {
    tagIConsole& console = Console_Startup();
    const CommandLineOptions& options = Options_Get();

    console.Output("Create Error Form\n");
    Error_CreateForm();
    MemoryManager_Init();

    WriteBanner();
    MemoryManager_InitLock();
    Thread_SetMainMarker(1);

    if (!LoadGameFile()) return FailToReadGame();
    Runner_Process().startTime = static_cast<int64_t>(std::time(nullptr));

    console.Output("Get Resolution\n");
    if (!Header_ReadEarly(g_GameData.file.Base(), g_GameData.file.Size(), LoadSwitches())) return FailToReadGame();
    if (GameData_LoadFailed()) return FailToReadGame();
    GetSavePrePend();
    Crash_UpdateFolder(options);

    console.Output("Create Window\n");
    CreateMainWindow();

    console.Output("Init Graphics\n");
    if (!InitGraphics()) {
        Console_Debug().Output("Failed to initialise the graphics device\n");
        return FailToStart();
    }

    console.Output("IO Init\n");
    IO_Init();
    console.Output("Process Messages\n");
    Win32_ProcessMessages();
    console.Output("Splash!\n");
    Runner_ShowSplash();
    console.Output("Start Frame\n");
    GR_StartFrame();
    console.Output("Part Create Textures\n");
    Particles_FreeAll();
    Particles_CreateTextures();
    console.Output("Debug Init Remote Interface\n");
    Debug_InitRemoteInterface();
    console.Output("VM Init\n");
    VM_Init();
    console.Output("Create Load Form\n");
    console.Output("Do The Work\n");
    if (!Runner_DoTheWork()) return FailToStart();
    return true;
}

// The game's constants are prepared by the constant table unless another preparation was set.
void UseConstantPreparation() {
    PrepareGameHooks hooks = Run_PrepareHooks();
    if (hooks.constants != nullptr) return;
    hooks.constants = Code_Constant_Prepare;
    Run_SetPrepareHooks(hooks);
}

}  // namespace

// os_type and the other platform variables follow the global block.
static void VariableBlocks_InstallPlatform() {
    BuiltinVariableBlocks blocks;
    blocks.registerOSVariables = PlatformVariables_Register;
    Variable_SetBuiltinBlocks(blocks);
}

bool Runner_InitModules() {
    return Runner_RunGuarded([] {
        Error_InstallReporter();
        MemoryManager_SetFailureHandler(RaiseAllocationFailure);
        Timing_Init();
        IO_Clear();
        Platform_InitTempDir();
        Runner_InitGlobals();
        Variable_InstallInstanceBlock();
        VariableBlocks_InstallPlatform();
        Physics_Install();
        Variable_BuiltIn_Init();
        Run_InstallGlobalObjectHook();
        JS_Global_InstallLoadHooks();
        Code_Constant_Init();
        UseConstantPreparation();
        Run_InstallFrameLoop();
        Run_InstallStep();
        IO_InstallInputStage();
        Async_Install();
        Window_InstallMouseSources();
        AppSurface_InstallHooks();
        Collision_InstallEventPass();
        Event_InstallOutsideViewPass();
        Script_RegisterLoader();
        Object_RegisterLoader();
        TimeLine_RegisterLoader();
        Path_RegisterLoader();
        Sequence_Install();
        Extension_RegisterLoader();
        Sprite_RegisterLoader();
        Background_RegisterLoader();
        Font_RegisterLoader();
        Tag_RegisterLoader();
        Language_RegisterLoader();
        RoomSwitchServices textServices;
        textServices.resetDrawState = GR_Text_ResetState;  // the game restarts with the start's text state
        Run_SetRoomSwitchServices(textServices);
        Audio_RegisterLoaders();
        TextureGroup_RegisterLoaders();
        Shader_RegisterLoader();
        Error_SetNameSources({Event_GetName, TimeLine_GetName, Run_CurrentRoomName});
        Room_RegisterLoader();
        Room_InstallFrameHooks();
        Particles_Install();
        Run_InstallRoomSwitching();
        Instance_InstallCommands();
        Script_SetGameEndingQuery(GameEndPending);
        HighScore_Init();
        Game_InstallSaveLoad();
        Camera_RegisterFunctions();
        Win32_ProcessMessages();
    });
}

void Runner_InitGlobals() {
    Runner_SetRunning(false);
    Run_SetDebuggerPaused(false);
    Run_SetDrawEnabled(true);
    Variable_InitGlobalValues();
    Variable_ResetWorkingDirectory();
}

bool Runner_StartUp() {
    bool started = false;
    if (!Runner_RunGuarded([&started] { started = StartUpSteps(); })) return false;
    return started;
}

bool Runner_DoTheWork() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Objects made while loading (the global object first) start in the oldest generation;
    // the collector's thread starts once the load is done.
    GC_BeginGameDataLoad();
    const bool loaded = LoadGameData(LoadSwitches());
    GC_EndGameDataLoad();
    if (!loaded) {
        Console_Debug().Output("Failed to load the game\n");
        return false;
    }
    HighScore_Load();  // the save folder is known once the game data named the game
    Console_Startup().Output("PrepareGame()\n");
    if (!PrepareGame()) return false;
    Console_Startup().Output("Run_Start\n");
    Audio_PostStatusNotice();
    Run_Start();
    return true;
}
