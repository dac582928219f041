// One step of a particle system: ageing with death and step particles, motion with gravity and
// the wiggles, size, colour and alpha over the life, and the emitters' streams.
#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Particle/Particle_Wave.h"
#include "Files/Support/Support_Random.h"

namespace {

constexpr double kParticleDegreesToRadians = 3.14159265358979323846 / 180.0;

// n > 0 particles of the type at the point; n < 0: one with probability 1 / -n.
void ParticleUpdate_Spawn(int32_t systemIndex, float x, float y, int32_t type, int32_t number) {
    if (number > 0) {
        ParticleSystem_CreateParticles(systemIndex, x, y, type, number);
    } else if (number < 0 && int64_t(Random_Real(-double(number))) == 0) {
        ParticleSystem_CreateParticles(systemIndex, x, y, type, 1);
    }
}

// Ages every particle; those that reach their life die and make their death particles, the others
// make their step particles. Particles made during this pass age with the others but spawn
// nothing before the next update, so a type that makes more of itself on death cannot keep the
// pass going for ever.
void ParticleUpdate_AgeAndSpawn(ParticleSystem* system, int32_t systemIndex) {
    const int32_t existing = system->count;
    for (int32_t i = 0; i < system->count; ++i) {
        Particle* p = system->particles[size_t(i)];
        p->age += 1;
        if (i >= existing) continue;
        const ParticleType* type = ParticleType_Get(p->type);
        if (p->age >= p->lifetime) {
            p->alive = false;
            if (type != nullptr && type->deathNumber != 0) {
                ParticleUpdate_Spawn(systemIndex, p->x, p->y, type->deathType, type->deathNumber);
            }
        }
        // The spawn may have grown the array: read the record again.
        p = system->particles[size_t(i)];
        type = ParticleType_Get(p->type);
        if (!p->alive || type == nullptr || type->stepNumber == 0) continue;
        if (type->stepType == p->type) {
            Code_Error("Error: a particle cannot spawn another of the same type");
            continue;
        }
        ParticleUpdate_Spawn(systemIndex, p->x, p->y, type->stepType, type->stepNumber);
    }
    // Pack the live particles to the front; the array keeps its records.
    int32_t live = 0;
    for (int32_t i = 0; i < system->count; ++i) {
        Particle* p = system->particles[size_t(i)];
        if (!p->alive) continue;
        if (live != i) *system->particles[size_t(live)] = *p;
        ++live;
    }
    system->count = live;
}

void ParticleUpdate_Move(Particle& p, const ParticleType& type) {
    p.xprevious = p.x;
    p.yprevious = p.y;
    p.speed += type.speedIncrement;
    if (p.speed < 0) p.speed = 0;
    p.direction += type.directionIncrement;
    p.angle += type.angleIncrement;
    if (type.gravityAmount != 0) {
        const double d = double(p.direction) * kParticleDegreesToRadians;
        const double g = double(type.gravityDirection) * kParticleDegreesToRadians;
        const double vx = std::cos(d) * p.speed + std::cos(g) * type.gravityAmount;
        const double vy = -std::sin(d) * p.speed - std::sin(g) * type.gravityAmount;
        if (vx == 0 && vy == 0) {
            p.speed = 0;
        } else {
            p.speed = float(std::sqrt(vx * vx + vy * vy));
            double direction;
            if (vx == 0) {
                direction = vy > 0 ? 270.0 : 90.0;
            } else {
                direction = -std::atan2(vy, vx) / kParticleDegreesToRadians;
                while (direction < 0) direction += 360.0;
                while (direction >= 360.0) direction -= 360.0;
            }
            p.direction = float(direction);
        }
    }
    const float tD = float((p.age + 3 * p.wigglePhase) % 24) / 6.0f;
    const float tS = float((p.age + 4 * p.wigglePhase) % 20) / 5.0f;
    const double direction = (double(type.directionWiggle) * Particle_TriangleWave(tD) + p.direction) *
                             kParticleDegreesToRadians;
    const double speed = double(type.speedWiggle) * Particle_TriangleWave(tS) + p.speed;
    p.x += float(std::cos(direction) * speed);
    p.y -= float(std::sin(direction) * speed);
}

void ParticleUpdate_Appearance(Particle& p, const ParticleType& type) {
    p.size += type.sizeIncrement;
    if (p.size < 0) p.size = 0;
    if (p.age >= 1 && p.lifetime >= 1) {
        const float life = float(p.age) / float(p.lifetime);
        if (type.colourMode == PARTICLE_COLOUR_TWO) {
            p.colour = Colour_Blend(uint32_t(type.colour[0]), uint32_t(type.colour[1]), life < 1 ? life : 1);
        } else if (type.colourMode == PARTICLE_COLOUR_THREE) {
            const float t = 2 * life < 2 ? 2 * life : 2;
            p.colour = t < 1 ? Colour_Blend(uint32_t(type.colour[0]), uint32_t(type.colour[1]), t)
                             : Colour_Blend(uint32_t(type.colour[1]), uint32_t(type.colour[2]), t - 1);
        }
    } else {
        p.colour = Particle_StartColour(type);
    }
    if (p.lifetime >= 1) {
        const float h = 2.0f * float(p.age) / float(p.lifetime);
        p.alpha = h < 1 ? (1 - h) * type.alpha1 + h * type.alpha2 : (2 - h) * type.alpha2 + (h - 1) * type.alpha3;
    } else {
        p.alpha = type.alpha2;
    }
}

}  // namespace

void ParticleSystem_Update(int32_t systemIndex) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    if (system == nullptr) return;
    ParticleUpdate_AgeAndSpawn(system, systemIndex);
    for (int32_t i = 0; i < system->count; ++i) {
        Particle& p = *system->particles[size_t(i)];
        if (const ParticleType* type = ParticleType_Get(p.type)) ParticleUpdate_Move(p, *type);
    }
    for (int32_t i = 0; i < system->count; ++i) {
        Particle& p = *system->particles[size_t(i)];
        if (const ParticleType* type = ParticleType_Get(p.type)) ParticleUpdate_Appearance(p, *type);
    }
    for (size_t e = 0; e < system->emitters.size(); ++e) {
        const ParticleEmitter* emitter = system->emitters[e];
        if (emitter == nullptr || !emitter->inUse || emitter->streamNumber == 0) continue;
        ParticleEmitter_Burst(systemIndex, int32_t(e), emitter->streamType, emitter->streamNumber);
    }
}

void ParticleSystem_UpdateAll() {
    ProfilerMarkerScope marker(6, 11);
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        ParticleSystem* system = ParticleSystem_Get(i);
        if (system != nullptr && system->autoUpdate) ParticleSystem_Update(i);
    }
}
