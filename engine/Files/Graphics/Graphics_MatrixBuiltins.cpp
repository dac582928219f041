// Script-side matrices (arrays of 16 reals, row-major), the matrix stack and the lights as the
// builtins see them. Lights are kept twice: the copy the queries read (whose direction points
// back towards the light) and the shaders' copy (Graphics_Matrix.h).
#include "Files/Graphics/Graphics_MatrixBuiltins.h"

#include <cmath>
#include <cstring>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

constexpr int32_t kMatrixElements = 16;

struct MatrixStackState {
    float entries[kMatrixStackLimit + 1][kMatrixElements];
    int32_t count;
};
MatrixStackState g_matrixStack = [] {
    MatrixStackState state{};
    Matrix_SetIdentity(state.entries[0]);
    return state;
}();

struct QueryLight {
    int32_t enabled;
    int32_t type;
    float direction[4];
    float point[4];
    float colour[4];
};
QueryLight g_queryLights[kLightCount] = {};
uint32_t g_ambientColour = 0;
bool g_lightingSwitch = false;

void MatrixBuiltin_Return(RValue* result, const float m[kMatrixElements]) {
    double values[kMatrixElements];
    for (int32_t i = 0; i < kMatrixElements; ++i) values[i] = m[i];
    Array_CreateOfReals(result, kMatrixElements, values);
}

bool MatrixBuiltin_Read(const RValue* value, float out[kMatrixElements]) {
    double values[kMatrixElements];
    if (!Array_ReadReals(value, kMatrixElements, values)) return false;
    for (int32_t i = 0; i < kMatrixElements; ++i) out[i] = float(values[i]);
    return true;
}

bool MatrixBuiltin_IsArray(const RValue* value) { return RValue_KindOf(value) == KIND_ARRAY && value->array != nullptr; }

// A matrix type 0-2 (view, projection, world), else the runtime error.
bool MatrixBuiltin_Type(RValue* args, int32_t argc, int32_t* slot) {
    const int32_t type = argc > 0 ? QKGetInt32(args, 0) : -1;
    if (type < kMatrixView || type > kMatrixWorld) {
        Code_Error("Illegal matrix type");
        return false;
    }
    *slot = type;
    return true;
}

float* MatrixStack_TopEntry() { return g_matrixStack.entries[g_matrixStack.count]; }

bool LightBuiltin_Index(RValue* args, int32_t* index) {
    *index = QKGetInt32(args, 0);
    if (*index < 0 || *index >= kLightCount) {
        Code_Error("Light index out of range - must be between 0 and 7 (inclusive)");
        return false;
    }
    return true;
}

void LightBuiltin_Colour(uint32_t colour, float out[4]) {
    out[0] = float(colour & 0xFFu) / 255.0f;
    out[1] = float(colour >> 8 & 0xFFu) / 255.0f;
    out[2] = float(colour >> 16 & 0xFFu) / 255.0f;
    out[3] = 1.0f;
}

uint32_t LightBuiltin_ColourByte(float channel) { return uint32_t(channel * 255.0f) & 0xFFu; }

}  // namespace

int32_t MatrixStack_Count() { return g_matrixStack.count; }

const float* MatrixStack_Top() { return MatrixStack_TopEntry(); }

void MatrixStack_Clear() {
    g_matrixStack.count = 0;
    Matrix_SetIdentity(g_matrixStack.entries[0]);
}

// ------------------------------------------------------------------------------------------------
// Matrices.

QK_BUILTIN(F_matrix_get) {
    int32_t slot;
    if (!MatrixBuiltin_Type(args, argc, &slot)) return;
    float m[kMatrixElements];
    GR_GetMatrix(slot, m);
    MatrixBuiltin_Return(result, m);
}

QK_BUILTIN(F_matrix_set) {
    int32_t slot;
    if (!MatrixBuiltin_Type(args, argc, &slot)) return;
    float m[kMatrixElements];
    if (argc < 2 || !MatrixBuiltin_Read(&args[1], m)) {
        Code_Error("Illegal matrix");
        return;
    }
    GR_SetMatrix(slot, m);
    if (slot == kMatrixWorld) View_SetDirty();
}

QK_BUILTIN(F_matrix_build_identity) {
    float m[kMatrixElements];
    Matrix_SetIdentity(m);
    MatrixBuiltin_Return(result, m);
}

