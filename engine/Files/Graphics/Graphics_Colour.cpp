#include "Files/Graphics/Graphics_Colour.h"

#include <cmath>

namespace {

uint32_t g_drawColour = 0xFF000000u;
uint32_t g_drawAlpha = 255;
bool g_cornerIds = false;

// White's corner colours are asked for on every plain sprite draw: they are kept and reused
// until the alpha moves by more than 0.0001 or the corner-id switch changes.
struct WhiteQuadCache {
    bool valid = false;
    bool cornerIds = false;
    float alpha = 0.0f;
    QuadColours colours = {};
};
WhiteQuadCache g_whiteCache;

constexpr uint32_t kCornerBitRed = 0x1u;
constexpr uint32_t kCornerBitBlue = 0x10000u;

}  // namespace

uint32_t GR_Draw_GetColour() { return g_drawColour; }

double GR_Draw_GetAlpha() { return double(g_drawAlpha) / 255.0; }

uint32_t GR_Draw_GetAlphaByte() { return g_drawAlpha; }

void Draw_SetColourDirect(uint32_t colour) { g_drawColour = (colour & 0xFFFFFFu) | (g_drawAlpha << 24); }

void Draw_SetAlphaDirect(double alpha) {
    if (!(alpha >= 0.0)) alpha = 0.0;  // NaN too
    if (alpha > 1.0) alpha = 1.0;
    g_drawAlpha = uint32_t(alpha * 255.0) & 0xFFu;
    g_drawColour = (g_drawColour & 0xFFFFFFu) | (g_drawAlpha << 24);
}

uint32_t Colour_FromRGB(int32_t red, int32_t green, int32_t blue) {
    return (uint32_t(red) & 0xFFu) | (uint32_t(green) & 0xFFu) << 8 | (uint32_t(blue) & 0xFFu) << 16;
}

uint32_t Colour_AlphaByte(float alpha) {
    const float scaled = alpha * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return uint32_t(scaled);
}

uint32_t Colour_AlphaByteRounded(float alpha) {
    const float scaled = alpha * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return uint32_t(std::lround(scaled));
}

uint32_t Colour_WithAlpha(uint32_t colour, float alpha) { return (colour & 0xFFFFFFu) | Colour_AlphaByte(alpha) << 24; }

void Colour_TagCorners(uint32_t corners[4]) {
    if (!g_cornerIds) return;
    corners[0] &= ~(kCornerBitRed | kCornerBitBlue);
    corners[1] = (corners[1] | kCornerBitRed) & ~kCornerBitBlue;
    corners[2] = (corners[2] & ~kCornerBitRed) | kCornerBitBlue;
    corners[3] |= kCornerBitRed | kCornerBitBlue;
}

QuadColours Colour_QuadColours(uint32_t colour, float alpha) {
    const bool white = (colour & 0xFFFFFFu) == 0xFFFFFFu;
    if (white && g_whiteCache.valid && g_whiteCache.cornerIds == g_cornerIds &&
        std::fabs(g_whiteCache.alpha - alpha) <= 0.0001f) {
        return g_whiteCache.colours;
    }
    const uint32_t word = Colour_WithAlpha(colour, alpha);
    QuadColours colours = {{word, word, word, word}};
    Colour_TagCorners(colours.corner);
    if (white) g_whiteCache = WhiteQuadCache{true, g_cornerIds, alpha, colours};
    return colours;
}

void GR_SetCornerIdEnabled(bool enabled) { g_cornerIds = enabled; }

bool GR_CornerIdEnabled() { return g_cornerIds; }
