// The triangle wave behind the particles' wiggles.
#pragma once

// t in 0..4 folded to -1..1: rising from -1 at 0 to 1 at 2, falling back to -1 at 4.
inline float Particle_TriangleWave(float t) { return (t > 2 ? 4 - t : t) - 1; }
