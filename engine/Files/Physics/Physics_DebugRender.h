// The physics world's debug renderer: the library draws its shapes, joints, centres of mass,
// bounding boxes and pairs through it with the engine's primitives, in room pixels (library
// coordinates / scale), with the library's colours turned into the draw colour.
#pragma once

#include <cstdint>

#include <box2d/b2_draw.h>

class CPhysicsWorld;

// A library colour as the engine's 0xBBGGRR word: each component as (int)(c x 256), at most
// 255 (and at least 0).
uint32_t PhysicsDebug_Colour(const b2Color& colour);

class CPhysicsDebugRender : public b2Draw {
  public:
    explicit CPhysicsDebugRender(CPhysicsWorld* world) : m_world(world) {}

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                         const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& transform) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

  private:
    // Library lengths to room pixels.
    float ToPixels() const;
    CPhysicsWorld* m_world;
};
