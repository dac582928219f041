// π in single precision, as the engine's float geometry (angles of instances, sprites, the
// physics world and the matrices) uses it: 3.1415927.
#pragma once

constexpr float kSinglePi = 3.1415927f;