QK_BUILTIN(F_matrix_build) {
    if (argc != 9) {
        Code_Error("Illegal argument count or type");
        return;
    }
    float v[9];
    for (int32_t i = 0; i < 9; ++i) v[i] = float(QKGetReal(args, i));
    const float toRadians = -kSinglePi / 180.0f;
    float m[kMatrixElements];
    Matrix_BuildTransform(m, v[0], v[1], v[2], v[3] * toRadians, v[4] * toRadians, v[5] * toRadians, v[6], v[7], v[8]);
    MatrixBuiltin_Return(result, m);
}

QK_BUILTIN(F_matrix_build_lookat) {
    CBuiltinArgs<9> a(argc, args);
    const float eye[3] = {float(QKGetReal(a.Values(), 0)), float(QKGetReal(a.Values(), 1)), float(QKGetReal(a.Values(), 2))};
    const float to[3] = {float(QKGetReal(a.Values(), 3)), float(QKGetReal(a.Values(), 4)), float(QKGetReal(a.Values(), 5))};
    const float up[3] = {float(QKGetReal(a.Values(), 6)), float(QKGetReal(a.Values(), 7)), float(QKGetReal(a.Values(), 8))};
    float m[kMatrixElements];
    Matrix_BuildLookAt(m, eye, to, up);
    MatrixBuiltin_Return(result, m);
}

QK_BUILTIN(F_matrix_build_projection_ortho) {
    CBuiltinArgs<4> a(argc, args);
    float m[kMatrixElements];
    Matrix_BuildOrtho(m, float(QKGetReal(a.Values(), 0)), float(QKGetReal(a.Values(), 1)), float(QKGetReal(a.Values(), 2)),
                      float(QKGetReal(a.Values(), 3)));
    MatrixBuiltin_Return(result, m);
}

QK_BUILTIN(F_matrix_build_projection_perspective) {
    CBuiltinArgs<4> a(argc, args);
    const float w = float(QKGetReal(a.Values(), 0)), h = float(QKGetReal(a.Values(), 1));
    if (w == 0.0f || h == 0.0f) {
        Code_Error("matrix_build_projection_perspective() - can't have width or height of zero");
        return;
    }
    float m[kMatrixElements];
    Matrix_BuildPerspective(m, w, h, float(QKGetReal(a.Values(), 2)), float(QKGetReal(a.Values(), 3)));
    MatrixBuiltin_Return(result, m);
}

