// The particle and effect builtins, and the particle routines' places in the frame step, the
// room switch and the pending changes.
#include "Files/Particle/Particle_Builtins.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Particle/Particle_Effects.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"

namespace {

int32_t PartArg_Int(const CBuiltinArgs<8>& a, int32_t i) { return QKGetInt32(a.Values(), i); }
float PartArg_Float(const CBuiltinArgs<8>& a, int32_t i) { return QKGetFloat(a.Values(), i); }
bool PartArg_Bool(const CBuiltinArgs<8>& a, int32_t i) { return QKGetBool(a.Values(), i); }

// A layer argument: a name looked up without regard to case in the target room, else a layer
// id. -1 when a name names no layer there.
int32_t PartArg_LayerId(const RValue* args, int32_t i) {
    if (RValue_KindOf(&args[i]) != KIND_STRING) return QKGetInt32(args, i);
    CRoom* target = Layer_GetTargetRoom();
    CLayer* layer = target != nullptr ? Layer_GetByName(target, QKGetString(args, i)) : nullptr;
    return layer != nullptr ? layer->m_id : -1;
}

bool PartArg_LayerInTarget(int32_t id) {
    CRoom* target = Layer_GetTargetRoom();
    return target != nullptr && Layer_GetById(target, id) != nullptr;
}

// Every routine reads through an eight-value view: missing arguments read as undefined.
#define PART_BUILTIN(name) \
    QK_BUILTIN(name) {     \
        const CBuiltinArgs<8> a(argc, args);
#define PART_BUILTIN_END \
    (void)self;          \
    (void)other;         \
    (void)result;        \
    }

PART_BUILTIN(F_part_type_create) Builtin_ReturnReal(result, ParticleType_Create()); (void)a; PART_BUILTIN_END
PART_BUILTIN(F_part_type_destroy) ParticleType_Destroy(PartArg_Int(a, 0)); PART_BUILTIN_END
PART_BUILTIN(F_part_type_exists) Builtin_ReturnReal(result, ParticleType_Exists(PartArg_Int(a, 0))); PART_BUILTIN_END
PART_BUILTIN(F_part_type_clear) ParticleType_Clear(PartArg_Int(a, 0)); PART_BUILTIN_END
PART_BUILTIN(F_part_type_shape) ParticleType_SetShape(PartArg_Int(a, 0), PartArg_Int(a, 1)); PART_BUILTIN_END
PART_BUILTIN(F_part_type_sprite)
    ParticleType_SetSprite(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Bool(a, 2), PartArg_Bool(a, 3),
                           PartArg_Bool(a, 4));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_size)
    ParticleType_SetSize(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2), PartArg_Float(a, 3),
                         PartArg_Float(a, 4));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_scale)
    ParticleType_SetScale(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_life) ParticleType_SetLife(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2)); PART_BUILTIN_END
PART_BUILTIN(F_part_type_step) ParticleType_SetStep(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2)); PART_BUILTIN_END
PART_BUILTIN(F_part_type_death)
    ParticleType_SetDeath(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_speed)
    ParticleType_SetSpeed(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2), PartArg_Float(a, 3),
                          PartArg_Float(a, 4));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_direction)
    ParticleType_SetDirection(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2), PartArg_Float(a, 3),
                              PartArg_Float(a, 4));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_orientation)
    ParticleType_SetOrientation(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2), PartArg_Float(a, 3),
                                PartArg_Float(a, 4), PartArg_Bool(a, 5));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_gravity)
    ParticleType_SetGravity(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_color_mix)
    ParticleType_SetColourMix(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_color_rgb)
    ParticleType_SetColourRGB(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2), PartArg_Int(a, 3),
                              PartArg_Int(a, 4), PartArg_Int(a, 5), PartArg_Int(a, 6));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_color_hsv)
    ParticleType_SetColourHSV(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2), PartArg_Int(a, 3),
                              PartArg_Int(a, 4), PartArg_Int(a, 5), PartArg_Int(a, 6));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_color1) ParticleType_SetColour1(PartArg_Int(a, 0), PartArg_Int(a, 1)); PART_BUILTIN_END
