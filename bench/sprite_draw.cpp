// 10,000 sprites per frame on the null device: the sprite path against the same quads written
// straight into the vertex batch.
//
//   Quads10k_batch     the baseline: for each sprite the quad the texture routine would make
//                      (corners from the position and the frame's trim offsets, texture
//                      coordinates from its page rectangle, one colour word), six vertices
//                      written into the batch, which is flushed at the end of the frame.
//   Sprites10k_direct  Draw_SpriteExtDirect for each sprite: the sprite lookup, frame wrapping,
//                      culling against the visible rectangle, the page-entry quad routine.
//   Sprites10k_builtin draw_sprite_ext's routine with its nine argument values for each sprite.
//
// Every sprite lies inside the visible rectangle, so none is culled. After the runs the program
// prints both sprite paths as multiples of the baseline, min / median / max over repetitions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Bench_RatioReporter.h"

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_DrawSprite.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_Thread.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kSprites = 10000;
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kSpriteSide = 16;
constexpr int kSpriteRepetitions = 10;

void SpritePosition(int32_t i, float& x, float& y) {
    x = float((i * 7) % (kScreenWidth - kSpriteSide) + kSpriteSide / 2);
    y = float((i * 13) % (kScreenHeight - kSpriteSide) + kSpriteSide / 2);
}

// The null device with one 16 x 16 run-time sprite (origin at its centre) on its own texture.
class SpriteBench {
public:
    SpriteBench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Thread_SetMainMarker(1);
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        GR_Init(nullptr, kScreenWidth, kScreenHeight, 0);
        m_index = Sprite_AddEmpty();
        CSprite* sprite = Sprite_Get(m_index);
        sprite->m_width = sprite->m_height = kSpriteSide;
        sprite->m_xOrigin = sprite->m_yOrigin = kSpriteSide / 2;
        sprite->m_bitmapCount = sprite->m_frameCount = 1;
        sprite->m_bitmaps = static_cast<uint32_t**>(QK_ALLOC(sizeof(uint32_t*)));
        sprite->m_bitmaps[0] = static_cast<uint32_t*>(QK_ALLOC(sizeof(uint32_t) * kSpriteSide * kSpriteSide));
        for (int32_t i = 0; i < kSpriteSide * kSpriteSide; ++i) sprite->m_bitmaps[0][i] = 0xFF808080u;
        sprite->CreateTextures();
        sprite->CreateTexturePageEntries();
        sprite->ComputeBoundingBox();
        Draw_GetState().visibleRect = {0, 0, kScreenWidth, kScreenHeight};
        m_entry = sprite->m_entries[0];
    }
    ~SpriteBench() {
        Sprite_Free();
        GR_D3D_Shutdown();
        GR_Texture_FreeAll();
        Thread_SetMainMarker(0);
    }
    bool Ready() const { return GR_D3D_Device != nullptr && m_entry != nullptr && m_entry->textureId >= 0; }

    int32_t m_index = -1;
    TexturePageEntry* m_entry = nullptr;
};

void Quads10k_batch(benchmark::State& state) {
    SpriteBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("no null device");
        return;
    }
    const TexturePageEntry& entry = *bench.m_entry;
    const TextureEntry* texture = GR_Texture_GetEntry(entry.textureId);
    const float depth = GR_GetDrawDepth();
    const uint32_t colour = 0xFFFFFFFFu;
    for (auto _ : state) {
        for (int32_t i = 0; i < kSprites; ++i) {
            float x, y;
            SpritePosition(i, x, y);
            const float left = x - (kSpriteSide / 2 - entry.xOffset);
            const float top = y - (kSpriteSide / 2 - entry.yOffset);
            const float right = left + entry.cropWidth;
            const float bottom = top + entry.cropHeight;
            const float u0 = entry.x * texture->texelWidth, u1 = (entry.x + entry.width) * texture->texelWidth;
            const float v0 = entry.y * texture->texelHeight, v1 = (entry.y + entry.height) * texture->texelHeight;
            auto* v = static_cast<VertexTextured*>(
                GR_Batch_AllocVertices(kPrimTriangleList, texture->texture, kVertexTextured, 6));
            v[0] = {u0, v0, colour, left, top, depth};
            v[1] = {u1, v0, colour, right, top, depth};
            v[2] = {u1, v1, colour, right, bottom, depth};
            v[3] = v[2];
            v[4] = {u0, v1, colour, left, bottom, depth};
            v[5] = v[0];
        }
        GR_Batch_Flush();
    }
}

void Sprites10k_direct(benchmark::State& state) {
    SpriteBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("no null device");
        return;
    }
    for (auto _ : state) {
        for (int32_t i = 0; i < kSprites; ++i) {
            float x, y;
            SpritePosition(i, x, y);
            Draw_SpriteExtDirect(nullptr, bench.m_index, 0, x, y, 1, 1, 0, 0xFFFFFF, 1);
        }
        GR_Batch_Flush();
    }
}

void Sprites10k_builtin(benchmark::State& state) {
    SpriteBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("no null device");
        return;
    }
    RValue arguments[9];
    for (RValue& argument : arguments) RValue_SetReal(&argument, 0.0);
    RValue_SetReal(&arguments[0], bench.m_index);
    RValue_SetReal(&arguments[4], 1.0);
    RValue_SetReal(&arguments[5], 1.0);
    RValue_SetReal(&arguments[7], 0xFFFFFF);
    RValue_SetReal(&arguments[8], 1.0);
    RValue result;
    RValue_InitUndefined(&result);
    for (auto _ : state) {
        for (int32_t i = 0; i < kSprites; ++i) {
            float x, y;
            SpritePosition(i, x, y);
            arguments[2].real = x;
            arguments[3].real = y;
            F_draw_sprite_ext(&result, nullptr, nullptr, 9, arguments);
        }
        GR_Batch_Flush();
    }
}

}  // namespace

BENCHMARK(Quads10k_batch)->Unit(benchmark::kMillisecond);
BENCHMARK(Sprites10k_direct)->Unit(benchmark::kMillisecond);
BENCHMARK(Sprites10k_builtin)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kSpriteRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("Quads10k_batch", "Null device, frame time as a multiple of the quads written into the batch:");
    benchmark::Shutdown();
    return 0;
}
