#include "Files/Graphics/Graphics_Primitive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Clear.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureRef.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

constexpr int32_t kCircleTableSize = 66;
constexpr float kPrimitivePixelOffsetX = 1.0f;
constexpr float kPrimitivePixelOffsetY = 1.0f;
constexpr float kRectangleNudge = 0.01f;
constexpr uint32_t kButtonGrey = 0x808080u;

int32_t g_circlePrecision = 24;
float g_circleCos[kCircleTableSize];
float g_circleSin[kCircleTableSize];

struct PrimitiveBuilder {
    int32_t type = 0;
    int32_t count = 0;
    int32_t textureId = -1;
    const TexturePageEntry* entry = nullptr;
    float pageWidth = 1.0f;
    float pageHeight = 1.0f;
    VertexTextured vertices[kPrimitiveBuilderVertices];
};
PrimitiveBuilder g_builder;

void Primitive_BuildCircleTables() {
    const float step = 2.0f * kSinglePi / float(g_circlePrecision);
    for (int32_t i = 0; i <= g_circlePrecision; ++i) {
        g_circleCos[i] = std::cos(float(i) * step);
        g_circleSin[i] = std::sin(float(i) * step);
    }
}

DeviceTexture* Primitive_White() { return GR_Texture_GetHandle(GR_Texture_WhiteId()); }

// A colour with the draw alpha on top.
uint32_t Primitive_WithDrawAlpha(uint32_t colour) { return (colour & 0xFFFFFFu) | GR_Draw_GetAlphaByte() << 24; }

VertexTextured* Primitive_Alloc24(int32_t type, int32_t count) {
    return static_cast<VertexTextured*>(GR_Batch_AllocVertices(type, Primitive_White(), kVertexTextured, count));
}

VertexColour* Primitive_Alloc16(int32_t type, int32_t count) {
    return static_cast<VertexColour*>(GR_Batch_AllocVertices(type, nullptr, kVertexColour, count));
}

void Primitive_Put24(VertexTextured& v, float x, float y, uint32_t colour) {
    v = VertexTextured{0.0f, 0.0f, colour, x, y, GR_GetDrawDepth()};
}

void Primitive_Put16(VertexColour& v, float x, float y, uint32_t colour) {
    v = VertexColour{x, y, GR_GetDrawDepth(), colour};
}

// A whole-number coordinate gets the small nudge that keeps the far edge's pixels lit.
float Primitive_Nudge(float value) { return value == std::floor(value) ? value + kRectangleNudge : value; }

struct PrimitiveBox {
    float x1, y1, x2, y2;
};
// Corners ordered so that the first is the smaller, the larger nudged.
PrimitiveBox Primitive_OrderBox(float x1, float y1, float x2, float y2) {
    PrimitiveBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    box.x2 = Primitive_Nudge(box.x2);
    box.y2 = Primitive_Nudge(box.y2);
    return box;
}

// The tables hold the start-up precision before anything is drawn.
const bool g_circleTablesBuilt = (Primitive_BuildCircleTables(), true);

}  // namespace

void GR_SetCirclePrecision(int32_t precision) {
    precision = std::clamp(precision, 4, 64);
    g_circlePrecision = precision - precision % 4;
    Primitive_BuildCircleTables();
}

int32_t GR_GetCirclePrecision() { return g_circlePrecision; }

void GR_InitCirclePrecision() { GR_SetCirclePrecision(24); }

// The built-in image block is made and registered when a texture is first made from it
// (BuiltinImage_CreateTexture): its pictures take a noticeable time to encode, and most runs
// never draw them.
void Startup_RegisterBuiltinImages() { GR_InitCirclePrecision(); }

// ------------------------------------------------------------------------------------------------
// Points and lines.

void GR_Draw_Point(float x, float y) { GR_Draw_PointColour(x, y, GR_Draw_GetColour()); }

