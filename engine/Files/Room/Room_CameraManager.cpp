// The camera table: cameras by id (their slot), the active camera, the view cache of the current
// room, the life of room cameras, and the table's record in saved games.
#include <cstring>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_Main.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"

namespace {

int32_t g_defaultCameraId = -1;

// Saved games are outside input: a slot beyond this names no camera a game could have made.
constexpr int32_t kLargestSavedSlot = 0xFFFFF;

}  // namespace

CameraManager& Camera_Manager() {
    static CameraManager manager;
    return manager;
}

int32_t Camera_DefaultId() { return g_defaultCameraId; }
void Camera_SetDefaultId(int32_t id) { g_defaultCameraId = id; }

CameraManager::~CameraManager() {
    Clear();
    QK_FREE(m_table);
}

void CameraManager::Grow(int32_t capacity) {
    m_table = static_cast<CCamera**>(QK_REALLOC(m_table, sizeof(CCamera*) * static_cast<size_t>(capacity)));
    std::memset(m_table + m_capacity, 0, sizeof(CCamera*) * static_cast<size_t>(capacity - m_capacity));
    m_capacity = capacity;
}

void CameraManager::Place(CCamera* camera, int32_t slot) {
    m_table[slot] = camera;
    camera->m_id = slot;
    m_lastHit = slot;
}

int32_t CameraManager::FirstFreeSlot() {
    if (m_capacity == 0) Grow(1);
    for (int32_t slot = m_searchStart < 0 ? 0 : m_searchStart; slot < m_capacity; ++slot) {
        if (m_table[slot] == nullptr) return slot;
    }
    const int32_t slot = m_capacity;
    Grow(m_capacity * 2);
    return slot;
}

CCamera* CameraManager::NewCamera() {
    auto* camera = new CCamera();
    Place(camera, FirstFreeSlot());
    return camera;
}

void CameraManager::AddCamera(CCamera* camera, int32_t slot) {
    if (camera == nullptr) return;
    if (slot < 0) {
        Place(camera, FirstFreeSlot());
        return;
    }
    if (slot >= m_capacity) {
        int32_t capacity = m_capacity * 2;
        if (capacity <= slot) capacity = slot + 16;
        Grow(capacity);
    }
    if (m_table[slot] != nullptr) DestroyCamera(m_table[slot]->m_id);
    Place(camera, slot);
}

CCamera* CameraManager::CreateCameraFromView(const RoomViewRecord& record) {
    CCamera* camera = NewCamera();
    camera->m_viewX = static_cast<float>(record.viewX);
    camera->m_viewY = static_cast<float>(record.viewY);
    camera->m_viewWidth = static_cast<float>(record.viewWidth);
    camera->m_viewHeight = static_cast<float>(record.viewHeight);
    camera->m_borderX = static_cast<float>(record.hborder);
    camera->m_borderY = static_cast<float>(record.vborder);
    camera->m_speedX = static_cast<float>(record.hspeed);
    camera->m_speedY = static_cast<float>(record.vspeed);
    camera->m_target = record.object;
    camera->m_viewAngle = 0.0f;
    camera->BuildView2D(camera->m_viewX + camera->m_viewWidth * 0.5f, camera->m_viewY + camera->m_viewHeight * 0.5f);
    return camera;
}

CCamera* CameraManager::CloneCamera(int32_t id) {
    const CCamera* source = GetCamera(id);
    if (source == nullptr) return nullptr;
    CCamera* camera = NewCamera();
    camera->m_viewX = source->m_viewX;
    camera->m_viewY = source->m_viewY;
    camera->m_viewWidth = source->m_viewWidth;
    camera->m_viewHeight = source->m_viewHeight;
    camera->m_speedX = source->m_speedX;
    camera->m_speedY = source->m_speedY;
    camera->m_borderX = source->m_borderX;
    camera->m_borderY = source->m_borderY;
    camera->m_viewAngle = source->m_viewAngle;
    camera->m_target = source->m_target;
    camera->SetBeginScript(&source->m_beginScript);
    camera->SetEndScript(&source->m_endScript);
    camera->SetUpdateScript(&source->m_updateScript);
    camera->SetViewMat(source->m_view);
    camera->SetProjMat(source->m_projection);
    camera->m_roomClone = true;
    camera->m_persistent = source->m_persistent;
    return camera;
}

int32_t CameraManager::IndexOf(int32_t id) {
    if (id == -1) return -1;
    if (m_lastHit >= 0 && m_lastHit < m_capacity && m_table[m_lastHit] != nullptr && m_table[m_lastHit]->m_id == id) {
        return m_lastHit;
    }
    for (int32_t slot = 0; slot < m_capacity; ++slot) {
        if (m_table[slot] != nullptr && m_table[slot]->m_id == id) {
            m_lastHit = slot;
            return slot;
        }
    }
    return -1;
}

