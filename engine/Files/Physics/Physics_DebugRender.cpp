// The physics world's debug renderer.
#include "Files/Physics/Physics_DebugRender.h"

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Primitive.h"
#include "Files/Physics/Physics_World.h"

namespace {

int32_t DebugColourByte(float component) {
    const int32_t value = static_cast<int32_t>(component * 256.0f);
    return value > 255 ? 255 : (value < 0 ? 0 : value);
}

void DebugUseColour(const b2Color& colour) {
    Draw_SetColourDirect(PhysicsDebug_Colour(colour));
}

// DrawTransform's axes: red along x, blue along y, 0.4 metres long.
constexpr uint32_t kDebugAxisXColour = 0x0000FF;
constexpr uint32_t kDebugAxisYColour = 0xFF0000;
constexpr float kDebugAxisLength = 0.4f;

}  // namespace

uint32_t PhysicsDebug_Colour(const b2Color& colour) {
    return Colour_FromRGB(DebugColourByte(colour.r), DebugColourByte(colour.g),
                          DebugColourByte(colour.b));
}

float CPhysicsDebugRender::ToPixels() const {
    return 1.0f / m_world->m_pixelsToMetres;
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) {
    DebugUseColour(colour);
    const float f = ToPixels();
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& a = vertices[i];
        const b2Vec2& b = vertices[(i + 1) % count];
        GR_Draw_Line(a.x * f, a.y * f, b.x * f, b.y * f);
    }
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* vertices, int32 count,
                                           const b2Color& colour) {
    DebugUseColour(colour);
    const float f = ToPixels();
    for (int32 i = 1; i + 1 < count; ++i) {
        GR_Draw_Triangle(vertices[0].x * f, vertices[0].y * f, vertices[i].x * f, vertices[i].y * f,
                         vertices[i + 1].x * f, vertices[i + 1].y * f, false);
    }
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) {
    DebugUseColour(colour);
    const float f = ToPixels();
    GR_Draw_Ellipse((centre.x - radius) * f, (centre.y - radius) * f, (centre.x + radius) * f,
                    (centre.y + radius) * f, true);
}

void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&,
                                          const b2Color& colour) {
    DebugUseColour(colour);
    const float f = ToPixels();
    GR_Draw_Ellipse((centre.x - radius) * f, (centre.y - radius) * f, (centre.x + radius) * f,
                    (centre.y + radius) * f, false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
    DebugUseColour(colour);
    const float f = ToPixels();
    GR_Draw_Line(p1.x * f, p1.y * f, p2.x * f, p2.y * f);
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& transform) {
    const float f = ToPixels();
    const b2Vec2 p = transform.p;
    const b2Vec2 xAxis = p + kDebugAxisLength * b2Vec2(transform.q.c, transform.q.s);
    const b2Vec2 yAxis = p + kDebugAxisLength * b2Vec2(-transform.q.s, transform.q.c);
    Draw_SetColourDirect(kDebugAxisXColour);
    GR_Draw_Line(p.x * f, p.y * f, xAxis.x * f, xAxis.y * f);
    Draw_SetColourDirect(kDebugAxisYColour);
    GR_Draw_Line(p.x * f, p.y * f, yAxis.x * f, yAxis.y * f);
}

// Points (the library's pair markers of the broad phase) are drawn as one pixel.
void CPhysicsDebugRender::DrawPoint(const b2Vec2& p, float, const b2Color& colour) {
    DebugUseColour(colour);
    const float f = ToPixels();
    GR_Draw_Point(p.x * f, p.y * f);
}
