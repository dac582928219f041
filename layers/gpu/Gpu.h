// The GPU layer: a Direct3D 11 style device, immediate context and swap chain on OpenGL 4.5
// core (through SDL2), or a recording null device for tests that need no pixels.
//
// Conventions kept from the device the engine was written for, so that its numbers pass through:
//   - clip space: x and y in -1..1 with +y at the top, depth 0..1;
//   - textures and render targets: row 0 is the top row; viewports, scissor rectangles, copies
//     and read-backs count pixels from the top-left corner;
//   - triangles that run clockwise on screen face the viewer unless the rasterizer state says
//     otherwise;
//   - constant buffers are byte blocks the shaders read at the offsets of their blob tables.
#pragma once

#include <initializer_list>

#include "layers/gpu/Gpu_Interfaces.h"
#include "layers/gpu/Gpu_ShaderBlob.h"

namespace gpu {

// Makes a device and its immediate context. `levels` lists acceptable feature levels, best first;
// the first one the device supports is taken (levels 9_1 to 11_1 are all supported here).
// Hardware needs a GL 4.5 core context on a GPU driver, Software one on a software rasteriser;
// both return Unsupported otherwise. The GL device makes a small hidden window to own its
// context (SDL's video subsystem is started as needed; under SDL_VIDEODRIVER=offscreen the
// context comes from EGL without any display).
Result Device_Create(DriverType driver, const FeatureLevel* levels, uint32_t levelCount,
                     std::shared_ptr<IDevice>* device, std::shared_ptr<IContext>* context, FeatureLevel* chosen);

// Sets SDL's GL attributes that swap-chain windows must be created with (8-bit RGBA, double
// buffered, GL 4.5 core). Call before SDL_CreateWindow for a window given to CreateSwapChain,
// and create that window with SDL_WINDOW_OPENGL.
void Device_SetWindowAttributes();

// ------------------------------------------------------------------------------------------------
// Fault injection: lets tests make chosen calls fail the way a real device can.
enum class Call : uint32_t {
  CreateDevice, CreateSwapChain, ResizeBuffers, SetFullscreenState, Present, GetContainingOutput,
  CreateTexture2D, CreateBuffer, CreateShaderResourceView, CreateRenderTargetView, CreateDepthStencilView,
  CreateBlendState, CreateDepthStencilState, CreateRasterizerState, CreateSamplerState,
  CreateVertexShader, CreatePixelShader, CreateInputLayout, Map,
  Count
};

// The next `times` calls of `call` (every call when times < 0) return `result` without doing
// their work. A DeviceRemoved, DeviceReset or DeviceHung result also marks the device that made
// the call as lost: from then on it reports that reason, Present returns it and creations fail.
void Fault_Inject(Call call, Result result, int times = 1);
void Fault_ClearAll();
// Used by the devices: the injected result for this call, or Ok.
Result Fault_Take(Call call);

// ------------------------------------------------------------------------------------------------
// The null device's record of calls, in order. Each entry names the call and its arguments in a
// fixed text form, e.g. "Draw 6 0", "PSSetSamplers 0 4", "CreateTexture2D 128x64 fmt=28 mips=1".
struct CallRecord {
  std::string name;  // the call's name, e.g. "PSSetSamplers"
  std::string text;  // name and arguments
};

class ICallLog {
 public:
  virtual ~ICallLog() = default;
  virtual const std::vector<CallRecord>& Calls() const = 0;
  virtual void Clear() = 0;
  // Names of the calls in order, filtered to the given names when any are given.
  virtual std::vector<std::string> Names(std::initializer_list<const char*> only = {}) const = 0;
};

// The call log of a device made with DriverType::Null; null for other devices.
std::shared_ptr<ICallLog> NullDevice_GetLog(const std::shared_ptr<IDevice>& device);
// Bytes a null device keeps for a resource (uploads, copies and mapped writes land here), or null.
const std::vector<uint8_t>* NullDevice_GetContents(const std::shared_ptr<IResource>& resource, uint32_t subresource);

}  // namespace gpu
