// 10,000 textured quads per frame through the vertex batch, headless, against the same quads
// drawn raw on the same device.
//
//   Quads10k_*     the engine's frame: GR_Batch_WriteQuad for each quad (argument: quads per run
//                  of one texture page; at 100 the frame needs 100 draws whatever draws it),
//                  batching, ring-buffer copies, state handling, the screen copy and the present.
//   RawQuads10k_*  the baseline: the same 10,000 quads (same corners, texture coordinates, colour
//                  and depth, one texture) written straight into one mapped dynamic vertex buffer
//                  and drawn with one call, with the pipeline the engine's batch binds for
//                  textured quads (its programs, input layout, states, texture and constants,
//                  captured once), into the same render target after a clear, then the swap
//                  chain presented (the engine's copy of its screen texture onto the back buffer
//                  counts as the engine's cost).
//
//   *_null  the recording null device: what a frame costs on the CPU side, with no driver.
//   *_gl    the GL device on SDL's offscreen driver (llvmpipe without a GPU): the whole frame,
//           driver and rasterising included, waited for by reading one pixel back each frame;
//           measured in real time because the driver renders on its own threads.
//
// After the runs the program prints each device's frames as multiples of its raw frame, as
// min / median / max over the repetitions. Counters: draw_calls (per frame) and the frame rate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Bench_RatioReporter.h"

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
constexpr int32_t kVerticesPerQuad = 6;  // two triangles, as the batch writes a quad
constexpr int kBatchRepetitions = 10;
constexpr int32_t kWarmUpFrames = 5;  // untimed frames before each run
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Top-left corner of quad i of a frame; every quad is 16 x 16 pixels.
void QuadCorner(int32_t i, float& x, float& y) {
    x = float((i * 7) % (kWidth - 16));
    y = float((i * 13) % (kHeight - 16));
}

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
            // Grey levels that all differ from the black clear colour, so that drawn quads show.
            for (uint32_t& pixel : pixels) pixel = 0xFF000000u | uint32_t((page + 1) * 0x3F3F3F);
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
            float x, y;
            QuadCorner(i, x, y);
            GR_Batch_WriteQuad(page, x, y, x + 16, y, x + 16, y + 16, x, y + 16, 0, 0, 1, 1, kOpaqueWhite, kOpaqueWhite,
                               kOpaqueWhite, kOpaqueWhite);
        }
        GR_EndScene();
        if (waitForPixels) QK_FREE(GR_ReadScreenPixels(0, 0, 1, 1));
        GR_D3D_PresentFrame();
        ClearCallLog();
    }

    // The device bindings with which the batch draws a run of quads on the first page: one
    // frame with one quad, looked at right after its draw.
    gpu::PipelineBindings QuadPipeline() {
        GR_StartFrame();
        GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour);
        GR_Batch_WriteQuad(m_pages[0], 0, 0, 16, 0, 16, 16, 0, 16, 0, 0, 1, 1, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite,
                           kOpaqueWhite);
        GR_Batch_Flush();
        gpu::PipelineBindings bindings = GR_D3D_Context->GetBindings();
        // The constant buffers the batch drew with are rewritten by later engine draws (the
        // screen copy sets identity matrices): the bindings get copies as they are now.
        CopyConstants(bindings.vertexConstantBuffers);
        CopyConstants(bindings.pixelConstantBuffers);
        GR_EndScene();
        GR_D3D_PresentFrame();
        ClearCallLog();
        return bindings;
    }

    static void ClearCallLog() {
        if (std::shared_ptr<gpu::ICallLog> log = gpu::NullDevice_GetLog(GR_D3D_Device)) log->Clear();
    }

private:
    template <size_t N>
    static void CopyConstants(std::shared_ptr<gpu::IBuffer> (&buffers)[N]) {
        for (std::shared_ptr<gpu::IBuffer>& buffer : buffers) {
            if (!buffer) continue;
            std::shared_ptr<gpu::IBuffer> copy;
            GR_D3D_Device->CreateBuffer(buffer->GetDesc(), nullptr, &copy);
            if (copy) GR_D3D_Context->CopyResource(copy, buffer);
            buffer = copy;
        }
    }

    std::vector<DeviceTexture*> m_pages;
};

