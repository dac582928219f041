// The particle engine: particle types (how a particle looks and moves), particle systems (the
// live particles and their emitters) and emitters (regions that make particles in bursts or
// every step). Types and systems live in two process-wide tables whose free slots are reused;
// in layer-format games a system is drawn as a particle element of a room layer.
//
// The per-step update, the drawing and the shape textures are in Particle_Update.cpp and
// Particle_Draw.cpp; the builtins in Particle_Builtins.cpp; the ready-made effects in
// Particle_Effects.cpp.
#pragma once

#include <cstdint>
#include <vector>

// Particle shapes 0-13, distributions and emitter region shapes.
constexpr int32_t kParticleShapeCount = 14;
constexpr int32_t PT_SHAPE_PIXEL = 0;
constexpr int32_t PT_SHAPE_LINE = 3;
constexpr int32_t PT_SHAPE_STAR = 4;
constexpr int32_t PT_SHAPE_RING = 6;
constexpr int32_t PT_SHAPE_FLARE = 8;
constexpr int32_t PT_SHAPE_SPARK = 9;
constexpr int32_t PT_SHAPE_EXPLOSION = 10;
constexpr int32_t PT_SHAPE_CLOUD = 11;
constexpr int32_t PT_SHAPE_SNOW = 13;
constexpr int32_t PS_DISTR_LINEAR = 0;
constexpr int32_t PS_DISTR_GAUSSIAN = 1;
constexpr int32_t PS_DISTR_INVGAUSSIAN = 2;
constexpr int32_t PS_SHAPE_RECTANGLE = 0;
constexpr int32_t PS_SHAPE_ELLIPSE = 1;
constexpr int32_t PS_SHAPE_DIAMOND = 2;
constexpr int32_t PS_SHAPE_LINE = 3;

// Colour modes of a type.
constexpr int32_t PARTICLE_COLOUR_ONE = 0;
constexpr int32_t PARTICLE_COLOUR_TWO = 1;
constexpr int32_t PARTICLE_COLOUR_THREE = 2;
constexpr int32_t PARTICLE_COLOUR_RGB = 3;
constexpr int32_t PARTICLE_COLOUR_HSV = 4;
constexpr int32_t PARTICLE_COLOUR_MIX = 5;

