// Debug drawing of the physics world and of one body on the null graphics device: the
// primitives queued, in room pixels and in the colours asked for.
#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Primitive.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Physics/Physics_World.h"
#include "support/Graphics_TestSupport.h"

namespace {

class PhysicsDraw : public graphics_test::NullGraphicsTest {
  protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        Draw_SetColourDirect(0x112233);
        Draw_SetAlphaDirect(1.0);
        GR_Batch_Flush();
        m_world = new CPhysicsWorld(0.1f, 60);
        b2BodyDef definition;
        definition.position.Set(10.0f, 5.0f);  // (100, 50) pixels
        m_body = m_world->m_world->CreateBody(&definition);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);  // 10 x 10 pixels
        m_body->CreateFixture(&box, 0.0f);
    }
    void TearDown() override {
        delete m_world;
        NullGraphicsTest::TearDown();
    }

    struct Queued {
        int32_t type = -1;
        std::vector<float> xs, ys;
        std::vector<uint32_t> colours;
    };
    // The last `last` vertices still queued (the batch may have been sent on earlier, whenever it
    // needed more room), then the batch sent.
    static Queued Take(uint32_t last = ~0u) {
        const BatchPending pending = GR_Batch_Pending();
        Queued queued;
        queued.type = pending.type;
        const uint32_t first = pending.count > last ? pending.count - last : 0;
        for (uint32_t i = first; i < pending.count && pending.type >= 0; ++i) {
            const auto& v = static_cast<const VertexTextured*>(pending.vertices)[i];
            queued.xs.push_back(v.x), queued.ys.push_back(v.y), queued.colours.push_back(v.colour);
        }
        GR_Batch_Flush();
        return queued;
    }

    CPhysicsWorld* m_world = nullptr;
    b2Body* m_body = nullptr;
};

}  // namespace

TEST_F(PhysicsDraw, OneBodyDrawsItsPolygonOutlineInPixels) {
    CPhysicsObject object(m_body, -1, 0, 0);
    object.DrawDebug(10.0f);
    const Queued lines = Take(2);
    object.m_body = nullptr;  // the world owns the body
    // The last edge of the outline is still queued: the box's left side, 10 pixels long.
    EXPECT_EQ(lines.type, kPrimLineList);
    ASSERT_EQ(lines.xs.size(), 2u);
    EXPECT_NEAR(lines.xs[0], 95.0f, 1.0f);
    EXPECT_NEAR(lines.xs[1], 95.0f, 1.0f);
    EXPECT_NEAR(std::abs(lines.ys[0] - lines.ys[1]), 10.0f, 1e-3f);
    EXPECT_NEAR(std::min(lines.ys[0], lines.ys[1]), 45.0f, 1.0f);
    EXPECT_EQ(lines.colours[0], 0xFF112233u);
}

TEST_F(PhysicsDraw, TheWorldDrawsItsShapesInTheLibrarysColoursOnlyForTheFlagsGiven) {
    m_world->DrawDebug(16 | 32);  // oriented boxes and core shapes draw nothing
    EXPECT_EQ(Take().xs.size(), 0u);
    m_world->DrawDebug(1);
    const Queued triangles = Take(3);  // the second of the box's two filled triangles
    EXPECT_EQ(triangles.type, kPrimTriangleList);
    ASSERT_EQ(triangles.xs.size(), 3u);
    EXPECT_NEAR(*std::max_element(triangles.xs.begin(), triangles.xs.end()), 105.0f, 1.0f);
    // A static body's colour (0.5, 0.9, 0.5) as (int)(c x 256) bytes.
    EXPECT_EQ(triangles.colours[0] & 0xFFFFFFu, Colour_FromRGB(128, 230, 128));
}
