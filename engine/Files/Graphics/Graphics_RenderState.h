// RenderState: every drawing state of the engine (blending, alpha test, depth, culling, colour
// writes, fog, lighting, stencil, and eight texture stages of sampler settings), kept by number
// in one platform-neutral store.
//
// Drawing code sets states by number; the store drops sets that change nothing, keeps a stack for
// gpu_push_state / gpu_pop_state, and hands changed states to the device side (StateManagerM)
// only when the vertex batch flushes. A state change never draws by itself: the next vertex
// allocation sees the dirty summary and flushes the vertices queued under the old states first.
#pragma once

#include <cstdint>

// Render-state numbers and their start values (see RenderState::InitDefaults).
enum RenderStateId : int32_t {
    RS_RESERVED0 = 0,
    RS_ZENABLE = 1,             // depth test; older games also switch depth writes with it
    RS_FILLMODE = 2,            // 1 point or 2 wireframe -> wireframe, else solid
    RS_RESERVED3 = 3,
    RS_ZWRITEENABLE = 4,
    RS_ALPHATESTENABLE = 5,
    RS_SRCBLEND = 6,
    RS_DESTBLEND = 7,
    RS_CULLMODE = 8,            // 0 none, 1 clockwise (cull front), 2 counter-clockwise (cull back)
    RS_ZFUNC = 9,
    RS_ALPHAREF = 10,           // 0-255
    RS_ALPHAFUNC = 11,          // kept for queries only
    RS_ALPHABLENDENABLE = 12,
    RS_FOGENABLE = 13,
    RS_RESERVED14 = 14,
    RS_FOGCOLOR = 15,           // red in the low byte
    RS_FOGTABLEMODE = 16,
    RS_FOGSTART = 17,           // float bits
    RS_FOGEND = 18,             // float bits
    RS_RESERVED19 = 19,
    RS_RANGEFOGENABLE = 20,
    RS_LIGHTING = 21,
    RS_RESERVED22 = 22,
    RS_FOGVERTEXMODE = 23,
    RS_COLORWRITEENABLE = 24,   // bit 0 red, 1 green, 2 blue, 3 alpha
    RS_STENCILENABLE = 25,
    RS_STENCILFAIL = 26,
    RS_STENCILZFAIL = 27,
    RS_STENCILPASS = 28,
    RS_STENCILFUNC = 29,
    RS_STENCILREF = 30,
    RS_STENCILMASK = 31,
    RS_STENCILWRITEMASK = 32,
    RS_SEPARATEALPHABLENDENABLE = 33,  // kept for queries only
    RS_SRCBLENDALPHA = 34,
    RS_DESTBLENDALPHA = 35,
};
constexpr int32_t kRenderStateCount = 36;

// Sampler-state numbers within one stage.
enum SamplerStateId : int32_t {
    SS_MAGFILTER = 0,   // 1 linear, else point
    SS_MINFILTER = 1,
    SS_ADDRESSU = 2,    // 0 wrap, else clamp
    SS_ADDRESSV = 3,
    SS_MIPFILTER = 4,   // 0 point, 1 linear, 2 anisotropic
    SS_MINMIP = 5,      // float bits
    SS_MAXMIP = 6,      // float bits
    SS_MIPBIAS = 7,     // float bits
    SS_MAXANISO = 8,
    SS_MIPENABLE = 9,   // 0 off, 1 on, 2 only for textures marked for mipmaps (read when binding)
};
constexpr int32_t kSamplerStatesPerStage = 10;
constexpr int32_t kTextureStageCount = 8;
constexpr int32_t kSamplerStateCount = kSamplerStatesPerStage * kTextureStageCount;

// Blend factors, comparison functions and stencil operations use the device layer's numbering
// (gpu::Blend, gpu::Comparison, gpu::StencilOp); blend factors 12 and 13 act as zero.

// Levels of the state stack; one more than can be used (the spare takes an overflowing push).
constexpr int32_t kRenderStateStackLevels = 32;

class RenderState {
public:
    // Start values into current and applied copies, every dirty bit set, stage flags reset.
    static void InitDefaults();

    static void SetRenderState(int32_t number, int32_t value);
    static void SetSamplerState(int32_t stage, int32_t state, int32_t value);
    static void SetRenderStateFloat(int32_t number, float value);
    static void SetSamplerStateFloat(int32_t stage, int32_t state, float value);
    static int32_t GetRenderState(int32_t number);                  // 0 above 35
    static int32_t GetSamplerState(int32_t stage, int32_t state);   // 0 out of range
    static int32_t GetAppliedSamplerState(int32_t stage, int32_t state);
    static float GetRenderStateFloat(int32_t number);

    // The stack: 31 usable levels. An overflowing push prints a message and is lost; a pop on an
    // empty stack prints a message and re-sets every state from the bottom level.
    static void PushState();
    static void PopState();
    static int32_t StackDepth();

    // Sends every dirty state to the device side, in number order, and clears the dirty bits.
    static void Flush();
    // Marks everything dirty, then flushes.
    static void ApplyAll();

    // The render dirty mask with bit 0 also set when a sampler state is dirty; non-zero means a
    // flush is due before more vertices are taken.
    static uint64_t DirtySummary();
};

// Per-stage and global flags kept beside the store.
struct RenderStateExtras {
    uint8_t interpolate[kTextureStageCount];
    uint8_t repeat[kTextureStageCount];
    uint8_t perspective;
    uint8_t wantedZTest;
    bool threeD;  // the 3D mode switch
    // The fog last asked for, re-applied by GR_RestoreStates.
    bool fogEnable;
    uint32_t fogColour;
    float fogStart;
    float fogEnd;
};
RenderStateExtras& RenderState_Extras();

// Engine-level setters over the store.
void GR_SetBlendMode(int32_t mode);  // 0 normal, 1 add, 2 max, 3 subtract
void GR_SetFog(bool enable, uint32_t colour, int16_t start, int16_t end);
void GR_SetLighting(int32_t enable);
void GR_SetPerspective(bool perspective);
void GR_SetZTest(bool enable);
void GR_SetInterpolationAll(bool on);
void GR_SetTextureRepeatAll(bool on);
// The 3D mode: flushes, stores the switch, sets the perspective flag and the depth test from it.
void GR_Set3DMode(bool on);
bool GR_Get3DMode();

// The game-data header's version-2 flag (older games switch depth writes with the depth test,
// and newer ones resend their states after a display reset).
bool GR_IsVersion2Game();

// 1 when the two zero-terminated strings are equal, else 0 (string-keyed tables pair it with
// String_Hash of Support_Murmur.h).
int32_t String_Equal(const char* a, const char* b);
