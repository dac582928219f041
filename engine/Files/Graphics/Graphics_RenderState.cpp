#include "Files/Graphics/Graphics_RenderState.h"

#include <cstring>

#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr int32_t kStackWords = kRenderStateCount + kSamplerStateCount;

int32_t FloatBits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const int32_t kRenderStart[kRenderStateCount] = {
    0, 0, 3, 2, 1, 0, 5, 6, 0, 4,
    0, 5, 1, 0, 0, 0, 1, FloatBits(0.0f), FloatBits(1.0f), 0,
    0, 0, 0, 3, 15, 0, 1, 1, 1, 8,
    0, -1, -1, 0, 5, 6,
};

const int32_t kSamplerStart[kSamplerStatesPerStage] = {
    1, 1, 1, 1, 1, FloatBits(0.0f), FloatBits(16.0f), FloatBits(0.0f), 16, 2,
};

struct Store {
    int32_t render[kRenderStateCount];
    int32_t renderApplied[kRenderStateCount];
    int32_t sampler[kSamplerStateCount];
    int32_t samplerApplied[kSamplerStateCount];
    uint64_t renderDirty;
    uint64_t samplerDirty[2];
    uint64_t summary;
    int32_t stack[kRenderStateStackLevels][kStackWords];
    int32_t stackCount;
};

Store g_store;
RenderStateExtras g_extras = {{1, 1, 1, 1, 1, 1, 1, 1}, {}, 1, 1, false, false, 0, 0.0f, 1.0f};

void UpdateSummary() {
    g_store.summary = g_store.renderDirty | ((g_store.samplerDirty[0] | g_store.samplerDirty[1]) != 0 ? 1u : 0u);
}

void SetSamplerDirty(int32_t k, bool dirty) {
    uint64_t& mask = g_store.samplerDirty[k / 64];
    const uint64_t bit = uint64_t(1) << (k % 64);
    mask = dirty ? (mask | bit) : (mask & ~bit);
}

bool SamplerDirty(int32_t k) { return (g_store.samplerDirty[k / 64] >> (k % 64)) & 1u; }

}  // namespace

void RenderState::InitDefaults() {
    std::memcpy(g_store.render, kRenderStart, sizeof kRenderStart);
    std::memcpy(g_store.renderApplied, kRenderStart, sizeof kRenderStart);
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        std::memcpy(&g_store.sampler[stage * kSamplerStatesPerStage], kSamplerStart, sizeof kSamplerStart);
        std::memcpy(&g_store.samplerApplied[stage * kSamplerStatesPerStage], kSamplerStart, sizeof kSamplerStart);
    }
    g_store.renderDirty = ~uint64_t(0);
    g_store.samplerDirty[0] = g_store.samplerDirty[1] = ~uint64_t(0);
    g_store.summary = ~uint64_t(0);
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        g_extras.interpolate[stage] = 1;
        g_extras.repeat[stage] = 0;
    }
    g_extras.perspective = 1;
    g_extras.wantedZTest = 1;
    g_extras.fogEnable = false;
    g_extras.fogColour = 0;
    g_extras.fogStart = 0.0f;
    g_extras.fogEnd = 1.0f;
}

void RenderState::SetRenderState(int32_t number, int32_t value) {
    if (number < 0 || number >= kRenderStateCount || g_store.render[number] == value) return;
    const uint64_t bit = uint64_t(1) << number;
    if (value != g_store.renderApplied[number]) {
        g_store.renderDirty |= bit;
    } else {
        g_store.renderDirty &= ~bit;
    }
    g_store.render[number] = value;
    UpdateSummary();
}

void RenderState::SetSamplerState(int32_t stage, int32_t state, int32_t value) {
    if (stage < 0 || stage >= kTextureStageCount || state < 0 || state >= kSamplerStatesPerStage) return;
    const int32_t k = stage * kSamplerStatesPerStage + state;
    if (g_store.sampler[k] == value) return;
    SetSamplerDirty(k, value != g_store.samplerApplied[k]);
    g_store.sampler[k] = value;
    UpdateSummary();
}

void RenderState::SetRenderStateFloat(int32_t number, float value) { SetRenderState(number, FloatBits(value)); }

void RenderState::SetSamplerStateFloat(int32_t stage, int32_t state, float value) {
    SetSamplerState(stage, state, FloatBits(value));
}

int32_t RenderState::GetRenderState(int32_t number) {
    return (number < 0 || number >= kRenderStateCount) ? 0 : g_store.render[number];
}

float RenderState::GetRenderStateFloat(int32_t number) { return BitsFloat(GetRenderState(number)); }

int32_t RenderState::GetSamplerState(int32_t stage, int32_t state) {
    if (stage < 0 || stage >= kTextureStageCount || state < 0 || state >= kSamplerStatesPerStage) return 0;
    return g_store.sampler[stage * kSamplerStatesPerStage + state];
}

int32_t RenderState::GetAppliedSamplerState(int32_t stage, int32_t state) {
    if (stage < 0 || stage >= kTextureStageCount || state < 0 || state >= kSamplerStatesPerStage) return 0;
    return g_store.samplerApplied[stage * kSamplerStatesPerStage + state];
}

// The push always saves into the level at the count, but the count stops at 31: a 32nd push
// overwrites the spare level, which no pop reads.
void RenderState::PushState() {
    int32_t* level = g_store.stack[g_store.stackCount];
    std::memcpy(level, g_store.render, sizeof g_store.render);
    std::memcpy(level + kRenderStateCount, g_store.sampler, sizeof g_store.sampler);
    if (g_store.stackCount > kRenderStateStackLevels - 2) {
        Console_Debug().Output("GPU state stack has run out of space\n");
        return;
    }
    ++g_store.stackCount;
}

