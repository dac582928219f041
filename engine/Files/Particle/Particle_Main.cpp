// Particle types, systems and emitters: the two tables, configuration, particle creation, the
// emitter regions' random distributions and the systems' places on room layers.
#include "Files/Particle/Particle_Main.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Particle/Particle_Effects.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Random.h"

namespace {

std::vector<ParticleType*> g_particleTypes;
std::vector<ParticleSystem*> g_particleSystems;
int32_t g_particleLiveEmitters = 0;
// One saved layer name per system slot between a room's end and the next room's start.
std::vector<std::string> g_particleSavedLayerNames;
std::vector<bool> g_particleHasSavedLayerName;

// More particles than one system may hold: a request past this creates nothing.
constexpr int64_t kParticleMaxPerSystem = int64_t{1} << 24;
constexpr int32_t kParticleArrayGrowth = 100;

template <typename T>
int32_t ParticleTable_TakeSlot(std::vector<T*>& table, T* record) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == nullptr) {
            table[i] = record;
            return int32_t(i);
        }
    }
    table.push_back(record);
    return int32_t(table.size() - 1);
}

// min + r x (max - min) with r uniform in [0, 1) when max > min, else min.
float ParticleDraw_Between(float min, float max) {
    if (!(max > min)) return min;
    return min + float(Random_Real(1.0)) * (max - min);
}

