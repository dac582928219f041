// PNG_DecodeFromMemory of a 2048 x 2048 RGBA texture page against libpng alone reading the same
// bytes into a buffer of its own (the same read from memory, the same rows, the buffer allocated
// and freed each time). After the run the time ratio (engine / libpng) is printed.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Bench_RatioReporter.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int kPngDecodeRepetitions = 7;
constexpr int32_t kPngPageSide = 2048;

// A page of sprite-like content: smooth gradients under a few hard-edged shapes, with some
// noise so that it compresses like real art rather than like a flat colour.
const std::vector<uint8_t>& PngDecode_Page() {
    static std::vector<uint8_t> encoded;
    if (!encoded.empty()) return encoded;
    std::vector<uint32_t> pixels(size_t(kPngPageSide) * kPngPageSide);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kPngPageSide; ++y) {
        for (int32_t x = 0; x < kPngPageSide; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const uint32_t r = uint32_t(x / 8) & 0xFF, g = uint32_t(y / 8) & 0xFF, b = ((x ^ y) >> 4) & 0xFF;
            const uint32_t a = ((x / 64 + y / 64) % 3 == 0) ? 0 : 255;
            pixels[size_t(y) * kPngPageSide + x] = (a << 24 | b << 16 | g << 8 | r) ^ (noise >> 29);
        }
    }
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), kPngPageSide, kPngPageSide, &data, &size)) {
        encoded.assign(data, data + size);
    }
    QK_FREE(data);
    return encoded;
}

struct PngBaselineInput {
    const uint8_t* data;
    size_t size;
    size_t position;
};

void PngBaseline_Read(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<PngBaselineInput*>(png_get_io_ptr(png));
    if (count > input->size - input->position) png_error(png, "short");
    std::memcpy(out, input->data + input->position, count);
    input->position += count;
}

// libpng alone: the same read from memory into a buffer of rows. No C++ objects in this frame.
bool PngBaseline_Decode(const uint8_t* data, size_t size, uint8_t** pixels, png_bytep** rows) {
    PngBaselineInput input{data, size, 8};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, PngBaseline_Read);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    *pixels = static_cast<uint8_t*>(std::malloc(rowBytes * height));
    *rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = *pixels + y * rowBytes;
    png_read_image(png, *rows);
    (void)width;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void PngDecode_Engine(benchmark::State& state) {
    const std::vector<uint8_t>& page = PngDecode_Page();
    for (auto _ : state) {
        int32_t width = 0, height = 0;
        const uint8_t* pixels = PNG_DecodeFromMemory(page.data(), uint32_t(page.size()), &width, &height, false);
        benchmark::DoNotOptimize(pixels[size_t(width) * height * 4 - 1]);
        ReadPNG_FreeCache();
    }
}

void PngDecode_Libpng(benchmark::State& state) {
    const std::vector<uint8_t>& page = PngDecode_Page();
    for (auto _ : state) {
        uint8_t* pixels = nullptr;
        png_bytep* rows = nullptr;
        if (!PngBaseline_Decode(page.data(), page.size(), &pixels, &rows)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels[size_t(kPngPageSide) * kPngPageSide * 4 - 1]);
        std::free(rows);
        std::free(pixels);
    }
}

BENCHMARK(PngDecode_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(PngDecode_Libpng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kPngDecodeRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPNG_DecodeFromMemory time / libpng alone (2048 x 2048 page; goal 1.1)\n");
    BenchRatioReporter::PrintColumnHeads();
    reporter.PrintRatio("PngDecode_Engine", "PngDecode_Libpng", "decode 2048 x 2048");
    benchmark::Shutdown();
    return 0;
}
