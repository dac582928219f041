#include "Files/Debug/Debug_Profiler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Function.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"
#include "Win32/Win32_Platform.h"

bool g_ProfilerActive = false;

namespace {

struct ProfilerNode {
    uint32_t key;
    uint64_t calls;
    uint64_t time;
    int32_t firstChild;
    int32_t nextSibling;
    uint32_t frameTime;
};

struct ProfilerMarker {
    int32_t node;
    uint64_t start;
};

struct ProfilerState {
    uint64_t overhead = 0;
    std::vector<ProfilerMarker> markers;
    std::vector<ProfilerNode> nodes;
    bool started = false;
    bool enabled = false;
    bool paused = false;
    bool inFrame = false;
    bool streaming = false;
    bool dumpToFile = false;
    std::string dumpPath;
    uint64_t lastDump = 0;
    bool intervalStarted = false;  // the first profiled frame has set lastDump
    int32_t interval = 0;
    int32_t frameCount = 0;
    uint64_t frameStart = 0;
    uint64_t frameTotal = 0;
    uint64_t betweenFramesTotal = 0;
    uint64_t stepStart = 0;
    uint64_t stepTotal = 0;
    uint64_t lastStep = 0;
    int32_t currentNode = 0;
    std::vector<int32_t> stream;
};

ProfilerState g_Profiler;

uint64_t ProfilerNow() { return static_cast<uint64_t>(Timing_GetMicroseconds()); }

void ProfilerResetTree() {
    g_Profiler.markers.clear();
    g_Profiler.nodes.clear();
    g_Profiler.nodes.push_back({0, 0, 0, -1, -1, 0});
    g_Profiler.currentNode = 0;
}

int32_t ProfilerFindOrAddNode(uint32_t key) {
    ProfilerNode& current = g_Profiler.nodes[static_cast<size_t>(g_Profiler.currentNode)];
    int32_t last = -1;
    for (int32_t child = current.firstChild; child >= 0; child = g_Profiler.nodes[static_cast<size_t>(child)].nextSibling) {
        if (g_Profiler.nodes[static_cast<size_t>(child)].key == key) return child;
        last = child;
    }
    const auto index = static_cast<int32_t>(g_Profiler.nodes.size());
    const int32_t parent = g_Profiler.currentNode;
    g_Profiler.nodes.push_back({key, 0, 0, -1, -1, 0});
    if (last < 0) {
        g_Profiler.nodes[static_cast<size_t>(parent)].firstChild = index;
    } else {
        g_Profiler.nodes[static_cast<size_t>(last)].nextSibling = index;
    }
    return index;
}

std::string ProfilerName(uint32_t key) {
    const uint32_t kind = key >> 28;
    const int32_t id = static_cast<int32_t>(key & 0x0FFFFFFFu);
    if (kind == kProfilerKindBuiltin) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t count = 0;
        if (Function_GetEntry(id, &entry, &routine, &count) && entry != nullptr) return entry->name;
        return "<?>";
    }
    if (kind == kProfilerKindCode) {
        for (CCode* code = Code_ListHead(); code != nullptr; code = code->m_next) {
            if (code->m_index == id && code->m_name != nullptr) return code->m_name;
        }
        return "<?>";
    }
    if (kind == kProfilerKindEngine) {
        static const char* const names[] = {
            "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision", "HandleStep",
            "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm", "HandleMouse",
            "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom", "DrawTheRoom", "GraphicsFlush", "SpriteDraw",
            "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process", "RoomSpeedSync", "DoAStep",
            "RoundTrip", "ProfileCode", "TickDebugger", "Start_Frame", "End_Frame"};
        if (id >= 0 && id < static_cast<int32_t>(sizeof names / sizeof names[0])) return std::string("[") + names[id] + "]";
    }
    return "<?>";
}

void ProfilerLine(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ProfilerLine(std::FILE* file, const char* format, ...) {
    char line[1023];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fputs(line, file);
    std::fputc('\n', file);
}

}  // namespace