struct ParticleType {
    int32_t sprite = -1;  // -1: the shape
    bool animate = true;
    bool stretch = false;
    bool randomImage = false;
    int32_t shape = 0;
    float sizeMin = 1, sizeMax = 1, sizeIncrement = 0, sizeWiggle = 0;
    float xscale = 1, yscale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0;
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0, speedMax = 0, speedIncrement = 0, speedWiggle = 0;
    float directionMin = 0, directionMax = 0, directionIncrement = 0, directionWiggle = 0;
    float gravityAmount = 0, gravityDirection = 270;
    float angleMin = 0, angleMax = 0, angleIncrement = 0, angleWiggle = 0;
    bool angleRelative = false;
    int32_t colourMode = 0;
    int32_t colour[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alpha1 = 1, alpha2 = 1, alpha3 = 1;
    bool additive = false;
};

struct Particle {
    bool alive = false;
    int32_t type = 0;
    int32_t age = 0;
    int32_t lifetime = 0;
    float x = 0, y = 0, xprevious = 0, yprevious = 0;
    float speed = 0, direction = 0, angle = 0;
    uint32_t colour = 0;
    float alpha = 0;
    float size = 0;
    int32_t startImage = 0;
    int32_t wigglePhase = 0;  // 0-99,999
};

struct ParticleEmitter {
    bool inUse = false;
    int32_t streamNumber = 0;  // 0: no stream
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int32_t distribution = 0;
    int32_t shape = 0;
    int32_t streamType = 0;
};

struct ParticleSystem {
    std::vector<Particle*> particles;  // capacity = size(); records past count are kept for reuse
    int32_t count = 0;
    std::vector<ParticleEmitter*> emitters;
    bool oldestFirst = true;
    float depth = 0;
    float x = 0, y = 0;  // offset applied when drawing
    bool autoUpdate = true;
    bool autoDraw = true;
    int32_t elementId = -1;  // the layer element that draws it (layer-format games)
    bool destroyAtRoomEnd = false;
};

// ---- Types ----
int32_t ParticleType_Create();
void ParticleType_Destroy(int32_t index);
bool ParticleType_Exists(int32_t index);
ParticleType* ParticleType_Get(int32_t index);  // null for a free or missing slot
// Every field to its start value except the additive flag and colour parameters 4-6.
void ParticleType_Clear(int32_t index);
void ParticleType_SetShape(int32_t index, int32_t shape);
void ParticleType_SetSprite(int32_t index, int32_t sprite, bool animate, bool stretch, bool randomImage);
void ParticleType_SetSize(int32_t index, float min, float max, float increment, float wiggle);
void ParticleType_SetScale(int32_t index, float xscale, float yscale);
void ParticleType_SetLife(int32_t index, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t index, int32_t number, int32_t type);
void ParticleType_SetDeath(int32_t index, int32_t number, int32_t type);
void ParticleType_SetSpeed(int32_t index, float min, float max, float increment, float wiggle);
void ParticleType_SetDirection(int32_t index, float min, float max, float increment, float wiggle);
void ParticleType_SetOrientation(int32_t index, float min, float max, float increment, float wiggle, bool relative);
void ParticleType_SetGravity(int32_t index, float amount, float direction);
void ParticleType_SetColour1(int32_t index, int32_t colour);
void ParticleType_SetColour2(int32_t index, int32_t colour1, int32_t colour2);
void ParticleType_SetColour3(int32_t index, int32_t colour1, int32_t colour2, int32_t colour3);
void ParticleType_SetColourMix(int32_t index, int32_t colour1, int32_t colour2);
void ParticleType_SetColourRGB(int32_t index, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                               int32_t bmax);
void ParticleType_SetColourHSV(int32_t index, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                               int32_t vmax);
void ParticleType_SetAlpha1(int32_t index, float alpha);
void ParticleType_SetAlpha2(int32_t index, float alpha1, float alpha2);
void ParticleType_SetAlpha3(int32_t index, float alpha1, float alpha2, float alpha3);
void ParticleType_SetBlend(int32_t index, bool additive);
void ParticleType_DestroyAll();
int32_t ParticleType_CountLive();

// ---- Systems ----
// Layer id or -1 for an automatic layer at depth 0; keep: survives room ends. -1 on failure.
int32_t ParticleSystem_Create(int32_t layerId, bool keep);
void ParticleSystem_Destroy(int32_t index);
void ParticleSystem_DestroyAll();
bool ParticleSystem_Exists(int32_t index);
ParticleSystem* ParticleSystem_Get(int32_t index);
void ParticleSystem_Reset(int32_t index, bool rebind);
void ParticleSystem_SetDepth(int32_t index, float depth);
void ParticleSystem_SetPosition(int32_t index, float x, float y);
void ParticleSystem_SetDrawOrder(int32_t index, bool oldestFirst);
void ParticleSystem_SetAutoUpdate(int32_t index, bool on);
void ParticleSystem_SetAutoDraw(int32_t index, bool on);
void ParticleSystem_SetLayer(int32_t index, int32_t layerId);
int32_t ParticleSystem_GetLayer(int32_t index);
void ParticleSystem_ReattachAtDepth(int32_t index);
void ParticleSystem_RoomEnd();
void ParticleSystem_RoomStart();
int32_t ParticleSystem_CountLive();
// Table length, for passes over every slot.
int32_t ParticleSystem_TableLength();

// ---- Particles ----
// A new particle's colour: colour 1, or a random one in the RGB, HSV and mix modes.
uint32_t Particle_StartColour(const ParticleType& type);
void ParticleSystem_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t number);
void ParticleSystem_CreateParticlesColour(int32_t system, float x, float y, int32_t type, int32_t colour,
                                          int32_t number);
void ParticleSystem_ClearParticles(int32_t system);
int32_t ParticleSystem_Count(int32_t system);

// ---- Emitters ----
int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution);
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number);
int32_t ParticleEmitter_CountLive();
float Particle_Distribute(float min, float max, int32_t distribution);

// ---- Update and drawing (Particle_Update.cpp, Particle_Draw.cpp) ----
void ParticleSystem_Update(int32_t system);
void ParticleSystem_UpdateAll();
void ParticleSystem_Draw(int32_t system);
void ParticleSystem_DrawIfAutomatic(int32_t system);
// The legacy depth walk: depths of systems with automatic drawing.
constexpr float kParticleNoDepth = -1000000000.0f;
float ParticleSystem_MaxDepth();
float ParticleSystem_NextDepthBelow(float depth);
void ParticleSystem_DrawAtDepth(float depth);
void Particles_CreateTextures();
void Particles_FindShapeTextures();
// Frees every type and system; the shape textures stay.
void Particles_FreeAll();
// Particles_FreeAll and the shape textures.
void Particles_Shutdown();

// Plugs the particle routines into the frame step, the room switch, the pending changes and
// the debug report.
void Particles_Install();
