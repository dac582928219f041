// The matrix, matrix-stack and light builtins.
#pragma once

#include <cstdint>

// Registers matrix_*, matrix_stack_*, draw_light_* and the lighting switch builtins.
void Matrix_RegisterBuiltins();

// The matrix stack: 51 matrices, the count of pushes (0-50) selecting the top; the base starts
// as the identity.
constexpr int32_t kMatrixStackLimit = 50;
int32_t MatrixStack_Count();
const float* MatrixStack_Top();
void MatrixStack_Clear();