void Profiler_Start(const char* dumpFile, int32_t intervalSeconds) {
    Profiler_Free();
    g_Profiler = ProfilerState{};
    g_Profiler.started = true;
    g_Profiler.dumpToFile = dumpFile != nullptr && *dumpFile != '\0';
    g_Profiler.interval = intervalSeconds;
    ProfilerResetTree();
    g_ProfilerActive = false;
    if (g_Profiler.dumpToFile) {
        g_Profiler.enabled = true;
        const std::string name = dumpFile;
        const bool hasFolder = name.find_first_of("/\\") != std::string::npos;
        g_Profiler.dumpPath = hasFolder ? name : GetSavePrePend() + name;
    }
}

void Profiler_BeginFrame() {
    if (!g_Profiler.enabled || g_Profiler.paused) {
        g_ProfilerActive = false;
        g_Profiler.frameStart = 0;
        return;
    }
    g_ProfilerActive = true;
    g_Profiler.inFrame = true;
    g_Profiler.overhead = 0;
    g_Profiler.markers.clear();
    g_Profiler.currentNode = 0;
    const uint64_t now = ProfilerNow();
    if (g_Profiler.frameStart != 0) g_Profiler.betweenFramesTotal += now - g_Profiler.frameStart;
    g_Profiler.frameStart = now;
}

void Profiler_BeginStep() {
    g_Profiler.stepStart = ProfilerNow() - g_Profiler.overhead;
    g_Profiler.lastStep = 0;
    Profiler_Push(kProfilerKindEngine, PROFILE_DO_A_STEP);
}

void Profiler_EndStep() {
    Profiler_Pop();
    g_Profiler.lastStep = ProfilerNow() - g_Profiler.overhead - g_Profiler.stepStart;
    g_Profiler.stepTotal += g_Profiler.lastStep;
}

void Profiler_EndFrame() {
    g_Profiler.inFrame = false;
    if (!g_ProfilerActive) return;
    const uint64_t now = ProfilerNow();
    ++g_Profiler.frameCount;
    const uint64_t frameTime = now - g_Profiler.frameStart - g_Profiler.overhead;
    g_Profiler.frameTotal += frameTime;
    if (g_Profiler.streaming) {
        auto& stream = g_Profiler.stream;
        stream.push_back(static_cast<int32_t>(frameTime));
        stream.push_back(static_cast<int32_t>(g_Profiler.lastStep));
        stream.push_back(static_cast<int32_t>(g_Profiler.nodes.size()));
        if (g_Profiler.nodes.size() > 1) {
            for (ProfilerNode& node : g_Profiler.nodes) {
                stream.push_back(static_cast<int32_t>((node.key & 0x0FFFFFFFu) + (node.key >> 28) * 100000));
                stream.push_back(static_cast<int32_t>(node.frameTime));
                node.frameTime = 0;
                stream.push_back(static_cast<int32_t>((static_cast<uint32_t>(node.nextSibling) << 16) |
                                                      (static_cast<uint32_t>(node.firstChild) & 0xFFFFu)));
            }
        }
    }
    if (g_Profiler.dumpToFile && g_Profiler.interval > 0) {
        // 64-bit: the interval in microseconds overflows 32 bits from 4,295 seconds on.
        const uint64_t interval = static_cast<uint64_t>(g_Profiler.interval) * 1000000ull;
        if (!g_Profiler.intervalStarted) {
            g_Profiler.intervalStarted = true;
            g_Profiler.lastDump = now;
        } else if (now - g_Profiler.lastDump > interval) {
            Profiler_Dump();
            g_Profiler.lastDump = now;
        }
    }
}

void Profiler_Push(int32_t kind, int32_t id) {
    if (!g_Profiler.started || g_Profiler.nodes.empty()) return;
    const uint64_t t0 = ProfilerNow();
    const uint32_t key = (static_cast<uint32_t>(kind) << 28) | (static_cast<uint32_t>(id) & 0x0FFFFFFFu);
    const int32_t node = ProfilerFindOrAddNode(key);
    g_Profiler.currentNode = node;
    const uint64_t t1 = ProfilerNow();
    g_Profiler.overhead += t1 - t0;
    g_Profiler.markers.push_back({node, t1 - g_Profiler.overhead});
}

