// The recording null device (internal to layers/gpu; reached through Device_Create with
// DriverType::Null and NullDevice_GetLog).
#pragma once

#include "layers/gpu/Gpu.h"

namespace gpu {

void NullDevice_Create(FeatureLevel level, std::shared_ptr<IDevice>* device, std::shared_ptr<IContext>* context);

}  // namespace gpu