// Every state is set from the level through the filters, so only real differences become dirty.
void RenderState::PopState() {
    if (g_store.stackCount <= 0) {
        Console_Debug().Output("Attempting to drop below bottom of GPU state stack\n");
    } else {
        --g_store.stackCount;
    }
    const int32_t* level = g_store.stack[g_store.stackCount];
    for (int32_t number = 0; number < kRenderStateCount; ++number) SetRenderState(number, level[number]);
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        for (int32_t state = 0; state < kSamplerStatesPerStage; ++state) {
            SetSamplerState(stage, state, level[kRenderStateCount + stage * kSamplerStatesPerStage + state]);
        }
    }
}

int32_t RenderState::StackDepth() { return g_store.stackCount; }

void RenderState::Flush() {
    if (g_store.renderDirty != 0) {
        for (int32_t number = 0; number < kRenderStateCount; ++number) {
            if ((g_store.renderDirty >> number) & 1u) {
                StateManagerM::SetRenderState(number, g_store.render[number]);
                g_store.renderApplied[number] = g_store.render[number];
            }
        }
        g_store.renderDirty = 0;
    }
    if ((g_store.samplerDirty[0] | g_store.samplerDirty[1]) != 0) {
        for (int32_t k = 0; k < kSamplerStateCount; ++k) {
            if (SamplerDirty(k)) {
                StateManagerM::SetSamplerState(k / kSamplerStatesPerStage, k % kSamplerStatesPerStage, g_store.sampler[k]);
                g_store.samplerApplied[k] = g_store.sampler[k];
            }
        }
        g_store.samplerDirty[0] = g_store.samplerDirty[1] = 0;
    }
    g_store.summary = 0;
}

void RenderState::ApplyAll() {
    g_store.renderDirty = (uint64_t(1) << kRenderStateCount) - 1;
    g_store.samplerDirty[0] = ~uint64_t(0);
    g_store.samplerDirty[1] = (uint64_t(1) << (kSamplerStateCount - 64)) - 1;
    Flush();
}

uint64_t RenderState::DirtySummary() { return g_store.summary; }

RenderStateExtras& RenderState_Extras() { return g_extras; }

// ------------------------------------------------------------------------------------------------
// Engine-level setters.

void GR_SetBlendMode(int32_t mode) {
    int32_t source = 5, destination = 6;
    switch (mode) {
        case 1: source = 5; destination = 2; break;  // add
        case 2: source = 5; destination = 4; break;  // max
        case 3: source = 1; destination = 4; break;  // subtract
        default: break;
    }
    RenderState::SetRenderState(RS_SRCBLEND, source);
    RenderState::SetRenderState(RS_DESTBLEND, destination);
    RenderState::SetRenderState(RS_SRCBLENDALPHA, source);
    RenderState::SetRenderState(RS_DESTBLENDALPHA, destination);
}

void GR_SetFog(bool enable, uint32_t colour, int16_t start, int16_t end) {
    g_extras.fogEnable = enable;
    g_extras.fogColour = colour | 0xFF000000u;
    g_extras.fogStart = float(start);
    g_extras.fogEnd = float(end);
    if (!enable) {
        RenderState::SetRenderState(RS_FOGENABLE, 0);
        return;
    }
    RenderState::SetRenderState(RS_FOGENABLE, 1);
    switch (GR_D3D_FogMethod()) {
        case 1: RenderState::SetRenderState(RS_FOGTABLEMODE, 3); break;
        case 2:
            RenderState::SetRenderState(RS_FOGVERTEXMODE, 3);
            RenderState::SetRenderState(RS_RANGEFOGENABLE, 1);
            break;
        default: RenderState::SetRenderState(RS_FOGENABLE, 0); break;
    }
    RenderState::SetRenderState(RS_FOGCOLOR, int32_t(colour));
    RenderState::SetRenderStateFloat(RS_FOGSTART, g_extras.fogStart);
    RenderState::SetRenderStateFloat(RS_FOGEND, g_extras.fogEnd);
}

void GR_SetLighting(int32_t enable) { RenderState::SetRenderState(RS_LIGHTING, enable & 0xFF); }

void GR_SetPerspective(bool perspective) { g_extras.perspective = perspective ? 1 : 0; }

void GR_SetZTest(bool enable) {
    g_extras.wantedZTest = enable ? 1 : 0;
    RenderState::SetRenderState(RS_ZENABLE, (g_extras.threeD && enable) ? 1 : 0);
}

void GR_SetInterpolationAll(bool on) {
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        g_extras.interpolate[stage] = on ? 1 : 0;
        RenderState::SetSamplerState(stage, SS_MAGFILTER, on ? 1 : 0);
        RenderState::SetSamplerState(stage, SS_MINFILTER, on ? 1 : 0);
    }
}

void GR_SetTextureRepeatAll(bool on) {
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        g_extras.repeat[stage] = on ? 1 : 0;
        RenderState::SetSamplerState(stage, SS_ADDRESSU, on ? 0 : 1);
        RenderState::SetSamplerState(stage, SS_ADDRESSV, on ? 0 : 1);
    }
}

void GR_Set3DMode(bool on) {
    if (on == g_extras.threeD) return;
    GR_Batch_Flush();
    g_extras.threeD = on;
    GR_SetPerspective(on);
    GR_SetZTest(on);
}

bool GR_Get3DMode() { return g_extras.threeD; }

bool GR_IsVersion2Game() { return g_GameData.header.version2; }

int32_t String_Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 1 : 0; }
