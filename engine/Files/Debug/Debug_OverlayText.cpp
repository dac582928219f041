// The overlay's own drawing: untextured rectangles and text in the built-in bitmap font, straight
// into the vertex batch in window pixels. The font is the legacy built-in image (256 x 128, made
// from DejaVu at build time); every byte has a glyph entry, bytes without an image take the
// space's box so that they advance and draw nothing.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Font/Font_BuiltinData.h"
#include "Files/Font/Font_Class.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/TexturesM.h"

namespace {

constexpr int32_t kOverlayFontWidth = 256;
constexpr int32_t kOverlayFontHeight = 128;
constexpr int32_t kOverlayFormatBytes = 2048;
constexpr int32_t kOverlayTabStop = 64;
constexpr int32_t kOverlayLastDrawnCode = 136;
constexpr float kOverlayRectDepth = 0.0f;
constexpr float kOverlayTextDepth = 0.7f;

struct OverlayFont {
    bool built = false;
    DebugOverlayGlyph glyphs[256] = {};
    int32_t height = 0;
    DeviceTexture* texture = nullptr;
};

OverlayFont g_overlayFont;

void OverlayFontBuildGlyphs() {
    const FontBuiltinImage& image = kFontBuiltinLegacy;
    DebugOverlayGlyph space{};
    for (int32_t i = 0; i < image.glyphCount; ++i) {
        const FontGlyph& g = image.glyphs[i];
        if (g.character > 255 || g.x < 0 || g.y < 0 || g.x >= kOverlayFontWidth || g.y >= kOverlayFontHeight) continue;
        DebugOverlayGlyph& entry = g_overlayFont.glyphs[g.character];
        entry = DebugOverlayGlyph{uint8_t(g.x), uint8_t(g.y), uint8_t(g.shift), uint8_t(g.height)};
        if (g.character == ' ') space = entry;
        if (g.height > g_overlayFont.height) g_overlayFont.height = g.height;
    }
    for (DebugOverlayGlyph& entry : g_overlayFont.glyphs) {
        if (entry.width == 0) entry = space;
    }
    g_overlayFont.built = true;
}

const OverlayFont& OverlayFontGet() {
    if (!g_overlayFont.built) OverlayFontBuildGlyphs();
    return g_overlayFont;
}

// White texels whose alpha is the image's coverage; made on first use on the current device.
DeviceTexture* OverlayFontTexture() {
    if (g_overlayFont.texture != nullptr) return g_overlayFont.texture;
    const FontBuiltinImage& image = kFontBuiltinLegacy;
    std::vector<uint32_t> pixels(size_t(image.width) * size_t(image.height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (uint32_t(image.coverage[i]) << 24) | 0xFFFFFFu;
    TextureInfo info;
    g_overlayFont.texture = GR_D3D_CreateTextureFromPixels(pixels.data(), image.width, image.height, &info);
    return g_overlayFont.texture;
}

// 0xAARRGGBB to the vertex colour's 0xAABBGGRR.
uint32_t OverlayVertexColour(uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

float OverlayDrawFormatted(float x, float y, uint32_t colour, const char* format, va_list args) {
    char text[kOverlayFormatBytes];
    vsnprintf(text, sizeof text, format, args);
    return DebugOverlay_DrawText(x, y, 1.0f, 1.0f, colour, text, kOverlayFormatBytes);
}

}  // namespace

void DebugOverlay_Shutdown() {
    if (g_overlayFont.texture != nullptr) GR_D3D_DeleteTexture(g_overlayFont.texture);
    g_overlayFont.texture = nullptr;
}

const DebugOverlayGlyph& DebugOverlay_Glyph(uint8_t code) { return OverlayFontGet().glyphs[code]; }

int32_t DebugOverlay_LineHeight() { return OverlayFontGet().height + 2; }

void DebugOverlay_DrawRect(float x, float y, float width, float height, uint32_t colour) {
    DebugOverlay_DrawRectAt(x, y, width, height, colour, kOverlayRectDepth);
}

void DebugOverlay_DrawRectAt(float x, float y, float width, float height, uint32_t colour, float depth) {
    auto* v = static_cast<VertexColour*>(GR_Batch_AllocVertices(kPrimTriangleStrip, nullptr, kVertexColour, 4));
    if (v == nullptr) return;
    const uint32_t c = OverlayVertexColour(colour);
    v[0] = VertexColour{x, y + height, depth, c};
    v[1] = VertexColour{x, y, depth, c};
    v[2] = VertexColour{x + width, y + height, depth, c};
    v[3] = VertexColour{x + width, y, depth, c};
}

float DebugOverlay_DrawText(float x, float y, float xScale, float yScale, uint32_t colour, const char* text,
                            int32_t count) {
    if (text == nullptr || count <= 0) return 0.0f;
    int32_t length = 0;
    while (length < count && text[length] != '\0') ++length;
    if (length == 0) return 0.0f;
    const OverlayFont& font = OverlayFontGet();
    auto* v = static_cast<VertexTextured*>(
        GR_Batch_AllocVertices(kPrimTriangleList, OverlayFontTexture(), kVertexTextured, length * 6));
    if (v == nullptr) return 0.0f;
    const uint32_t c = OverlayVertexColour(colour);
    const float startX = x;
    int32_t unused = length * 6;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t code = uint8_t(text[i]);
        if (code == '\t') {
            x = float(int32_t((x + kOverlayTabStop - 1) / kOverlayTabStop) * kOverlayTabStop);
            continue;
        }
        const DebugOverlayGlyph& g = font.glyphs[code];
        const float left = x;
        x += g.width * xScale;
        if (code == ' ' || code > kOverlayLastDrawnCode) continue;
        const float right = left + g.width * xScale, bottom = y + g.height * yScale;
        const float u0 = g.column / 256.0f, u1 = (g.column + g.width) / 256.0f;
        const float v0 = g.row / 128.0f, v1 = (g.row + g.height) / 128.0f;
        v[0] = VertexTextured{u0, v0, c, left, y, kOverlayTextDepth};
        v[1] = VertexTextured{u1, v0, c, right, y, kOverlayTextDepth};
        v[2] = VertexTextured{u0, v1, c, left, bottom, kOverlayTextDepth};
        v[3] = VertexTextured{u1, v0, c, right, y, kOverlayTextDepth};
        v[4] = VertexTextured{u1, v1, c, right, bottom, kOverlayTextDepth};
        v[5] = VertexTextured{u0, v1, c, left, bottom, kOverlayTextDepth};
        v += 6;
        unused -= 6;
    }
    if (unused > 0) GR_Batch_Unalloc(unused);
    return x - startX;
}

float DebugOverlay_PrintText(float x, float y, uint32_t colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const float width = OverlayDrawFormatted(x, y, colour, format, args);
    va_end(args);
    return width;
}

float DebugOverlay_PrintCentred(float y, int32_t width, uint32_t colour, const char* format, ...) {
    char text[kOverlayFormatBytes];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const int32_t textWidth = DebugOverlay_TextWidth(text, kOverlayFormatBytes);
    return DebugOverlay_DrawText(float((width + 1 - textWidth) / 2), y, 1.0f, 1.0f, colour, text,
                                 kOverlayFormatBytes);
}

float DebugOverlay_DrawTextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...) {
    if (format == nullptr) return 0.0f;
    char text[kOverlayFormatBytes];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    static constexpr float kOverlayOutlineOffsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& offset : kOverlayOutlineOffsets) {
        DebugOverlay_DrawText(x + offset[0], y + offset[1], 1.0f, 1.0f, outline, text, kOverlayFormatBytes);
    }
    return DebugOverlay_DrawText(x, y, 1.0f, 1.0f, colour, text, kOverlayFormatBytes) + 2.0f;
}

int32_t DebugOverlay_TextWidth(const char* text, int32_t count) {
    if (text == nullptr) return 0;
    const OverlayFont& font = OverlayFontGet();
    int32_t width = 0;
    for (int32_t i = 0; i < count && text[i] != '\0'; ++i) width += font.glyphs[uint8_t(text[i])].width;
    return width;
}
