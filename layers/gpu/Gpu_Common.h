// Pieces shared by the GL and the null device: loss state and input-layout matching.
#pragma once

#include <string>
#include <vector>

#include "layers/gpu/Gpu.h"

namespace gpu {

inline bool Result_IsDeviceLoss(Result r) {
  return r == result::DeviceRemoved || r == result::DeviceReset || r == result::DeviceHung;
}

struct CDeviceLoss {
  Result reason = result::Ok;

  // Result of a call before it does its work: the loss reason once lost, else an injected fault
  // (a loss fault marks the device lost), else Ok.
  Result Check(Call call) {
    if (reason != result::Ok) return reason;
    const Result injected = Fault_Take(call);
    if (Result_IsDeviceLoss(injected)) reason = injected;
    return injected;
  }
};

// Matches the vertex program's inputs with the layout's elements: for each program input the index
// of the element that feeds it, and every element's byte offset (appended offsets resolved).
// False with a reason in `log` when an element is malformed or an input is not fed.
bool InputLayout_Match(const InputElementDesc* elements, uint32_t count, const ShaderBlob& vertexProgram,
                       std::vector<uint32_t>* elementOfInput, std::vector<uint32_t>* offsets, std::string* log);

}  // namespace gpu
