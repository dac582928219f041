// The physics world's debug renderer.
#include "Files/Physics/Physics_DebugRender.h"

#include "Files/Graphics/Graphics_Colour.h"

namespace {

int32_t DebugColourByte(float component) {
    const int32_t value = static_cast<int32_t>(component * 256.0f);
    return value > 255 ? 255 : (value < 0 ? 0 : value);
}

void DebugUseColour(const b2Color& colour) {
    Draw_SetColourDirect(PhysicsDebug_Colour(colour));
}

// DrawTransform's axes: red along x, blue along y.
constexpr uint32_t kDebugAxisXColour = 0x0000FF;
constexpr uint32_t kDebugAxisYColour = 0xFF0000;

}  // namespace

uint32_t PhysicsDebug_Colour(const b2Color& colour) {
    return Colour_FromRGB(DebugColourByte(colour.r), DebugColourByte(colour.g),
                          DebugColourByte(colour.b));
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2*, int32, const b2Color& colour) {
    DebugUseColour(colour);
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2*, int32, const b2Color& colour) {
    DebugUseColour(colour);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2&, float, const b2Color& colour) {
    DebugUseColour(colour);
}

void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2&, float, const b2Vec2&,
                                          const b2Color& colour) {
    DebugUseColour(colour);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color& colour) {
    DebugUseColour(colour);
}

void CPhysicsDebugRender::DrawTransform(const b2Transform&) {
    Draw_SetColourDirect(kDebugAxisXColour);
    Draw_SetColourDirect(kDebugAxisYColour);
}

void CPhysicsDebugRender::DrawPoint(const b2Vec2&, float, const b2Color& colour) {
    DebugUseColour(colour);
}