void GR_Draw_PointColour(float x, float y, uint32_t colour) {
    VertexTextured* v = Primitive_Alloc24(kPrimPointList, 1);
    if (v == nullptr) return;
    Primitive_Put24(v[0], x + kPrimitivePixelOffsetX, y + kPrimitivePixelOffsetY, Primitive_WithDrawAlpha(colour));
}

void GR_Draw_Line(float x1, float y1, float x2, float y2) {
    const uint32_t colour = GR_Draw_GetColour();
    GR_Draw_LineColour(x1, y1, x2, y2, colour, colour);
}

void GR_Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2) {
    VertexTextured* v = Primitive_Alloc24(kPrimLineList, 2);
    if (v == nullptr) return;
    Primitive_Put24(v[0], x1 + kPrimitivePixelOffsetX, y1 + kPrimitivePixelOffsetY, Primitive_WithDrawAlpha(colour1));
    Primitive_Put24(v[1], x2 + kPrimitivePixelOffsetX, y2 + kPrimitivePixelOffsetY, Primitive_WithDrawAlpha(colour2));
}

void GR_Draw_LineWidth(float x1, float y1, float x2, float y2, float width) {
    const uint32_t colour = GR_Draw_GetColour();
    GR_Draw_LineWidthColour(x1, y1, x2, y2, width, colour, colour);
}

void GR_Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2) {
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (!(length > 0.0f)) return;
    const float half = width / 2.0f;
    const float nx = half * (y2 - y1) / length, ny = half * (x2 - x1) / length;
    const float ax = x1 + kPrimitivePixelOffsetX, ay = y1 + kPrimitivePixelOffsetY;
    const float bx = x2 + kPrimitivePixelOffsetX, by = y2 + kPrimitivePixelOffsetY;
    VertexColour* v = Primitive_Alloc16(kPrimTriangleFan, 4);
    if (v == nullptr) return;
    const uint32_t first = Primitive_WithDrawAlpha(colour1), second = Primitive_WithDrawAlpha(colour2);
    Primitive_Put16(v[0], ax - nx, ay + ny, first);
    Primitive_Put16(v[1], bx - nx, by + ny, second);
    Primitive_Put16(v[2], bx + nx, by - ny, second);
    Primitive_Put16(v[3], ax + nx, ay - ny, first);
}

void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size) {
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (!(length > 0.0f)) return;
    GR_Draw_Line(x1, y1, x2, y2);
    const float e = std::min(size, length);
    const float a = (x2 - x1) * e / length, b = (y2 - y1) * e / length;
    const uint32_t colour = GR_Draw_GetColour();
    VertexTextured* v = Primitive_Alloc24(kPrimTriangleList, 3);
    if (v == nullptr) return;
    const float ox = kPrimitivePixelOffsetX, oy = kPrimitivePixelOffsetY;
    Primitive_Put24(v[0], x2 - a - b / 3 + ox, y2 - b + a / 3 + oy, colour);
    Primitive_Put24(v[1], x2 + ox, y2 + oy, colour);
    Primitive_Put24(v[2], x2 - a + b / 3 + ox, y2 - b - a / 3 + oy, colour);
}

// ------------------------------------------------------------------------------------------------
// Rectangles.

void Draw_RectangleColoured(float x1, float y1, float x2, float y2, bool outline) {
    const uint32_t colour = GR_Draw_GetColour();
    GR_Draw_RectangleColours(x1, y1, x2, y2, colour, colour, colour, colour, outline);
}

void GR_Draw_RectangleColours(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                              uint32_t c4, bool outline) {
    const PrimitiveBox box = Primitive_OrderBox(x1, y1, x2 + kPrimitivePixelOffsetX, y2 + kPrimitivePixelOffsetY);
    const uint32_t colours[4] = {Primitive_WithDrawAlpha(c1), Primitive_WithDrawAlpha(c2), Primitive_WithDrawAlpha(c3),
                                 Primitive_WithDrawAlpha(c4)};
    const float xs[5] = {box.x1, box.x2, box.x2, box.x1, box.x1}, ys[5] = {box.y1, box.y1, box.y2, box.y2, box.y1};
    VertexTextured* v = Primitive_Alloc24(outline ? kPrimLineStrip : kPrimTriangleFan, 5);
    if (v == nullptr) return;
    for (int i = 0; i < 5; ++i) Primitive_Put24(v[i], xs[i], ys[i], colours[i % 4]);
    if (!outline) return;
    // The corner pixels a line strip can miss are lit by points.
    VertexTextured* corners = Primitive_Alloc24(kPrimPointList, 4);
    if (corners == nullptr) return;
    for (int i = 0; i < 4; ++i) Primitive_Put24(corners[i], xs[i], ys[i], colours[i]);
}

