// The shader builtins: choosing the game shader, looking up its uniforms and samplers, setting
// uniform values, binding textures to sampler registers and reading texel sizes.
#include "Files/Graphics/Graphics_ShaderBuiltins.h"

#include <algorithm>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureRef.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/ShaderM.h"
#include "Files/Graphics_API/TexturesM.h"

namespace {

// The shader of an id argument, raising "Illegal shader handle" when there is none.
ShaderEntry* ShaderBuiltin_Entry(int32_t id) {
    ShaderEntry* entry = Shader_Get(id);
    if (entry == nullptr) Code_Error("Illegal shader handle");
    return entry;
}

// The values after the uniform, at most four, through a reader.
template <typename T, typename Read>
int32_t ShaderBuiltin_Values(int32_t argc, RValue* args, T values[4], Read read) {
    const int32_t count = std::clamp(argc - 1, 0, 4);
    for (int32_t i = 0; i < count; ++i) values[i] = read(&args[i + 1]);
    return count;
}

// The array argument at 1 with at least `minimum` elements, or null after the error.
RefDynamicArrayOfRValue* ShaderBuiltin_Array(RValue* args, int32_t minimum) {
    if (args[1].kind != KIND_ARRAY || args[1].array == nullptr) {
        Code_Error("Illegal argument type");
        return nullptr;
    }
    if (Array_Length(args[1].array) < minimum) {
        Code_Error("Illegal array count");
        return nullptr;
    }
    return args[1].array;
}

QK_BUILTIN(F_shader_set) {
    CBuiltinArgs<1> a(argc, args);
    Shader_SetDirect(QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_shader_reset) { Shader_ResetDirect(); }

QK_BUILTIN(F_shader_current) {
    const ShaderEntry* requested = Shader_GetRequested();
    Builtin_ReturnReal(result, requested != nullptr ? requested->index : -1);
}

QK_BUILTIN(F_shader_get_name) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    const ShaderEntry* entry = Shader_Get(id);
    if (entry == nullptr) {
        Code_Error("Illegal shader index %d", id);
        return;
    }
    RValue_SetString(result, entry->name);
}

QK_BUILTIN(F_shader_get_uniform) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const ShaderEntry* entry = ShaderBuiltin_Entry(QKGetInt32(a.Values(), 0));
    if (entry == nullptr) return;
    Builtin_ReturnReal(result, GR_D3D_GetUniformIndex(*entry, QKGetString(a.Values(), 1)));
}

QK_BUILTIN(F_shader_get_sampler_index) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const ShaderEntry* entry = ShaderBuiltin_Entry(QKGetInt32(a.Values(), 0));
    if (entry == nullptr) return;
    Builtin_ReturnReal(result, GR_D3D_GetSamplerIndex(*entry, QKGetString(a.Values(), 1)));
}

QK_BUILTIN(F_shader_is_compiled) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, 0);
    const ShaderEntry* entry = ShaderBuiltin_Entry(QKGetInt32(a.Values(), 0));
    if (entry == nullptr) return;
    Builtin_ReturnReal(result, entry->hasError ? 0 : 1);
}

QK_BUILTIN(F_shaders_are_supported) { Builtin_ReturnReal(result, 1); }

void ShaderBuiltin_SetUniformF(int32_t argc, RValue* args, double (*read)(const RValue*)) {
    Shader_PrepareUniformUpload();
    if (argc < 1) return;
    float values[4] = {0, 0, 0, 0};
    const int32_t count = ShaderBuiltin_Values(argc, args, values, [read](const RValue* v) { return float(read(v)); });
    GR_D3D_SetUniformF(int32_t(read(&args[0])), count, values);
}

void ShaderBuiltin_SetUniformI(int32_t argc, RValue* args, double (*read)(const RValue*)) {
    Shader_PrepareUniformUpload();
    if (argc < 1) return;
    int32_t values[4] = {0, 0, 0, 0};
    const int32_t count =
        ShaderBuiltin_Values(argc, args, values, [read](const RValue* v) { return Real_TruncateToInt32(read(v)); });
    GR_D3D_SetUniformI(Real_TruncateToInt32(read(&args[0])), count, values);
}

double ShaderBuiltin_ReadArgument(const RValue* value) { return QKGetReal(value, 0); }
double ShaderBuiltin_ReadPlain(const RValue* value) { return RValue_ToReal(value); }

QK_BUILTIN(F_shader_set_uniform_f) { ShaderBuiltin_SetUniformF(argc, args, ShaderBuiltin_ReadArgument); }
QK_BUILTIN(F_shader_set_uniform_i) { ShaderBuiltin_SetUniformI(argc, args, ShaderBuiltin_ReadArgument); }

QK_BUILTIN(F_shader_set_uniform_f_array) {
    CBuiltinArgs<2> a(argc, args);
    Shader_PrepareUniformUpload();
    RefDynamicArrayOfRValue* array = ShaderBuiltin_Array(a.Values(), 1);
    if (array == nullptr) return;
    const int32_t length = Array_Length(array);
    // Four zero floats after the values.
    std::vector<float> values(size_t(length) + 4, 0.0f);
    for (int32_t i = 0; i < length; ++i) values[size_t(i)] = float(RValue_ToReal(Array_ElementAt(array, i)));
    GR_D3D_SetUniformFArray(QKGetInt32(a.Values(), 0), length, values.data());
}

