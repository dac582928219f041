// Debug drawing of one instance's body: its fixtures, then the joints attached to it.
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_pulley_joint.h>

#include "Files/Graphics/Graphics_Primitive.h"
#include "Files/Physics/Physics_Joint.h"
#include "Files/Physics/Physics_Object.h"

namespace {

// Half the size of the cross that marks a revolute joint, in pixels.
constexpr float kObjectDrawCross = 2.0f;

void ObjectDrawLine(const b2Vec2& a, const b2Vec2& b, float f) {
    GR_Draw_Line(a.x * f, a.y * f, b.x * f, b.y * f);
}

// A circle around the body's position (its own centre offset is not drawn), or the polygon's
// outline turned and moved with the body; edges and chains are not drawn.
void ObjectDrawFixture(const b2Body* body, const b2Fixture* fixture, float f) {
    const b2Shape* shape = fixture->GetShape();
    const b2Vec2& position = body->GetPosition();
    if (shape->GetType() == b2Shape::e_circle) {
        const float r = shape->m_radius;
        GR_Draw_Ellipse((position.x - r) * f, (position.y - r) * f, (position.x + r) * f,
                        (position.y + r) * f, true);
        return;
    }
    if (shape->GetType() != b2Shape::e_polygon) return;
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    const b2Transform& transform = body->GetTransform();
    for (int32_t i = 0; i < polygon->m_count; ++i) {
        const b2Vec2 a = b2Mul(transform, polygon->m_vertices[i]);
        const b2Vec2 b = b2Mul(transform, polygon->m_vertices[(i + 1) % polygon->m_count]);
        ObjectDrawLine(a, b, f);
    }
}

void ObjectDrawJoint(const b2Body* body, b2Joint* joint, float f) {
    const PhysicsJoint* record = PhysicsJoint_FindByJoint(joint);
    const int32_t kind = record != nullptr ? record->kind : static_cast<int32_t>(joint->GetType());
    const b2Vec2 a = joint->GetAnchorA();
    switch (kind) {
        case PHYSICS_JOINT_REVOLUTE: {
            const float x = a.x * f;
            const float y = a.y * f;
            GR_Draw_Line(x - kObjectDrawCross, y - kObjectDrawCross, x + kObjectDrawCross,
                         y + kObjectDrawCross);
            GR_Draw_Line(x - kObjectDrawCross, y + kObjectDrawCross, x + kObjectDrawCross,
                         y - kObjectDrawCross);
            break;
        }
        case PHYSICS_JOINT_PRISMATIC:
            ObjectDrawLine(a, body->GetPosition(), f);
            break;
        case PHYSICS_JOINT_DISTANCE:
            ObjectDrawLine(a, joint->GetAnchorB(), f);
            break;
        case PHYSICS_JOINT_PULLEY: {
            const auto* pulley = static_cast<const b2PulleyJoint*>(joint);
            const bool isA = joint->GetBodyA() == body;
            ObjectDrawLine(isA ? a : joint->GetAnchorB(),
                           isA ? pulley->GetGroundAnchorA() : pulley->GetGroundAnchorB(), f);
            ObjectDrawLine(pulley->GetGroundAnchorA(), pulley->GetGroundAnchorB(), f);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void CPhysicsObject::DrawDebug(float factor) const {
    for (const b2Fixture* fixture = m_body->GetFixtureList(); fixture != nullptr;
         fixture = fixture->GetNext()) {
        ObjectDrawFixture(m_body, fixture, factor);
    }
    for (b2JointEdge* edge = m_body->GetJointList(); edge != nullptr; edge = edge->next) {
        ObjectDrawJoint(m_body, edge->joint, factor);
    }
}