PART_BUILTIN(F_part_type_color2)
    ParticleType_SetColour2(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_color3)
    ParticleType_SetColour3(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2), PartArg_Int(a, 3));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_alpha1) ParticleType_SetAlpha1(PartArg_Int(a, 0), PartArg_Float(a, 1)); PART_BUILTIN_END
PART_BUILTIN(F_part_type_alpha2)
    ParticleType_SetAlpha2(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_alpha3)
    ParticleType_SetAlpha3(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2), PartArg_Float(a, 3));
PART_BUILTIN_END
PART_BUILTIN(F_part_type_blend) ParticleType_SetBlend(PartArg_Int(a, 0), PartArg_Bool(a, 1)); PART_BUILTIN_END

PART_BUILTIN(F_part_system_create) Builtin_ReturnReal(result, ParticleSystem_Create(-1, true)); (void)a; PART_BUILTIN_END
PART_BUILTIN(F_part_system_destroy) ParticleSystem_Destroy(PartArg_Int(a, 0)); PART_BUILTIN_END
PART_BUILTIN(F_part_system_exists) Builtin_ReturnReal(result, ParticleSystem_Exists(PartArg_Int(a, 0))); PART_BUILTIN_END
PART_BUILTIN(F_part_system_clear) ParticleSystem_Reset(PartArg_Int(a, 0), true); PART_BUILTIN_END
PART_BUILTIN(F_part_system_draw_order)
    ParticleSystem_SetDrawOrder(PartArg_Int(a, 0), PartArg_Bool(a, 1));
PART_BUILTIN_END
PART_BUILTIN(F_part_system_depth) ParticleSystem_SetDepth(PartArg_Int(a, 0), PartArg_Float(a, 1)); PART_BUILTIN_END
PART_BUILTIN(F_part_system_position)
    ParticleSystem_SetPosition(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2));
PART_BUILTIN_END
PART_BUILTIN(F_part_system_automatic_update)
    ParticleSystem_SetAutoUpdate(PartArg_Int(a, 0), PartArg_Bool(a, 1));
PART_BUILTIN_END
PART_BUILTIN(F_part_system_automatic_draw)
    ParticleSystem_SetAutoDraw(PartArg_Int(a, 0), PartArg_Bool(a, 1));
PART_BUILTIN_END
PART_BUILTIN(F_part_system_update) ParticleSystem_Update(PartArg_Int(a, 0)); PART_BUILTIN_END
PART_BUILTIN(F_part_system_drawit) ParticleSystem_Draw(PartArg_Int(a, 0)); PART_BUILTIN_END

// The keep flag is read only when it is given.
PART_BUILTIN(F_part_system_create_layer)
    const int32_t layer = PartArg_LayerId(a.Values(), 0);
    const bool keep = argc > 1 ? PartArg_Bool(a, 1) : false;
    Builtin_ReturnReal(result, layer == -1 && RValue_KindOf(&a[0]) == KIND_STRING ? -1 : ParticleSystem_Create(layer, keep));
PART_BUILTIN_END
PART_BUILTIN(F_part_system_get_layer) Builtin_ReturnReal(result, ParticleSystem_GetLayer(PartArg_Int(a, 0))); PART_BUILTIN_END
// Answers -1 whether or not the system moved.
PART_BUILTIN(F_part_system_layer)
    const int32_t system = PartArg_Int(a, 0);
    const int32_t layer = PartArg_LayerId(a.Values(), 1);
    if (PartArg_LayerInTarget(layer)) ParticleSystem_SetLayer(system, layer);
    Builtin_ReturnReal(result, -1);
PART_BUILTIN_END