int32_t ParticleDraw_ByteBetween(int32_t min, int32_t max) {
    int32_t value = int32_t(ParticleDraw_Between(float(min), float(max)));
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

bool ParticleSystem_IsLayerGame() { return GR_IsVersion2Game(); }

CLayerParticleElement* ParticleSystem_NewElement(int32_t system) {
    CLayerParticleElement* element = Layer_NewParticleElement();
    if (element != nullptr) element->m_system = system;
    return element;
}

// A fresh element on the automatic layer at the depth of the current room; the system records
// it (or -1 when there is no room).
void ParticleSystem_AttachAtDepth(int32_t index, ParticleSystem* system, float depth) {
    CLayerParticleElement* element = ParticleSystem_NewElement(index);
    if (element == nullptr) return;
    system->elementId = Layer_AddElementAtDepth(g_RunRoom, int32_t(depth), element, true, true);
    if (system->elementId < 0) Layer_FreeElementRecord(element);
}

void ParticleSystem_RemoveElement(ParticleSystem* system) {
    if (system->elementId >= 0) Layer_RemoveElement(g_RunRoom, system->elementId, true, false);
    system->elementId = -1;
}

void ParticleSystem_FreeParticles(ParticleSystem* system) {
    for (Particle* particle : system->particles) delete particle;
    system->particles.clear();
    system->particles.shrink_to_fit();
    system->count = 0;
}

void ParticleSystem_FreeEmitters(ParticleSystem* system) {
    for (ParticleEmitter* emitter : system->emitters) delete emitter;
    system->emitters.clear();
    system->emitters.shrink_to_fit();
}

// The particle array holds at least `wanted` slots; false when that many cannot be held.
bool ParticleSystem_EnsureCapacity(ParticleSystem* system, int64_t wanted) {
    if (wanted <= int64_t(system->particles.size())) return true;
    if (wanted > kParticleMaxPerSystem) return false;
    try {
        system->particles.resize(size_t(wanted), nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Creates `number` particles at (x, y) in a system whose array already has room for them.
void ParticleSystem_MakeParticles(ParticleSystem* system, float x, float y, int32_t typeIndex, int32_t number) {
    const ParticleType& type = *g_particleTypes[size_t(typeIndex)];
    for (int32_t n = 0; n < number; ++n) {
        if (system->count >= int32_t(system->particles.size()) &&
            !ParticleSystem_EnsureCapacity(system, int64_t(system->count) + kParticleArrayGrowth)) {
            return;
        }
        Particle*& slot = system->particles[size_t(system->count)];
        delete slot;
        slot = new Particle{};
        Particle& p = *slot;
        p.alive = true;
        p.type = typeIndex;
        p.x = p.xprevious = x;
        p.y = p.yprevious = y;
        p.speed = ParticleDraw_Between(type.speedMin, type.speedMax);
        p.direction = ParticleDraw_Between(type.directionMin, type.directionMax);
        p.angle = ParticleDraw_Between(type.angleMin, type.angleMax);
        p.lifetime = int32_t(ParticleDraw_Between(float(type.lifeMin), float(type.lifeMax)));
        p.age = 0;
        p.colour = Particle_StartColour(type);
        p.alpha = type.alpha1;
        p.size = ParticleDraw_Between(type.sizeMin, type.sizeMax);
        p.startImage = type.randomImage ? Random_Below(10000) : 0;
        p.wigglePhase = Random_Below(100000);
        ++system->count;
    }
}

}  // namespace

// ---- Types ----

uint32_t Particle_StartColour(const ParticleType& type) {
    switch (type.colourMode) {
        case PARTICLE_COLOUR_RGB: {
            const int32_t r = ParticleDraw_ByteBetween(type.colour[0], type.colour[1]);
            const int32_t g = ParticleDraw_ByteBetween(type.colour[2], type.colour[3]);
            const int32_t b = ParticleDraw_ByteBetween(type.colour[4], type.colour[5]);
            return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
        }
        case PARTICLE_COLOUR_HSV: {
            const int32_t h = ParticleDraw_ByteBetween(type.colour[0], type.colour[1]);
            const int32_t s = ParticleDraw_ByteBetween(type.colour[2], type.colour[3]);
            const int32_t v = ParticleDraw_ByteBetween(type.colour[4], type.colour[5]);
            return Colour_FromHSV(HSV_Make(float(h), float(s), float(v)));
        }
        case PARTICLE_COLOUR_MIX:
            return Colour_Blend(uint32_t(type.colour[0]), uint32_t(type.colour[1]), float(Random_Real(1.0)));
        default:
            return uint32_t(type.colour[0]) & 0xFFFFFFu;
    }
}

int32_t ParticleType_Create() {
    const int32_t index = ParticleTable_TakeSlot(g_particleTypes, new ParticleType{});
    ParticleType_Clear(index);
    return index;
}

ParticleType* ParticleType_Get(int32_t index) {
    if (index < 0 || size_t(index) >= g_particleTypes.size()) return nullptr;
    return g_particleTypes[size_t(index)];
}

bool ParticleType_Exists(int32_t index) { return ParticleType_Get(index) != nullptr; }

void ParticleType_Destroy(int32_t index) {
    if (!ParticleType_Exists(index)) return;
    ParticleType_Clear(index);
    delete g_particleTypes[size_t(index)];
    g_particleTypes[size_t(index)] = nullptr;
}

void ParticleType_Clear(int32_t index) {
    ParticleType* type = ParticleType_Get(index);
    if (type == nullptr) return;
    const bool additive = type->additive;
    const int32_t kept[3] = {type->colour[3], type->colour[4], type->colour[5]};
    *type = ParticleType{};
    type->additive = additive;
    std::memcpy(&type->colour[3], kept, sizeof(kept));
}

void ParticleType_SetShape(int32_t index, int32_t shape) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->shape = shape;
        type->sprite = -1;
    }
}

void ParticleType_SetSprite(int32_t index, int32_t sprite, bool animate, bool stretch, bool randomImage) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->sprite = sprite;
        type->animate = animate;
        type->stretch = stretch;
        type->randomImage = randomImage;
    }
}

void ParticleType_SetSize(int32_t index, float min, float max, float increment, float wiggle) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->sizeMin = min, type->sizeMax = max, type->sizeIncrement = increment, type->sizeWiggle = wiggle;
    }
}

void ParticleType_SetScale(int32_t index, float xscale, float yscale) {
    if (ParticleType* type = ParticleType_Get(index)) type->xscale = xscale, type->yscale = yscale;
}

