// Reading and writing compiled shader blobs (layout in Gpu_ShaderBlob.h).
#include "layers/gpu/Gpu_ShaderBlob.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace gpu {
namespace {

constexpr char kVersionLine[] = "#version 450";

uint32_t ReadWord(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteWord(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  out[at] = uint8_t(value);
  out[at + 1] = uint8_t(value >> 8);
  out[at + 2] = uint8_t(value >> 16);
  out[at + 3] = uint8_t(value >> 24);
}

// Bounds-checked view of the blob; every failure leaves a reason in `error`.
class BlobReader {
 public:
  BlobReader(const uint8_t* data, size_t size, std::string* error) : data_(data), size_(size), error_(error) {}

  bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[200];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (error_) *error_ = std::string("shader blob: ") + text;
    return false;
  }

  uint32_t Word(size_t at) const { return ReadWord(data_ + at); }

  // A table of `count` entries of `entrySize` bytes at `offset` must lie inside the blob.
  bool CheckTable(const char* what, uint32_t count, uint32_t offset, uint32_t entrySize) {
    if (count == 0) return true;
    const uint64_t end = uint64_t(offset) + uint64_t(count) * entrySize;
    if (offset < kShaderBlobHeaderSize || end > size_)
      return Fail("%s table (%u entries at offset %u) lies outside the blob of %zu bytes", what, count, offset, size_);
    return true;
  }

  bool Name(const char* what, uint32_t index, uint32_t offset, std::string* name) {
    if (offset == 0 || offset >= size_) return Fail("name of %s %u is missing or outside the blob", what, index);
    const void* end = memchr(data_ + offset, 0, size_ - offset);
    if (!end) return Fail("name of %s %u is not terminated", what, index);
    name->assign(reinterpret_cast<const char*>(data_ + offset));
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  std::string* error_;
};

bool ParseSlots(BlobReader& in, const char* what, uint32_t count, uint32_t offset, std::vector<ShaderSlot>* out) {
  if (!in.CheckTable(what, count, offset, 12)) return false;
  out->resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = offset + size_t(i) * 12;
    ShaderSlot& slot = (*out)[i];
    if (!in.Name(what, i, in.Word(at), &slot.name)) return false;
    slot.slot = in.Word(at + 4);
    slot.reserved = in.Word(at + 8);
  }
  return true;
}

bool ParseText(BlobReader& in, const uint8_t* data, size_t size, uint32_t textSize, uint32_t textOffset,
               std::string* glsl) {
  if (textSize == 0) return in.Fail("has no GLSL text");
  if (textOffset < kShaderBlobHeaderSize || uint64_t(textOffset) + textSize > size)
    return in.Fail("GLSL text (%u bytes at offset %u) lies outside the blob of %zu bytes", textSize, textOffset, size);
  const char* text = reinterpret_cast<const char*>(data + textOffset);
  if (memchr(text, 0, textSize)) return in.Fail("GLSL text holds a zero byte");
  if (textSize < sizeof kVersionLine - 1 || memcmp(text, kVersionLine, sizeof kVersionLine - 1) != 0)
    return in.Fail("GLSL text does not begin with \"%s\"", kVersionLine);
  glsl->assign(text, textSize);
  return true;
}

}  // namespace

bool ShaderBlob_Parse(const void* data, size_t size, ShaderBlob* out, std::string* error) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  BlobReader in(bytes, size, error);
  if (!bytes || size < kShaderBlobHeaderSize)
    return in.Fail("%zu bytes are too few for the %u-byte header", bytes ? size : 0, kShaderBlobHeaderSize);

  ShaderBlob blob;
  const uint32_t tag = in.Word(0);
  if (tag == kShaderBlobTagVertex)
    blob.stage = ShaderStage::Vertex;
  else if (tag == kShaderBlobTagPixel)
    blob.stage = ShaderStage::Pixel;
  else
    return in.Fail("unknown format tag 0x%08x (expected \"QKGV\" or \"QKGP\")", tag);

  const uint32_t bufferCount = in.Word(4), uniformCount = in.Word(8), samplerCount = in.Word(12);
  const uint32_t textureCount = in.Word(16), inputCount = in.Word(20), textSize = in.Word(24);
  const uint32_t bufferTable = in.Word(28), uniformTable = in.Word(32), samplerTable = in.Word(36);
  const uint32_t textureTable = in.Word(40), inputTable = in.Word(44), textOffset = in.Word(48);

  if (!in.CheckTable("constant-buffer", bufferCount, bufferTable, 20)) return false;
  blob.constantBuffers.resize(bufferCount);
  for (uint32_t i = 0; i < bufferCount; ++i) {
    const size_t at = bufferTable + size_t(i) * 20;
    ShaderConstantBuffer& cb = blob.constantBuffers[i];
    if (!in.Name("constant buffer", i, in.Word(at), &cb.name)) return false;
    cb.slot = in.Word(at + 4);
    cb.reserved1 = in.Word(at + 8);
    cb.reserved2 = in.Word(at + 12);
    cb.size = in.Word(at + 16);
  }

  if (!in.CheckTable("uniform", uniformCount, uniformTable, 32)) return false;
  blob.uniforms.resize(uniformCount);
  for (uint32_t i = 0; i < uniformCount; ++i) {
    const size_t at = uniformTable + size_t(i) * 32;
    ShaderUniform& u = blob.uniforms[i];
    if (!in.Name("uniform", i, in.Word(at), &u.name)) return false;
    u.bufferIndex = in.Word(at + 4);
    u.offset = in.Word(at + 8);
    u.size = in.Word(at + 12);
    u.varClass = in.Word(at + 16);
    u.columns = in.Word(at + 20);
    u.rows = in.Word(at + 24);
    u.elements = in.Word(at + 28);
  }

  if (!ParseSlots(in, "sampler", samplerCount, samplerTable, &blob.samplers)) return false;
  if (!ParseSlots(in, "texture", textureCount, textureTable, &blob.textures)) return false;

  if (!in.CheckTable("vertex-input", inputCount, inputTable, 20)) return false;
  blob.inputs.resize(inputCount);
  for (uint32_t i = 0; i < inputCount; ++i) {
    const size_t at = inputTable + size_t(i) * 20;
    ShaderInput& input = blob.inputs[i];
    if (!in.Name("vertex input", i, in.Word(at), &input.semantic)) return false;
    input.semanticIndex = in.Word(at + 4);
    input.location = in.Word(at + 8);
    input.reserved1 = in.Word(at + 12);
    input.reserved2 = in.Word(at + 16);
  }

  if (!ParseText(in, bytes, size, textSize, textOffset, &blob.glsl)) return false;
  *out = std::move(blob);
  return true;
}

