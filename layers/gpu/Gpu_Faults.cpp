// Fault injection and result names.
#include <cstdio>

#include "layers/gpu/Gpu.h"

namespace gpu {
namespace {

struct PendingFault {
  Result result = result::Ok;
  int times = 0;  // < 0: every call
};

// Main thread only, as every other call of the layer.
PendingFault g_faults[static_cast<size_t>(Call::Count)];

}  // namespace

void Fault_Inject(Call call, Result result, int times) {
  g_faults[static_cast<size_t>(call)] = PendingFault{result, times};
}

void Fault_ClearAll() {
  for (PendingFault& fault : g_faults) fault = PendingFault{};
}

Result Fault_Take(Call call) {
  PendingFault& fault = g_faults[static_cast<size_t>(call)];
  if (fault.times == 0) return result::Ok;
  if (fault.times > 0) --fault.times;
  return fault.result;
}

std::string Result_Name(Result r) {
  switch (r) {
    case result::Ok: return "OK";
    case result::Occluded: return "OCCLUDED";
    case result::ModeChangeInProgress: return "MODE_CHANGE_IN_PROGRESS";
    case result::Fail: return "FAIL";
    case result::InvalidArg: return "INVALID_ARG";
    case result::OutOfMemory: return "OUT_OF_MEMORY";
    case result::NotFound: return "NOT_FOUND";
    case result::InvalidCall: return "INVALID_CALL";
    case result::DeviceRemoved: return "DEVICE_REMOVED";
    case result::DeviceHung: return "DEVICE_HUNG";
    case result::DeviceReset: return "DEVICE_RESET";
    case result::Unsupported: return "UNSUPPORTED";
    case result::WasStillDrawing: return "WAS_STILL_DRAWING";
    default: break;
  }
  char text[16];
  snprintf(text, sizeof text, "0x%08x", static_cast<uint32_t>(r));
  return text;
}

}  // namespace gpu
