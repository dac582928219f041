// Fixture descriptions: ids, shapes, collected points and the values the library would reject.
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Physics_TestSupport.h"

namespace {

class PhysicsFixtures : public PhysicsRoom {};

}  // namespace

TEST_F(PhysicsFixtures, PolygonsTakeClockwisePointsAndKeepARejectedOne) {
    CPhysicsFixture* clockwise = Fixture();
    clockwise->SetPolygonShape();
    EXPECT_TRUE(clockwise->AddPoint(0, 0));
    EXPECT_TRUE(clockwise->AddPoint(1, 0));
    EXPECT_TRUE(clockwise->AddPoint(1, 1));

    CPhysicsFixture* anticlockwise = Fixture();
    anticlockwise->SetPolygonShape();
    anticlockwise->AddPoint(0, 0);
    anticlockwise->AddPoint(1, 1);
    EXPECT_EQ(ErrorOf([&] { anticlockwise->AddPoint(1, 0); }),
              "ERROR: The polygon shape for fixture " + std::to_string(anticlockwise->m_id) +
                  " is concave or ordered anti-clockwise");
    EXPECT_EQ(anticlockwise->m_pointCount, 3);  // the rejected point stays collected
    ErrorSuppressScope suppress;
    EXPECT_FALSE(anticlockwise->AddPoint(0, 1));  // so every later point fails too

    CPhysicsFixture* box = Fixture();
    box->SetPolygonShape();
    box->AddPoint(0, 0);
    box->SetBoxShape(1, 2);
    EXPECT_EQ(box->m_pointCount, 0);
    EXPECT_FALSE(box->AddPoint(3, 3));
    EXPECT_EQ(static_cast<b2PolygonShape*>(box->Shape())->m_count, 4);
}

TEST_F(PhysicsFixtures, ChainsGrowByHalfAndKeepEveryPoint) {
    CPhysicsFixture* chain = Fixture();
    chain->SetChainShape(false);
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 13; ++i) {
        EXPECT_TRUE(chain->AddPoint(static_cast<float>(i), static_cast<float>(i % 2)));
        capacities.push_back(chain->m_pointCapacity);
    }
    EXPECT_EQ(capacities[7], 8);
    EXPECT_EQ(capacities[8], 12);
    EXPECT_EQ(capacities[12], 18);
    for (int32_t i = 0; i < 13; ++i) EXPECT_EQ(chain->m_points[i].x, static_cast<float>(i));

    CInstance* ground = AddInstance(PhysicsObject(0, "oGround")->m_index);
    EXPECT_EQ(m_world->BindFixture(chain, ground, 0, 0, false), 0);
    EXPECT_EQ(
        static_cast<const b2ChainShape*>(BodyOf(ground)->GetFixtureList()->GetShape())->m_count,
        13);
}

// Each value would end the process inside the library: it is refused with a runtime error and
// the fixture (or binding) is left as it was.
TEST_F(PhysicsFixtures, ShapesTheLibraryWouldRejectAreRefused) {
    PhysicsObject(0, "oCrate");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct HostileShape {
        const char* what;
        std::function<void(CPhysicsFixture*)> shape;
        const char* message;
    };
    const HostileShape cases[] = {
        {"zero box", [](CPhysicsFixture* f) { f->SetBoxShape(0, 1); }, "half width"},
        {"negative box", [](CPhysicsFixture* f) { f->SetBoxShape(1, -1); }, "half height"},
        {"NaN radius", [nan](CPhysicsFixture* f) { f->SetCircleShape(nan); }, "radius"},
        {"NaN point",
         [nan](CPhysicsFixture* f) {
             f->SetPolygonShape();
             f->AddPoint(nan, 0);
         },
         "shape point"},
        {"infinite edge",
         [](CPhysicsFixture* f) {
             f->SetEdgeShape(0, 0, std::numeric_limits<float>::infinity(), 0);
         },
         "edge"},
    };
    for (const HostileShape& test : cases) {
        CPhysicsFixture* fixture = Fixture();
        fixture->SetCircleShape(1);
        EXPECT_NE(ErrorOf([&] { test.shape(fixture); }).find(test.message), std::string::npos)
            << test.what;
    }
    CPhysicsFixture* unchanged = Fixture();
    unchanged->SetCircleShape(1);
    ErrorOf([&] { unchanged->SetBoxShape(0, 0); });
    EXPECT_EQ(unchanged->Shape()->GetType(), b2Shape::e_circle);
}

TEST_F(PhysicsFixtures, GeometryThatWeldsAwayIsRefusedAtBinding) {
    PhysicsObject(0, "oCrate");
    struct HostileGeometry {
        const char* what;
        bool chain;
        bool loop;
        std::vector<b2Vec2> points;
        const char* message;
    };
    const HostileGeometry cases[] = {
        {"collinear polygon",
         false,
         false,
         {{0, 0}, {1, 0}, {2, 0}},
         "Too few vertices in polygon shape fixture for oCrate"},
        {"polygon welding to two points",
         false,
         false,
         {{0, 0}, {1, 0}, {1, 0.001f}},
         "Too few vertices in polygon shape fixture for oCrate"},
        {"two polygon points",
         false,
         false,
         {{0, 0}, {1, 0}},
         "Too few vertices in polygon shape fixture for oCrate"},
        {"one chain point", true, false, {{0, 0}}, "Too few vertices in chain shape fixture"},
        {"two-point loop", true, true, {{0, 0}, {1, 0}}, "Too few vertices in chain shape fixture"},
        {"chain points within the slop",
         true,
         false,
         {{0, 0}, {0.001f, 0}, {1, 0}},
         "too close together"},
    };
    for (const HostileGeometry& test : cases) {
        CPhysicsFixture* fixture = Fixture();
        if (test.chain) {
            fixture->SetChainShape(test.loop);
        } else {
            fixture->SetPolygonShape();
        }
        {
            ErrorSuppressScope suppress;
            for (const b2Vec2& p : test.points) fixture->AddPoint(p.x, p.y);
        }
        CInstance* instance = AddInstance(0);
        int32_t bound = 0;
        EXPECT_NE(ErrorOf([&] {
                      bound = m_world->BindFixture(fixture, instance, 0, 0, false);
                  }).find(test.message),
                  std::string::npos)
            << test.what;
        EXPECT_EQ(instance->m_physicsBody, nullptr) << test.what;
        ErrorSuppressScope suppress;
        EXPECT_EQ(m_world->BindFixture(fixture, instance, 0, 0, false), -1) << test.what;
        EXPECT_EQ(instance->m_physicsBody, nullptr) << test.what;
    }
    EXPECT_EQ(m_world->m_world->GetBodyCount(), 0);
}