// The raw frame: the engine's textured-quad pipeline bound directly on the device, the quads
// written into one dynamic vertex buffer and drawn with one call.
class RawQuads {
public:
    // Needs a frame drawn by the engine first (the batch then has its programs and states).
    explicit RawQuads(Graphics& graphics) : m_pipeline(graphics.QuadPipeline()) {
        gpu::BufferDesc vertices;
        vertices.byteWidth = uint32_t(kQuads * kVerticesPerQuad * sizeof(VertexTextured));
        vertices.usage = gpu::Usage::Dynamic;
        vertices.bindFlags = gpu::bind::VertexBuffer;
        vertices.cpuAccessFlags = gpu::cpu_access::Write;
        GR_D3D_Device->CreateBuffer(vertices, nullptr, &m_vertices);
        gpu::TextureDesc pixel;
        pixel.width = pixel.height = 1;
        pixel.format = gpu::Format::R8G8B8A8_UNorm;
        pixel.usage = gpu::Usage::Staging;
        pixel.bindFlags = 0;
        pixel.cpuAccessFlags = gpu::cpu_access::Read;
        GR_D3D_Device->CreateTexture2D(pixel, nullptr, &m_pixel);
        m_depth = GR_GetDrawDepth();
    }

    bool Ready() const { return m_vertices && m_pixel && m_pipeline.renderTargets[0]; }

    void Frame(bool waitForPixels) {
        gpu::IContext& context = *GR_D3D_Context;
        BindPipeline(context);
        const float black[4] = {0, 0, 0, 1};
        context.ClearRenderTargetView(m_pipeline.renderTargets[0], black);
        gpu::MappedSubresource mapped;
        if (gpu::Result_Failed(context.Map(m_vertices, 0, gpu::MapType::WriteDiscard, &mapped))) return;
        auto* v = static_cast<VertexTextured*>(mapped.data);
        for (int32_t i = 0; i < kQuads; ++i, v += kVerticesPerQuad) {
            float x, y;
            QuadCorner(i, x, y);
            // Written from registers only: mapped memory is not read back.
            const VertexTextured topLeft{0, 0, kOpaqueWhite, x, y, m_depth};
            const VertexTextured bottomRight{1, 1, kOpaqueWhite, x + 16, y + 16, m_depth};
            v[0] = topLeft;
            v[1] = VertexTextured{1, 0, kOpaqueWhite, x + 16, y, m_depth};
            v[2] = bottomRight;
            v[3] = bottomRight;
            v[4] = VertexTextured{0, 1, kOpaqueWhite, x, y + 16, m_depth};
            v[5] = topLeft;
        }
        context.Unmap(m_vertices, 0);
        context.IASetVertexBuffer(0, m_vertices, uint32_t(sizeof(VertexTextured)), 0);
        context.Draw(uint32_t(kQuads * kVerticesPerQuad), 0);
        if (waitForPixels) ReadOnePixel(context);
        if (g_SwapChain) g_SwapChain->Present(0, 0);
        Graphics::ClearCallLog();
    }

private:
    void BindPipeline(gpu::IContext& context) const {
        const gpu::PipelineBindings& p = m_pipeline;
        context.OMSetRenderTargets(gpu::kMaxRenderTargets, p.renderTargets, p.depthStencil);
        context.OMSetBlendState(p.blendState, p.blendFactor, p.sampleMask);
        context.OMSetDepthStencilState(p.depthStencilState, p.stencilRef);
        context.RSSetState(p.rasterizerState);
        if (p.hasViewport) context.RSSetViewports(1, &p.viewport);
        if (p.hasScissor) context.RSSetScissorRects(1, &p.scissor);
        context.IASetInputLayout(p.inputLayout);
        context.IASetPrimitiveTopology(p.topology);
        context.VSSetShader(p.vertexShader);
        context.PSSetShader(p.pixelShader);
        context.VSSetConstantBuffers(0, gpu::kMaxConstantBufferSlots, p.vertexConstantBuffers);
        context.PSSetConstantBuffers(0, gpu::kMaxConstantBufferSlots, p.pixelConstantBuffers);
        context.PSSetShaderResources(0, 1, p.pixelResources);
        context.PSSetSamplers(0, 1, p.pixelSamplers);
    }