void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float xradius, float yradius, bool outline) {
    const uint32_t colour = GR_Draw_GetColour();
    GR_Draw_RoundRectColour(x1, y1, x2, y2, xradius, yradius, colour, colour, outline);
}

void GR_Draw_RoundRectColour(float x1, float y1, float x2, float y2, float xradius, float yradius, uint32_t centre,
                             uint32_t edge, bool outline) {
    const PrimitiveBox box = Primitive_OrderBox(x1, y1, x2, y2);
    GR_Draw_RoundRectColours(box.x1, box.y1, box.x2, box.y2, xradius, yradius, centre, edge, outline);
}

void GR_Draw_RoundRectColours(float x1, float y1, float x2, float y2, float xradius, float yradius, uint32_t centre,
                              uint32_t edge, bool outline) {
    const float width = std::fabs(x2 - x1), height = std::fabs(y2 - y1);
    const float cx = (x1 + x2) / 2 + kPrimitivePixelOffsetX, cy = (y1 + y2) / 2 + kPrimitivePixelOffsetY;
    const float dx = std::min(xradius, width), dy = std::min(yradius, height);
    const float right = cx + (width - dx) / 2, left = cx - (width - dx) / 2;
    const float bottom = cy + (height - dy) / 2, top = cy - (height - dy) / 2;
    const int32_t p = g_circlePrecision, quarter = p / 4;
    const int32_t count = p + 6;
    VertexTextured* v = Primitive_Alloc24(outline ? kPrimLineStrip : kPrimTriangleFan, count);
    if (v == nullptr) return;
    const uint32_t centreColour = Primitive_WithDrawAlpha(centre), edgeColour = Primitive_WithDrawAlpha(edge);
    const float arcX[4] = {right, left, left, right}, arcY[4] = {bottom, bottom, top, top};
    int32_t at = 1;
    for (int32_t arc = 0; arc < 4; ++arc) {
        for (int32_t i = arc * quarter; i <= (arc + 1) * quarter; ++i) {
            Primitive_Put24(v[at++], arcX[arc] + g_circleCos[i] * dx / 2, arcY[arc] + g_circleSin[i] * dy / 2, edgeColour);
        }
    }
    v[at] = v[1];
    if (outline) {
        v[0] = v[1];
    } else {
        Primitive_Put24(v[0], cx, cy, centreColour);
    }
}

// ------------------------------------------------------------------------------------------------
// Ellipses, triangles, buttons and bars.

void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
    const uint32_t colour = GR_Draw_GetColour();
    GR_Draw_EllipseColours(x1, y1, x2, y2, colour, colour, outline);
}

void GR_Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline) {
    GR_Draw_EllipseColours(x1, y1, x2, y2, centre, edge, outline);
}

void GR_Draw_Circle(float x, float y, float r, bool outline) { GR_Draw_Ellipse(x - r, y - r, x + r, y + r, outline); }

void GR_Draw_CircleColour(float x, float y, float r, uint32_t centre, uint32_t edge, bool outline) {
    GR_Draw_EllipseColours(x - r, y - r, x + r, y + r, centre, edge, outline);
}

