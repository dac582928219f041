// The engine's single random generator (WELL512a). Every random builtin and Math.random draw
// from it, so a seed fixes the whole sequence of a run.
#pragma once

#include <cstdint>

// Stores the seed as the last seed given and refills the state from it; returns the seed.
uint32_t Random_SetSeed(uint32_t seed);
// The last seed given to Random_SetSeed (0 until one is given).
uint32_t Random_GetSeed();
// One WELL512a step: the next 32-bit value.
uint32_t Random_Next();
// Random_Next modulo |n|: 0 .. |n| - 1. Gives 0 for n = 0.
int32_t Random_Below(int32_t n);
// Random_Next x 2^-32 x x: a double in [0, x).
double Random_Real(double x);