PART_BUILTIN(F_part_particles_create)
    ParticleSystem_CreateParticles(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2), PartArg_Int(a, 3),
                                   PartArg_Int(a, 4));
PART_BUILTIN_END
PART_BUILTIN(F_part_particles_create_color)
    ParticleSystem_CreateParticlesColour(PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2),
                                         PartArg_Int(a, 3), PartArg_Int(a, 4), PartArg_Int(a, 5));
PART_BUILTIN_END
PART_BUILTIN(F_part_particles_clear) ParticleSystem_ClearParticles(PartArg_Int(a, 0)); PART_BUILTIN_END
PART_BUILTIN(F_part_particles_count) Builtin_ReturnReal(result, ParticleSystem_Count(PartArg_Int(a, 0))); PART_BUILTIN_END

PART_BUILTIN(F_part_emitter_create) Builtin_ReturnReal(result, ParticleEmitter_Create(PartArg_Int(a, 0))); PART_BUILTIN_END
PART_BUILTIN(F_part_emitter_destroy) ParticleEmitter_Destroy(PartArg_Int(a, 0), PartArg_Int(a, 1)); PART_BUILTIN_END
PART_BUILTIN(F_part_emitter_destroy_all) ParticleEmitter_DestroyAll(PartArg_Int(a, 0)); PART_BUILTIN_END
PART_BUILTIN(F_part_emitter_exists)
    Builtin_ReturnReal(result, ParticleEmitter_Exists(PartArg_Int(a, 0), PartArg_Int(a, 1)));
PART_BUILTIN_END
PART_BUILTIN(F_part_emitter_clear) ParticleEmitter_Clear(PartArg_Int(a, 0), PartArg_Int(a, 1)); PART_BUILTIN_END
PART_BUILTIN(F_part_emitter_region)
    ParticleEmitter_SetRegion(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Float(a, 2), PartArg_Float(a, 3),
                              PartArg_Float(a, 4), PartArg_Float(a, 5), PartArg_Int(a, 6), PartArg_Int(a, 7));
PART_BUILTIN_END
PART_BUILTIN(F_part_emitter_burst)
    ParticleEmitter_Burst(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2), PartArg_Int(a, 3));
PART_BUILTIN_END
PART_BUILTIN(F_part_emitter_stream)
    ParticleEmitter_SetStream(PartArg_Int(a, 0), PartArg_Int(a, 1), PartArg_Int(a, 2), PartArg_Int(a, 3));
PART_BUILTIN_END

PART_BUILTIN(F_effect_create_below)
    Effect_Create(true, PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2), PartArg_Int(a, 3),
                  PartArg_Int(a, 4));
PART_BUILTIN_END
PART_BUILTIN(F_effect_create_above)
    Effect_Create(false, PartArg_Int(a, 0), PartArg_Float(a, 1), PartArg_Float(a, 2), PartArg_Int(a, 3),
                  PartArg_Int(a, 4));
PART_BUILTIN_END
PART_BUILTIN(F_effect_clear) Effect_Clear(); (void)a; PART_BUILTIN_END

#undef PART_BUILTIN
#undef PART_BUILTIN_END