void ParticleType_SetLife(int32_t index, int32_t min, int32_t max) {
    if (ParticleType* type = ParticleType_Get(index)) type->lifeMin = min, type->lifeMax = max;
}

void ParticleType_SetStep(int32_t index, int32_t number, int32_t stepType) {
    if (ParticleType* type = ParticleType_Get(index)) type->stepNumber = number, type->stepType = stepType;
}

void ParticleType_SetDeath(int32_t index, int32_t number, int32_t deathType) {
    if (ParticleType* type = ParticleType_Get(index)) type->deathNumber = number, type->deathType = deathType;
}

void ParticleType_SetSpeed(int32_t index, float min, float max, float increment, float wiggle) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->speedMin = min, type->speedMax = max, type->speedIncrement = increment, type->speedWiggle = wiggle;
    }
}

void ParticleType_SetDirection(int32_t index, float min, float max, float increment, float wiggle) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->directionMin = min, type->directionMax = max;
        type->directionIncrement = increment, type->directionWiggle = wiggle;
    }
}

void ParticleType_SetOrientation(int32_t index, float min, float max, float increment, float wiggle, bool relative) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->angleMin = min, type->angleMax = max, type->angleIncrement = increment, type->angleWiggle = wiggle;
        type->angleRelative = relative;
    }
}

void ParticleType_SetGravity(int32_t index, float amount, float direction) {
    if (ParticleType* type = ParticleType_Get(index)) type->gravityAmount = amount, type->gravityDirection = direction;
}

namespace {

void ParticleType_SetColours(int32_t index, int32_t mode, std::initializer_list<int32_t> colours) {
    ParticleType* type = ParticleType_Get(index);
    if (type == nullptr) return;
    type->colourMode = mode;
    int32_t i = 0;
    for (int32_t colour : colours) type->colour[i++] = colour;
}

}  // namespace

void ParticleType_SetColour1(int32_t index, int32_t colour) {
    ParticleType_SetColours(index, PARTICLE_COLOUR_ONE, {colour});
}
void ParticleType_SetColour2(int32_t index, int32_t colour1, int32_t colour2) {
    ParticleType_SetColours(index, PARTICLE_COLOUR_TWO, {colour1, colour2});
}
void ParticleType_SetColour3(int32_t index, int32_t colour1, int32_t colour2, int32_t colour3) {
    ParticleType_SetColours(index, PARTICLE_COLOUR_THREE, {colour1, colour2, colour3});
}
void ParticleType_SetColourMix(int32_t index, int32_t colour1, int32_t colour2) {
    ParticleType_SetColours(index, PARTICLE_COLOUR_MIX, {colour1, colour2});
}
void ParticleType_SetColourRGB(int32_t index, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                               int32_t bmax) {
    ParticleType_SetColours(index, PARTICLE_COLOUR_RGB, {rmin, rmax, gmin, gmax, bmin, bmax});
}
void ParticleType_SetColourHSV(int32_t index, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                               int32_t vmax) {
    ParticleType_SetColours(index, PARTICLE_COLOUR_HSV, {hmin, hmax, smin, smax, vmin, vmax});
}

void ParticleType_SetAlpha1(int32_t index, float alpha) { ParticleType_SetAlpha3(index, alpha, alpha, alpha); }
void ParticleType_SetAlpha2(int32_t index, float alpha1, float alpha2) {
    ParticleType_SetAlpha3(index, alpha1, (alpha1 + alpha2) / 2, alpha2);
}
void ParticleType_SetAlpha3(int32_t index, float alpha1, float alpha2, float alpha3) {
    if (ParticleType* type = ParticleType_Get(index)) type->alpha1 = alpha1, type->alpha2 = alpha2, type->alpha3 = alpha3;
}

void ParticleType_SetBlend(int32_t index, bool additive) {
    if (ParticleType* type = ParticleType_Get(index)) type->additive = additive;
}