    // Waits for the frame as the engine's frame does: one pixel of the target read back.
    void ReadOnePixel(gpu::IContext& context) const {
        const gpu::Box box{0, 0, 0, 1, 1, 1};
        context.CopySubresourceRegion(m_pixel, 0, 0, 0, m_pipeline.renderTargets[0]->GetResource(), 0, &box);
        gpu::MappedSubresource mapped;
        if (gpu::Result_Succeeded(context.Map(m_pixel, 0, gpu::MapType::Read, &mapped))) {
            benchmark::DoNotOptimize(*static_cast<const uint32_t*>(mapped.data));
            context.Unmap(m_pixel, 0);
        }
    }

    gpu::PipelineBindings m_pipeline;
    std::shared_ptr<gpu::IBuffer> m_vertices;
    std::shared_ptr<gpu::ITexture2D> m_pixel;
    float m_depth = 0;
};

void RunFrames(benchmark::State& state, gpu::DriverType driver) {
    Graphics graphics(driver);
    if (!graphics.Ready()) {
        state.SkipWithError("no graphics device can be made here");
        return;
    }
    const int32_t runLength = int32_t(state.range(0));
    const bool wait = driver != gpu::DriverType::Null;
    // The batch array and the ring grow in the first frame; the driver builds its shader
    // variants over the first few.
    for (int32_t frame = 0; frame < kWarmUpFrames; ++frame) graphics.Frame(runLength, wait);
    const uint64_t drawsBefore = GR_Batch_Stats().drawCalls;
    for (auto _ : state) graphics.Frame(runLength, wait);
    const double frames = double(state.iterations());
    state.counters["draw_calls"] = double(GR_Batch_Stats().drawCalls - drawsBefore) / frames;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void RunRawFrames(benchmark::State& state, gpu::DriverType driver) {
    Graphics graphics(driver);
    if (!graphics.Ready()) {
        state.SkipWithError("no graphics device can be made here");
        return;
    }
    const bool wait = driver != gpu::DriverType::Null;
    graphics.Frame(kQuads, wait);
    RawQuads raw(graphics);
    if (!raw.Ready()) {
        state.SkipWithError("the raw vertex buffer cannot be made");
        return;
    }
    for (int32_t frame = 0; frame < kWarmUpFrames; ++frame) raw.Frame(wait);
    for (auto _ : state) raw.Frame(wait);
    state.counters["draw_calls"] = 1;
    state.counters["frames"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Quads10k_null(benchmark::State& state) { RunFrames(state, gpu::DriverType::Null); }
void Quads10k_gl(benchmark::State& state) { RunFrames(state, gpu::DriverType::Software); }
void RawQuads10k_null(benchmark::State& state) { RunRawFrames(state, gpu::DriverType::Null); }
void RawQuads10k_gl(benchmark::State& state) { RunRawFrames(state, gpu::DriverType::Software); }

}  // namespace

// Argument: quads per run of one texture page (10,000: one texture for the whole frame).
BENCHMARK(RawQuads10k_null)->Unit(benchmark::kMillisecond);
BENCHMARK(Quads10k_null)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(RawQuads10k_gl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Quads10k_gl)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kBatchRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("RawQuads10k_null",
                         "Null device, frame time as a multiple of the raw frame (one buffer, one draw):", "_null");
    reporter.PrintRatios("RawQuads10k_gl/real_time",
                         "GL device, frame time as a multiple of the raw frame (one buffer, one draw):", "_gl");
    benchmark::Shutdown();
    return 0;
}
