// Shader blobs: the written layout, reading it back, and damaged blobs.
#include "Gpu_TestSupport.h"

namespace gpu_test {
namespace {

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

ShaderBlob FullBlob() {
  ShaderBlob blob = TexturedPixelProgram();
  blob.constantBuffers = {{"Material", 0, 7, 8, 32}, {"Lights", 2, 0, 0, 528}};
  blob.uniforms = {{"u_fog", 0, 4, 12, 1, 3, 1, 0}, {"ts_Lights_Colour", 1, 16, 128, 1, 4, 1, 8}};
  blob.inputs = {{"TEXCOORD", 1, 3, 9, 10}};
  return blob;
}

TEST(ShaderBlob, WrittenLayoutReadsBackUnchanged) {
  const ShaderBlob blob = FullBlob();
  const std::vector<uint8_t> bytes = ShaderBlob_Write(blob);
  // The header's fixed places.
  EXPECT_EQ(memcmp(bytes.data(), "QKGP", 4), 0);
  EXPECT_EQ(WordAt(bytes, 4), 2u);
  EXPECT_EQ(WordAt(bytes, 8), 2u);
  EXPECT_EQ(WordAt(bytes, 24), blob.glsl.size());
  EXPECT_EQ(WordAt(bytes, 28), kShaderBlobHeaderSize);
  EXPECT_EQ(WordAt(bytes, 32), kShaderBlobHeaderSize + 2 * 20);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + WordAt(bytes, 48), WordAt(bytes, 24)), blob.glsl);

  ShaderBlob read;
  std::string error;
  ASSERT_TRUE(ShaderBlob_Parse(bytes.data(), bytes.size(), &read, &error)) << error;
  EXPECT_EQ(read.stage, ShaderStage::Pixel);
  ASSERT_EQ(read.constantBuffers.size(), 2u);
  EXPECT_EQ(read.constantBuffers[1].name, "Lights");
  EXPECT_EQ(read.constantBuffers[1].slot, 2u);
  EXPECT_EQ(read.constantBuffers[0].reserved1, 7u);
  EXPECT_EQ(read.constantBuffers[1].size, 528u);
  ASSERT_EQ(read.uniforms.size(), 2u);
  EXPECT_EQ(read.uniforms[1].name, "ts_Lights_Colour");
  EXPECT_EQ(read.uniforms[1].bufferIndex, 1u);
  EXPECT_EQ(read.uniforms[1].offset, 16u);
  EXPECT_EQ(read.uniforms[1].elements, 8u);
  ASSERT_EQ(read.samplers.size(), 1u);
  EXPECT_EQ(read.samplers[0].name, "ts_BaseTexture");
  ASSERT_EQ(read.inputs.size(), 1u);
  EXPECT_EQ(read.inputs[0].semantic, "TEXCOORD");
  EXPECT_EQ(read.inputs[0].semanticIndex, 1u);
  EXPECT_EQ(read.inputs[0].location, 3u);
  EXPECT_EQ(read.inputs[0].reserved2, 10u);
  EXPECT_EQ(read.glsl, blob.glsl);
  // Writing what was read gives the same bytes.
  EXPECT_EQ(ShaderBlob_Write(read), bytes);
}

TEST(ShaderBlob, DamagedBlobsAreRejectedWithAReason) {
  const std::vector<uint8_t> good = ShaderBlob_Write(FullBlob());
  const uint32_t textOffset = WordAt(good, 48);
  const uint32_t firstName = WordAt(good, 28 + 0);  // offset of the constant-buffer table
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"short header", [](std::vector<uint8_t>& b) { b.resize(40); }, "too few"},
      {"unknown tag", [](std::vector<uint8_t>& b) { memcpy(b.data(), "DXBC", 4); }, "unknown format tag"},
      {"table past the end", [](std::vector<uint8_t>& b) { PutWord(b, 32, uint32_t(b.size()) - 8); }, "uniform table"},
      {"table inside the header", [](std::vector<uint8_t>& b) { PutWord(b, 36, 8); }, "sampler table"},
      {"huge count", [](std::vector<uint8_t>& b) { PutWord(b, 8, 0x10000000u); }, "uniform table"},
      {"name offset 0", [=](std::vector<uint8_t>& b) { PutWord(b, firstName, 0); }, "name of constant buffer 0"},
      {"name past the end", [=](std::vector<uint8_t>& b) { PutWord(b, firstName, uint32_t(b.size())); }, "name of constant buffer 0"},
      {"unterminated name", [=](std::vector<uint8_t>& b) { PutWord(b, firstName, uint32_t(b.size()) - 1); }, "not terminated"},
      {"text past the end", [](std::vector<uint8_t>& b) { PutWord(b, 24, WordAt(b, 24) + 1); }, "lies outside"},
      {"no text", [](std::vector<uint8_t>& b) { PutWord(b, 24, 0); }, "no GLSL text"},
      {"text without version", [=](std::vector<uint8_t>& b) { b[textOffset + 1] = 'X'; }, "#version 450"},
      {"zero byte in text", [](std::vector<uint8_t>& b) { b[b.size() - 3] = 0; }, "zero byte"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    ShaderBlob read;
    std::string error;
    EXPECT_FALSE(ShaderBlob_Parse(bytes.data(), bytes.size(), &read, &error)) << c.what;
    EXPECT_EQ(error.rfind("shader blob: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ShaderBlob, EveryTruncationAndByteFlipFailsCleanly) {
  const std::vector<uint8_t> good = ShaderBlob_Write(FullBlob());
  ShaderBlob read;
  std::string error;
  EXPECT_FALSE(ShaderBlob_Parse(nullptr, 100, &read, &error));
  for (size_t size = 0; size < good.size(); ++size) {
    // A copy of exactly `size` bytes, so that the sanitizers see any read past the end.
    std::vector<uint8_t> cut(good.begin(), good.begin() + size);
    EXPECT_FALSE(ShaderBlob_Parse(cut.data(), cut.size(), &read, &error)) << size;
  }
  // Flipped bytes in the header and tables may still parse, but never read outside the blob.
  for (size_t at = 0; at < WordAt(good, 48); ++at) {
    std::vector<uint8_t> flipped = good;
    flipped[at] ^= 0xA5;
    ShaderBlob_Parse(flipped.data(), flipped.size(), &read, &error);
  }
}

}  // namespace
}  // namespace gpu_test