void ParticleType_DestroyAll() {
    for (size_t i = 0; i < g_particleTypes.size(); ++i) ParticleType_Destroy(int32_t(i));
    g_particleTypes.clear();
    g_particleTypes.shrink_to_fit();
}

int32_t ParticleType_CountLive() {
    int32_t live = 0;
    for (ParticleType* type : g_particleTypes) live += type != nullptr;
    return live;
}

// ---- Systems ----

ParticleSystem* ParticleSystem_Get(int32_t index) {
    if (index < 0 || size_t(index) >= g_particleSystems.size()) return nullptr;
    return g_particleSystems[size_t(index)];
}

bool ParticleSystem_Exists(int32_t index) { return ParticleSystem_Get(index) != nullptr; }
int32_t ParticleSystem_TableLength() { return int32_t(g_particleSystems.size()); }

int32_t ParticleSystem_Create(int32_t layerId, bool keep) {
    CLayerParticleElement* element = nullptr;
    int32_t elementId = -1;
    CLayer* givenLayer = nullptr;
    if (ParticleSystem_IsLayerGame()) {
        element = ParticleSystem_NewElement(-1);
        if (element == nullptr) return -1;
        if (layerId == -1) {
            elementId = Layer_AddElementAtDepth(g_RunRoom, 0, element, true, true);
        } else {
            CRoom* target = Layer_GetTargetRoom();
            givenLayer = target != nullptr ? Layer_GetById(target, layerId) : nullptr;
            if (givenLayer == nullptr) {
                Layer_FreeElementRecord(element);
                return -1;
            }
            if (target != g_RunRoom) {
                elementId = Layer_AddElementAtDepth(g_RunRoom, 0, element, true, true);
            } else {
                elementId = Layer_AddElement(g_RunRoom, givenLayer, element, true);
            }
        }
        if (elementId < 0) {
            Layer_FreeElementRecord(element);
            return -1;
        }
    }
    const int32_t index = ParticleTable_TakeSlot(g_particleSystems, new ParticleSystem{});
    ParticleSystem_Reset(index, false);
    if (ParticleSystem_IsLayerGame()) {
        ParticleSystem* system = g_particleSystems[size_t(index)];
        element->m_system = index;
        system->elementId = elementId;
        system->destroyAtRoomEnd = !keep;
        if (givenLayer != nullptr) system->depth = float(givenLayer->m_depth);
    }
    return index;
}

void ParticleSystem_Reset(int32_t index, bool rebind) {
    ParticleSystem* system = ParticleSystem_Get(index);
    if (system == nullptr) return;
    ParticleSystem_FreeParticles(system);
    ParticleSystem_FreeEmitters(system);
    system->oldestFirst = true;
    system->depth = system->x = system->y = 0;
    system->autoUpdate = system->autoDraw = true;
    if (!rebind || system->elementId < 0) return;
    CLayer* layer = nullptr;
    if (Layer_GetElement(g_RunRoom, system->elementId, &layer) == nullptr) return;
    if (layer != nullptr && layer->m_depth == 0) return;
    ParticleSystem_RemoveElement(system);
    ParticleSystem_AttachAtDepth(index, system, 0);
}

void ParticleSystem_Destroy(int32_t index) {
    ParticleSystem* system = ParticleSystem_Get(index);
    if (system == nullptr) return;
    ParticleSystem_Reset(index, false);
    if (ParticleSystem_IsLayerGame()) ParticleSystem_RemoveElement(system);
    delete system;
    g_particleSystems[size_t(index)] = nullptr;
}

void ParticleSystem_DestroyAll() {
    for (size_t i = 0; i < g_particleSystems.size(); ++i) ParticleSystem_Destroy(int32_t(i));
    g_particleSystems.clear();
    g_particleSystems.shrink_to_fit();
}

void ParticleSystem_SetDepth(int32_t index, float depth) {
    ParticleSystem* system = ParticleSystem_Get(index);
    if (system == nullptr) return;
    system->depth = depth;
    // The list holds pointers: the index travels as one.
    g_PendingInstanceLists.particleDepthChanges.AddOnce(reinterpret_cast<void*>(intptr_t(index)));
}

