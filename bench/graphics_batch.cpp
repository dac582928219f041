// 10,000 textured quads per frame through the vertex batch, headless.
//
//   */null  the recording null device: what a frame costs the engine itself (writing quads,
//           batching, ring-buffer copies, state handling, the screen copy), with no driver.
//   */gl    the GL device on SDL's offscreen driver (llvmpipe without a GPU): the whole frame,
//           driver and rasterising included, waited for by reading one pixel back each frame;
//           measured in real time because the driver renders on its own threads.
//
// Counters: draw_calls (per frame) and the frame rate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Support/Support_Thread.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Window.h"

namespace {

constexpr int32_t kQuads = 10000;
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kPageCount = 4;

// Graphics started on one device with a few 64 x 64 texture pages, stopped at the end.
class Graphics {
public:
    explicit Graphics(gpu::DriverType driver) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Thread_SetMainMarker(1);
        OsWindow* window = nullptr;
        if (driver != gpu::DriverType::Null) {
            Window_State() = WindowState{};
            if (Window_Create(kWidth, kHeight)) window = Window_State().handle;
        }
        GR_D3D_Display().driverTypes = {driver};
        GR_Init(window, kWidth, kHeight, 0);
        std::vector<uint32_t> pixels(64 * 64);
        for (int32_t page = 0; page < kPageCount; ++page) {
            for (uint32_t& pixel : pixels) pixel = 0xFF000000u | uint32_t(page * 0x3F3F3F);
            m_pages.push_back(GR_Texture_GetHandle(GR_Texture_CreateFromPixels(
                64, 64, reinterpret_cast<const uint8_t*>(pixels.data()), uint32_t(pixels.size() * 4))));
        }
    }

    ~Graphics() {
        GR_D3D_Shutdown();
        GR_Texture_FreeAll();
        if (Window_State().handle != nullptr) Window_Destroy(Window_State().handle);
        Thread_SetMainMarker(0);
    }

    bool Ready() const { return GR_D3D_Device != nullptr; }

    // One frame: the quads in runs of runLength per texture page, then the end of the frame.
    void Frame(int32_t runLength, bool waitForPixels) {
        GR_StartFrame();
        GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour);
        for (int32_t i = 0; i < kQuads; ++i) {
            DeviceTexture* page = m_pages[size_t((i / runLength) % kPageCount)];
            const float x = float((i * 7) % (kWidth - 16)), y = float((i * 13) % (kHeight - 16));
            GR_Batch_WriteQuad(page, x, y, x + 16, y, x + 16, y + 16, x, y + 16, 0, 0, 1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu);
        }
        GR_EndScene();
        if (waitForPixels) QK_FREE(GR_ReadScreenPixels(0, 0, 1, 1));
        GR_D3D_PresentFrame();
        if (std::shared_ptr<gpu::ICallLog> log = gpu::NullDevice_GetLog(GR_D3D_Device)) log->Clear();
    }

private:
    std::vector<DeviceTexture*> m_pages;
};

void RunFrames(benchmark::State& state, gpu::DriverType driver) {
    Graphics graphics(driver);
    if (!graphics.Ready()) {
        state.SkipWithError("no graphics device can be made here");
        return;
    }
    const int32_t runLength = int32_t(state.range(0));
    const bool wait = driver != gpu::DriverType::Null;
    graphics.Frame(runLength, wait);  // the batch array and the ring grow in the first frame
    const uint64_t drawsBefore = GR_Batch_Stats().drawCalls;
    for (auto _ : state) graphics.Frame(runLength, wait);
    const double frames = double(state.iterations());
    state.counters["draw_calls"] = double(GR_Batch_Stats().drawCalls - drawsBefore) / frames;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void Quads10k_null(benchmark::State& state) { RunFrames(state, gpu::DriverType::Null); }
void Quads10k_gl(benchmark::State& state) { RunFrames(state, gpu::DriverType::Software); }

}  // namespace

// Argument: quads per run of one texture page (10,000: one texture for the whole frame).
BENCHMARK(Quads10k_null)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Quads10k_gl)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
