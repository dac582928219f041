// The graphics adapter as os_get_info describes it.
#include <iterator>

#include "Files/Code/Code_String.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Win32/Win32_OsServices.h"

namespace {

void VideoInfo_AddPointer(CDS_Map* map, const char* key, void* pointer) {
    RValue name{};
    RValue_SetString(&name, key);
    RValue value{};
    value.ptr = pointer;
    value.flags = 0;
    value.kind = KIND_PTR;
    map->Add(&name, &value);
    RValue_Free(&name);
}

}  // namespace

int32_t Platform_GetVideoInfo() {
    gpu::AdapterDesc adapter;
    if (GR_D3D_Device != nullptr) GR_D3D_Device->GetAdapterDesc(&adapter);
    const DSMapPair pairs[] = {
        {"video_adapter_description", 0.0, adapter.description.c_str()},
        {"video_adapter_vendorid", double(adapter.vendorId), nullptr},
        {"video_adapter_deviceid", double(adapter.deviceId), nullptr},
        {"video_adapter_subsysid", double(adapter.subSysId), nullptr},
        {"video_adapter_revision", double(adapter.revision), nullptr},
        {"video_adapter_dedicatedvideomemory", double(adapter.dedicatedVideoMemory), nullptr},
        {"video_adapter_dedicatedsystemmemory", double(adapter.dedicatedSystemMemory), nullptr},
        {"video_adapter_sharedsystemmemory", double(adapter.sharedSystemMemory), nullptr},
    };
    const int32_t index = DS_MapCreateFromPairs(static_cast<int32_t>(std::size(pairs)), pairs);
    DsMutexHold hold;
    CDS_Map* map = DS_MapGetById(index);
    if (map == nullptr) return index;
    VideoInfo_AddPointer(map, "video_d3d11_device", GR_D3D_Device.get());
    VideoInfo_AddPointer(map, "video_d3d11_context", GR_D3D_Context.get());
    VideoInfo_AddPointer(map, "video_d3d11_swapchain", g_SwapChain.get());
    return index;
}