void GR_Draw_EllipseColours(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline) {
    const float cx = (x1 + x2) / 2 + kPrimitivePixelOffsetX, cy = (y1 + y2) / 2 + kPrimitivePixelOffsetY;
    const float rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    const int32_t p = g_circlePrecision;
    const uint32_t centreColour = Primitive_WithDrawAlpha(centre), edgeColour = Primitive_WithDrawAlpha(edge);
    if (outline) {
        VertexColour* v = Primitive_Alloc16(kPrimLineStrip, p + 1);
        if (v == nullptr) return;
        for (int32_t i = 0; i <= p; ++i) Primitive_Put16(v[i], cx + g_circleCos[i] * rx, cy + g_circleSin[i] * ry, edgeColour);
        return;
    }
    VertexColour* v = Primitive_Alloc16(kPrimTriangleList, p * 3);
    if (v == nullptr) return;
    for (int32_t i = 0; i < p; ++i) {
        Primitive_Put16(v[i * 3], cx, cy, centreColour);
        Primitive_Put16(v[i * 3 + 1], cx + g_circleCos[i] * rx, cy + g_circleSin[i] * ry, edgeColour);
        Primitive_Put16(v[i * 3 + 2], cx + g_circleCos[i + 1] * rx, cy + g_circleSin[i + 1] * ry, edgeColour);
    }
}

void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
    const uint32_t colour = GR_Draw_GetColour();
    GR_Draw_TriangleColour(x1, y1, x2, y2, x3, y3, colour, colour, colour, outline);
}

void GR_Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                            uint32_t c3, bool outline) {
    const float ox = kPrimitivePixelOffsetX, oy = kPrimitivePixelOffsetY;
    const float xs[4] = {x1 + ox, x2 + ox, x3 + ox, x1 + ox}, ys[4] = {y1 + oy, y2 + oy, y3 + oy, y1 + oy};
    const uint32_t colours[4] = {Primitive_WithDrawAlpha(c1), Primitive_WithDrawAlpha(c2), Primitive_WithDrawAlpha(c3),
                                 Primitive_WithDrawAlpha(c1)};
    const int32_t count = outline ? 4 : 3;
    VertexTextured* v = Primitive_Alloc24(outline ? kPrimLineStrip : kPrimTriangleList, count);
    if (v == nullptr) return;
    for (int32_t i = 0; i < count; ++i) Primitive_Put24(v[i], xs[i], ys[i], colours[i]);
}

void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up) {
    const uint32_t white = Primitive_WithDrawAlpha(0xFFFFFFu), grey = Primitive_WithDrawAlpha(kButtonGrey);
    const uint32_t first = up ? white : grey, second = up ? grey : white;
    VertexTextured* v = Primitive_Alloc24(kPrimTriangleList, 6);
    if (v != nullptr) {
        const float ox = kPrimitivePixelOffsetX, oy = kPrimitivePixelOffsetY;
        Primitive_Put24(v[0], x1 + ox, y1 + oy, first);
        Primitive_Put24(v[1], x2 + ox, y1 + oy, first);
        Primitive_Put24(v[2], x1 + ox, y2 + oy, first);
        Primitive_Put24(v[3], x1 + ox, y2 + oy, second);
        Primitive_Put24(v[4], x2 + ox, y1 + oy, second);
        Primitive_Put24(v[5], x2 + ox, y2 + oy, second);
    }
    Draw_RectangleColoured(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false);
}

void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t backColour, uint32_t minColour,
                       uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder) {
    constexpr uint32_t kBlack = 0;
    if (showBack) {
        GR_Draw_RectangleColours(x1, y1, x2, y2, backColour, backColour, backColour, backColour, false);
        if (showBorder) GR_Draw_RectangleColours(x1, y1, x2, y2, kBlack, kBlack, kBlack, kBlack, true);
    }
    amount = std::clamp(amount, 0.0f, 100.0f);
    if (!(amount > 0.0f)) return;
    const float part = amount / 100.0f;
    switch (direction) {
        case 1: x1 = x2 - (x2 - x1) * part; break;
        case 2: y2 = y1 + (y2 - y1) * part; break;
        case 3: y1 = y2 - (y2 - y1) * part; break;
        default: x2 = x1 + (x2 - x1) * part; break;
    }
    const uint32_t colour = amount <= 50.0f ? Colour_Blend(minColour, midColour, amount / 50.0f)
                                            : Colour_Blend(midColour, maxColour, (amount - 50.0f) / 50.0f);
    GR_Draw_RectangleColours(x1, y1, x2, y2, colour, colour, colour, colour, false);
    if (showBorder) GR_Draw_RectangleColours(x1, y1, x2, y2, kBlack, kBlack, kBlack, kBlack, true);
}

