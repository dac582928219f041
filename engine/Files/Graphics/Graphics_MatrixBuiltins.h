// The matrix, matrix-stack and light builtins.
#pragma once

#include <cstdint>
#include <span>

#include "Files/Function/Function_Args.h"

// The rows of matrix_*, matrix_stack_* and draw_light_* with the lighting switch; the GPU state
// registration enters them among its own.
std::span<const BuiltinTableEntry> Matrix_BuiltinRows();
std::span<const BuiltinTableEntry> MatrixStack_BuiltinRows();
std::span<const BuiltinTableEntry> Light_BuiltinRows();

// The matrix stack: 51 matrices, the count of pushes (0-50) selecting the top; the base starts
// as the identity.
constexpr int32_t kMatrixStackLimit = 50;
int32_t MatrixStack_Count();
const float* MatrixStack_Top();
void MatrixStack_Clear();
