// Plain types of the GPU layer: result codes, formats, resource and state descriptions.
//
// The layer plays the part of a Direct3D 11 style device for the engine's graphics code. The
// numbering of the enumerations (blend factors, comparison functions, stencil operations,
// topologies) is the one the engine's render-state store already uses, so values pass through
// without tables wherever the engine's own numbers and the device's agree.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace gpu {

// ---------------------------------------------------------------------------------------------
// Results. Negative values are failures, 0 and positive values are successes (some successes
// carry news, like a window that cannot be seen). The values are those the engine prints in its
// "HRESULT: 0x%x" messages.
using Result = int32_t;

namespace result {
constexpr Result Ok = 0;
constexpr Result Occluded = 0x087A0001;              // presented nothing: the window cannot be seen
constexpr Result ModeChangeInProgress = 0x087A0025;  // fullscreen switch refused for now
constexpr Result Fail = static_cast<int32_t>(0x80004005u);
constexpr Result InvalidArg = static_cast<int32_t>(0x80070057u);
constexpr Result OutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr Result NotFound = static_cast<int32_t>(0x887A0002u);      // no such output / adapter
constexpr Result InvalidCall = static_cast<int32_t>(0x887A0001u);   // the call is not allowed now
constexpr Result DeviceRemoved = static_cast<int32_t>(0x887A0005u);
constexpr Result DeviceHung = static_cast<int32_t>(0x887A0006u);
constexpr Result DeviceReset = static_cast<int32_t>(0x887A0007u);
constexpr Result Unsupported = static_cast<int32_t>(0x887A0004u);
constexpr Result WasStillDrawing = static_cast<int32_t>(0x887A000Au);
}  // namespace result

inline bool Result_Failed(Result r) { return r < 0; }
inline bool Result_Succeeded(Result r) { return r >= 0; }
// Short name of a result for logs, e.g. "DEVICE_REMOVED"; "0x%08x" for unknown codes.
std::string Result_Name(Result r);

// ---------------------------------------------------------------------------------------------
// Device creation.
enum class DriverType : uint32_t {
  Hardware = 1,  // a GL 4.5 core context on a real GPU driver
  Software = 2,  // a GL 4.5 core context on a software rasteriser (llvmpipe); the engine's "warp"
  Null = 3,      // no GPU: a device that records every call (tests that need no pixels)
};

enum class FeatureLevel : uint32_t {
  Level_9_1 = 0x9100,
  Level_9_2 = 0x9200,
  Level_9_3 = 0x9300,
  Level_10_0 = 0xA000,
  Level_10_1 = 0xA100,
  Level_11_0 = 0xB000,
  Level_11_1 = 0xB100,
};

// ---------------------------------------------------------------------------------------------
// Formats (the subset the engine uses).
enum class Format : uint32_t {
  Unknown = 0,
  R32G32B32A32_Float = 2,
  R32G32B32_Float = 6,
  R32G32_Float = 16,
  R8G8B8A8_UNorm = 28,
  R8G8B8A8_UInt = 30,
  D32_Float = 40,
  R32_Float = 41,
  R32_UInt = 42,
  D24_UNorm_S8_UInt = 45,
  R16_Float = 54,
  R16_UInt = 57,
  BC1_UNorm = 71,
  BC2_UNorm = 74,
  BC3_UNorm = 77,
  B5G6R5_UNorm = 85,
  B8G8R8A8_UNorm = 87,
};

enum class Usage : uint32_t { Default = 0, Immutable = 1, Dynamic = 2, Staging = 3 };

namespace bind {
constexpr uint32_t VertexBuffer = 0x1;
constexpr uint32_t IndexBuffer = 0x2;
constexpr uint32_t ConstantBuffer = 0x4;
constexpr uint32_t ShaderResource = 0x8;
constexpr uint32_t RenderTarget = 0x20;
constexpr uint32_t DepthStencil = 0x40;
}  // namespace bind

namespace cpu_access {
constexpr uint32_t Write = 0x10000;
constexpr uint32_t Read = 0x20000;
}  // namespace cpu_access

struct TextureDesc {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mipLevels = 1;  // 0 = the whole chain down to 1 x 1
  uint32_t arraySize = 1;  // only 1 is supported
  Format format = Format::R8G8B8A8_UNorm;
  uint32_t sampleCount = 1;
  uint32_t sampleQuality = 0;
  Usage usage = Usage::Default;
  uint32_t bindFlags = bind::ShaderResource;
  uint32_t cpuAccessFlags = 0;
  uint32_t miscFlags = 0;
};

struct BufferDesc {
  uint32_t byteWidth = 0;
  Usage usage = Usage::Default;
  uint32_t bindFlags = 0;
  uint32_t cpuAccessFlags = 0;
};

// Initial contents of a resource: rows `rowPitch` bytes apart (textures; ignored for buffers).
struct SubresourceData {
  const void* data = nullptr;
  uint32_t rowPitch = 0;
};

struct Box {
  uint32_t left = 0, top = 0, front = 0;
  uint32_t right = 0, bottom = 0, back = 1;
};

enum class MapType : uint32_t { Read = 1, Write = 2, ReadWrite = 3, WriteDiscard = 4, WriteNoOverwrite = 5 };

struct MappedSubresource {
  void* data = nullptr;
  uint32_t rowPitch = 0;
  uint32_t depthPitch = 0;
};

