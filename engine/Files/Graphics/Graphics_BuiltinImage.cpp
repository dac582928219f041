// The built-in image block, made by the engine itself the first time it is asked for: particle
// shapes, the debug overlay's image and two PNG pictures, all drawn from simple formulas.
#include "Files/Graphics/Graphics_BuiltinImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kBuiltinShapeSide = 64;
constexpr int32_t kBuiltinOverlayWidth = 256;
constexpr int32_t kBuiltinOverlayHeight = 128;
constexpr int32_t kBuiltinIconIndex = 16;
constexpr int32_t kBuiltinSplashIndex = 17;
constexpr int32_t kBuiltinSplashWidth = 1920;
constexpr int32_t kBuiltinSplashHeight = 1080;

const uint8_t* g_builtinBlock = nullptr;
uint32_t g_builtinBlockSize = 0;

void BuiltinImage_PutWord(std::vector<uint8_t>& out, uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    out.insert(out.end(), bytes, bytes + 4);
}

// Coverage 0-255 of a particle shape at (x, y) of a 64 x 64 image; d is the distance from the
// centre in units of the half side.
uint8_t BuiltinImage_ShapeCoverage(int32_t shape, int32_t x, int32_t y) {
    const float fx = (float(x) + 0.5f) / 32.0f - 1.0f, fy = (float(y) + 0.5f) / 32.0f - 1.0f;
    const float d = std::sqrt(fx * fx + fy * fy);
    const float angle = std::atan2(fy, fx);
    float value = 0.0f;
    switch (shape) {
        case 1: value = (std::abs(x - 31) <= 1 && std::abs(y - 31) <= 1) ? 1.0f : 0.0f; break;  // pixel
        case 2: value = d < 0.95f ? 1.0f : 0.0f; break;                                          // disk
        case 3: value = (std::fabs(fx) < 0.9f && std::fabs(fy) < 0.9f) ? 1.0f : 0.0f; break;     // square
        case 4: value = std::fabs(fy) < 0.08f ? 1.0f - std::fabs(fx) : 0.0f; break;              // line
        case 5: value = d < 0.35f + 0.6f * std::pow(std::fabs(std::cos(2.5f * angle)), 6.0f) ? 1.0f : 0.0f; break;
        case 6: value = std::fabs(d - 0.85f) < 0.08f ? 1.0f : 0.0f; break;                       // circle
        case 7: value = std::fabs(d - 0.7f) < 0.25f ? 1.0f - std::fabs(d - 0.7f) * 4.0f : 0.0f; break;
        case 8: value = d < 1.0f ? std::sqrt(1.0f - d * d) : 0.0f; break;                       // sphere
        case 9: value = d < 1.0f ? (1.0f - d) * (1.0f - d) : 0.0f; break;                       // flare
        case 10: value = (std::fabs(fx * fy) < 0.01f && d < 1.0f) ? 1.0f - d : 0.0f; break;      // spark
        case 11: value = d < 1.0f ? (1.0f - d) * (0.6f + 0.4f * std::fabs(std::sin(7.0f * angle))) : 0.0f; break;
        case 12: value = d < 1.0f ? 0.5f * (1.0f - d) * (1.2f + std::sin(5.0f * fx) * std::cos(4.0f * fy)) : 0.0f; break;
        case 13: value = d < 1.0f ? 0.6f * (1.0f - d) : 0.0f; break;                             // smoke
        case 14: value = (d < 0.9f && (std::fabs(fx) < 0.06f || std::fabs(fy) < 0.06f || std::fabs(fx - fy) < 0.08f ||
                                       std::fabs(fx + fy) < 0.08f)) ? 1.0f : 0.0f; break;        // snow
        default: value = 0.0f; break;
    }
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return uint8_t(value * 255.0f);
}

std::vector<uint8_t> BuiltinImage_Raw(int32_t width, int32_t height, uint32_t (*pixel)(int32_t, int32_t, int32_t),
                                      int32_t index) {
    std::vector<uint8_t> out;
    out.reserve(16 + size_t(width) * height * 4);
    out.insert(out.end(), {'R', 'A', 'W', ' '});
    BuiltinImage_PutWord(out, uint32_t(width));
    BuiltinImage_PutWord(out, uint32_t(height));
    BuiltinImage_PutWord(out, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) BuiltinImage_PutWord(out, pixel(index, x, y));
    }
    return out;
}

uint32_t BuiltinImage_ShapePixel(int32_t index, int32_t x, int32_t y) {
    return 0x00FFFFFFu | uint32_t(BuiltinImage_ShapeCoverage(index, x, y)) << 24;
}

