// StateManagerM: the device side of the render states.
//
// RenderState hands it every changed render and sampler state when the vertex batch flushes. It
// keeps a mirror of the values the device needs and a flags word of what is stale, and right
// before each draw (Apply) rebuilds and binds only the stale pieces: one blend, one
// depth-stencil, one rasterizer and up to eight sampler state objects, and the four constant
// buffers of the built-in shaders. There is no cache of state objects: each kind holds exactly
// one current object, released and made anew whenever its flag is set.
//
// The clear and the screen copy write the mirror directly (bypassing RenderState) between
// SaveMirror and RestoreMirror.
#pragma once

#include <cstdint>

// Flags word: what Apply must rebuild or upload before the next draw.
constexpr uint32_t kStaleVertexMatrices = 1u << 0;   // vertex constant buffer 0
constexpr uint32_t kStaleBlend = 1u << 1;
constexpr uint32_t kStaleDepthStencil = 1u << 2;
constexpr uint32_t kStaleRasterizer = 1u << 3;
constexpr uint32_t kStaleSamplerStage0 = 1u << 4;    // bits 4-11: sampler of stage 0-7
constexpr uint32_t kStaleSamplers = 0xFFu << 4;
constexpr uint32_t kStalePixelMaterial = 1u << 12;   // pixel constant buffer 0
constexpr uint32_t kStaleVertexMaterial = 1u << 13;  // vertex constant buffer 1
constexpr uint32_t kStaleLights = 1u << 14;          // vertex constant buffer 2
constexpr uint32_t kStaleConstants = kStaleVertexMatrices | kStalePixelMaterial | kStaleVertexMaterial | kStaleLights;
constexpr uint32_t kStaleObjects = 0x1FFEu;          // bits 1-12: what ResetMirror and RestoreMirror mark
constexpr uint32_t kStaleMirrorRestore = 0x3FFEu;    // bits 1-13

// Sizes of the built-in constant buffers.
constexpr uint32_t kMatrixBufferBytes = 192;         // worldmat, worldviewmat, worldviewprojmat
constexpr uint32_t kVertexMaterialBufferBytes = 16;  // lightingenable, fogenable, fogstart, rcpfogrange
constexpr uint32_t kLightBufferBytes = 528;          // ambientcol, 8 directional and 8 point lights
constexpr uint32_t kPixelMaterialBufferBytes = 32;   // fogenable, fogcol, alphatestenable, alpharef

// The values the device needs, as the render states last set them.
struct StateMirror {
    int32_t srcBlend;
    int32_t destBlend;
    int32_t srcBlendAlpha;
    int32_t destBlendAlpha;
    int32_t colourWriteMask;
    uint8_t blendEnable;
    uint8_t depthEnable;
    int32_t depthFunc;
    uint8_t depthWrite;
    uint8_t lighting;
    int32_t cullMode;
    int32_t fillMode;
    // Sampler rows, one word per stage (float states as bit patterns).
    int32_t magFilter[8];
    int32_t minFilter[8];
    int32_t mipFilter[8];
    int32_t addressU[8];
    int32_t addressV[8];
    int32_t minMip[8];
    int32_t maxMip[8];
    int32_t mipBias[8];
    int32_t maxAniso[8];
    uint8_t alphaTestEnable;
    int32_t alphaRef;
    uint8_t fogEnable;
    uint32_t fogColour;
    float fogStart;
    float fogEnd;
    uint8_t stencilEnable;
    int32_t stencilRef;
    int32_t stencilReadMask;
    int32_t stencilWriteMask;
    int32_t stencilFunc;
    int32_t stencilFail;
    int32_t stencilDepthFail;
    int32_t stencilPass;
};

class StateManagerM {
public:
    static void SetRenderState(int32_t number, int32_t value);
    // States 0-8 of a stage; 9 and above are ignored. The stage's sampler is marked stale only
    // while a texture is bound there (binding one marks it).
    static void SetSamplerState(int32_t stage, int32_t state, int32_t value);

    // The device's own defaults into the mirror, marking every state object stale.
    static void ResetMirror();
    static void SaveMirror();
    static void RestoreMirror();

    // Before each draw: rebuild and bind what is stale. uploadConstants is true for the built-in
    // shaders; while a game shader draws the built-in constant buffers stay stale.
    static void Apply(bool uploadConstants);

    static void ReleaseStates();
    static void ReleaseAll();

    static uint32_t Flags();
    static void MarkStale(uint32_t bits);
    static const StateMirror& Mirror();
    // The lighting switch the draw routine reads to choose the lit built-in shaders.
    static bool LightingEnabled();
};

// Contents of the built-in constant buffers as Apply uploads them.
void StateManager_FillMatrixBuffer(float out[48]);
void StateManager_FillVertexMaterial(uint8_t out[kVertexMaterialBufferBytes]);
void StateManager_FillLightBuffer(float out[kLightBufferBytes / 4]);
void StateManager_FillPixelMaterial(uint8_t out[kPixelMaterialBufferBytes]);

// The engine's numbers mapped to the device's.
int32_t StateManager_MapColourBlend(int32_t factor);
int32_t StateManager_MapAlphaBlend(int32_t factor);
int32_t StateManager_MapComparison(int32_t func);
int32_t StateManager_MapStencilOp(int32_t op);
