// An instance's body in the room's physics world, built from its object's physics settings:
// the object's shape points scaled by the image scales and the world's pixels-to-metres factor.
#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Class.h"
#include "Files/Physics/Physics_Fixture.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"

namespace {

constexpr int32_t kShapeCircle = 0;
constexpr int32_t kShapeBox = 1;
constexpr int32_t kShapePolygon = 2;

const char* NameOf(const CObjectTS* object) {
    return object->m_name != nullptr ? object->m_name : "<undefined>";
}

// A circle's first point is its centre relative to the instance (the body offset) and its
// second point's x is its radius. Runtime errors that return (errors suppressed) leave the
// values at hand: unequal scales fall back to 1.
void BuildCircle(CPhysicsFixture* fixture, const CObjectTS* object, const CInstance* instance,
                 float k, float* offsetX, float* offsetY) {
    const float* points = object->m_physicsShapePoints;
    const bool enoughPoints = object->m_physicsShapePointCount >= 2;
    if (!enoughPoints) Code_Error("Corrupt shape data for %s\n", NameOf(object));
    float s = instance->m_imageXScale;
    if (!(std::fabs(instance->m_imageXScale - instance->m_imageYScale) < 1e-4f)) {
        Code_Error("Image scale for physics object using circle collision should not vary across "
                   "axes: %s\n",
                   NameOf(object));
        s = 1.0f;
    }
    // With a single stored point the radius has no value to take: the circle stays empty.
    const float radius = enoughPoints ? points[2] * k * s : 0.0f;
    fixture->SetCircleShape(radius);
    *offsetX = -points[0] * s;
    *offsetY = -points[1] * s;
}

// A mirrored instance (one negative scale) adds its points in reverse so that the polygon keeps
// its winding.
void BuildPolygon(CPhysicsFixture* fixture, const CObjectTS* object, const CInstance* instance,
                  float k) {
    fixture->SetPolygonShape();
    const int32_t count = object->m_physicsShapePointCount;
    const float* points = object->m_physicsShapePoints;
    const bool reverse = instance->m_imageXScale * instance->m_imageYScale < 0.0f;
    for (int32_t n = 0; n < count; ++n) {
        const int32_t i = reverse ? count - 1 - n : n;
        fixture->AddPoint(points[2 * i] * k * instance->m_imageXScale,
                          points[2 * i + 1] * k * instance->m_imageYScale);
    }
}

}  // namespace

void CInstance::CreatePhysicsFixture(CRoom* room) {
    const CObjectTS* object = m_object;
    if (object == nullptr || !object->m_usesPhysics || !Sprite_Exists(m_spriteIndex)) return;
    if (room == nullptr || room->m_physicsWorld == nullptr) return;
    CPhysicsWorld* world = room->m_physicsWorld;
    const float k = world->m_pixelsToMetres;
    if (object->m_physicsShapePointCount <= 0 || object->m_physicsShapePoints == nullptr) {
        Console_Debug().Output("Physics data with no vertices found, ignoring\n");
        return;
    }

    CPhysicsFixture* fixture = PhysicsFixture_Create();
    const int32_t fixtureId = fixture->m_id;
    // The temporary fixture is deleted also when a runtime error passes through.
    struct DeleteOnExit {
        int32_t id;
        ~DeleteOnExit() { PhysicsFixture_Delete(id); }
    } deleteOnExit{fixtureId};

    float offsetX = 0.0f;
    float offsetY = 0.0f;
    switch (object->m_physicsShape) {
        case kShapeCircle: BuildCircle(fixture, object, this, k, &offsetX, &offsetY); break;
        case kShapeBox:
        case kShapePolygon: BuildPolygon(fixture, object, this, k); break;
        default: break;
    }

    fixture->m_linearDamping = object->m_physicsLinearDamping;
    fixture->m_angularDamping = object->m_physicsAngularDamping;
    fixture->m_definition.isSensor = object->m_physicsSensor;
    fixture->m_definition.filter.groupIndex = static_cast<int16_t>(object->m_physicsGroup);
    fixture->m_definition.density = object->m_physicsDensity;
    fixture->m_definition.restitution = object->m_physicsRestitution;
    fixture->m_definition.friction = object->m_physicsFriction;
    fixture->m_awake = object->m_physicsAwake;
    if (object->m_physicsKinematic) fixture->m_kinematic = true;

    world->BindFixture(fixture, this, offsetX, offsetY, true);
}

void CInstance::RecreatePhysics(CRoom* room) {
    if (m_physicsBody != nullptr) {
        if (room != nullptr && room->m_physicsWorld != nullptr) {
            room->m_physicsWorld->DestroyBody(m_physicsBody);
        } else {
            delete m_physicsBody;
        }
        m_physicsBody = nullptr;
    }
    if (m_object != nullptr && m_object->m_usesPhysics) CreatePhysicsFixture(room);
}