QK_BUILTIN(F_matrix_build_projection_perspective_fov) {
    CBuiltinArgs<4> a(argc, args);
    const float fov = float(QKGetReal(a.Values(), 0)), aspect = float(QKGetReal(a.Values(), 1));
    if (fov == 0.0f || aspect == 0.0f) {
        Code_Error("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
        return;
    }
    float m[kMatrixElements];
    Matrix_BuildPerspectiveFov(m, fov * kSinglePi / 180.0f, aspect, float(QKGetReal(a.Values(), 2)),
                               float(QKGetReal(a.Values(), 3)));
    MatrixBuiltin_Return(result, m);
}

QK_BUILTIN(F_matrix_multiply) {
    if (argc != 2) {
        Code_Error("Illegal argument count expected 2 got %d", argc);
        return;
    }
    if (!MatrixBuiltin_IsArray(&args[0]) || !MatrixBuiltin_IsArray(&args[1])) {
        Code_Error("Illegal argument type expected array");
        return;
    }
    float a[kMatrixElements], b[kMatrixElements], m[kMatrixElements];
    if (!MatrixBuiltin_Read(&args[0], a) || !MatrixBuiltin_Read(&args[1], b)) {
        Code_Error("Illegal matrix expected array with 16 elements");
        return;
    }
    Matrix_Multiply(m, a, b);
    MatrixBuiltin_Return(result, m);
}

// Elements the array lacks read as 0.
QK_BUILTIN(F_matrix_transform_vertex) {
    CBuiltinArgs<4> a(argc, args);
    if (!MatrixBuiltin_IsArray(&a[0])) {
        Code_Error("Illegal argument type");
        return;
    }
    double m[kMatrixElements] = {};
    const RefDynamicArrayOfRValue* array = a[0].array;
    for (int32_t i = 0; i < kMatrixElements && i < array->length; ++i) m[i] = RValue_ToReal(&array->items[i]);
    const double x = QKGetReal(a.Values(), 1), y = QKGetReal(a.Values(), 2), z = QKGetReal(a.Values(), 3);
    const double out[3] = {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                           x * m[2] + y * m[6] + z * m[10] + m[14]};
    Array_CreateOfReals(result, 3, out);
}

// ------------------------------------------------------------------------------------------------
// The matrix stack.

QK_BUILTIN(F_matrix_stack_clear) { MatrixStack_Clear(); }

QK_BUILTIN(F_matrix_stack_is_empty) { Builtin_ReturnReal(result, g_matrixStack.count == 0 ? 1.0 : 0.0); }

QK_BUILTIN(F_matrix_stack_pop) {
    if (--g_matrixStack.count < 0) MatrixStack_Clear();
}

QK_BUILTIN(F_matrix_stack_push) {
    if (g_matrixStack.count >= kMatrixStackLimit) {
        Code_Error("matrix_stack_push() - stack is full");
        return;
    }
    float next[kMatrixElements];
    if (argc == 0) {
        std::memcpy(next, MatrixStack_TopEntry(), sizeof next);
    } else {
        if (!MatrixBuiltin_IsArray(&args[0])) {
            Code_Error("matrix_stack_push() - argument must be matrix");
            return;
        }
        float m[kMatrixElements];
        if (!MatrixBuiltin_Read(&args[0], m)) {
            Code_Error("matrix_stack_push() - matrix not valid");
            return;
        }
        Matrix_Multiply(next, m, MatrixStack_TopEntry());
    }
    ++g_matrixStack.count;
    std::memcpy(MatrixStack_TopEntry(), next, sizeof next);
}

QK_BUILTIN(F_matrix_stack_set) {
    if (argc != 1 || !MatrixBuiltin_IsArray(&args[0])) {
        Code_Error("matrix_stack_set() - expects matrix");
        return;
    }
    float m[kMatrixElements];
    if (!MatrixBuiltin_Read(&args[0], m)) {
        Code_Error("matrix_stack_set() - Illegal matrix");
        return;
    }
    std::memcpy(MatrixStack_TopEntry(), m, sizeof m);
}

QK_BUILTIN(F_matrix_stack_top) { MatrixBuiltin_Return(result, MatrixStack_TopEntry()); }

// ------------------------------------------------------------------------------------------------
// Lights.

QK_BUILTIN(F_draw_light_define_direction) {
    CBuiltinArgs<5> a(argc, args);
    int32_t index;
    if (!LightBuiltin_Index(a.Values(), &index)) return;
    float d[3] = {float(QKGetReal(a.Values(), 1)), float(QKGetReal(a.Values(), 2)), float(QKGetReal(a.Values(), 3))};
    const uint32_t colour = QKGetUint32(a.Values(), 4);
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A zero direction stays zero rather than becoming NaN.
    if (length > 0.0f) {
        for (float& v : d) v /= length;
    }
    QueryLight& light = g_queryLights[index];
    light.type = 0;
    light.direction[0] = -d[0];
    light.direction[1] = -d[1];
    light.direction[2] = -d[2];
    light.direction[3] = 1.0f;
    std::memset(light.point, 0, sizeof light.point);
    LightBuiltin_Colour(colour, light.colour);
    Light_DefineDirectional(index, d[0], d[1], d[2], colour);
}

QK_BUILTIN(F_draw_light_define_point) {
    CBuiltinArgs<6> a(argc, args);
    int32_t index;
    if (!LightBuiltin_Index(a.Values(), &index)) return;
    const float x = float(QKGetReal(a.Values(), 1)), y = float(QKGetReal(a.Values(), 2)), z = float(QKGetReal(a.Values(), 3));
    const float range = float(QKGetReal(a.Values(), 4));
    const uint32_t colour = QKGetUint32(a.Values(), 5);
    QueryLight& light = g_queryLights[index];
    light.type = 1;
    std::memset(light.direction, 0, sizeof light.direction);
    light.point[0] = x;
    light.point[1] = y;
    light.point[2] = z;
    light.point[3] = range;
    LightBuiltin_Colour(colour, light.colour);
    Light_DefinePoint(index, x, y, z, range, colour);
}

QK_BUILTIN(F_draw_light_enable) {
    CBuiltinArgs<2> a(argc, args);
    int32_t index;
    if (!LightBuiltin_Index(a.Values(), &index)) return;
    const bool enabled = QKGetBool(a.Values(), 1);
    g_queryLights[index].enabled = enabled ? 1 : 0;
    Light_Enable(index, enabled);
}

QK_BUILTIN(F_draw_light_get) {
    if (argc != 1) {
        Code_Error("draw_light_get() - wrong number of arguments - should take light index");
        return;
    }
    const int32_t index = QKGetInt32(args, 0);
    if (index < 0 || index >= kLightCount) {
        Code_Error("draw_light_get() - light index out of range");
        return;
    }
    const QueryLight& light = g_queryLights[index];
    const float* entry = light.type == 1 ? light.point : light.direction;
    const uint32_t packed = LightBuiltin_ColourByte(light.colour[0]) | LightBuiltin_ColourByte(light.colour[1]) << 8 |
                            LightBuiltin_ColourByte(light.colour[2]) << 16 | LightBuiltin_ColourByte(light.colour[3]) << 24;
    const double values[7] = {double(light.enabled), double(light.type), entry[0], entry[1], entry[2], entry[3],
                              double(packed)};
    Array_CreateOfReals(result, 7, values);
}

QK_BUILTIN(F_draw_light_define_ambient) {
    CBuiltinArgs<1> a(argc, args);
    g_ambientColour = QKGetUint32(a.Values(), 0);
    Light_SetAmbient(g_ambientColour);
}

QK_BUILTIN(F_draw_light_get_ambient) { Builtin_ReturnReal(result, double(g_ambientColour)); }

QK_BUILTIN(F_draw_set_lighting) {
    CBuiltinArgs<1> a(argc, args);
    g_lightingSwitch = QKGetBool(a.Values(), 0);
    GR_SetLighting(g_lightingSwitch ? 1 : 0);
}

QK_BUILTIN(F_draw_get_lighting) { Builtin_ReturnReal(result, g_lightingSwitch ? 1.0 : 0.0); }

namespace {

const BuiltinTableEntry kMatrixBuiltinRows[] = {
    {"matrix_get", F_matrix_get, 1},
    {"matrix_set", F_matrix_set, 2},
    {"matrix_build_identity", F_matrix_build_identity, 0},
    {"matrix_build", F_matrix_build, 9},
    {"matrix_build_lookat", F_matrix_build_lookat, 9},
    {"matrix_build_projection_ortho", F_matrix_build_projection_ortho, 4},
    {"matrix_build_projection_perspective", F_matrix_build_projection_perspective, 4},
    {"matrix_build_projection_perspective_fov", F_matrix_build_projection_perspective_fov, 4},
    {"matrix_multiply", F_matrix_multiply, 2},
    {"matrix_transform_vertex", F_matrix_transform_vertex, 4},
};

const BuiltinTableEntry kMatrixStackBuiltinRows[] = {
    {"matrix_stack_push", F_matrix_stack_push, 0},
    {"matrix_stack_pop", F_matrix_stack_pop, 0},
    {"matrix_stack_set", F_matrix_stack_set, 1},
    {"matrix_stack_clear", F_matrix_stack_clear, 0},
    {"matrix_stack_top", F_matrix_stack_top, 0},
    {"matrix_stack_is_empty", F_matrix_stack_is_empty, 0},
};

const BuiltinTableEntry kLightBuiltinRows[] = {
    {"draw_light_define_ambient", F_draw_light_define_ambient, 1},
    {"draw_light_define_direction", F_draw_light_define_direction, 5},
    {"draw_light_define_point", F_draw_light_define_point, 6},
    {"draw_light_enable", F_draw_light_enable, 2},
    {"draw_set_lighting", F_draw_set_lighting, 1},
    {"draw_light_get_ambient", F_draw_light_get_ambient, 0},
    {"draw_light_get", F_draw_light_get, 1},
    {"draw_get_lighting", F_draw_get_lighting, 0},
};

}  // namespace

std::span<const BuiltinTableEntry> Matrix_BuiltinRows() { return kMatrixBuiltinRows; }
std::span<const BuiltinTableEntry> MatrixStack_BuiltinRows() { return kMatrixStackBuiltinRows; }
std::span<const BuiltinTableEntry> Light_BuiltinRows() { return kLightBuiltinRows; }
