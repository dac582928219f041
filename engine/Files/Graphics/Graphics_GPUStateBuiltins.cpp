#include "Files/Graphics/Graphics_GPUStateBuiltins.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Function/Function_Args.h"
#include "Files/Graphics/Graphics_MatrixBuiltins.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

// ------------------------------------------------------------------------------------------------
// Reading states.

enum class GPUStateKind { Bool, Unsigned, Float };

double GPUState_Render(int32_t number, GPUStateKind kind) {
    switch (kind) {
        case GPUStateKind::Bool: return RenderState::GetRenderState(number) != 0 ? 1 : 0;
        case GPUStateKind::Float: return RenderState::GetRenderStateFloat(number);
        case GPUStateKind::Unsigned: break;
    }
    return double(uint32_t(RenderState::GetRenderState(number)));
}

double GPUState_Sampler(int32_t stage, int32_t state, GPUStateKind kind) {
    const int32_t bits = RenderState::GetSamplerState(stage, state);
    if (kind == GPUStateKind::Float) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    return double(uint32_t(bits));
}

// A getter without a stage: any argument raises its message.
void GPUState_Getter(RValue* result, int32_t argc, const char* message, double start, double value) {
    Builtin_ReturnReal(result, start);
    if (argc != 0) {
        Code_Error("%s", message);
        return;
    }
    Builtin_ReturnReal(result, value);
}

// A getter of one stage: exactly one argument; a stage outside 0-7 keeps the start value.
template <typename Read>
void GPUState_StageGetter(RValue* result, int32_t argc, RValue* args, const char* message, double start, Read read) {
    Builtin_ReturnReal(result, start);
    if (argc != 1) {
        Code_Error("%s", message);
        return;
    }
    const int32_t stage = QKGetInt32(args, 0);
    if (stage < 0 || stage >= kTextureStageCount) return;
    Builtin_ReturnReal(result, read(stage));
}

int32_t GPUState_BlendMode() {
    const int32_t src = RenderState::GetRenderState(RS_SRCBLEND), dest = RenderState::GetRenderState(RS_DESTBLEND);
    if (src != RenderState::GetRenderState(RS_SRCBLENDALPHA) || dest != RenderState::GetRenderState(RS_DESTBLENDALPHA)) {
        return -1;
    }
    if (src == 5 && dest == 6) return 0;
    if (src == 5 && dest == 2) return 1;
    if (src == 5 && dest == 4) return 2;
    if (src == 1 && dest == 4) return 3;
    return -1;
}

void GPUState_ReturnArray(RValue* result, int32_t count, const double* values) {
    Array_CreateOfReals(result, count, values);
}

