// The frame profiler: named markers opened and closed around the engine's work build a call
// tree with call counts and microsecond totals per frame; "-profiledump FILE SECONDS" writes
// the tree, merged by marker, as a text report every SECONDS and once more at exit.
//
// Every marker site tests g_ProfilerActive first, so an idle profiler costs one test. The
// profiler's own time in Profiler_Push is measured and removed from every time it reports.
#pragma once

#include <cstdint>
#include <string>

// Opens a marker for the scope's lifetime when the profiler is active (closed also when an
// error passes through).
class ProfilerMarkerScope;

// Marker kinds: a builtin function index, a code entry index, an engine marker (below).
constexpr int32_t kProfilerKindBuiltin = 0;
constexpr int32_t kProfilerKindCode = 1;
constexpr int32_t kProfilerKindEngine = 6;

// Engine markers (kind 6).
enum ProfilerEngineMarker : int32_t {
    PROFILE_HANDLE_COLLISION = 0,
    PROFILE_COLLISION_INSTANCE = 1,
    PROFILE_COMPUTE_BOUNDING_BOX = 2,
    PROFILE_PRECISE_COLLISION = 3,
    PROFILE_HANDLE_STEP = 4,
    PROFILE_HANDLE_INSTANCE_MOVEMENT = 5,
    PROFILE_PHYSICS_WORLD_UPDATE = 6,
    PROFILE_UPDATE_ACTIVE_LISTS = 7,
    PROFILE_PARTICLE_UPDATE = 11,
    PROFILE_DRAW_ROOM = 12,
    PROFILE_DRAW_THE_ROOM = 13,
    PROFILE_SPRITE_DRAW = 15,
    PROFILE_SPRITE_DRAW_SIMPLE = 16,
    PROFILE_ROOM_SPEED_SYNC = 20,
    PROFILE_DO_A_STEP = 21,
    PROFILE_START_FRAME = 25,
    PROFILE_END_FRAME = 26,
};

extern bool g_ProfilerActive;

// Starts the profiler: with a dump file it profiles every frame (a name without a folder goes
// into the save folder); without one it stays idle.
void Profiler_Start(const char* dumpFile, int32_t intervalSeconds);
void Profiler_BeginFrame();
void Profiler_EndFrame();
void Profiler_BeginStep();
void Profiler_EndStep();
void Profiler_Push(int32_t kind, int32_t id);
void Profiler_Pop();
void Profiler_SetEnabled(bool enabled);
void Profiler_SetPaused(bool paused);
// Writes the dump file now (false when it cannot be opened; reported on the debug console).
bool Profiler_Dump();
// At shutdown: the last dump when a dump file was given.
void Profiler_DumpAtExit();
void Profiler_ResetTotals();
void Profiler_Free();
// The dump file's full path ("" when none).
const std::string& Profiler_DumpPath();
// The per-frame records kept for the debugger link (entries since the last reset).
int32_t Profiler_StreamCount();

class ProfilerMarkerScope {
public:
    ProfilerMarkerScope(int32_t kind, int32_t id) : m_open(g_ProfilerActive) {
        if (m_open) Profiler_Push(kind, id);
    }
    ~ProfilerMarkerScope() {
        if (m_open) Profiler_Pop();
    }
    ProfilerMarkerScope(const ProfilerMarkerScope&) = delete;
    ProfilerMarkerScope& operator=(const ProfilerMarkerScope&) = delete;

private:
    bool m_open;
};
