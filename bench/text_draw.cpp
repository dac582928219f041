// 2,000 characters of wrapped text per frame on the null device: the text path against the same
// glyph quads written straight into the vertex batch.
//
//   TextQuads2k_batch  the baseline: the glyph quads one GR_Text_Draw of the text makes (read
//                      back from the batch once, before timing), six vertices each written into
//                      the batch, which is flushed at the end of the frame.
//   Text2k_draw        GR_Text_Draw of the text with a wrap width: decoding, line splitting with
//                      word wrap, alignment, glyph lookup and the glyph quads, on a FONT font
//                      from a game-data file written by tools/datafile.
//   RasterQuads2k_batch, Raster2k_draw
//                      the same pair on a font rasterised from DejaVu Sans Mono by font_add,
//                      with its glyphs already in the cache (warm).
//
// After the runs the program prints the text path as a multiple of the baseline, min / median /
// max over repetitions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Bench_RatioReporter.h"

#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Header.h"
#include "Files/Support/Support_Thread.h"
#include "Win32/Win32_Platform.h"
#include "tools/datafile/DataFile.h"

namespace {

constexpr int32_t kTextCharacters = 2000;
constexpr int32_t kTextWrapWidth = 400;
constexpr int kTextRepetitions = 10;
// The rasterised font's file, found in the program folder the game-data path names.
constexpr const char* kTextRasterFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kTextRasterFile = "DejaVuSansMono.ttf";

// Words of 2-9 lower-case letters separated by single spaces, exactly 2,000 characters.
std::string TextBenchText() {
    std::string text;
    for (int32_t word = 0; static_cast<int32_t>(text.size()) < kTextCharacters; ++word) {
        if (!text.empty()) text += ' ';
        for (int32_t i = 0; i < 2 + word % 8; ++i) text += static_cast<char>('a' + (word * 7 + i * 3) % 26);
    }
    text.resize(kTextCharacters);
    return text;
}

// A game with one font: a space and 'a'-'z', 5 pixels wide and 9 high, on a 256 x 16 page.
datafile::GameDataDescription TextBenchGame() {
    datafile::GameDataDescription game;
    datafile::TexturePageItemDesc item;
    item.width = item.cropWidth = item.frameWidth = 256;
    item.height = item.cropHeight = item.frameHeight = 16;
    game.texturePageItems = {item};
    datafile::TexturePageDesc page;
    page.image = datafile::DataFile_RawImage(256, 16, 0xFFFFFFFF);
    game.texturePages = {page};
    datafile::FontDesc font;
    font.texturePageItem = 0;
    for (uint16_t c : {uint16_t(' ')}) font.glyphs.push_back({c, 0, 0, 0, 0, 4, 0, {}});
    for (uint16_t c = 'a'; c <= 'z'; ++c) {
        font.glyphs.push_back({c, int16_t((c - 'a') * 8 + 1), 1, 5, 9, 6, 0, {}});
    }
    game.fonts = {font};
    return game;
}

// The null device and the game with its font as the draw font.
class TextBench {
public:
    explicit TextBench(bool rasterised) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Thread_SetMainMarker(1);
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        GR_Init(nullptr, 640, 480, 0);
        Font_RegisterLoader();
        const std::vector<uint8_t> bytes = datafile::DataFile_Build(TextBenchGame());
        uint8_t* image = GameData_LoadFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        m_loaded = image != nullptr && Header_ReadEarly(image, static_cast<uint32_t>(bytes.size()), {}) &&
                   LoadGameData({});
        m_font = 0;
        if (rasterised) {
            g_GameData.gameFilePath = std::string(kTextRasterFolder) + "bench.win";
            Platform_ResetGamePaths();
            m_font = Font_Add(kTextRasterFile, 9, false, false, 32, 127);
        }
        GR_Text_SetFont(m_font);
        // Settles the render states and grows the batch to a frame's worth of quads.
        for (int i = 0; i < 2; ++i) Draw();
    }
    ~TextBench() {
        GR_Text_Shutdown();
        Font_FreeAll();
        GameData_Free();
        GR_D3D_Shutdown();
        GR_Texture_FreeAll();
        Thread_SetMainMarker(0);
    }
    bool Ready() const { return m_loaded && GR_D3D_Device != nullptr && m_font >= 0 && GR_Text_GetFont() == m_font; }

    void Draw() {
        GR_Text_Draw(8, 8, m_text.c_str(), -1, kTextWrapWidth);
        GR_Batch_Flush();
    }

    // The quads one draw of the text queues.
    std::vector<VertexTextured> Quads(DeviceTexture*& texture) {
        GR_Text_Draw(8, 8, m_text.c_str(), -1, kTextWrapWidth);
        const BatchPending pending = GR_Batch_Pending();
        const auto* first = static_cast<const VertexTextured*>(pending.vertices);
        std::vector<VertexTextured> quads(first, first + pending.count);
        texture = pending.texture;
        GR_Batch_Flush();
        return quads;
    }

    std::string m_text = TextBenchText();
    bool m_loaded = false;
    int32_t m_font = -1;
};

void TextBenchQuads(benchmark::State& state, bool rasterised) {
    TextBench bench(rasterised);
    if (!bench.Ready()) {
        state.SkipWithError("no null device or font");
        return;
    }
    DeviceTexture* texture = nullptr;
    const std::vector<VertexTextured> quads = bench.Quads(texture);
    if (quads.size() < 6 * 1500) {
        state.SkipWithError("the text drew too few glyphs");
        return;
    }
    for (auto _ : state) {
        for (size_t i = 0; i < quads.size(); i += 6) {
            auto* v = static_cast<VertexTextured*>(
                GR_Batch_AllocVertices(kPrimTriangleList, texture, kVertexTextured, 6));
            const VertexTextured& topLeft = quads[i];
            const VertexTextured& bottomRight = quads[i + 2];
            v[0] = topLeft;
            v[1] = {bottomRight.u, topLeft.v, topLeft.colour, bottomRight.x, topLeft.y, topLeft.z};
            v[2] = bottomRight;
            v[3] = v[2];
            v[4] = {topLeft.u, bottomRight.v, topLeft.colour, topLeft.x, bottomRight.y, topLeft.z};
            v[5] = v[0];
        }
        GR_Batch_Flush();
    }
}

void TextBenchDraw(benchmark::State& state, bool rasterised) {
    TextBench bench(rasterised);
    if (!bench.Ready()) {
        state.SkipWithError("no null device or font");
        return;
    }
    for (auto _ : state) bench.Draw();
}

void TextQuads2k_batch(benchmark::State& state) { TextBenchQuads(state, false); }
void Text2k_draw(benchmark::State& state) { TextBenchDraw(state, false); }
void RasterQuads2k_batch(benchmark::State& state) { TextBenchQuads(state, true); }
void Raster2k_draw(benchmark::State& state) { TextBenchDraw(state, true); }

}  // namespace

BENCHMARK(TextQuads2k_batch)->Unit(benchmark::kMicrosecond);
BENCHMARK(Text2k_draw)->Unit(benchmark::kMicrosecond);
BENCHMARK(RasterQuads2k_batch)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raster2k_draw)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kTextRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("TextQuads2k_batch",
                         "Null device, FONT font, frame time as a multiple of the glyph quads written into the batch:",
                         "Text2k");
    reporter.PrintRatios("RasterQuads2k_batch",
                         "Null device, warm rasterised font, frame time as a multiple of the same quads:", "Raster2k");
    benchmark::Shutdown();
    return 0;
}