void ParticleSystem_SetPosition(int32_t index, float x, float y) {
    if (ParticleSystem* system = ParticleSystem_Get(index)) system->x = x, system->y = y;
}
void ParticleSystem_SetDrawOrder(int32_t index, bool oldestFirst) {
    if (ParticleSystem* system = ParticleSystem_Get(index)) system->oldestFirst = oldestFirst;
}
void ParticleSystem_SetAutoUpdate(int32_t index, bool on) {
    if (ParticleSystem* system = ParticleSystem_Get(index)) system->autoUpdate = on;
}
void ParticleSystem_SetAutoDraw(int32_t index, bool on) {
    if (ParticleSystem* system = ParticleSystem_Get(index)) system->autoDraw = on;
}

void ParticleSystem_ReattachAtDepth(int32_t index) {
    ParticleSystem* system = ParticleSystem_Get(index);
    if (system == nullptr || !ParticleSystem_IsLayerGame()) return;
    ParticleSystem_RemoveElement(system);
    ParticleSystem_AttachAtDepth(index, system, system->depth);
}

void ParticleSystem_SetLayer(int32_t index, int32_t layerId) {
    ParticleSystem* system = ParticleSystem_Get(index);
    if (system == nullptr || !ParticleSystem_IsLayerGame()) return;
    ParticleSystem_RemoveElement(system);
    CRoom* target = Layer_GetTargetRoom();
    CLayer* layer = target != nullptr ? Layer_GetById(target, layerId) : nullptr;
    if (layer != nullptr && target == g_RunRoom) {
        CLayerParticleElement* element = ParticleSystem_NewElement(index);
        if (element != nullptr) {
            system->elementId = Layer_AddElement(g_RunRoom, layer, element, true);
            system->depth = float(layer->m_depth);
            if (system->elementId < 0) Layer_FreeElementRecord(element);
        }
    }
    if (system->elementId < 0) ParticleSystem_AttachAtDepth(index, system, system->depth);
}

int32_t ParticleSystem_GetLayer(int32_t index) {
    ParticleSystem* system = ParticleSystem_Get(index);
    if (system == nullptr || system->elementId < 0) return -1;
    CLayer* layer = nullptr;
    if (Layer_GetElement(g_RunRoom, system->elementId, &layer) == nullptr || layer == nullptr) return -1;
    return layer->m_id;
}

void ParticleSystem_RoomEnd() {
    if (!ParticleSystem_IsLayerGame()) return;
    g_particleSavedLayerNames.assign(g_particleSystems.size(), std::string());
    g_particleHasSavedLayerName.assign(g_particleSystems.size(), false);
    for (size_t i = 0; i < g_particleSystems.size(); ++i) {
        ParticleSystem* system = g_particleSystems[i];
        if (system == nullptr) continue;
        CLayer* layer = nullptr;
        bool found = false;
        std::string name;
        if (system->elementId >= 0 && Layer_GetElement(g_RunRoom, system->elementId, &layer) != nullptr &&
            layer != nullptr) {
            found = !layer->m_automatic && layer->m_name != nullptr;
            if (found) name = layer->m_name;
        }
        ParticleSystem_RemoveElement(system);
        if (system->destroyAtRoomEnd) {
            ParticleSystem_Destroy(int32_t(i));
        } else if (found) {
            g_particleSavedLayerNames[i] = name;
            g_particleHasSavedLayerName[i] = true;
        }
    }
}