CCamera* CameraManager::GetCamera(int32_t id) {
    if (m_lastHit >= 0 && m_lastHit < m_capacity && m_table[m_lastHit] != nullptr && m_table[m_lastHit]->m_id == id) {
        return m_table[m_lastHit];
    }
    for (CCamera* cached : m_viewCache) {
        if (cached != nullptr && cached->m_id == id) return cached;
    }
    const int32_t slot = IndexOf(id);
    return slot >= 0 ? m_table[slot] : nullptr;
}

CCamera* CameraManager::SetActiveCamera(int32_t id) {
    m_active = GetCamera(id);
    return m_active;
}

void CameraManager::DestroyCamera(int32_t id) {
    const int32_t slot = IndexOf(id);
    if (slot < 0) return;
    CCamera* camera = m_table[slot];
    if (m_active == camera) m_active = nullptr;
    // The cache must not keep the camera even when there is no room to refresh it from.
    for (CCamera*& cached : m_viewCache) {
        if (cached == camera) cached = nullptr;
    }
    delete camera;  // clears it first
    m_table[slot] = nullptr;
    if (m_lastHit == slot) m_lastHit = -1;
    RefreshViewCameras();
}

void CameraManager::RefreshViewCameras() {
    if (g_RunRoom == nullptr) return;
    const int32_t defaultSlot = IndexOf(g_defaultCameraId);
    m_viewCache[0] = defaultSlot >= 0 ? m_table[defaultSlot] : nullptr;
    for (int32_t view = 0; view < ROOM_VIEW_SLOTS; ++view) {
        const RoomView* slot = g_RunRoom->m_views[view];
        const int32_t index = slot != nullptr ? IndexOf(slot->camera) : -1;
        m_viewCache[view + 1] = index >= 0 ? m_table[index] : nullptr;
    }
}

void CameraManager::PrepareRoom() {
    if (g_CameraScriptSelf == nullptr) {
        // The engine's internal object stands behind the instance camera scripts run as.
        g_CameraScriptSelf = new CInstance(0.0f, 0.0f, 0, Object_ExtraIndex(), false);
    }
    RefreshViewCameras();
}

void CameraManager::DestroyRoomCameras() {
    g_CameraScriptSelf = nullptr;  // the collector reclaims it
    for (int32_t slot = m_searchStart < 0 ? 0 : m_searchStart; slot < m_capacity; ++slot) {
        CCamera* camera = m_table[slot];
        if (camera != nullptr && camera->m_roomClone && !camera->m_persistent) DestroyCamera(camera->m_id);
    }
    for (CCamera*& cached : m_viewCache) cached = nullptr;
}

void CameraManager::Clear() {
    for (int32_t slot = 0; slot < m_capacity; ++slot) {
        delete m_table[slot];
        m_table[slot] = nullptr;
    }
    m_active = nullptr;
    g_CameraScriptSelf = nullptr;
    m_lastHit = -1;
    // An empty table has no game-data cameras to keep: the next ones start again at slot 0.
    m_searchStart = 0;
    for (CCamera*& cached : m_viewCache) cached = nullptr;
}

// ---- Saved games ----

namespace {

void WriteFlag(IBuffer* buffer, int32_t value) {
    RValue number;
    number.kind = KIND_NUMBER;
    number.flags = 0;
    number.real = value;
    buffer->Write(BUFFER_S32, &number);
}

bool ReadS32(IBuffer* buffer, double* out) {
    RValue value;
    RValue_InitUndefined(&value);
    const bool read = buffer->Read(BUFFER_S32, &value) == BUFFER_STATUS_DONE;
    *out = read ? RValue_ToReal(&value) : 0.0;
    return read;
}

}  // namespace

void CameraManager::WriteToBuffer(IBuffer* buffer) const {
    WriteFlag(buffer, m_capacity);
    for (int32_t slot = 0; slot < m_capacity; ++slot) {
        WriteFlag(buffer, m_table[slot] != nullptr ? 1 : 0);
        if (m_table[slot] != nullptr) m_table[slot]->WriteToBuffer(buffer);
    }
}

bool CameraManager::ReadFromBuffer(IBuffer* buffer) {
    for (int32_t slot = 0; slot < m_capacity; ++slot) {
        if (m_table[slot] != nullptr) DestroyCamera(m_table[slot]->m_id);
    }
    double count = 0.0;
    if (!ReadS32(buffer, &count)) return false;
    for (int64_t entry = 0; entry < static_cast<int64_t>(count); ++entry) {
        double present = 0.0;
        if (!ReadS32(buffer, &present)) return false;
        if (!(present > 0.5)) continue;
        auto* camera = new CCamera();
        if (!camera->ReadFromBuffer(buffer) || camera->m_id > kLargestSavedSlot) {
            delete camera;
            return false;
        }
        AddCamera(camera, camera->m_id);
    }
    return true;
}
