// The OpenGL immediate context: pipeline bindings, draws, clears, copies and maps.
//
// State objects are applied to GL when they are bound; render targets live on one draw
// framebuffer whose attachments follow OMSetRenderTargets. Clears, resolves and presents work on
// scratch framebuffers and put the bound state back afterwards.
#include <algorithm>
#include <cstring>

#include "layers/gpu/Gpu_GLObjects.h"

namespace gpu {

using namespace gl;

namespace {

GLenum GL_BlendFactor(Blend blend) {
  switch (blend) {
    case Blend::One: return GL_ONE;
    case Blend::SrcColour: return GL_SRC_COLOR;
    case Blend::InvSrcColour: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColour: return GL_DST_COLOR;
    case Blend::InvDestColour: return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case Blend::BlendFactor: return GL_CONSTANT_COLOR;
    case Blend::InvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ZERO;
  }
}

GLenum GL_BlendEquation(BlendOp op) {
  switch (op) {
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum GL_Comparison(Comparison func) {
  switch (func) {
    case Comparison::Never: return GL_NEVER;
    case Comparison::Less: return GL_LESS;
    case Comparison::Equal: return GL_EQUAL;
    case Comparison::LessEqual: return GL_LEQUAL;
    case Comparison::Greater: return GL_GREATER;
    case Comparison::NotEqual: return GL_NOTEQUAL;
    case Comparison::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum GL_StencilOp(StencilOp op) {
  switch (op) {
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    case StencilOp::IncrSat: return GL_INCR;
    case StencilOp::DecrSat: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::Incr: return GL_INCR_WRAP;
    case StencilOp::Decr: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum GL_Topology(Topology topology) {
  switch (topology) {
    case Topology::LineList: return GL_LINES;
    case Topology::LineStrip: return GL_LINE_STRIP;
    case Topology::TriangleList: return GL_TRIANGLES;
    case Topology::TriangleStrip: return GL_TRIANGLE_STRIP;
    default: return GL_POINTS;
  }
}

GLenum DepthAttachment(Format format) {
  return format == Format::D32_Float ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
}

const BlendDesc kDefaultBlend{};
const DepthStencilDesc kDefaultDepthStencil{};
const RasterizerDesc kDefaultRasterizer{};

}  // namespace

CGLContext::CGLContext(GLHolderPtr holder, std::shared_ptr<CDeviceLoss> loss)
    : holder_(std::move(holder)), loss_(std::move(loss)) {
  glCreateFramebuffers(1, &drawFramebuffer_);
  glCreateFramebuffers(2, scratchFramebuffers_);
  glCreateProgramPipelines(1, &pipeline_);
  glCreateVertexArrays(1, &emptyVertexArray_);
  glBindProgramPipeline(pipeline_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
  defaultSampler_ = std::make_shared<CGLSamplerState>(holder_, SamplerDesc{});
  ClearState();
}

CGLContext::~CGLContext() {
  holder_->MakeCurrent();
  bindings_ = PipelineBindings{};
  glDeleteFramebuffers(1, &drawFramebuffer_);
  glDeleteFramebuffers(2, scratchFramebuffers_);
  glDeleteProgramPipelines(1, &pipeline_);
  glDeleteVertexArrays(1, &emptyVertexArray_);
}

// ------------------------------------------------------------------------------------------------
// Input assembly and shaders.

void CGLContext::IASetInputLayout(std::shared_ptr<IInputLayout> layout) { bindings_.inputLayout = std::move(layout); }

void CGLContext::IASetPrimitiveTopology(Topology topology) { bindings_.topology = topology; }

void CGLContext::IASetVertexBuffer(uint32_t slot, std::shared_ptr<IBuffer> buffer, uint32_t stride, uint32_t offset) {
  if (slot >= kMaxVertexBufferSlots) return;
  bindings_.vertexBuffers[slot] = std::move(buffer);
  bindings_.vertexStrides[slot] = stride;
  bindings_.vertexOffsets[slot] = offset;
}

void CGLContext::IASetIndexBuffer(std::shared_ptr<IBuffer> buffer, Format format, uint32_t offset) {
  bindings_.indexBuffer = std::move(buffer);
  bindings_.indexFormat = format == Format::R32_UInt ? Format::R32_UInt : Format::R16_UInt;
  bindings_.indexOffset = offset;
}

void CGLContext::VSSetShader(std::shared_ptr<IVertexShader> shader) {
  holder_->MakeCurrent();
  auto* gl = static_cast<CGLVertexShader*>(shader.get());
  glUseProgramStages(pipeline_, GL_VERTEX_SHADER_BIT, gl ? gl->program_->name_ : 0);
  bindings_.vertexShader = std::move(shader);
}

void CGLContext::PSSetShader(std::shared_ptr<IPixelShader> shader) {
  holder_->MakeCurrent();
  auto* gl = static_cast<CGLPixelShader*>(shader.get());
  glUseProgramStages(pipeline_, GL_FRAGMENT_SHADER_BIT, gl ? gl->program_->name_ : 0);
  bindings_.pixelShader = std::move(shader);
}

void CGLContext::VSSetConstantBuffers(uint32_t startSlot, uint32_t count, const std::shared_ptr<IBuffer>* buffers) {
  holder_->MakeCurrent();
  for (uint32_t i = 0; i < count && startSlot + i < kMaxConstantBufferSlots; ++i) {
    bindings_.vertexConstantBuffers[startSlot + i] = buffers ? buffers[i] : nullptr;
    auto* gl = static_cast<CGLBuffer*>(bindings_.vertexConstantBuffers[startSlot + i].get());
    glBindBufferBase(GL_UNIFORM_BUFFER, startSlot + i, gl ? gl->name_ : 0);
  }
}

void CGLContext::PSSetConstantBuffers(uint32_t startSlot, uint32_t count, const std::shared_ptr<IBuffer>* buffers) {
  holder_->MakeCurrent();
  for (uint32_t i = 0; i < count && startSlot + i < kMaxConstantBufferSlots; ++i) {
    bindings_.pixelConstantBuffers[startSlot + i] = buffers ? buffers[i] : nullptr;
    auto* gl = static_cast<CGLBuffer*>(bindings_.pixelConstantBuffers[startSlot + i].get());
    glBindBufferBase(GL_UNIFORM_BUFFER, kPixelConstantBufferBinding + startSlot + i, gl ? gl->name_ : 0);
  }
}

void CGLContext::PSSetShaderResources(uint32_t startSlot, uint32_t count,
                                      const std::shared_ptr<IShaderResourceView>* views) {
  holder_->MakeCurrent();
  for (uint32_t i = 0; i < count && startSlot + i < kMaxTextureSlots; ++i) {
    bindings_.pixelResources[startSlot + i] = views ? views[i] : nullptr;
    auto* view = static_cast<CGLShaderResourceView*>(bindings_.pixelResources[startSlot + i].get());
    glBindTextureUnit(startSlot + i, view ? view->texture_->name_ : 0);
  }
}

void CGLContext::PSSetSamplers(uint32_t startSlot, uint32_t count, const std::shared_ptr<ISamplerState>* samplers) {
  holder_->MakeCurrent();
  for (uint32_t i = 0; i < count && startSlot + i < kMaxTextureSlots; ++i) {
    bindings_.pixelSamplers[startSlot + i] = samplers ? samplers[i] : nullptr;
    auto* sampler = static_cast<CGLSamplerState*>(bindings_.pixelSamplers[startSlot + i].get());
    glBindSampler(startSlot + i, sampler ? sampler->name_ : defaultSampler_->name_);
  }
}

// ------------------------------------------------------------------------------------------------
// Output merger and rasterizer.

void CGLContext::OMSetRenderTargets(uint32_t count, const std::shared_ptr<IRenderTargetView>* views,
                                    std::shared_ptr<IDepthStencilView> depthStencil) {
  holder_->MakeCurrent();
  GLenum drawBuffers[kMaxRenderTargets];
  hasTargets_ = false;
  for (uint32_t i = 0; i < kMaxRenderTargets; ++i) {
    bindings_.renderTargets[i] = (views && i < count) ? views[i] : nullptr;
    auto* view = static_cast<CGLRenderTargetView*>(bindings_.renderTargets[i].get());
    glNamedFramebufferTexture(drawFramebuffer_, GL_COLOR_ATTACHMENT0 + i, view ? view->texture_->name_ : 0, 0);
    drawBuffers[i] = view ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    hasTargets_ = hasTargets_ || view;
  }
  glNamedFramebufferDrawBuffers(drawFramebuffer_, kMaxRenderTargets, drawBuffers);
  bindings_.depthStencil = std::move(depthStencil);
  auto* depth = static_cast<CGLDepthStencilView*>(bindings_.depthStencil.get());
  glNamedFramebufferTexture(drawFramebuffer_, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
  if (depth) glNamedFramebufferTexture(drawFramebuffer_, DepthAttachment(depth->texture_->desc_.format), depth->texture_->name_, 0);
  hasTargets_ = hasTargets_ || depth;
}

void CGLContext::OMSetBlendState(std::shared_ptr<IBlendState> state, const float blendFactor[4], uint32_t sampleMask) {
  holder_->MakeCurrent();
  bindings_.blendState = std::move(state);
  for (int i = 0; i < 4; ++i) bindings_.blendFactor[i] = blendFactor ? blendFactor[i] : 1.0f;
  bindings_.sampleMask = sampleMask;
  ApplyBlend();
}

void CGLContext::ApplyBlend() {
  const BlendDesc& desc = bindings_.blendState ? bindings_.blendState->GetDesc() : kDefaultBlend;
  for (uint32_t i = 0; i < kMaxRenderTargets; ++i) {
    const RenderTargetBlendDesc& rt = desc.renderTarget[desc.independentBlend ? i : 0];
    if (rt.blendEnable)
      glEnablei(GL_BLEND, i);
    else
      glDisablei(GL_BLEND, i);
    glBlendFuncSeparatei(i, GL_BlendFactor(rt.srcBlend), GL_BlendFactor(rt.destBlend), GL_BlendFactor(rt.srcBlendAlpha),
                         GL_BlendFactor(rt.destBlendAlpha));
    glBlendEquationSeparatei(i, GL_BlendEquation(rt.blendOp), GL_BlendEquation(rt.blendOpAlpha));
    glColorMaski(i, rt.writeMask & colour_write::Red, rt.writeMask & colour_write::Green,
                 rt.writeMask & colour_write::Blue, rt.writeMask & colour_write::Alpha);
  }
  glBlendColor(bindings_.blendFactor[0], bindings_.blendFactor[1], bindings_.blendFactor[2], bindings_.blendFactor[3]);
  if (desc.alphaToCoverage)
    glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  else
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  if (bindings_.sampleMask != 0xFFFFFFFFu) {
    glEnable(GL_SAMPLE_MASK);
    glSampleMaski(0, bindings_.sampleMask);
  } else {
    glDisable(GL_SAMPLE_MASK);
  }
}

void CGLContext::OMSetDepthStencilState(std::shared_ptr<IDepthStencilState> state, uint32_t stencilRef) {
  holder_->MakeCurrent();
  bindings_.depthStencilState = std::move(state);
  bindings_.stencilRef = stencilRef;
  ApplyDepthStencil();
}

void CGLContext::ApplyDepthStencil() {
  const DepthStencilDesc& desc = bindings_.depthStencilState ? bindings_.depthStencilState->GetDesc() : kDefaultDepthStencil;
  if (desc.depthEnable)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_Comparison(desc.depthFunc));
  glDepthMask(desc.depthWrite ? GL_TRUE : GL_FALSE);
  if (desc.stencilEnable)
    glEnable(GL_STENCIL_TEST);
  else
    glDisable(GL_STENCIL_TEST);
  const GLint ref = GLint(bindings_.stencilRef & 0xFF);
  glStencilFuncSeparate(GL_FRONT, GL_Comparison(desc.frontFace.func), ref, desc.stencilReadMask);
  glStencilFuncSeparate(GL_BACK, GL_Comparison(desc.backFace.func), ref, desc.stencilReadMask);
  glStencilOpSeparate(GL_FRONT, GL_StencilOp(desc.frontFace.failOp), GL_StencilOp(desc.frontFace.depthFailOp),
                      GL_StencilOp(desc.frontFace.passOp));
  glStencilOpSeparate(GL_BACK, GL_StencilOp(desc.backFace.failOp), GL_StencilOp(desc.backFace.depthFailOp),
                      GL_StencilOp(desc.backFace.passOp));
  glStencilMask(desc.stencilWriteMask);
}

void CGLContext::RSSetState(std::shared_ptr<IRasterizerState> state) {
  holder_->MakeCurrent();
  bindings_.rasterizerState = std::move(state);
  ApplyRasterizer();
}

void CGLContext::ApplyRasterizer() {
  const RasterizerDesc& desc = bindings_.rasterizerState ? bindings_.rasterizerState->GetDesc() : kDefaultRasterizer;
  glPolygonMode(GL_FRONT_AND_BACK, desc.fillMode == FillMode::Wireframe ? GL_LINE : GL_FILL);
  if (desc.cullMode == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(desc.cullMode == CullMode::Front ? GL_FRONT : GL_BACK);
  }
  // With the upper-left clip origin GL reverses its winding test, so GL's clockwise is the
  // clockwise seen on screen.
  glFrontFace(desc.frontCounterClockwise ? GL_CCW : GL_CW);
  if (desc.depthBias != 0 || desc.slopeScaledDepthBias != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(desc.slopeScaledDepthBias, float(desc.depthBias));
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (desc.depthClipEnable)
    glDisable(GL_DEPTH_CLAMP);
  else
    glEnable(GL_DEPTH_CLAMP);
  if (desc.scissorEnable)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
  if (desc.multisampleEnable)
    glEnable(GL_MULTISAMPLE);
  else
    glDisable(GL_MULTISAMPLE);
  if (desc.antialiasedLineEnable)
    glEnable(GL_LINE_SMOOTH);
  else
    glDisable(GL_LINE_SMOOTH);
}

void CGLContext::RSSetViewports(uint32_t count, const Viewport* viewports) {
  if (count == 0 || !viewports) return;
  holder_->MakeCurrent();
  const Viewport& vp = viewports[0];
  bindings_.viewport = vp;
  bindings_.hasViewport = true;
  // Window rows count from row 0 of the target, which is its top row here.
  glViewportIndexedf(0, vp.topLeftX, vp.topLeftY, vp.width, vp.height);
  glDepthRangeIndexed(0, vp.minDepth, vp.maxDepth);
}

void CGLContext::RSSetScissorRects(uint32_t count, const Rect* rects) {
  if (count == 0 || !rects) return;
  holder_->MakeCurrent();
  const Rect& r = rects[0];
  bindings_.scissor = r;
  bindings_.hasScissor = true;
  glScissorIndexed(0, r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

void CGLContext::ApplyAllState() {
  ApplyBlend();
  ApplyDepthStencil();
  ApplyRasterizer();
}

void CGLContext::ClearState() {
  holder_->MakeCurrent();
  bindings_ = PipelineBindings{};
  glUseProgramStages(pipeline_, GL_ALL_SHADER_BITS, 0);
  for (uint32_t i = 0; i < kMaxConstantBufferSlots; ++i) {
    glBindBufferBase(GL_UNIFORM_BUFFER, i, 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, kPixelConstantBufferBinding + i, 0);
  }
  for (uint32_t i = 0; i < kMaxTextureSlots; ++i) {
    glBindTextureUnit(i, 0);
    glBindSampler(i, defaultSampler_->name_);
  }
  OMSetRenderTargets(0, nullptr, nullptr);
  ApplyAllState();
  glViewportIndexedf(0, 0, 0, 0, 0);
  glScissorIndexed(0, 0, 0, 0, 0);
}

// ------------------------------------------------------------------------------------------------
// Draws.

bool CGLContext::PrepareDraw(GLenum* mode) {
  if (!bindings_.vertexShader || !hasTargets_ || loss_->reason != result::Ok) return false;
  holder_->MakeCurrent();
  auto* layout = static_cast<CGLInputLayout*>(bindings_.inputLayout.get());
  const GLuint vao = layout ? layout->vao_ : emptyVertexArray_;
  if (layout) {
    for (uint32_t slot = 0; slot < kMaxVertexBufferSlots; ++slot) {
      if (!(layout->slotMask_ & (1u << slot))) continue;
      auto* buffer = static_cast<CGLBuffer*>(bindings_.vertexBuffers[slot].get());
      glVertexArrayVertexBuffer(vao, slot, buffer ? buffer->name_ : 0, bindings_.vertexOffsets[slot],
                                GLsizei(bindings_.vertexStrides[slot]));
    }
  }
  glBindVertexArray(vao);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
  *mode = GL_Topology(bindings_.topology);
  return true;
}

void CGLContext::Draw(uint32_t vertexCount, uint32_t startVertex) {
  GLenum mode;
  if (vertexCount == 0 || !PrepareDraw(&mode)) return;
  glDrawArrays(mode, GLint(startVertex), GLsizei(vertexCount));
}

void CGLContext::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
  GLenum mode;
  auto* indices = static_cast<CGLBuffer*>(bindings_.indexBuffer.get());
  if (indexCount == 0 || !indices || !PrepareDraw(&mode)) return;
  const GLuint vao = bindings_.inputLayout ? static_cast<CGLInputLayout*>(bindings_.inputLayout.get())->vao_ : emptyVertexArray_;
  glVertexArrayElementBuffer(vao, indices->name_);
  const bool wide = bindings_.indexFormat == Format::R32_UInt;
  const uintptr_t offset = bindings_.indexOffset + uintptr_t(startIndex) * (wide ? 4 : 2);
  glDrawElementsBaseVertex(mode, GLsizei(indexCount), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(offset), baseVertex);
}

// ------------------------------------------------------------------------------------------------
// Clears: a whole-view fill that ignores scissor and write masks.

void CGLContext::ClearRenderTargetView(const std::shared_ptr<IRenderTargetView>& view, const float rgba[4]) {
  auto* target = static_cast<CGLRenderTargetView*>(view.get());
  if (!target) return;
  holder_->MakeCurrent();
  const GLuint fbo = scratchFramebuffers_[0];
  glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0, target->texture_->name_, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearNamedFramebufferfv(fbo, GL_COLOR, 0, rgba);
  glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0, 0, 0);
  ApplyBlend();
  ApplyRasterizer();
}

void CGLContext::ClearDepthStencilView(const std::shared_ptr<IDepthStencilView>& view, uint32_t flags, float depth,
                                       uint8_t stencil) {
  auto* target = static_cast<CGLDepthStencilView*>(view.get());
  if (!target || !(flags & (clear_flags::Depth | clear_flags::Stencil))) return;
  holder_->MakeCurrent();
  const GLuint fbo = scratchFramebuffers_[0];
  const GLenum attachment = DepthAttachment(target->texture_->desc_.format);
  glNamedFramebufferTexture(fbo, attachment, target->texture_->name_, 0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  const bool hasStencil = attachment == GL_DEPTH_STENCIL_ATTACHMENT;
  if ((flags & clear_flags::Depth) && (flags & clear_flags::Stencil) && hasStencil) {
    glClearNamedFramebufferfi(fbo, GL_DEPTH_STENCIL, 0, depth, stencil);
  } else if (flags & clear_flags::Depth) {
    glClearNamedFramebufferfv(fbo, GL_DEPTH, 0, &depth);
  } else if (hasStencil) {
    const GLint value = stencil;
    glClearNamedFramebufferiv(fbo, GL_STENCIL, 0, &value);
  }
  glNamedFramebufferTexture(fbo, attachment, 0, 0);
  ApplyDepthStencil();
  ApplyRasterizer();
}

// ------------------------------------------------------------------------------------------------
// Maps, uploads and copies.

Result CGLContext::Map(const std::shared_ptr<IResource>& resource, uint32_t subresource, MapType type,
                       MappedSubresource* mapped) {
  if (!resource || !mapped) return result::InvalidArg;
  if (const Result r = loss_->Check(Call::Map); r != result::Ok) return r;
  holder_->MakeCurrent();
  *mapped = MappedSubresource{};
  if (resource->Kind() == ResourceKind::Buffer) {
    auto& buffer = static_cast<CGLBuffer&>(*resource);
    if (buffer.desc_.usage == Usage::Staging) {
      mapped->data = buffer.cpu_.data();
      mapped->rowPitch = buffer.desc_.byteWidth;
      return result::Ok;
    }
    if (buffer.desc_.usage != Usage::Dynamic || (type != MapType::WriteDiscard && type != MapType::WriteNoOverwrite))
      return result::InvalidArg;
    const GLbitfield access = GL_MAP_WRITE_BIT | (type == MapType::WriteDiscard ? GL_MAP_INVALIDATE_BUFFER_BIT
                                                                                 : GL_MAP_UNSYNCHRONIZED_BIT);
    mapped->data = glMapNamedBufferRange(buffer.name_, 0, buffer.desc_.byteWidth, access);
    mapped->rowPitch = buffer.desc_.byteWidth;
    return mapped->data ? result::Ok : result::Fail;
  }
  auto& texture = static_cast<CGLTexture&>(*resource);
  if (subresource >= texture.desc_.mipLevels) return result::InvalidArg;
  const bool staging = texture.IsStaging();
  if (!staging && !(texture.desc_.usage == Usage::Dynamic && type == MapType::WriteDiscard)) return result::InvalidArg;
  std::vector<uint8_t>& bytes = texture.cpu_[subresource];
  mapped->rowPitch = Format_RowPitch(texture.desc_.format, texture.LevelWidth(subresource));
  if (!staging) bytes.assign(size_t(mapped->rowPitch) * Format_RowCount(texture.desc_.format, texture.LevelHeight(subresource)), 0);
  mapped->data = bytes.data();
  mapped->depthPitch = uint32_t(bytes.size());
  return result::Ok;
}

void CGLContext::Unmap(const std::shared_ptr<IResource>& resource, uint32_t subresource) {
  if (!resource) return;
  holder_->MakeCurrent();
  if (resource->Kind() == ResourceKind::Buffer) {
    auto& buffer = static_cast<CGLBuffer&>(*resource);
    if (buffer.desc_.usage == Usage::Dynamic) glUnmapNamedBuffer(buffer.name_);
    return;
  }
  auto& texture = static_cast<CGLTexture&>(*resource);
  if (texture.desc_.usage != Usage::Dynamic || subresource >= texture.desc_.mipLevels) return;
  std::vector<uint8_t>& bytes = texture.cpu_[subresource];
  if (bytes.empty()) return;
  UploadRegion(texture, subresource, 0, 0, texture.LevelWidth(subresource), texture.LevelHeight(subresource),
               bytes.data(), 0);
  bytes.clear();
  bytes.shrink_to_fit();
}

void CGLContext::UploadRegion(CGLTexture& texture, uint32_t level, uint32_t x, uint32_t y, uint32_t width,
                              uint32_t height, const void* data, uint32_t rowPitch) {
  const Format format = texture.desc_.format;
  const uint32_t tightPitch = Format_RowPitch(format, width);
  if (rowPitch == 0) rowPitch = tightPitch;
  const uint32_t rows = Format_RowCount(format, height);
  if (texture.IsStaging()) {
    const uint32_t destPitch = Format_RowPitch(format, texture.LevelWidth(level));
    const uint32_t destRow = Format_RowCount(format, y), destColumn = Format_RowPitch(format, x);
    for (uint32_t row = 0; row < rows; ++row)
      memcpy(texture.cpu_[level].data() + size_t(destRow + row) * destPitch + destColumn,
             static_cast<const uint8_t*>(data) + size_t(row) * rowPitch, tightPitch);
    return;
  }
  std::vector<uint8_t> packed;
  if (rowPitch != tightPitch) {  // repack so that every format uploads from tight rows
    packed.resize(size_t(tightPitch) * rows);
    for (uint32_t row = 0; row < rows; ++row)
      memcpy(packed.data() + size_t(row) * tightPitch, static_cast<const uint8_t*>(data) + size_t(row) * rowPitch, tightPitch);
    data = packed.data();
  }
  if (Format_Info(format).compressed)
    glCompressedTextureSubImage2D(texture.name_, GLint(level), GLint(x), GLint(y), GLsizei(width), GLsizei(height),
                                  texture.glFormat_.internalFormat, GLsizei(size_t(tightPitch) * rows), data);
  else
    glTextureSubImage2D(texture.name_, GLint(level), GLint(x), GLint(y), GLsizei(width), GLsizei(height),
                        texture.glFormat_.format, texture.glFormat_.type, data);
}

void CGLContext::UpdateSubresource(const std::shared_ptr<IResource>& resource, uint32_t subresource, const Box* box,
                                   const void* data, uint32_t rowPitch) {
  if (!resource || !data) return;
  holder_->MakeCurrent();
  if (resource->Kind() == ResourceKind::Buffer) {
    auto& buffer = static_cast<CGLBuffer&>(*resource);
    uint32_t begin = 0, end = buffer.desc_.byteWidth;
    if (box) begin = box->left, end = std::min(box->right, end);
    if (begin >= end) return;
    if (buffer.desc_.usage == Usage::Staging)
      memcpy(buffer.cpu_.data() + begin, data, end - begin);
    else
      glNamedBufferSubData(buffer.name_, begin, end - begin, data);
    return;
  }
  auto& texture = static_cast<CGLTexture&>(*resource);
  if (subresource >= texture.desc_.mipLevels || texture.desc_.sampleCount > 1) return;
  const uint32_t levelWidth = texture.LevelWidth(subresource), levelHeight = texture.LevelHeight(subresource);
  uint32_t left = 0, top = 0, right = levelWidth, bottom = levelHeight;
  if (box) left = box->left, top = box->top, right = std::min(box->right, levelWidth), bottom = std::min(box->bottom, levelHeight);
  if (left >= right || top >= bottom) return;
  UploadRegion(texture, subresource, left, top, right - left, bottom - top, data, rowPitch);
}

void CGLContext::CopyBufferRegion(CGLBuffer& dest, uint32_t destOffset, CGLBuffer& source, uint32_t sourceOffset,
                                  uint32_t size) {
  const bool destCpu = dest.desc_.usage == Usage::Staging, sourceCpu = source.desc_.usage == Usage::Staging;
  if (destCpu && sourceCpu)
    memmove(dest.cpu_.data() + destOffset, source.cpu_.data() + sourceOffset, size);
  else if (destCpu)
    glGetNamedBufferSubData(source.name_, sourceOffset, size, dest.cpu_.data() + destOffset);
  else if (sourceCpu)
    glNamedBufferSubData(dest.name_, destOffset, size, source.cpu_.data() + sourceOffset);
  else
    glCopyNamedBufferSubData(source.name_, dest.name_, sourceOffset, destOffset, size);
}

void CGLContext::CopyTextureRegion(CGLTexture& dest, uint32_t destLevel, uint32_t destX, uint32_t destY,
                                   CGLTexture& source, uint32_t sourceLevel, const Box* sourceBox) {
  if (destLevel >= dest.desc_.mipLevels || sourceLevel >= source.desc_.mipLevels) return;
  if (dest.desc_.sampleCount != source.desc_.sampleCount) return;
  const FormatInfo destInfo = Format_Info(dest.desc_.format), sourceInfo = Format_Info(source.desc_.format);
  if (destInfo.blockBytes != sourceInfo.blockBytes || destInfo.compressed != sourceInfo.compressed) return;
  const uint32_t sourceWidth = source.LevelWidth(sourceLevel), sourceHeight = source.LevelHeight(sourceLevel);
  uint32_t left = 0, top = 0, right = sourceWidth, bottom = sourceHeight;
  if (sourceBox)
    left = sourceBox->left, top = sourceBox->top, right = std::min(sourceBox->right, sourceWidth),
    bottom = std::min(sourceBox->bottom, sourceHeight);
  // Keep the copy inside both textures.
  if (destX >= dest.LevelWidth(destLevel) || destY >= dest.LevelHeight(destLevel)) return;
  right = std::min(right, left + (dest.LevelWidth(destLevel) - destX));
  bottom = std::min(bottom, top + (dest.LevelHeight(destLevel) - destY));
  if (left >= right || top >= bottom) return;
  const uint32_t width = right - left, height = bottom - top;

  if (!dest.IsStaging() && !source.IsStaging()) {
    glCopyImageSubData(source.name_, source.target_, GLint(sourceLevel), GLint(left), GLint(top), 0, dest.name_,
                       dest.target_, GLint(destLevel), GLint(destX), GLint(destY), 0, GLsizei(width), GLsizei(height), 1);
    return;
  }
  const Format format = source.desc_.format;
  const uint32_t sourcePitch = Format_RowPitch(format, sourceWidth);
  if (source.IsStaging()) {
    const uint8_t* start = source.cpu_[sourceLevel].data() + size_t(Format_RowCount(format, top)) * sourcePitch +
                           Format_RowPitch(format, left);
    UploadRegion(dest, destLevel, destX, destY, width, height, start, sourcePitch);
    return;
  }
  if (sourceInfo.compressed) return;  // reading compressed blocks back is not needed by the engine
  // GPU texture into a staging texture: read the rows straight into the staging level.
  const uint32_t destPitch = Format_RowPitch(dest.desc_.format, dest.LevelWidth(destLevel));
  std::vector<uint8_t>& bytes = dest.cpu_[destLevel];
  const size_t start = size_t(destY) * destPitch + size_t(destX) * destInfo.blockBytes;
  glPixelStorei(GL_PACK_ROW_LENGTH, GLint(dest.LevelWidth(destLevel)));
  glGetTextureSubImage(source.name_, GLint(sourceLevel), GLint(left), GLint(top), 0, GLsizei(width), GLsizei(height), 1,
                       dest.glFormat_.format, dest.glFormat_.type, GLsizei(bytes.size() - start), bytes.data() + start);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

void CGLContext::CopySubresourceRegion(const std::shared_ptr<IResource>& dest, uint32_t destSubresource, uint32_t destX,
                                       uint32_t destY, const std::shared_ptr<IResource>& source,
                                       uint32_t sourceSubresource, const Box* sourceBox) {
  if (!dest || !source || dest->Kind() != source->Kind()) return;
  holder_->MakeCurrent();
  if (dest->Kind() == ResourceKind::Buffer) {
    auto& d = static_cast<CGLBuffer&>(*dest);
    auto& s = static_cast<CGLBuffer&>(*source);
    uint32_t begin = 0, end = s.desc_.byteWidth;
    if (sourceBox) begin = sourceBox->left, end = std::min(sourceBox->right, end);
    if (begin >= end || destX >= d.desc_.byteWidth) return;
    CopyBufferRegion(d, destX, s, begin, std::min(end - begin, d.desc_.byteWidth - destX));
    return;
  }
  CopyTextureRegion(static_cast<CGLTexture&>(*dest), destSubresource, destX, destY, static_cast<CGLTexture&>(*source),
                    sourceSubresource, sourceBox);
}

void CGLContext::CopyResource(const std::shared_ptr<IResource>& dest, const std::shared_ptr<IResource>& source) {
  if (!dest || !source || dest->Kind() != source->Kind()) return;
  if (dest->Kind() == ResourceKind::Buffer) {
    CopySubresourceRegion(dest, 0, 0, 0, source, 0, nullptr);
    return;
  }
  const uint32_t levels = std::min(static_cast<CGLTexture&>(*dest).desc_.mipLevels,
                                   static_cast<CGLTexture&>(*source).desc_.mipLevels);
  for (uint32_t level = 0; level < levels; ++level) CopySubresourceRegion(dest, level, 0, 0, source, level, nullptr);
}

void CGLContext::ResolveSubresource(const std::shared_ptr<ITexture2D>& dest, const std::shared_ptr<ITexture2D>& source) {
  auto* d = static_cast<CGLTexture*>(dest.get());
  auto* s = static_cast<CGLTexture*>(source.get());
  if (!d || !s || d->IsStaging() || s->IsStaging() || d->desc_.sampleCount != 1) return;
  holder_->MakeCurrent();
  const GLuint readFbo = scratchFramebuffers_[0], drawFbo = scratchFramebuffers_[1];
  glNamedFramebufferTexture(readFbo, GL_COLOR_ATTACHMENT0, s->name_, 0);
  glNamedFramebufferTexture(drawFbo, GL_COLOR_ATTACHMENT0, d->name_, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const GLint width = GLint(std::min(d->desc_.width, s->desc_.width)), height = GLint(std::min(d->desc_.height, s->desc_.height));
  glBlitNamedFramebuffer(readFbo, drawFbo, 0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glNamedFramebufferTexture(readFbo, GL_COLOR_ATTACHMENT0, 0, 0);
  glNamedFramebufferTexture(drawFbo, GL_COLOR_ATTACHMENT0, 0, 0);
  ApplyBlend();
  ApplyRasterizer();
}

void CGLContext::BlitToWindow(const CGLTexture& backBuffer, SDL_Window* window) {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  const GLuint readFbo = scratchFramebuffers_[0];
  glNamedFramebufferTexture(readFbo, GL_COLOR_ATTACHMENT0, backBuffer.name_, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const GLint sourceWidth = GLint(backBuffer.desc_.width), sourceHeight = GLint(backBuffer.desc_.height);
  const GLenum filter = (sourceWidth == width && sourceHeight == height) ? GL_NEAREST : GL_LINEAR;
  // Row 0 of the back buffer is the top of the picture; the window's row 0 is its bottom.
  glBlitNamedFramebuffer(readFbo, 0, 0, 0, sourceWidth, sourceHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT, filter);
  glNamedFramebufferTexture(readFbo, GL_COLOR_ATTACHMENT0, 0, 0);
  ApplyBlend();
  ApplyRasterizer();
}

void CGLContext::Flush() {
  holder_->MakeCurrent();
  glFlush();
}

}  // namespace gpu
