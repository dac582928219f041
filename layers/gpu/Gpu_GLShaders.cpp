// GL programs from shader blobs, the checks of their GLSL against the blob's tables, and input
// layouts (vertex-array objects whose attribute locations come from the blob's input table).
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "layers/gpu/Gpu_GLObjects.h"

namespace gpu {

using namespace gl;

namespace {

std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
  char text[400];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string ResourceName(GLuint program, GLenum interface, GLuint index) {
  char name[256] = {};
  glGetProgramResourceName(program, interface, index, sizeof name, nullptr, name);
  return name;
}

GLint ResourceProperty(GLuint program, GLenum interface, GLuint index, GLenum property) {
  GLint value = 0;
  glGetProgramResourceiv(program, interface, index, 1, &property, 1, nullptr, &value);
  return value;
}

GLint ActiveResources(GLuint program, GLenum interface) {
  GLint count = 0;
  glGetProgramInterfaceiv(program, interface, GL_ACTIVE_RESOURCES, &count);
  return count;
}

bool IsSamplerType(GLenum type) {
  switch (type) {
    case GL_SAMPLER_1D: case GL_SAMPLER_2D: case GL_SAMPLER_3D: case GL_SAMPLER_CUBE:
    case GL_SAMPLER_1D_SHADOW: case GL_SAMPLER_2D_SHADOW: case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_MULTISAMPLE: case GL_SAMPLER_2D_RECT: case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D: case GL_INT_SAMPLER_2D_MULTISAMPLE:
    case GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE: return true;
    default: return false;
  }
}

// "Block.member[0]" and "member[0]" both name the blob's uniform "member".
std::string UniformBaseName(std::string name) {
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name = name.substr(dot + 1);
  return name;
}

uint32_t BindingOf(const ShaderBlob& blob, uint32_t slot) {
  return blob.stage == ShaderStage::Pixel ? kPixelConstantBufferBinding + slot : slot;
}

// Uniform blocks: each must be a constant buffer of the blob at the binding of its slot, and not
// larger than the blob says. Returns the GL block bindings by block index.
bool CheckBlocks(GLuint program, const ShaderBlob& blob, std::vector<GLint>* bindings, std::string* log) {
  const GLint count = ActiveResources(program, GL_UNIFORM_BLOCK);
  bindings->assign(size_t(count), -1);
  for (GLint i = 0; i < count; ++i) {
    const std::string name = ResourceName(program, GL_UNIFORM_BLOCK, GLuint(i));
    const GLint binding = ResourceProperty(program, GL_UNIFORM_BLOCK, GLuint(i), GL_BUFFER_BINDING);
    const GLint size = ResourceProperty(program, GL_UNIFORM_BLOCK, GLuint(i), GL_BUFFER_DATA_SIZE);
    (*bindings)[size_t(i)] = binding;
    auto cb = std::find_if(blob.constantBuffers.begin(), blob.constantBuffers.end(),
                           [&](const ShaderConstantBuffer& c) { return GLint(BindingOf(blob, c.slot)) == binding; });
    if (cb == blob.constantBuffers.end()) {
      *log = Text("uniform block %s at binding %d has no constant buffer in the blob", name.c_str(), binding);
      return false;
    }
    if (GLint(cb->size) < size) {
      *log = Text("constant buffer %s is %u bytes in the blob but its GLSL block needs %d", cb->name.c_str(), cb->size, size);
      return false;
    }
  }
  return true;
}

// Block members sit at the blob's offsets; samplers use the blob's slots; nothing lies outside
// a block except samplers.
bool CheckUniforms(GLuint program, const ShaderBlob& blob, const std::vector<GLint>& blockBindings, std::string* log) {
  const GLint count = ActiveResources(program, GL_UNIFORM);
  for (GLint i = 0; i < count; ++i) {
    const std::string name = ResourceName(program, GL_UNIFORM, GLuint(i));
    const GLint block = ResourceProperty(program, GL_UNIFORM, GLuint(i), GL_BLOCK_INDEX);
    if (block < 0) {
      const GLenum type = GLenum(ResourceProperty(program, GL_UNIFORM, GLuint(i), GL_TYPE));
      if (!IsSamplerType(type)) {
        *log = Text("uniform %s lies outside any uniform block; constant data must sit in a constant buffer", name.c_str());
        return false;
      }
      if (blob.stage != ShaderStage::Pixel) {
        *log = Text("sampler %s: only pixel programs may sample textures", name.c_str());
        return false;
      }
      GLint unit = -1;
      glGetUniformiv(program, ResourceProperty(program, GL_UNIFORM, GLuint(i), GL_LOCATION), &unit);
      auto sampler = std::find_if(blob.samplers.begin(), blob.samplers.end(),
                                  [&](const ShaderSlot& s) { return GLint(s.slot) == unit; });
      if (sampler == blob.samplers.end()) {
        *log = Text("sampler %s uses texture unit %d, which has no sampler slot in the blob", name.c_str(), unit);
        return false;
      }
      continue;
    }
    const GLint binding = size_t(block) < blockBindings.size() ? blockBindings[size_t(block)] : -1;
    const GLint offset = ResourceProperty(program, GL_UNIFORM, GLuint(i), GL_OFFSET);
    const std::string base = UniformBaseName(name);
    for (const ShaderUniform& u : blob.uniforms) {
      if (u.name != base || u.bufferIndex >= blob.constantBuffers.size()) continue;
      if (GLint(BindingOf(blob, blob.constantBuffers[u.bufferIndex].slot)) != binding) continue;
      if (GLint(u.offset) != offset) {
        *log = Text("uniform %s is at byte %u in the blob but at byte %d in the GLSL block", base.c_str(), u.offset, offset);
        return false;
      }
    }
  }
  return true;
}

bool CheckInputs(GLuint program, const ShaderBlob& blob, std::string* log) {
  const GLint count = ActiveResources(program, GL_PROGRAM_INPUT);
  for (GLint i = 0; i < count; ++i) {
    const std::string name = ResourceName(program, GL_PROGRAM_INPUT, GLuint(i));
    if (name.compare(0, 3, "gl_") == 0) continue;
    const GLint location = ResourceProperty(program, GL_PROGRAM_INPUT, GLuint(i), GL_LOCATION);
    auto input = std::find_if(blob.inputs.begin(), blob.inputs.end(),
                              [&](const ShaderInput& in) { return GLint(in.location) == location; });
    if (input == blob.inputs.end()) {
      *log = Text("vertex attribute %s at location %d has no entry in the blob's input table", name.c_str(), location);
      return false;
    }
  }
  return true;
}

}  // namespace

Result GL_CreateProgram(const GLHolderPtr& holder, const ShaderBlob& blob, ShaderStage stage,
                        std::unique_ptr<CGLProgram>* program, std::string* log) {
  log->clear();
  if (blob.stage != stage) {
    *log = stage == ShaderStage::Vertex ? "a pixel program was given as a vertex program"
                                        : "a vertex program was given as a pixel program";
    return result::InvalidArg;
  }
  const char* source = blob.glsl.c_str();
  const GLuint name = glCreateShaderProgramv(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, 1, &source);
  if (!name) {
    *log = "the GL driver made no program";
    return result::Fail;
  }
  auto made = std::make_unique<CGLProgram>(holder, name);
  GLint linked = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &linked);
  if (!linked) {
    GLint length = 0;
    glGetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(name, GLsizei(text.size()), nullptr, text.data());
    *log = "GLSL did not compile: " + std::string(text.c_str());
    return result::InvalidArg;
  }
  std::vector<GLint> blockBindings;
  if (!CheckBlocks(name, blob, &blockBindings, log) || !CheckUniforms(name, blob, blockBindings, log) ||
      (stage == ShaderStage::Vertex && !CheckInputs(name, blob, log)))
    return result::InvalidArg;
  *program = std::move(made);
  return result::Ok;
}