void ParticleSystem_RoomStart() {
    if (!ParticleSystem_IsLayerGame()) return;
    for (size_t i = 0; i < g_particleSystems.size(); ++i) {
        ParticleSystem* system = g_particleSystems[i];
        if (system == nullptr || system->elementId >= 0) continue;
        if (i < g_particleHasSavedLayerName.size() && g_particleHasSavedLayerName[i] && g_RunRoom != nullptr) {
            const char* name = g_particleSavedLayerNames[i].c_str();
            CLayer* layer = Layer_GetByName(g_RunRoom, name);
            if (layer == nullptr) layer = Layer_Create(g_RunRoom, int32_t(system->depth), name);
            CLayerParticleElement* element = ParticleSystem_NewElement(int32_t(i));
            if (layer != nullptr && element != nullptr) {
                system->elementId = Layer_AddElement(g_RunRoom, layer, element, true);
                if (system->elementId < 0) Layer_FreeElementRecord(element);
            }
        }
        if (system->elementId < 0) ParticleSystem_AttachAtDepth(int32_t(i), system, system->depth);
    }
    g_particleSavedLayerNames.clear();
    g_particleHasSavedLayerName.clear();
}

int32_t ParticleSystem_CountLive() {
    int32_t live = 0;
    for (ParticleSystem* system : g_particleSystems) live += system != nullptr;
    return live;
}

// ---- Particles ----

void ParticleSystem_CreateParticles(int32_t systemIndex, float x, float y, int32_t type, int32_t number) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    if (system == nullptr) {
        Console_Debug().Output("part_particles_create :: particle system does not exist!\n");
        return;
    }
    if (!ParticleType_Exists(type)) {
        Console_Debug().Output("part_particles_create :: particle type does not exist!\n");
        return;
    }
    if (number <= 0 || int64_t(system->count) + number > kParticleMaxPerSystem) return;
    ParticleSystem_MakeParticles(system, x, y, type, number);
}

void ParticleSystem_CreateParticlesColour(int32_t systemIndex, float x, float y, int32_t type, int32_t colour,
                                          int32_t number) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    const int32_t before = system != nullptr ? system->count : 0;
    ParticleSystem_CreateParticles(systemIndex, x, y, type, number);
    if (system == nullptr) return;
    for (int32_t i = before; i < system->count; ++i) system->particles[size_t(i)]->colour = uint32_t(colour) & 0xFFFFFFu;
}

void ParticleSystem_ClearParticles(int32_t systemIndex) {
    if (ParticleSystem* system = ParticleSystem_Get(systemIndex)) system->count = 0;
}

int32_t ParticleSystem_Count(int32_t systemIndex) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    return system != nullptr ? system->count : 0;
}

// ---- Emitters ----

namespace {

ParticleEmitter* ParticleEmitter_GetInUse(int32_t systemIndex, int32_t emitter) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    if (system == nullptr || emitter < 0 || size_t(emitter) >= system->emitters.size()) return nullptr;
    ParticleEmitter* record = system->emitters[size_t(emitter)];
    return record != nullptr && record->inUse ? record : nullptr;
}

}  // namespace

int32_t ParticleEmitter_Create(int32_t systemIndex) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    if (system == nullptr) return -1;
    size_t slot = 0;
    while (slot < system->emitters.size() && system->emitters[slot]->inUse) ++slot;
    if (slot == system->emitters.size()) system->emitters.push_back(nullptr);
    delete system->emitters[slot];
    system->emitters[slot] = new ParticleEmitter{};
    system->emitters[slot]->inUse = true;
    ++g_particleLiveEmitters;
    return int32_t(slot);
}

void ParticleEmitter_Destroy(int32_t systemIndex, int32_t emitter) {
    if (ParticleEmitter* record = ParticleEmitter_GetInUse(systemIndex, emitter)) {
        record->inUse = false;
        --g_particleLiveEmitters;
    }
}

void ParticleEmitter_DestroyAll(int32_t systemIndex) {
    if (ParticleSystem* system = ParticleSystem_Get(systemIndex)) ParticleSystem_FreeEmitters(system);
}

bool ParticleEmitter_Exists(int32_t systemIndex, int32_t emitter) {
    return ParticleEmitter_GetInUse(systemIndex, emitter) != nullptr;
}