// ---------------------------------------------------------------------------------------------
// Pipeline states. Numbering as the engine's render states use it.
enum class Blend : uint32_t {
  Zero = 1, One = 2, SrcColour = 3, InvSrcColour = 4, SrcAlpha = 5, InvSrcAlpha = 6,
  DestAlpha = 7, InvDestAlpha = 8, DestColour = 9, InvDestColour = 10, SrcAlphaSat = 11,
  BlendFactor = 14, InvBlendFactor = 15,
};
enum class BlendOp : uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };
enum class Comparison : uint32_t {
  Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8,
};
enum class StencilOp : uint32_t {
  Keep = 1, Zero = 2, Replace = 3, IncrSat = 4, DecrSat = 5, Invert = 6, Incr = 7, Decr = 8,
};
enum class FillMode : uint32_t { Wireframe = 2, Solid = 3 };
enum class CullMode : uint32_t { None = 1, Front = 2, Back = 3 };
enum class FilterType : uint32_t { Point = 0, Linear = 1 };
enum class AddressMode : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4 };

namespace colour_write {
constexpr uint8_t Red = 1, Green = 2, Blue = 4, Alpha = 8, All = 15;
}

struct RenderTargetBlendDesc {
  bool blendEnable = false;
  Blend srcBlend = Blend::One;
  Blend destBlend = Blend::Zero;
  BlendOp blendOp = BlendOp::Add;
  Blend srcBlendAlpha = Blend::One;
  Blend destBlendAlpha = Blend::Zero;
  BlendOp blendOpAlpha = BlendOp::Add;
  uint8_t writeMask = colour_write::All;
};

constexpr uint32_t kMaxRenderTargets = 4;

struct BlendDesc {
  bool alphaToCoverage = false;
  bool independentBlend = false;  // off: every target uses renderTarget[0]
  RenderTargetBlendDesc renderTarget[kMaxRenderTargets];
};

struct StencilFaceDesc {
  StencilOp failOp = StencilOp::Keep;
  StencilOp depthFailOp = StencilOp::Keep;
  StencilOp passOp = StencilOp::Keep;
  Comparison func = Comparison::Always;
};

struct DepthStencilDesc {
  bool depthEnable = true;
  bool depthWrite = true;
  Comparison depthFunc = Comparison::Less;
  bool stencilEnable = false;
  uint8_t stencilReadMask = 0xFF;
  uint8_t stencilWriteMask = 0xFF;
  StencilFaceDesc frontFace;
  StencilFaceDesc backFace;
};

struct RasterizerDesc {
  FillMode fillMode = FillMode::Solid;
  CullMode cullMode = CullMode::Back;
  bool frontCounterClockwise = false;  // off: triangles clockwise on screen face the viewer
  int32_t depthBias = 0;
  float depthBiasClamp = 0.0f;
  float slopeScaledDepthBias = 0.0f;
  bool depthClipEnable = true;
  bool scissorEnable = false;
  bool multisampleEnable = false;
  bool antialiasedLineEnable = false;
};

struct SamplerDesc {
  FilterType minFilter = FilterType::Linear;
  FilterType magFilter = FilterType::Linear;
  FilterType mipFilter = FilterType::Linear;
  bool anisotropic = false;  // on: min, mag and mip filters are replaced by anisotropic filtering
  AddressMode addressU = AddressMode::Clamp;
  AddressMode addressV = AddressMode::Clamp;
  AddressMode addressW = AddressMode::Clamp;
  float mipLodBias = 0.0f;
  uint32_t maxAnisotropy = 1;
  Comparison comparisonFunc = Comparison::Never;
  float borderColour[4] = {0, 0, 0, 0};
  float minLod = 0.0f;
  float maxLod = 3.402823466e+38f;
};

// ---------------------------------------------------------------------------------------------
// Input assembly.
enum class Topology : uint32_t { PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5 };

constexpr uint32_t kAppendAlignedElement = 0xFFFFFFFFu;
constexpr uint32_t kMaxVertexBufferSlots = 16;

struct InputElementDesc {
  const char* semanticName = "";
  uint32_t semanticIndex = 0;
  Format format = Format::R32G32B32_Float;
  uint32_t inputSlot = 0;
  uint32_t alignedByteOffset = 0;  // kAppendAlignedElement: right after the previous element
  bool perInstance = false;
  uint32_t instanceStepRate = 0;
};

// ---------------------------------------------------------------------------------------------
// Rasterizer rectangles, in pixels from the top-left corner of the render target.
struct Viewport {
  float topLeftX = 0, topLeftY = 0, width = 0, height = 0, minDepth = 0, maxDepth = 1;
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

constexpr uint32_t kMaxTextureSlots = 16;       // pixel-stage texture and sampler slots
constexpr uint32_t kMaxConstantBufferSlots = 14;  // per stage

// ---------------------------------------------------------------------------------------------
// Adapter, outputs and swap chain.
struct AdapterDesc {
  std::string description;  // the renderer's name
  uint32_t vendorId = 0, deviceId = 0, subSysId = 0, revision = 0;
  uint64_t dedicatedVideoMemory = 0, dedicatedSystemMemory = 0, sharedSystemMemory = 0;
};

struct OutputDesc {
  std::string deviceName;
  Rect desktopCoordinates;
  bool attachedToDesktop = true;
};

struct SwapChainDesc {
  uint32_t width = 0;   // 0: the window's drawable size
  uint32_t height = 0;
  Format format = Format::B8G8R8A8_UNorm;
  uint32_t bufferCount = 1;
  SDL_Window* window = nullptr;
  bool windowed = true;
};

}  // namespace gpu