void Profiler_Pop() {
    if (g_Profiler.markers.empty()) return;
    const uint64_t t = ProfilerNow();
    const ProfilerMarker marker = g_Profiler.markers.back();
    g_Profiler.markers.pop_back();
    ProfilerNode& node = g_Profiler.nodes[static_cast<size_t>(marker.node)];
    const uint64_t elapsed = t - g_Profiler.overhead - marker.start;
    ++node.calls;
    node.time += elapsed;
    node.frameTime += static_cast<uint32_t>(elapsed);
    g_Profiler.currentNode = g_Profiler.markers.empty() ? 0 : g_Profiler.markers.back().node;
}

void Profiler_SetEnabled(bool enabled) {
    g_Profiler.enabled = enabled;
    if (!enabled) g_ProfilerActive = false;
}

void Profiler_SetPaused(bool paused) {
    g_Profiler.paused = paused;
    if (paused) g_ProfilerActive = false;
}

bool Profiler_Dump() {
    Console_Debug().Output("Dumping profile data to %s\n", g_Profiler.dumpPath.c_str());
    std::FILE* file = std::fopen(g_Profiler.dumpPath.c_str(), "w");
    if (file == nullptr) {
        Console_Debug().Output("%s", "...FAILED to open file\n");
        return false;
    }
    struct Entry {
        uint32_t key;
        uint64_t calls;
        uint64_t time;
    };
    std::vector<Entry> entries;
    for (size_t i = 1; i < g_Profiler.nodes.size(); ++i) {
        const ProfilerNode& node = g_Profiler.nodes[i];
        auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == node.key; });
        if (found != entries.end()) {
            found->calls += node.calls;
            found->time += node.time;
        } else {
            entries.push_back({node.key, node.calls, node.time});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    const int32_t frames = g_Profiler.frameCount;
    ProfilerLine(file, "%s (%s)\n", g_GameData.gameFilePath.c_str(), "Linux");
    ProfilerLine(file, "%-30s %d", "Frame Count:", frames);
    ProfilerLine(file, "%-30s %d", "Frame total ms:", static_cast<int32_t>(static_cast<float>(g_Profiler.frameTotal) / 1000.0f));
    ProfilerLine(file, "%-30s %.2f", "Average frame time(ms):",
                 static_cast<double>(static_cast<float>(g_Profiler.frameTotal) / 1000.0f / static_cast<float>(frames)));
    ProfilerLine(file, "%-30s %.2f", "Average step time(ms):",
                 static_cast<double>(static_cast<float>(g_Profiler.stepTotal) / 1000.0f / static_cast<float>(frames)));
    ProfilerLine(file, "%s", "");
    ProfilerLine(file, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    const float milli = 0.001f;
    for (const Entry& entry : entries) {
        const float perFrame = static_cast<float>(entry.time) / static_cast<float>(frames) * milli;
        const float perCall = static_cast<float>(entry.time) / static_cast<float>(entry.calls) * milli;
        const float callsPerFrame = static_cast<float>(entry.calls) / static_cast<float>(frames);
        ProfilerLine(file, "%-50s %-12.3f %-12.3f %.3f", ProfilerName(entry.key).c_str(), static_cast<double>(perFrame),
                     static_cast<double>(perCall), static_cast<double>(callsPerFrame));
    }
    std::fclose(file);
    return true;
}

void Profiler_DumpAtExit() {
    if (g_Profiler.started && g_Profiler.dumpToFile && !g_Profiler.dumpPath.empty()) Profiler_Dump();
}

void Profiler_ResetTotals() {
    g_Profiler.frameCount = 0;
    g_Profiler.frameTotal = 0;
    g_Profiler.stepTotal = 0;
    g_Profiler.betweenFramesTotal = 0;
    ProfilerResetTree();
}

void Profiler_Free() {
    if (!g_Profiler.started) return;
    g_Profiler = ProfilerState{};
    g_ProfilerActive = false;
}

const std::string& Profiler_DumpPath() { return g_Profiler.dumpPath; }
int32_t Profiler_StreamCount() { return static_cast<int32_t>(g_Profiler.stream.size()); }