void ParticleEmitter_Clear(int32_t systemIndex, int32_t emitter) {
    if (ParticleEmitter* record = ParticleEmitter_GetInUse(systemIndex, emitter)) *record = ParticleEmitter{true};
}

void ParticleEmitter_SetRegion(int32_t systemIndex, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution) {
    if (ParticleEmitter* record = ParticleEmitter_GetInUse(systemIndex, emitter)) {
        record->xmin = xmin, record->xmax = xmax, record->ymin = ymin, record->ymax = ymax;
        record->shape = shape;
        record->distribution = distribution;
    }
}

void ParticleEmitter_SetStream(int32_t systemIndex, int32_t emitter, int32_t type, int32_t number) {
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    if (system == nullptr) {
        Console_Debug().Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    if (emitter < 0 || size_t(emitter) >= system->emitters.size()) {
        Console_Debug().Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    system->emitters[size_t(emitter)]->streamType = type;
    system->emitters[size_t(emitter)]->streamNumber = number;
}

int32_t ParticleEmitter_CountLive() { return g_particleLiveEmitters; }

float Particle_Distribute(float min, float max, int32_t distribution) {
    const float range = max - min;
    if (!(range > 0)) return min;
    if (distribution != PS_DISTR_GAUSSIAN && distribution != PS_DISTR_INVGAUSSIAN) {
        return min + float(Random_Real(1.0)) * range;
    }
    double x;
    for (;;) {
        x = (Random_Real(1.0) - 0.5) * 6.0;
        const double f = std::exp(-0.5 * x * x);
        if (f > Random_Real(1.0)) break;
    }
    if (distribution == PS_DISTR_GAUSSIAN) return min + float((x + 3.0) / 6.0) * range;
    if (x < 0) x += 6.0;
    return min + float(x / 6.0) * range;
}

void ParticleEmitter_Burst(int32_t systemIndex, int32_t emitter, int32_t type, int32_t number) {
    ParticleEmitter* record = ParticleEmitter_GetInUse(systemIndex, emitter);
    if (record == nullptr) return;
    ParticleSystem* system = ParticleSystem_Get(systemIndex);
    if (number < 0) {
        if (number == INT32_MIN || Random_Below(-number) != 0) return;
        number = 1;
    }
    if (number == 0 || !ParticleType_Exists(type)) return;
    if (!ParticleSystem_EnsureCapacity(system, int64_t(system->count) + number)) return;
    const bool invGaussian = record->distribution == PS_DISTR_INVGAUSSIAN;
    for (int32_t made = 0; made < number;) {
        float xr = Particle_Distribute(0, 1, record->distribution);
        float yr = Particle_Distribute(0, 1, record->distribution);
        if (invGaussian && record->shape != PS_SHAPE_LINE) {
            if (Random_Real(1.0) < 0.5) {
                xr = float(Random_Real(1.0));
            } else {
                yr = float(Random_Real(1.0));
            }
        }
        bool accepted = true;
        if (record->shape == PS_SHAPE_ELLIPSE) {
            accepted = (xr - 0.5f) * (xr - 0.5f) + (yr - 0.5f) * (yr - 0.5f) <= 0.25f;
        } else if (record->shape == PS_SHAPE_DIAMOND) {
            accepted = std::fabs(xr - 0.5f) + std::fabs(yr - 0.5f) <= 0.5f;
        } else if (record->shape == PS_SHAPE_LINE) {
            yr = xr;
        }
        if (!accepted) continue;
        ParticleSystem_MakeParticles(system, record->xmin + (record->xmax - record->xmin) * xr,
                                     record->ymin + (record->ymax - record->ymin) * yr, type, 1);
        ++made;
    }
}

void Particles_FreeAll() {
    Effect_Forget();
    ParticleSystem_DestroyAll();
    ParticleType_DestroyAll();
    g_particleLiveEmitters = 0;
    g_particleSavedLayerNames.clear();
    g_particleHasSavedLayerName.clear();
}