QK_BUILTIN(F_gpu_get_blendenable) {
    GPUState_Getter(result, argc, "gpu_get_blendenable() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_ALPHABLENDENABLE, GPUStateKind::Bool));
}
QK_BUILTIN(F_gpu_get_ztestenable) {
    GPUState_Getter(result, argc, "gpu_get_ztestenable() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_ZENABLE, GPUStateKind::Bool));
}
QK_BUILTIN(F_gpu_get_zfunc) {
    GPUState_Getter(result, argc, "gpu_get_zfunc() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_ZFUNC, GPUStateKind::Unsigned));
}
QK_BUILTIN(F_gpu_get_zwriteenable) {
    GPUState_Getter(result, argc, "gpu_get_zwriteenable() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_ZWRITEENABLE, GPUStateKind::Bool));
}
QK_BUILTIN(F_gpu_get_cullmode) {
    GPUState_Getter(result, argc, "gpu_get_cullmode() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_CULLMODE, GPUStateKind::Unsigned));
}
QK_BUILTIN(F_gpu_get_alphatestenable) {
    GPUState_Getter(result, argc, "gpu_get_alphatestenable() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_ALPHATESTENABLE, GPUStateKind::Bool));
}
QK_BUILTIN(F_gpu_get_alphatestref) {
    GPUState_Getter(result, argc, "gpu_get_alphatestref() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_ALPHAREF, GPUStateKind::Unsigned));
}
QK_BUILTIN(F_gpu_get_blendmode) {
    GPUState_Getter(result, argc, "gpu_get_blendmode() - shouldn't take any arguments", 0, GPUState_BlendMode());
}
QK_BUILTIN(F_gpu_get_blendmode_src) {
    GPUState_Getter(result, argc, "gpu_get_blendmode_src() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_SRCBLEND, GPUStateKind::Unsigned));
}
QK_BUILTIN(F_gpu_get_blendmode_dest) {
    GPUState_Getter(result, argc, "gpu_get_blendmode_dest() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_DESTBLEND, GPUStateKind::Unsigned));
}
QK_BUILTIN(F_gpu_get_blendmode_srcalpha) {
    GPUState_Getter(result, argc, "gpu_get_blendmode_srcalpha() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_SRCBLENDALPHA, GPUStateKind::Unsigned));
}
QK_BUILTIN(F_gpu_get_blendmode_destalpha) {
    GPUState_Getter(result, argc, "gpu_get_blendmode_destalpha() - shouldn't take any arguments", 0,
                    GPUState_Render(RS_DESTBLENDALPHA, GPUStateKind::Unsigned));
}

// The array getters: -1 after a wrong count.
bool GPUState_ArrayGetterArgs(RValue* result, int32_t argc, const char* message) {
    Builtin_ReturnReal(result, -1);
    if (argc == 0) return true;
    Code_Error("%s", message);
    return false;
}
QK_BUILTIN(F_gpu_get_blendmode_ext) {
    if (!GPUState_ArrayGetterArgs(result, argc, "gpu_get_blendmode_ext() - shouldn't take any arguments")) return;
    const double values[2] = {GPUState_Render(RS_SRCBLEND, GPUStateKind::Unsigned),
                              GPUState_Render(RS_DESTBLEND, GPUStateKind::Unsigned)};
    GPUState_ReturnArray(result, 2, values);
}
QK_BUILTIN(F_gpu_get_blendmode_ext_sepalpha) {
    if (!GPUState_ArrayGetterArgs(result, argc, "gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments")) {
        return;
    }
    const double values[4] = {
        GPUState_Render(RS_SRCBLEND, GPUStateKind::Unsigned), GPUState_Render(RS_DESTBLEND, GPUStateKind::Unsigned),
        GPUState_Render(RS_SRCBLENDALPHA, GPUStateKind::Unsigned),
        GPUState_Render(RS_DESTBLENDALPHA, GPUStateKind::Unsigned)};
    GPUState_ReturnArray(result, 4, values);
}
QK_BUILTIN(F_gpu_get_colourwriteenable) {
    Builtin_ReturnReal(result, 0);
    if (argc != 0) {
        Code_Error("gpu_get_colorwriteenable_r() - shouldn't take any arguments");
        return;
    }
    const int32_t mask = RenderState::GetRenderState(RS_COLORWRITEENABLE);
    const double values[4] = {double(mask & 1), double((mask >> 1) & 1), double((mask >> 2) & 1),
                              double((mask >> 3) & 1)};
    GPUState_ReturnArray(result, 4, values);
}
QK_BUILTIN(F_gpu_get_fog) {
    const double values[4] = {GPUState_Render(RS_FOGENABLE, GPUStateKind::Bool),
                              GPUState_Render(RS_FOGCOLOR, GPUStateKind::Unsigned),
                              GPUState_Render(RS_FOGSTART, GPUStateKind::Float),
                              GPUState_Render(RS_FOGEND, GPUStateKind::Float)};
    GPUState_ReturnArray(result, 4, values);
}

QK_BUILTIN(F_gpu_get_texfilter) {
    GPUState_Getter(result, argc, "gpu_get_texfilter() - shouldn't take any arguments", 0,
                    RenderState::GetSamplerState(0, SS_MAGFILTER) == 1 ? 1 : 0);
}
QK_BUILTIN(F_gpu_get_texrepeat) {
    GPUState_Getter(result, argc, "gpu_get_texrepeat() - shouldn't take any arguments", 0,
                    RenderState::GetSamplerState(0, SS_ADDRESSU) == 0 ? 1 : 0);
}
QK_BUILTIN(F_gpu_get_tex_mip_filter) {
    GPUState_Getter(result, argc, "gpu_get_texmipfilter() - shouldn't take any arguments", -1,
                    GPUState_Sampler(0, SS_MIPFILTER, GPUStateKind::Unsigned));
}
QK_BUILTIN(F_gpu_get_tex_mip_bias) {
    GPUState_Getter(result, argc, "gpu_get_texmipbias() - shouldn't take any parameters", -1,
                    GPUState_Sampler(0, SS_MIPBIAS, GPUStateKind::Float));
}
QK_BUILTIN(F_gpu_get_tex_min_mip) {
    GPUState_Getter(result, argc, "gpu_get_texminmip() - shouldn't take any parameters", -1,
                    GPUState_Sampler(0, SS_MINMIP, GPUStateKind::Float));
}
QK_BUILTIN(F_gpu_get_tex_max_mip) {
    GPUState_Getter(result, argc, "gpu_get_texmaxmip() - shouldn't take any parameters", -1,
                    GPUState_Sampler(0, SS_MAXMIP, GPUStateKind::Float));
}
QK_BUILTIN(F_gpu_get_tex_max_aniso) {
    GPUState_Getter(result, argc, "gpu_get_texmaxaniso() - shouldn't take any parameters", -1,
                    GPUState_Sampler(0, SS_MAXANISO, GPUStateKind::Unsigned));
}
QK_BUILTIN(F_gpu_get_tex_mip_enable) {
    GPUState_Getter(result, argc, "gpu_get_texmipenable() - shouldn't take any parameters", -1,
                    GPUState_Sampler(0, SS_MIPENABLE, GPUStateKind::Unsigned));
}

QK_BUILTIN(F_gpu_get_texfilter_ext) {
    GPUState_StageGetter(result, argc, args,
                         "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index", 0,
                         [](int32_t stage) { return RenderState::GetSamplerState(stage, SS_MAGFILTER) == 1 ? 1.0 : 0.0; });
}
QK_BUILTIN(F_gpu_get_texrepeat_ext) {
    GPUState_StageGetter(result, argc, args,
                         "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index", 0,
                         [](int32_t stage) { return RenderState::GetSamplerState(stage, SS_ADDRESSU) == 0 ? 1.0 : 0.0; });
}

// A sampler getter of one stage, starting at -1.
void GPUState_SamplerStageGetter(RValue* result, int32_t argc, RValue* args, const char* message, int32_t state,
                                 GPUStateKind kind) {
    GPUState_StageGetter(result, argc, args, message, -1,
                         [state, kind](int32_t stage) { return GPUState_Sampler(stage, state, kind); });
}
QK_BUILTIN(F_gpu_get_tex_mip_filter_ext) {
    GPUState_SamplerStageGetter(result, argc, args,
                                "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index",
                                SS_MIPFILTER, GPUStateKind::Unsigned);
}
QK_BUILTIN(F_gpu_get_tex_mip_bias_ext) {
    GPUState_SamplerStageGetter(result, argc, args,
                                "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index",
                                SS_MIPBIAS, GPUStateKind::Float);
}
QK_BUILTIN(F_gpu_get_tex_min_mip_ext) {
    GPUState_SamplerStageGetter(result, argc, args,
                                "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index",
                                SS_MINMIP, GPUStateKind::Float);
}
QK_BUILTIN(F_gpu_get_tex_max_mip_ext) {
    GPUState_SamplerStageGetter(result, argc, args, "gpu_get_texmaxmip_ext() - should take stage index", SS_MAXMIP,
                                GPUStateKind::Float);
}
QK_BUILTIN(F_gpu_get_tex_max_aniso_ext) {
    GPUState_SamplerStageGetter(result, argc, args, "gpu_get_texmaxaniso_ext() - should take stage index",
                                SS_MAXANISO, GPUStateKind::Unsigned);
}
QK_BUILTIN(F_gpu_get_tex_mip_enable_ext) {
    GPUState_SamplerStageGetter(result, argc, args, "gpu_get_texmipenable_ext() - should take stage index",
                                SS_MIPENABLE, GPUStateKind::Unsigned);
}

// ------------------------------------------------------------------------------------------------
// Setting states. Every setter answers -1.

// False, after the message, unless exactly `count` arguments came.
bool GPUState_SetterArgs(RValue* result, int32_t argc, int32_t count, const char* message) {
    Builtin_ReturnReal(result, -1);
    if (argc == count) return true;
    Code_Error("%s", message);
    return false;
}

QK_BUILTIN(F_gpu_set_blendenable) {
    if (!GPUState_SetterArgs(result, argc, 1,
                             "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)")) {
        return;
    }
    RenderState::SetRenderState(RS_ALPHABLENDENABLE, QKGetInt32(args, 0));
}
QK_BUILTIN(F_gpu_set_ztestenable) {
    if (!GPUState_SetterArgs(result, argc, 1,
                             "gpu_set_ztestenable() - wrong number of parameters (takes a single true\false parameter)")) {
        return;
    }
    RenderState::SetRenderState(RS_ZENABLE, QKGetInt32(args, 0));
}
QK_BUILTIN(F_gpu_set_zwriteenable) {
    if (!GPUState_SetterArgs(result, argc, 1,
                             "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\false parameter)")) {
        return;
    }
    RenderState::SetRenderState(RS_ZWRITEENABLE, QKGetBool(args, 0) ? 1 : 0);
}
QK_BUILTIN(F_gpu_set_alphatestenable) {
    if (!GPUState_SetterArgs(
            result, argc, 1,
            "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\false parameter)")) {
        return;
    }
    RenderState::SetRenderState(RS_ALPHATESTENABLE, QKGetBool(args, 0) ? 1 : 0);
}
QK_BUILTIN(F_gpu_set_alphatestref) {
    if (!GPUState_SetterArgs(
            result, argc, 1,
            "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)")) {
        return;
    }
    RenderState::SetRenderState(RS_ALPHAREF, QKGetInt32(args, 0));
}
QK_BUILTIN(F_gpu_set_zfunc) {
    if (!GPUState_SetterArgs(result, argc, 1, "gpu_set_zfunc() - should be passed a single parameter")) return;
    RenderState::SetRenderState(RS_ZFUNC, QKGetInt32(args, 0));
}
QK_BUILTIN(F_gpu_set_cullmode) {
    if (!GPUState_SetterArgs(result, argc, 1, "gpu_set_cullmode() - should be passed a single parameter")) return;
    RenderState::SetRenderState(RS_CULLMODE, QKGetInt32(args, 0));
}
QK_BUILTIN(F_gpu_set_blendmode) {
    if (!GPUState_SetterArgs(result, argc, 1, "gpu_set_blendmode() - should be passed a single parameter")) return;
    GR_SetBlendMode(QKGetInt32(args, 0));
    RenderState::SetRenderState(RS_SEPARATEALPHABLENDENABLE, 0);
}

// The values of a setter taking `count` numbers or one array of them: false after the message
// for a wrong count or a short array (`exact`: the array must hold exactly `count`).
bool GPUState_NumberList(int32_t argc, RValue* args, int32_t count, bool exact, const char* countMessage,
                         const char* arrayMessage, double* out) {
    if (argc == 1 && args[0].kind == KIND_ARRAY && args[0].array != nullptr) {
        const int32_t length = Array_Length(args[0].array);
        if (exact ? length != count : length < count) {
            Code_Error("%s", arrayMessage);
            return false;
        }
        for (int32_t i = 0; i < count; ++i) out[i] = RValue_ToReal(Array_ElementAt(args[0].array, i));
        return true;
    }
    if (argc != count) {
        Code_Error("%s", countMessage);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) out[i] = QKGetReal(args, i);
    return true;
}

QK_BUILTIN(F_gpu_set_blendmode_ext) {
    Builtin_ReturnReal(result, -1);
    double v[2];
    if (!GPUState_NumberList(argc, args, 2, false, "gpu_set_blendmode_ext() - should be passed two parameters",
                             "gpu_set_blendmode_ext() - invalid array (must be 2 values)", v)) {
        return;
    }
    RenderState::SetRenderState(RS_SRCBLEND, Real_ToInt32Bits(v[0]));
    RenderState::SetRenderState(RS_DESTBLEND, Real_ToInt32Bits(v[1]));
    RenderState::SetRenderState(RS_SRCBLENDALPHA, Real_ToInt32Bits(v[0]));
    RenderState::SetRenderState(RS_DESTBLENDALPHA, Real_ToInt32Bits(v[1]));
    RenderState::SetRenderState(RS_SEPARATEALPHABLENDENABLE, 0);
}
QK_BUILTIN(F_gpu_set_blendmode_ext_sepalpha) {
    Builtin_ReturnReal(result, -1);
    double v[4];
    if (!GPUState_NumberList(argc, args, 4, true, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                             "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)", v)) {
        return;
    }
    RenderState::SetRenderState(RS_SRCBLEND, Real_ToInt32Bits(v[0]));
    RenderState::SetRenderState(RS_DESTBLEND, Real_ToInt32Bits(v[1]));
    RenderState::SetRenderState(RS_SRCBLENDALPHA, Real_ToInt32Bits(v[2]));
    RenderState::SetRenderState(RS_DESTBLENDALPHA, Real_ToInt32Bits(v[3]));
    RenderState::SetRenderState(RS_SEPARATEALPHABLENDENABLE, 1);
}
QK_BUILTIN(F_gpu_set_colourwriteenable) {
    Builtin_ReturnReal(result, -1);
    double v[4];
    if (!GPUState_NumberList(argc, args, 4, true, "gpu_set_colourwriteenable() - should be passed four parameters",
                             "gpu_set_colourwriteenable() - invalid array (must be 4 values)", v)) {
        return;
    }
    int32_t mask = 0;
    for (int32_t i = 0; i < 4; ++i) mask |= (v[i] != 0 ? 1 : 0) << i;
    RenderState::SetRenderState(RS_COLORWRITEENABLE, mask);
}
QK_BUILTIN(F_gpu_set_fog) {
    Builtin_ReturnReal(result, -1);
    double v[4];
    if (!GPUState_NumberList(argc, args, 4, true,
                             "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                             "gpu_set_fog() - invalid array (must be 4 values)", v)) {
        return;
    }
    const int32_t enable = Real_ToInt32Bits(v[0]);
    RenderState::SetRenderState(RS_FOGENABLE, enable);
    if (enable == 0) return;
    RenderState::SetRenderState(RS_FOGCOLOR, int32_t(uint32_t(Real_ToInt32Bits(v[1])) | 0xFF000000u));
    RenderState::SetRenderStateFloat(RS_FOGSTART, float(v[2]));
    RenderState::SetRenderStateFloat(RS_FOGEND, float(v[3]));
}

// Sampler setters: the plain forms set every stage, the _ext forms one stage (others ignored).
void GPUState_SetSampler(int32_t stage, int32_t state, double value, GPUStateKind kind) {
    if (kind == GPUStateKind::Float) {
        RenderState::SetSamplerStateFloat(stage, state, float(value));
    } else {
        RenderState::SetSamplerState(stage, state, Real_ToInt32Bits(value));
    }
}

void GPUState_SetSamplerAll(int32_t argc, RValue* args, RValue* result, const char* message, int32_t state,
                            GPUStateKind kind) {
    if (!GPUState_SetterArgs(result, argc, 1, message)) return;
    const double value = QKGetReal(args, 0);
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) GPUState_SetSampler(stage, state, value, kind);
}

void GPUState_SetSamplerStage(int32_t argc, RValue* args, RValue* result, const char* message, int32_t state,
                              GPUStateKind kind) {
    if (!GPUState_SetterArgs(result, argc, 2, message)) return;
    const int32_t stage = QKGetInt32(args, 0);
    const double value = QKGetReal(args, 1);
    if (stage < 0 || stage >= kTextureStageCount) return;
    GPUState_SetSampler(stage, state, value, kind);
}

QK_BUILTIN(F_gpu_set_texfilter) {
    if (!GPUState_SetterArgs(result, argc, 1, "gpu_set_texfilter() - should be passed a single parameter")) return;
    const int32_t filter = QKGetBool(args, 0) ? 1 : 0;
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        RenderState::SetSamplerState(stage, SS_MAGFILTER, filter);
        RenderState::SetSamplerState(stage, SS_MINFILTER, filter);
    }
}
QK_BUILTIN(F_gpu_set_texfilter_ext) {
    if (!GPUState_SetterArgs(result, argc, 2,
                             "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)")) {
        return;
    }
    const int32_t stage = QKGetInt32(args, 0);
    const int32_t filter = QKGetBool(args, 1) ? 1 : 0;
    if (stage < 0 || stage >= kTextureStageCount) return;
    RenderState::SetSamplerState(stage, SS_MAGFILTER, filter);
    RenderState::SetSamplerState(stage, SS_MINFILTER, filter);
}
QK_BUILTIN(F_gpu_set_texrepeat) {
    if (!GPUState_SetterArgs(result, argc, 1, "gpu_set_texrepeat() - should be passed a single parameter")) return;
    const int32_t address = QKGetBool(args, 0) ? 0 : 1;
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        RenderState::SetSamplerState(stage, SS_ADDRESSU, address);
        RenderState::SetSamplerState(stage, SS_ADDRESSV, address);
    }
}
QK_BUILTIN(F_gpu_set_texrepeat_ext) {
    if (!GPUState_SetterArgs(result, argc, 2,
                             "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)")) {
        return;
    }
    const int32_t stage = QKGetInt32(args, 0);
    const int32_t address = QKGetBool(args, 1) ? 0 : 1;
    if (stage < 0 || stage >= kTextureStageCount) return;
    RenderState::SetSamplerState(stage, SS_ADDRESSU, address);
    RenderState::SetSamplerState(stage, SS_ADDRESSV, address);
}
QK_BUILTIN(F_gpu_set_tex_mip_filter) {
    GPUState_SetSamplerAll(argc, args, result, "gpu_set_texmipfilter() - should be passed a single parameter",
                           SS_MIPFILTER, GPUStateKind::Unsigned);
}
QK_BUILTIN(F_gpu_set_tex_mip_filter_ext) {
    GPUState_SetSamplerStage(argc, args, result,
                             "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)",
                             SS_MIPFILTER, GPUStateKind::Unsigned);
}
QK_BUILTIN(F_gpu_set_tex_mip_bias) {
    GPUState_SetSamplerAll(argc, args, result, "gpu_set_texmipbias() - should be passed a single parameter", SS_MIPBIAS,
                           GPUStateKind::Float);
}
QK_BUILTIN(F_gpu_set_tex_mip_bias_ext) {
    GPUState_SetSamplerStage(argc, args, result,
                             "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)",
                             SS_MIPBIAS, GPUStateKind::Float);
}
QK_BUILTIN(F_gpu_set_tex_min_mip) {
    GPUState_SetSamplerAll(argc, args, result, "gpu_set_texminmip() - should be passed a single parameter", SS_MINMIP,
                           GPUStateKind::Float);
}
QK_BUILTIN(F_gpu_set_tex_min_mip_ext) {
    GPUState_SetSamplerStage(argc, args, result,
                             "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)",
                             SS_MINMIP, GPUStateKind::Float);
}
QK_BUILTIN(F_gpu_set_tex_max_mip) {
    GPUState_SetSamplerAll(argc, args, result, "gpu_set_texmaxmip() - should be passed a single parameter", SS_MAXMIP,
                           GPUStateKind::Float);
}
QK_BUILTIN(F_gpu_set_tex_max_mip_ext) {
    GPUState_SetSamplerStage(argc, args, result,
                             "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)",
                             SS_MAXMIP, GPUStateKind::Float);
}

// Anisotropy outside 1-16 is only reported on the debug console.
bool GPUState_AnisoInRange(double value) {
    if (value >= 1 && value <= 16) return true;
    Console_Debug().Output("gpu_set_tex_max_aniso() - value must be between 1 and 16");
    return false;
}
QK_BUILTIN(F_gpu_set_tex_max_aniso) {
    if (!GPUState_SetterArgs(result, argc, 1, "gpu_set_texmaxaniso() - should be passed a single parameter")) return;
    const double value = QKGetReal(args, 0);
    if (!GPUState_AnisoInRange(value)) return;
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        GPUState_SetSampler(stage, SS_MAXANISO, value, GPUStateKind::Unsigned);
    }
}
QK_BUILTIN(F_gpu_set_tex_max_aniso_ext) {
    if (!GPUState_SetterArgs(result, argc, 2,
                             "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)")) {
        return;
    }
    const int32_t stage = QKGetInt32(args, 0);
    const double value = QKGetReal(args, 1);
    if (!GPUState_AnisoInRange(value) || stage < 0 || stage >= kTextureStageCount) return;
    GPUState_SetSampler(stage, SS_MAXANISO, value, GPUStateKind::Unsigned);
}
QK_BUILTIN(F_gpu_set_tex_mip_enable) {
    GPUState_SetSamplerAll(argc, args, result, "gpu_set_texmipenable() - should be passed a single parameter",
                           SS_MIPENABLE, GPUStateKind::Unsigned);
}
QK_BUILTIN(F_gpu_set_tex_mip_enable_ext) {
    GPUState_SetSamplerStage(argc, args, result,
                             "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)",
                             SS_MIPENABLE, GPUStateKind::Unsigned);
}

// ------------------------------------------------------------------------------------------------
// The whole state.

struct GPUStateKey {
    const char* key;
    int32_t state;
    bool isFloat;
};

const GPUStateKey kGPUStateRenderKeys[] = {
    {"blendenable", RS_ALPHABLENDENABLE, false},
    {"ztestenable", RS_ZENABLE, false},
    {"zfunc", RS_ZFUNC, false},
    {"zwriteenable", RS_ZWRITEENABLE, false},
    {"fogenable", RS_FOGENABLE, false},
    {"fogcolor", RS_FOGCOLOR, false},
    {"fogstart", RS_FOGSTART, true},
    {"fogend", RS_FOGEND, true},
    {"cullmode", RS_CULLMODE, false},
    {"srcblend", RS_SRCBLEND, false},
    {"destblend", RS_DESTBLEND, false},
    {"srcblendalpha", RS_SRCBLENDALPHA, false},
    {"destblendalpha", RS_DESTBLENDALPHA, false},
    {"sepalphaenable", RS_SEPARATEALPHABLENDENABLE, false},
    {"colorwriteenable", RS_COLORWRITEENABLE, false},
    {"alphatestenable", RS_ALPHATESTENABLE, false},
    {"alphatestref", RS_ALPHAREF, false},
    {"alphatestfunc", RS_ALPHAFUNC, false},
};

const GPUStateKey kGPUStateSamplerKeys[] = {
    {"magfilter", SS_MAGFILTER, false}, {"minfilter", SS_MINFILTER, false}, {"mipfilter", SS_MIPFILTER, false},
    {"addressu", SS_ADDRESSU, false},   {"addressv", SS_ADDRESSV, false},   {"mipmip", SS_MINMIP, true},
    {"maxmip", SS_MAXMIP, true},        {"mipbias", SS_MIPBIAS, true},      {"maxaniso", SS_MAXANISO, false},
    {"mipenable", SS_MIPENABLE, false},
};

QK_BUILTIN(F_gpu_push_state) { RenderState::PushState(); }
QK_BUILTIN(F_gpu_pop_state) { RenderState::PopState(); }

QK_BUILTIN(F_gpu_get_state) {
    DsMutexHold hold;
    const int32_t handle = int32_t(DS_MapCreateDirect());
    CDS_Map* map = DS_MapGetById(handle);
    if (map == nullptr) return;
    for (const GPUStateKey& key : kGPUStateRenderKeys) {
        map->AddRealOrString(key.key,
                             GPUState_Render(key.state, key.isFloat ? GPUStateKind::Float : GPUStateKind::Unsigned),
                             nullptr);
    }
    for (const GPUStateKey& key : kGPUStateSamplerKeys) {
        for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%d", key.key, stage);
            map->AddRealOrString(name,
                                 GPUState_Sampler(stage, key.state, key.isFloat ? GPUStateKind::Float
                                                                               : GPUStateKind::Unsigned),
                                 nullptr);
        }
    }
    Builtin_ReturnReal(result, handle);
}

// Applies one map entry: a render key, or a sampler key followed by its stage (0-7).
void GPUState_ApplyEntry(const char* key, const RValue* value) {
    const double number = RValue_ToReal(value);
    for (const GPUStateKey& render : kGPUStateRenderKeys) {
        if (std::strcmp(key, render.key) != 0) continue;
        if (render.isFloat) {
            RenderState::SetRenderStateFloat(render.state, float(number));
        } else {
            RenderState::SetRenderState(render.state, Real_ToInt32Bits(number));
        }
        return;
    }
    for (const GPUStateKey& sampler : kGPUStateSamplerKeys) {
        const size_t length = std::strlen(sampler.key);
        if (std::strncmp(key, sampler.key, length) != 0) continue;
        char* end = nullptr;
        const long stage = std::strtol(key + length, &end, 10);
        if (end == key + length || *end != '\0' || stage < 0 || stage >= kTextureStageCount) return;
        GPUState_SetSampler(int32_t(stage), sampler.state, number,
                            sampler.isFloat ? GPUStateKind::Float : GPUStateKind::Unsigned);
        return;
    }
}

QK_BUILTIN(F_gpu_set_state) {
    if (argc != 1) {
        Code_Error("gpu_set_state() - wrong number of arguments - should take ds_map");
        return;
    }
    const int32_t handle = QKGetInt32(args, 0);
    DsMutexHold hold;
    CDS_Map* map = DS_MapGetById(handle);
    if (map == nullptr) {
        Code_Error("gpu_set_state() - ds_map index is invalid");
        return;
    }
    map->ForEach([](const DS_MapEntry& entry) {
        if (entry.key.kind != KIND_STRING) return;
        const char* key = RValue_GetCStringOrEmpty(&entry.key);
        GPUState_ApplyEntry(key, &entry.value);
    });
}

QK_BUILTIN(F_draw_flush) {
    GR_Batch_Flush();
    Builtin_ReturnReal(result, 0);
}

QK_BUILTIN(F_draw_texture_flush) {
    GR_Batch_Flush();
    GR_Texture_FlushAll(false);
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(4, "Flushed all textures");
    Builtin_ReturnReal(result, 0);
}

const BuiltinTableEntry kGPUFlushRows[] = {
    {"draw_texture_flush", F_draw_texture_flush, 0},
    {"draw_flush", F_draw_flush, 0},
};

const BuiltinTableEntry kGPUStateRows[] = {
    {"gpu_set_blendenable", F_gpu_set_blendenable, 1},
    {"gpu_set_ztestenable", F_gpu_set_ztestenable, 1},
    {"gpu_set_zfunc", F_gpu_set_zfunc, 1},
    {"gpu_set_zwriteenable", F_gpu_set_zwriteenable, 1},
    {"gpu_set_fog", F_gpu_set_fog, -1},
    {"gpu_set_cullmode", F_gpu_set_cullmode, 1},
    {"gpu_set_blendmode", F_gpu_set_blendmode, 1},
    {"gpu_set_blendmode_ext", F_gpu_set_blendmode_ext, -1},
    {"gpu_set_blendmode_ext_sepalpha", F_gpu_set_blendmode_ext_sepalpha, -1},
    {"gpu_set_colorwriteenable", F_gpu_set_colourwriteenable, -1},
    {"gpu_set_colourwriteenable", F_gpu_set_colourwriteenable, -1},
    {"gpu_set_alphatestenable", F_gpu_set_alphatestenable, 1},
    {"gpu_set_alphatestref", F_gpu_set_alphatestref, 1},
    {"gpu_set_texfilter", F_gpu_set_texfilter, 1},
    {"gpu_set_texfilter_ext", F_gpu_set_texfilter_ext, 2},
    {"gpu_set_texrepeat", F_gpu_set_texrepeat, 1},
    {"gpu_set_texrepeat_ext", F_gpu_set_texrepeat_ext, 2},
    {"gpu_set_tex_filter", F_gpu_set_texfilter, 1},
    {"gpu_set_tex_filter_ext", F_gpu_set_texfilter_ext, 2},
    {"gpu_set_tex_repeat", F_gpu_set_texrepeat, 1},
    {"gpu_set_tex_repeat_ext", F_gpu_set_texrepeat_ext, 2},
    {"gpu_set_tex_mip_filter", F_gpu_set_tex_mip_filter, 1},
    {"gpu_set_tex_mip_filter_ext", F_gpu_set_tex_mip_filter_ext, 2},
    {"gpu_set_tex_mip_bias", F_gpu_set_tex_mip_bias, 1},
    {"gpu_set_tex_mip_bias_ext", F_gpu_set_tex_mip_bias_ext, 2},
    {"gpu_set_tex_min_mip", F_gpu_set_tex_min_mip, 1},
    {"gpu_set_tex_min_mip_ext", F_gpu_set_tex_min_mip_ext, 2},
    {"gpu_set_tex_max_mip", F_gpu_set_tex_max_mip, 1},
    {"gpu_set_tex_max_mip_ext", F_gpu_set_tex_max_mip_ext, 2},
    {"gpu_set_tex_max_aniso", F_gpu_set_tex_max_aniso, 1},
    {"gpu_set_tex_max_aniso_ext", F_gpu_set_tex_max_aniso_ext, 2},
    {"gpu_set_tex_mip_enable", F_gpu_set_tex_mip_enable, 1},
    {"gpu_set_tex_mip_enable_ext", F_gpu_set_tex_mip_enable_ext, 2},
    {"gpu_get_blendenable", F_gpu_get_blendenable, 0},
    {"gpu_get_ztestenable", F_gpu_get_ztestenable, 0},
    {"gpu_get_zfunc", F_gpu_get_zfunc, 0},
    {"gpu_get_zwriteenable", F_gpu_get_zwriteenable, 0},
    {"gpu_get_fog", F_gpu_get_fog, 0},
    {"gpu_get_cullmode", F_gpu_get_cullmode, 0},
    {"gpu_get_blendmode", F_gpu_get_blendmode, 0},
    {"gpu_get_blendmode_ext", F_gpu_get_blendmode_ext, 0},
    {"gpu_get_blendmode_ext_sepalpha", F_gpu_get_blendmode_ext_sepalpha, 0},
    {"gpu_get_blendmode_src", F_gpu_get_blendmode_src, 0},
    {"gpu_get_blendmode_dest", F_gpu_get_blendmode_dest, 0},
    {"gpu_get_blendmode_srcalpha", F_gpu_get_blendmode_srcalpha, 0},
    {"gpu_get_blendmode_destalpha", F_gpu_get_blendmode_destalpha, 0},
    {"gpu_get_colorwriteenable", F_gpu_get_colourwriteenable, 0},
    {"gpu_get_colourwriteenable", F_gpu_get_colourwriteenable, 0},
    {"gpu_get_alphatestenable", F_gpu_get_alphatestenable, 0},
    {"gpu_get_alphatestref", F_gpu_get_alphatestref, 0},
    {"gpu_get_texfilter", F_gpu_get_texfilter, 0},
    {"gpu_get_texfilter_ext", F_gpu_get_texfilter_ext, 1},
    {"gpu_get_texrepeat", F_gpu_get_texrepeat, 0},
    {"gpu_get_texrepeat_ext", F_gpu_get_texrepeat_ext, 1},
    {"gpu_get_tex_filter", F_gpu_get_texfilter, 0},
    {"gpu_get_tex_filter_ext", F_gpu_get_texfilter_ext, 1},
    {"gpu_get_tex_repeat", F_gpu_get_texrepeat, 0},
    {"gpu_get_tex_repeat_ext", F_gpu_get_texrepeat_ext, 1},
    {"gpu_get_tex_mip_filter", F_gpu_get_tex_mip_filter, 0},
    {"gpu_get_tex_mip_filter_ext", F_gpu_get_tex_mip_filter_ext, 1},
    {"gpu_get_tex_mip_bias", F_gpu_get_tex_mip_bias, 0},
    {"gpu_get_tex_mip_bias_ext", F_gpu_get_tex_mip_bias_ext, 1},
    {"gpu_get_tex_min_mip", F_gpu_get_tex_min_mip, 0},
    {"gpu_get_tex_min_mip_ext", F_gpu_get_tex_min_mip_ext, 1},
    {"gpu_get_tex_max_mip", F_gpu_get_tex_max_mip, 0},
    {"gpu_get_tex_max_mip_ext", F_gpu_get_tex_max_mip_ext, 1},
    {"gpu_get_tex_max_aniso", F_gpu_get_tex_max_aniso, 0},
    {"gpu_get_tex_max_aniso_ext", F_gpu_get_tex_max_aniso_ext, 1},
    {"gpu_get_tex_mip_enable", F_gpu_get_tex_mip_enable, 0},
    {"gpu_get_tex_mip_enable_ext", F_gpu_get_tex_mip_enable_ext, 1},
    {"gpu_push_state", F_gpu_push_state, 0},
    {"gpu_pop_state", F_gpu_pop_state, 0},
    {"gpu_get_state", F_gpu_get_state, 0},
    {"gpu_set_state", F_gpu_set_state, 1},
};

}  // namespace

void GPUState_RegisterBuiltins() {
    Function_AddRows(Matrix_BuiltinRows());
    Function_AddRows(kGPUFlushRows);
    Function_AddRows(MatrixStack_BuiltinRows());
    Function_AddRows(kGPUStateRows);
    Function_AddRows(Light_BuiltinRows());
}