uint32_t BuiltinImage_OverlayPixel(int32_t, int32_t x, int32_t y) {
    const uint32_t shade = uint32_t(64 + (x + y) % 64);
    return 0xFF000000u | shade | shade << 8 | shade << 16;
}

std::vector<uint8_t> BuiltinImage_Png(int32_t width, int32_t height, uint32_t background, uint32_t mark) {
    std::vector<uint32_t> pixels(size_t(width) * height, background);
    // A frame a tenth of the smaller side in from the edges.
    const int32_t inset = std::min(width, height) / 10, thickness = std::max(1, inset / 8);
    for (int32_t y = inset; y < height - inset; ++y) {
        for (int32_t x = inset; x < width - inset; ++x) {
            const bool edge = x < inset + thickness || x >= width - inset - thickness || y < inset + thickness ||
                              y >= height - inset - thickness;
            if (edge) pixels[size_t(y) * width + x] = mark;
        }
    }
    uint8_t* encoded = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> out;
    if (PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, &encoded, &size)) {
        out.assign(encoded, encoded + size);
    }
    QK_FREE(encoded);
    return out;
}

std::vector<uint8_t> BuiltinImage_Build() {
    std::vector<std::vector<uint8_t>> images;
    for (int32_t i = 0; i < 15; ++i) {
        images.push_back(BuiltinImage_Raw(kBuiltinShapeSide, kBuiltinShapeSide, BuiltinImage_ShapePixel, i));
    }
    images.push_back(BuiltinImage_Raw(kBuiltinOverlayWidth, kBuiltinOverlayHeight, BuiltinImage_OverlayPixel, 15));
    images.push_back(BuiltinImage_Png(kBuiltinShapeSide, kBuiltinShapeSide, 0xFF302418u, 0xFFE0E0E0u));
    images.push_back(BuiltinImage_Png(kBuiltinSplashWidth, kBuiltinSplashHeight, 0xFF302418u, 0xFFE0E0E0u));
    std::vector<uint8_t> block;
    BuiltinImage_PutWord(block, uint32_t(images.size()));
    uint32_t offset = 4 + uint32_t(images.size()) * 8;
    for (const std::vector<uint8_t>& image : images) {
        BuiltinImage_PutWord(block, uint32_t(image.size()));
        BuiltinImage_PutWord(block, offset);
        offset += uint32_t(image.size());
    }
    for (const std::vector<uint8_t>& image : images) block.insert(block.end(), image.begin(), image.end());
    return block;
}

uint32_t BuiltinImage_Word(uint32_t at) {
    uint32_t value;
    std::memcpy(&value, g_builtinBlock + at, 4);
    return value;
}

}  // namespace

const std::vector<uint8_t>& BuiltinImage_Block() {
    static const std::vector<uint8_t> block = BuiltinImage_Build();
    return block;
}

void BuiltinImage_Register(const uint8_t* block, uint32_t size) {
    g_builtinBlock = block;
    g_builtinBlockSize = 0;
    if (block == nullptr || size < 4) return;
    const uint32_t count = BuiltinImage_Word(0);
    if (count > (size - 4) / 8) return;
    uint64_t total = 4 + uint64_t(count) * 8;
    for (uint32_t i = 0; i < count; ++i) total += BuiltinImage_Word(4 + i * 8);
    g_builtinBlockSize = total <= size ? uint32_t(total) : size;
}

DeviceTexture* BuiltinImage_CreateTexture(int32_t index) {
    if (g_builtinBlock == nullptr) BuiltinImage_Register(BuiltinImage_Block().data(), uint32_t(BuiltinImage_Block().size()));
    if (g_builtinBlock == nullptr || index < 0 || uint32_t(index) >= BuiltinImage_Word(0)) return nullptr;
    const uint32_t size = BuiltinImage_Word(4 + uint32_t(index) * 8);
    const uint32_t offset = BuiltinImage_Word(8 + uint32_t(index) * 8);
    if (offset > g_builtinBlockSize || size > g_builtinBlockSize - offset) return nullptr;
    return GR_D3D_CreateTextureFromData(g_builtinBlock + offset, size, nullptr, 0, true);
}

bool BuiltinImage_Contains(const void* pointer) {
    const auto* byte = static_cast<const uint8_t*>(pointer);
    return g_builtinBlock != nullptr && byte >= g_builtinBlock && byte < g_builtinBlock + g_builtinBlockSize;
}