Result GL_CreateInputLayout(const GLHolderPtr& holder, const InputElementDesc* elements, uint32_t count,
                            const ShaderBlob& vertexProgram, std::shared_ptr<CGLInputLayout>* layout, std::string* log) {
  log->clear();
  std::vector<uint32_t> elementOfInput, offsets;
  if (!InputLayout_Match(elements, count, vertexProgram, &elementOfInput, &offsets, log)) return result::InvalidArg;

  auto made = std::make_shared<CGLInputLayout>(holder);
  glCreateVertexArrays(1, &made->vao_);
  for (size_t i = 0; i < vertexProgram.inputs.size(); ++i) {
    const uint32_t e = elementOfInput[i];
    const InputElementDesc& element = elements[e];
    const GLuint location = vertexProgram.inputs[i].location;
    glEnableVertexArrayAttrib(made->vao_, location);
    switch (element.format) {
      case Format::R8G8B8A8_UNorm:
        glVertexArrayAttribFormat(made->vao_, location, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsets[e]);
        break;
      case Format::R8G8B8A8_UInt:
        glVertexArrayAttribIFormat(made->vao_, location, 4, GL_UNSIGNED_BYTE, offsets[e]);
        break;
      default:
        glVertexArrayAttribFormat(made->vao_, location, GLint(Format_Info(element.format).components), GL_FLOAT, GL_FALSE,
                                  offsets[e]);
        break;
    }
    glVertexArrayAttribBinding(made->vao_, location, element.inputSlot);
    glVertexArrayBindingDivisor(made->vao_, element.inputSlot, element.perInstance ? std::max(1u, element.instanceStepRate) : 0);
    made->slotMask_ |= 1u << element.inputSlot;
  }
  *layout = std::move(made);
  return result::Ok;
}

}  // namespace gpu
