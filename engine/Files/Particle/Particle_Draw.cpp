// Drawing a particle system's particles (sprites, named shape images of the game data, or the
// engine's own 64 x 64 shape textures as raw quads in the vertex batch), the legacy rooms'
// depth helpers and the shape textures themselves.
#include <cmath>

#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Particle/Particle_Wave.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

// The texture page entries of the game data's images named after the shapes, and the engine's
// own shape textures (built-in images 1-14).
TexturePageEntry* g_particleShapeEntries[kParticleShapeCount] = {};
DeviceTexture* g_particleShapeTextures[kParticleShapeCount] = {};

constexpr const char* kParticleShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel", "pt_shape_disk",  "pt_shape_square",    "pt_shape_line",  "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere",    "pt_shape_flare", "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"};

constexpr float kParticleHalfSide = 32.0f;
constexpr float kParticleDegreesToRadiansF = 3.1415927f / 180.0f;

uint32_t ParticleDraw_VertexColour(uint32_t colour, float alpha) {
    int32_t a = int32_t(alpha * 255.0f);
    a = a < 0 ? 0 : (a > 255 ? 255 : a);
    return (colour & 0xFFFFFFu) | uint32_t(a) << 24;
}

// Six vertices of the shape texture around the particle's truncated position.
void ParticleDraw_ShapeQuad(DeviceTexture* texture, float x, float y, float xscale, float yscale, float radians,
                            uint32_t colour) {
    auto* v = static_cast<VertexTextured*>(GR_Batch_AllocVertices(kPrimTriangleList, texture, kVertexTextured, 6));
    if (v == nullptr) return;
    const float x0 = float(int32_t(x)), y0 = float(int32_t(y));
    const float dx = kParticleHalfSide * xscale, dy = kParticleHalfSide * yscale;
    const float offsets[4][2] = {{-dx, -dy}, {dx, -dy}, {dx, dy}, {-dx, dy}};  // TL, TR, BR, BL
    float corners[4][2];
    if (std::fabs(radians) < 0.0001f) {
        for (int32_t i = 0; i < 4; ++i) corners[i][0] = x0 + offsets[i][0], corners[i][1] = y0 + offsets[i][1];
    } else {
        const float c = std::cos(radians), s = std::sin(radians);
        for (int32_t i = 0; i < 4; ++i) {
            corners[i][0] = x0 + offsets[i][0] * c + offsets[i][1] * s;
            corners[i][1] = y0 - offsets[i][0] * s + offsets[i][1] * c;
        }
    }
    const float z = GR_GetDrawDepth();
    const int32_t order[6] = {0, 1, 2, 2, 3, 0};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t i = order[k];
        v[k] = VertexTextured{uvs[i][0], uvs[i][1], colour, corners[i][0], corners[i][1], z};
    }
}