const BuiltinTableEntry kParticleTypeBuiltins[] = {
    {"part_type_create", F_part_type_create, 0},
    {"part_type_destroy", F_part_type_destroy, 1},
    {"part_type_exists", F_part_type_exists, 1},
    {"part_type_clear", F_part_type_clear, 1},
    {"part_type_shape", F_part_type_shape, 2},
    {"part_type_sprite", F_part_type_sprite, 5},
    {"part_type_size", F_part_type_size, 5},
    {"part_type_scale", F_part_type_scale, 3},
    {"part_type_life", F_part_type_life, 3},
    {"part_type_step", F_part_type_step, 3},
    {"part_type_death", F_part_type_death, 3},
    {"part_type_speed", F_part_type_speed, 5},
    {"part_type_direction", F_part_type_direction, 5},
    {"part_type_orientation", F_part_type_orientation, 6},
    {"part_type_gravity", F_part_type_gravity, 3},
    {"part_type_color_mix", F_part_type_color_mix, 3},
    {"part_type_color_rgb", F_part_type_color_rgb, 7},
    {"part_type_color_hsv", F_part_type_color_hsv, 7},
    {"part_type_color1", F_part_type_color1, 2},
    {"part_type_color2", F_part_type_color2, 3},
    {"part_type_color3", F_part_type_color3, 4},
    {"part_type_colour_mix", F_part_type_color_mix, 3},
    {"part_type_colour_rgb", F_part_type_color_rgb, 7},
    {"part_type_colour_hsv", F_part_type_color_hsv, 7},
    {"part_type_colour1", F_part_type_color1, 2},
    {"part_type_colour2", F_part_type_color2, 3},
    {"part_type_colour3", F_part_type_color3, 4},
    {"part_type_alpha1", F_part_type_alpha1, 2},
    {"part_type_alpha2", F_part_type_alpha2, 3},
    {"part_type_alpha3", F_part_type_alpha3, 4},
    {"part_type_blend", F_part_type_blend, 2},
    {"part_system_create", F_part_system_create, 0},
    {"part_system_destroy", F_part_system_destroy, 1},
    {"part_system_exists", F_part_system_exists, 1},
    {"part_system_clear", F_part_system_clear, 1},
    {"part_system_draw_order", F_part_system_draw_order, 2},
    {"part_system_depth", F_part_system_depth, 2},
    {"part_system_position", F_part_system_position, 3},
    {"part_system_automatic_update", F_part_system_automatic_update, 2},
    {"part_system_automatic_draw", F_part_system_automatic_draw, 2},
    {"part_system_update", F_part_system_update, 1},
    {"part_system_drawit", F_part_system_drawit, 1},
};

const BuiltinTableEntry kParticleLayerBuiltins[] = {
    {"part_system_create_layer", F_part_system_create_layer, 2},
    {"part_system_get_layer", F_part_system_get_layer, 1},
    {"part_system_layer", F_part_system_layer, 2},
};

const BuiltinTableEntry kParticleCreationBuiltins[] = {
    {"part_particles_create", F_part_particles_create, 5},
    {"part_particles_create_color", F_part_particles_create_color, 6},
    {"part_particles_create_colour", F_part_particles_create_color, 6},
    {"part_particles_clear", F_part_particles_clear, 1},
    {"part_particles_count", F_part_particles_count, 1},
    {"part_emitter_create", F_part_emitter_create, 1},
    {"part_emitter_destroy", F_part_emitter_destroy, 2},
    {"part_emitter_destroy_all", F_part_emitter_destroy_all, 1},
    {"part_emitter_exists", F_part_emitter_exists, 2},
    {"part_emitter_clear", F_part_emitter_clear, 2},
    {"part_emitter_region", F_part_emitter_region, 8},
    {"part_emitter_burst", F_part_emitter_burst, 4},
    {"part_emitter_stream", F_part_emitter_stream, 4},
    {"effect_create_below", F_effect_create_below, 5},
    {"effect_create_above", F_effect_create_above, 5},
    {"effect_clear", F_effect_clear, 0},
};

}  // namespace

void Particle_RegisterBuiltins() {
    Function_AddTable(kParticleTypeBuiltins);
    if (g_GameData.header.version2) Function_AddTable(kParticleLayerBuiltins);
    Function_AddTable(kParticleCreationBuiltins);
}

void Particles_Install() {
    RunStepHooks hooks;
    hooks.particles = ParticleSystem_UpdateAll;
    Run_SetStepHooks(hooks);
    RoomSwitchServices services;
    services.particlesRoomStart = ParticleSystem_RoomStart;
    services.particlesRoomEnd = ParticleSystem_RoomEnd;
    services.particlesClearEffects = Effect_Clear;
    Run_SetRoomSwitchServices(services);
}
