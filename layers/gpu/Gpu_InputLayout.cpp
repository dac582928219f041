// Matching a vertex program's inputs with input-layout elements, for both devices.
#include <strings.h>

#include <cstdio>

#include "layers/gpu/Gpu_Common.h"
#include "layers/gpu/Gpu_Format.h"

namespace gpu {

bool InputLayout_Match(const InputElementDesc* elements, uint32_t count, const ShaderBlob& vertexProgram,
                       std::vector<uint32_t>* elementOfInput, std::vector<uint32_t>* offsets, std::string* log) {
  char text[200];
  if (vertexProgram.stage != ShaderStage::Vertex) {
    *log = "input layouts are made against vertex programs";
    return false;
  }
  if (count > 0 && !elements) {
    *log = "no input elements given";
    return false;
  }
  offsets->assign(count, 0);
  uint32_t nextOffset[kMaxVertexBufferSlots] = {};
  for (uint32_t i = 0; i < count; ++i) {
    const FormatInfo info = Format_Info(elements[i].format);
    if (elements[i].inputSlot >= kMaxVertexBufferSlots || !info.vertex || !elements[i].semanticName) {
      snprintf(text, sizeof text, "input element %u has a bad slot, format or name", i);
      *log = text;
      return false;
    }
    uint32_t& next = nextOffset[elements[i].inputSlot];
    (*offsets)[i] = elements[i].alignedByteOffset == kAppendAlignedElement ? next : elements[i].alignedByteOffset;
    next = (*offsets)[i] + info.blockBytes;
  }
  elementOfInput->clear();
  for (const ShaderInput& input : vertexProgram.inputs) {
    uint32_t found = count;
    for (uint32_t i = 0; i < count && found == count; ++i)
      if (elements[i].semanticIndex == input.semanticIndex && strcasecmp(elements[i].semanticName, input.semantic.c_str()) == 0)
        found = i;
    if (found == count) {
      snprintf(text, sizeof text, "no input element feeds %s%u of the vertex program", input.semantic.c_str(),
               input.semanticIndex);
      *log = text;
      return false;
    }
    elementOfInput->push_back(found);
  }
  return true;
}

}  // namespace gpu