QK_BUILTIN(F_shader_set_uniform_i_array) {
    CBuiltinArgs<2> a(argc, args);
    Shader_PrepareUniformUpload();
    RefDynamicArrayOfRValue* array = ShaderBuiltin_Array(a.Values(), 1);
    if (array == nullptr) return;
    const int32_t length = Array_Length(array);
    std::vector<int32_t> values(size_t(length), 0);
    for (int32_t i = 0; i < length; ++i) values[size_t(i)] = RValue_ToInt32(Array_ElementAt(array, i));
    GR_D3D_SetUniformIArray(QKGetInt32(a.Values(), 0), length, values.data());
}

QK_BUILTIN(F_shader_set_uniform_matrix) {
    CBuiltinArgs<1> a(argc, args);
    Shader_PrepareUniformUpload();
    float world[16];
    GR_GetMatrix(kMatrixWorld, world);
    GR_D3D_SetUniformMatrix(QKGetInt32(a.Values(), 0), 1, world);
}

QK_BUILTIN(F_shader_set_uniform_matrix_array) {
    CBuiltinArgs<2> a(argc, args);
    Shader_PrepareUniformUpload();
    RefDynamicArrayOfRValue* array = ShaderBuiltin_Array(a.Values(), 16);
    if (array == nullptr) return;
    const int32_t matrices = Array_Length(array) / 16;
    std::vector<float> values(size_t(matrices) * 16);
    for (int32_t i = 0; i < matrices * 16; ++i) values[size_t(i)] = float(RValue_ToReal(Array_ElementAt(array, i)));
    GR_D3D_SetUniformMatrix(QKGetInt32(a.Values(), 0), matrices, values.data());
}

QK_BUILTIN(F_texture_set_stage) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t stage = QKGetInt32(a.Values(), 0);
    const TextureRefTarget target = TextureRef_Resolve(QKGetPtrOrInt(a.Values(), 1));
    GR_Batch_Flush();
    DeviceTexture* texture = nullptr;
    if (target.kind == TextureRefKind::Unknown) return;
    if (target.kind != TextureRefKind::None) {
        if (!GR_Texture_Exists(target.textureId)) return;
        texture = GR_Texture_GetHandle(target.textureId);
    }
    GR_D3D_SetTexture(stage, texture);
}

// 1 / the device size of the texture a reference names, 1 when it names none in use.
void ShaderBuiltin_Texel(RValue* result, int32_t argc, RValue* args, bool height) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, 1);
    const TextureRefTarget target = TextureRef_Resolve(QKGetPtrOrInt(a.Values(), 0));
    if (target.kind != TextureRefKind::Id && target.kind != TextureRefKind::Entry) return;
    const TextureEntry* texture = GR_Texture_GetEntry(target.textureId);
    if (texture == nullptr || !texture->inUse) return;
    Builtin_ReturnReal(result, height ? texture->texelHeight : texture->texelWidth);
}

QK_BUILTIN(F_texture_get_texel_width) { ShaderBuiltin_Texel(result, argc, args, false); }
QK_BUILTIN(F_texture_get_texel_height) { ShaderBuiltin_Texel(result, argc, args, true); }

const BuiltinTableEntry kShaderBuiltins[] = {
    {"shader_set", F_shader_set, 1},
    {"shader_reset", F_shader_reset, 1},
    {"shader_current", F_shader_current, 0},
    {"shader_get_name", F_shader_get_name, 1},
    {"shader_get_uniform", F_shader_get_uniform, 2},
    {"shader_get_sampler_index", F_shader_get_sampler_index, 2},
    {"shader_is_compiled", F_shader_is_compiled, 1},
    {"shaders_are_supported", F_shaders_are_supported, 0},
    {"shader_set_uniform_f", F_shader_set_uniform_f, -1},
    {"shader_set_uniform_i", F_shader_set_uniform_i, -1},
    {"shader_set_uniform_f_array", F_shader_set_uniform_f_array, 2},
    {"shader_set_uniform_i_array", F_shader_set_uniform_i_array, 2},
    {"shader_set_uniform_matrix", F_shader_set_uniform_matrix, 1},
    {"shader_set_uniform_matrix_array", F_shader_set_uniform_matrix_array, 2},
    {"texture_set_stage", F_texture_set_stage, 2},
    {"texture_get_texel_width", F_texture_get_texel_width, 1},
    {"texture_get_texel_height", F_texture_get_texel_height, 1},
};

}  // namespace

void Shader_RegisterBuiltins() { Function_AddTable(kShaderBuiltins); }

void Shader_SetUniformFDirect(int32_t argc, RValue* args) { ShaderBuiltin_SetUniformF(argc, args, ShaderBuiltin_ReadPlain); }

void Shader_SetUniformIDirect(int32_t argc, RValue* args) { ShaderBuiltin_SetUniformI(argc, args, ShaderBuiltin_ReadPlain); }