// Draws one particle; false when it cannot be drawn (it is then skipped).
bool ParticleDraw_One(const ParticleSystem& system, const Particle& p, const ParticleType& type, bool& additive) {
    if (p.lifetime < 1) return false;
    CSprite* sprite = type.sprite >= 0 ? Sprite_Get(type.sprite) : nullptr;
    int32_t frame = 0;
    TexturePageEntry* entry = nullptr;
    DeviceTexture* texture = nullptr;
    if (sprite != nullptr) {
        if (sprite->m_frameCount <= 0) return false;
        if (!type.animate) {
            frame = p.startImage;
        } else if (type.stretch) {
            frame = p.startImage + int32_t(int64_t(p.age) * sprite->m_frameCount / p.lifetime);
        } else {
            frame = p.startImage + p.age;
        }
    } else {
        if (type.shape < 0 || type.shape >= kParticleShapeCount) return false;
        entry = g_particleShapeEntries[type.shape];
        if (entry == nullptr) texture = g_particleShapeTextures[type.shape];
        if (entry == nullptr && texture == nullptr) return true;
    }
    float angle = p.angle + (type.angleRelative ? p.direction : 0.0f) +
                  type.angleWiggle * Particle_TriangleWave(float((p.age + 2 * p.wigglePhase) % 16) / 4.0f);
    const float size = p.size + type.sizeWiggle * Particle_TriangleWave(float((p.age + p.wigglePhase) % 16) / 4.0f);
    if (type.additive != additive) {
        GR_SetBlendMode(type.additive ? 1 : 0);
        additive = type.additive;
    }
    const float x = p.x + system.x, y = p.y + system.y;
    const float xscale = type.xscale * size, yscale = type.yscale * size;
    if (sprite != nullptr) {
        sprite->Draw(frame, x, y, xscale, yscale, angle, p.colour, p.alpha);
    } else if (entry != nullptr) {
        GR_Texture_DrawTPE(entry, kParticleHalfSide, kParticleHalfSide, x, y, xscale, yscale,
                           angle * kParticleDegreesToRadiansF, p.colour, p.alpha);
    } else {
        ParticleDraw_ShapeQuad(texture, x, y, xscale, yscale, angle * kParticleDegreesToRadiansF,
                               ParticleDraw_VertexColour(p.colour, p.alpha));
    }
    return true;
}

bool ParticleDraw_SystemInWalk(const ParticleSystem* system) { return system != nullptr && system->autoDraw; }

}  // namespace

// A particle that cannot be drawn (a life below 1, a sprite without frames, a shape outside
// 0-13) is skipped; the others are still drawn.
void ParticleSystem_Draw(int32_t systemIndex) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    if (system == nullptr) return;
    bool additive = false;
    const int32_t count = system->count;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = system->oldestFirst ? k : count - 1 - k;
        const Particle& p = *system->particles[size_t(i)];
        const ParticleType* type = ParticleType_Get(p.type);
        if (type != nullptr) ParticleDraw_One(*system, p, *type, additive);
    }
    GR_SetBlendMode(0);
}

void ParticleSystem_DrawIfAutomatic(int32_t systemIndex) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    if (system != nullptr && system->autoDraw) ParticleSystem_Draw(systemIndex);
}

float ParticleSystem_MaxDepth() {
    float best = kParticleNoDepth;
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const ParticleSystem* system = ParticleSystem_Get(i);
        if (ParticleDraw_SystemInWalk(system) && system->depth > best) best = system->depth;
    }
    return best;
}

float ParticleSystem_NextDepthBelow(float depth) {
    float best = kParticleNoDepth;
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const ParticleSystem* system = ParticleSystem_Get(i);
        if (ParticleDraw_SystemInWalk(system) && system->depth < depth && system->depth > best) best = system->depth;
    }
    return best;
}

void ParticleSystem_DrawAtDepth(float depth) {
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const ParticleSystem* system = ParticleSystem_Get(i);
        if (ParticleDraw_SystemInWalk(system) && std::fabs(system->depth - depth) < 0.01f) ParticleSystem_Draw(i);
    }
}

void Particles_CreateTextures() {
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
        if (g_particleShapeTextures[shape] != nullptr) GR_D3D_DeleteTexture(g_particleShapeTextures[shape]);
        g_particleShapeTextures[shape] = BuiltinImage_CreateTexture(shape + 1);
    }
}

void Particles_FindShapeTextures() {
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
        EmbeddedImage* image = EmbeddedImage_Find(kParticleShapeNames[shape], true);
        g_particleShapeEntries[shape] = image != nullptr ? image->entry : nullptr;
    }
}

void Particles_Shutdown() {
    Particles_FreeAll();
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
        if (g_particleShapeTextures[shape] != nullptr) GR_D3D_DeleteTexture(g_particleShapeTextures[shape]);
        g_particleShapeTextures[shape] = nullptr;
        g_particleShapeEntries[shape] = nullptr;
    }
}