std::vector<uint8_t> ShaderBlob_Write(const ShaderBlob& blob) {
  const size_t bufferTable = kShaderBlobHeaderSize;
  const size_t uniformTable = bufferTable + blob.constantBuffers.size() * 20;
  const size_t samplerTable = uniformTable + blob.uniforms.size() * 32;
  const size_t textureTable = samplerTable + blob.samplers.size() * 12;
  const size_t inputTable = textureTable + blob.textures.size() * 12;
  const size_t namesStart = inputTable + blob.inputs.size() * 20;

  std::vector<uint8_t> out(namesStart, 0);
  auto addName = [&out](const std::string& name) {
    const size_t at = out.size();
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    return uint32_t(at);
  };
  auto tableOffset = [](size_t count, size_t at) { return count ? uint32_t(at) : 0u; };

  WriteWord(out, 0, blob.stage == ShaderStage::Vertex ? kShaderBlobTagVertex : kShaderBlobTagPixel);
  WriteWord(out, 4, uint32_t(blob.constantBuffers.size()));
  WriteWord(out, 8, uint32_t(blob.uniforms.size()));
  WriteWord(out, 12, uint32_t(blob.samplers.size()));
  WriteWord(out, 16, uint32_t(blob.textures.size()));
  WriteWord(out, 20, uint32_t(blob.inputs.size()));
  WriteWord(out, 24, uint32_t(blob.glsl.size()));
  WriteWord(out, 28, tableOffset(blob.constantBuffers.size(), bufferTable));
  WriteWord(out, 32, tableOffset(blob.uniforms.size(), uniformTable));
  WriteWord(out, 36, tableOffset(blob.samplers.size(), samplerTable));
  WriteWord(out, 40, tableOffset(blob.textures.size(), textureTable));
  WriteWord(out, 44, tableOffset(blob.inputs.size(), inputTable));

  for (size_t i = 0; i < blob.constantBuffers.size(); ++i) {
    const ShaderConstantBuffer& cb = blob.constantBuffers[i];
    const size_t at = bufferTable + i * 20;
    WriteWord(out, at, addName(cb.name));
    WriteWord(out, at + 4, cb.slot);
    WriteWord(out, at + 8, cb.reserved1);
    WriteWord(out, at + 12, cb.reserved2);
    WriteWord(out, at + 16, cb.size);
  }
  for (size_t i = 0; i < blob.uniforms.size(); ++i) {
    const ShaderUniform& u = blob.uniforms[i];
    const size_t at = uniformTable + i * 32;
    const uint32_t words[8] = {addName(u.name), u.bufferIndex, u.offset, u.size, u.varClass, u.columns, u.rows, u.elements};
    for (int w = 0; w < 8; ++w) WriteWord(out, at + w * 4, words[w]);
  }
  auto writeSlots = [&](const std::vector<ShaderSlot>& slots, size_t table) {
    for (size_t i = 0; i < slots.size(); ++i) {
      const size_t at = table + i * 12;
      WriteWord(out, at, addName(slots[i].name));
      WriteWord(out, at + 4, slots[i].slot);
      WriteWord(out, at + 8, slots[i].reserved);
    }
  };
  writeSlots(blob.samplers, samplerTable);
  writeSlots(blob.textures, textureTable);
  for (size_t i = 0; i < blob.inputs.size(); ++i) {
    const ShaderInput& input = blob.inputs[i];
    const size_t at = inputTable + i * 20;
    WriteWord(out, at, addName(input.semantic));
    WriteWord(out, at + 4, input.semanticIndex);
    WriteWord(out, at + 8, input.location);
    WriteWord(out, at + 12, input.reserved1);
    WriteWord(out, at + 16, input.reserved2);
  }

  const size_t textOffset = out.size();
  out.insert(out.end(), blob.glsl.begin(), blob.glsl.end());
  WriteWord(out, 48, uint32_t(textOffset));
  return out;
}

}  // namespace gpu
