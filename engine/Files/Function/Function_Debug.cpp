// show_debug_message, show_debug_overlay and debug_event.
#include "Files/Function/Function_Debug.h"
#include "Files/Support/Support_DataStructures.h"

#include <cstring>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sound/Audio_Emitter.h"
#include "Files/Support/Support_Console.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Platform/MemoryManager.h"

namespace {

// The console takes at most 4,095 characters per call: longer texts go out in pieces.
constexpr size_t kPieceLength = 1023;

struct DebugSwitches {
    bool ignoreBadReferences = false;
    bool breakOnError = false;
};

DebugSwitches g_switches;

// The text show_debug_message writes for a value: a string's own text, else the value's text
// rendering.
std::string MessageText(const RValue* value) {
    if (RValue_KindOf(value) == KIND_STRING) {
        const char* text = RValue_GetCString(value);
        return text != nullptr ? text : "";
    }
    struct RenderBlock {
        char* start = nullptr;
        ~RenderBlock() { QK_FREE(start); }
    } block;
    int32_t capacity = 256;
    block.start = static_cast<char*>(QK_ALLOC(size_t(capacity)));
    block.start[0] = '\0';
    char* cursor = block.start;
    RValue_AppendText(&cursor, &block.start, &capacity, value);
    return block.start;
}

void WriteMessage(const std::string& text) {
    size_t written = 0;
    if (text.size() > kPieceLength + 1) {
        const size_t pieces = (text.size() - 1) / kPieceLength;
        for (size_t piece = 0; piece < pieces; ++piece, written += kPieceLength) {
            Console_Debug().Output("%s", text.substr(written, kPieceLength).c_str());
        }
    }
    Console_Debug().Output("%s\n", text.c_str() + written);
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(DEBUG_MESSAGE_OUTPUT, "%s", text.c_str());
}

// One line of the resource counts: the count of an area, or null for an area that keeps no
// such table yet (it counts 0).
struct ResourceCount {
    const char* format;
    int32_t (*count)();
};

// Instances are counted only while a room exists.
int32_t RoomInstances() { return g_RunRoom->m_active.count; }

const ResourceCount kResourceCounts[] = {
    {"DS Lists: %d\n", DS_CountLists},  {"DS Maps: %d\n", DS_CountMaps},
    {"DS Queues: %d\n", DS_CountQueues}, {"DS Grids: %d\n", DS_CountGrids},
    {"DS Priority: %d\n", DS_CountPriorities}, {"DS Stacks: %d\n", DS_CountStacks},
    {"MP Grids: %d\n", nullptr},        {"Instances: %d\n", RoomInstances},
    {"Sprites: %d\n", nullptr},         {"Surfaces: %d\n", nullptr},
    {"Paths: %d\n", nullptr},           {"Buffers: %d\n", nullptr},
    {"Fonts: %d\n", nullptr},           {"Rooms: %d\n", nullptr},
    {"Timelines: %d\n", TimeLine_CountUsed}, {"Audio Emitters: %d\n", Audio_CountEmitters},
    {"Particle Systems: %d\n", ParticleSystem_CountLive}, {"Particle Types: %d\n", ParticleType_CountLive},
    {"Particle Emitters: %d\n", ParticleEmitter_CountLive},
};

void WriteResourceCounts() {
    tagIConsole& console = Console_Debug();
    console.Output("Resource Counts\n");
    for (const ResourceCount& line : kResourceCounts) {
        if (line.count == RoomInstances && g_RunRoom == nullptr) continue;
        console.Output(line.format, line.count != nullptr ? line.count() : 0);
    }
}

// The debug_event commands, compared by a prefix of the given length, first match wins.
struct DebugCommand {
    const char* name;
    size_t compared;
    void (*run)();
};

const DebugCommand kCommands[] = {
    {"DumpMemory", 6, [] { MemoryManager_DumpTotal(); }},
    {"VMTraceOn", 9, [] { Options_Get().vmTrace = true; }},
    {"VMTraceOff", 10, [] { Options_Get().vmTrace = false; }},
    {"VMBadRefsIgnore", 15, [] { g_switches.ignoreBadReferences = true; }},
    {"VMBadRefsCrash", 14, [] { g_switches.ignoreBadReferences = false; }},
    {"MultithreadGCOn", 15, [] { GC_SetMultithreadRequested(true); }},
    {"MultithreadGCOff", 15, [] { GC_SetMultithreadRequested(false); }},
    {"OutputDebugOn", 13, [] { Console_Settings().outputDebugString = true; }},
    {"OutputDebugOff", 14, [] { Console_Settings().outputDebugString = false; }},
    {"BreakOnError", 12, [] { g_switches.breakOnError = true; }},
    {"ResourceCounts", 14, WriteResourceCounts},
};

}  // namespace

QK_BUILTIN(F_show_debug_message) {
    CBuiltinArgs<1> a(argc, args);
    Debug_ShowMessageDirect(&a[0]);
}

void Debug_ShowMessageDirect(const RValue* value) { WriteMessage(MessageText(value)); }

QK_BUILTIN(F_show_debug_overlay) {
    CBuiltinArgs<1> a(argc, args);
    uint32_t& flags = Options_Get().overlayFlags;
    flags =
        QKGetBool(a.Values(), 0) ? (flags | kOverlayFrameTimeBar) : (flags & ~kOverlayFrameTimeBar);
}

QK_BUILTIN(F_debug_event) {
    CBuiltinArgs<1> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    if (text == nullptr) return;
    MemoryManager_LogEvent("%s", text);
    for (const DebugCommand& command : kCommands) {
        if (std::strncmp(text, command.name, command.compared) == 0) {
            command.run();
            break;
        }
    }
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(DEBUG_MESSAGE_OUTPUT, "%s", text);
}

bool Debug_IgnoreBadReferences() {
    return g_switches.ignoreBadReferences;
}

bool Debug_BreakOnError() {
    return g_switches.breakOnError;
}

void Debug_ResetSwitches() {
    g_switches = DebugSwitches{};
}