void GR_Draw_ClearAlpha(uint32_t colour, float alpha) {
    GR_Draw_Clear((colour & 0xFFFFFFu) | Colour_AlphaByte(alpha) << 24);
}

// ------------------------------------------------------------------------------------------------
// The primitive builder.

void GR_Primitive_Begin(int32_t type, intptr_t texture) {
    g_builder.count = 0;
    g_builder.type = type;
    g_builder.textureId = -1;
    g_builder.entry = nullptr;
    if (texture == -1) return;
    if (texture >= 0 && texture < kTextureRefFirstEntry && GR_Texture_Exists(int32_t(texture))) {
        g_builder.textureId = int32_t(texture);
        return;
    }
    const TexturePageEntry* entry = TextureRef_ToEntry(texture);
    const TextureEntry* page = entry != nullptr ? GR_Texture_GetEntry(entry->textureId) : nullptr;
    if (page == nullptr) {
        Code_Error("Illegal texture supplied.");
        return;
    }
    g_builder.textureId = entry->textureId;
    g_builder.entry = entry;
    g_builder.pageWidth = page->width > 0 ? float(page->width) : 1.0f;
    g_builder.pageHeight = page->height > 0 ? float(page->height) : 1.0f;
}

namespace {

void Primitive_Append(float x, float y, float u, float v, uint32_t colour) {
    if (g_builder.count >= kPrimitiveBuilderVertices) return;
    if (g_builder.entry != nullptr) {
        const TexturePageEntry* e = g_builder.entry;
        u = (float(e->x) + u * float(e->cropWidth)) / g_builder.pageWidth;
        v = (float(e->y) + v * float(e->cropHeight)) / g_builder.pageHeight;
    }
    g_builder.vertices[g_builder.count++] = VertexTextured{u, v, colour, x, y, GR_GetDrawDepth()};
}

// The vertices that make whole primitives of the type, and how many primitives they are.
int32_t Primitive_WholeVertices(int32_t type, int32_t count, int32_t* primitives) {
    switch (type) {
        case kPrimPointList: *primitives = count; return count;
        case kPrimLineList: *primitives = count / 2; return *primitives * 2;
        case kPrimLineStrip: *primitives = count - 1; return count;
        case kPrimTriangleList: *primitives = count / 3; return *primitives * 3;
        case kPrimTriangleStrip:
        case kPrimTriangleFan: *primitives = count - 2; return count;
        default: *primitives = 0; return 0;
    }
}

}  // namespace

void GR_Primitive_Vertex(float x, float y) { Primitive_Append(x, y, 0, 0, GR_Draw_GetColour()); }

void GR_Primitive_VertexColour(float x, float y, uint32_t colour, float alpha) {
    Primitive_Append(x, y, 0, 0, Colour_WithAlpha(colour, alpha));
}

void GR_Primitive_VertexTexture(float x, float y, float u, float v) { Primitive_Append(x, y, u, v, GR_Draw_GetColour()); }

void GR_Primitive_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha) {
    Primitive_Append(x, y, u, v, Colour_WithAlpha(colour, alpha));
}

void GR_Primitive_End() {
    int32_t primitives = 0;
    const int32_t vertices = Primitive_WholeVertices(g_builder.type, g_builder.count, &primitives);
    if (primitives <= 0) return;
    DeviceTexture* texture = GR_Texture_GetHandle(g_builder.textureId);
    void* room = GR_Batch_AllocVertices(g_builder.type, texture, kVertexTextured, vertices);
    if (room != nullptr) std::memcpy(room, g_builder.vertices, sizeof(VertexTextured) * size_t(vertices));
}

int32_t GR_Primitive_Count() { return g_builder.count; }
