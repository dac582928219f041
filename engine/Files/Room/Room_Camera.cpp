// A camera: its matrices, how it is applied to the graphics layer and how it follows a target.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Main.h"
#include "Files/Script/Script_Main.h"
#include "Platform/CInstance.h"
#include "Platform/CScriptRef.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kEyeDistance2D = -16000.0f;
constexpr float kFarPlane = 32000.0f;
constexpr float kFullTurn = 6.2831855f;
constexpr int32_t kFirstInstanceId = 100000;

// Element (row, column) of a row-major matrix.
constexpr int At(int row, int column) { return row * 4 + column; }

void SetNumber(RValue* value, double number) {
    value->kind = KIND_NUMBER;
    value->flags = 0;
    value->real = number;
}

// The room-space image of the clip-space point (u, v, 0).
void Unproject(const float inverse[16], float u, float v, float out[3]) {
    float w = u * inverse[At(0, 3)] + v * inverse[At(1, 3)] + inverse[At(3, 3)];
    if (w == 0.0f) w = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = (u * inverse[At(0, axis)] + v * inverse[At(1, axis)] + inverse[At(3, axis)]) / w;
    }
}

float Length(const float v[3]) {
    const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    return squared > 0.0f ? std::sqrt(squared) : 0.0f;
}

int32_t ScriptValueForSave(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL:
            return QKGetInt32(value, 0);
        default:
            return -1;
    }
}

}  // namespace

// ---- Script references ----

bool ScriptRef_IsMethod(const RValue* value) {
    return RValue_KindOf(value) == KIND_OBJECT && value->object != nullptr &&
           value->object->m_kind == OBJECT_KIND_METHOD;
}

bool ScriptRef_Check(const RValue* value, const char* name) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL:
            return true;
        default:
            if (ScriptRef_IsMethod(value)) return true;
            Code_Error("%s :: invalid script reference", name);
            return false;
    }
}

void ScriptRef_Store(QKObjectBase* proxy, RValue* slot, const RValue* value) {
    if (proxy != nullptr) GCContext_Push(proxy);
    RValue_CopyAssign(slot, value);
    if (proxy != nullptr) GCContext_Pop(1);
}

// ---- Colour helpers ----

uint32_t Colour_AlphaToByte(double alpha) {
    if (!(alpha > 0.0)) return 0;  // NaN too
    return static_cast<uint32_t>(std::min(alpha, 1.0) * 255.0);
}

// ---- The proxy ----

Camera_GCProxy::Camera_GCProxy(CCamera* camera) : QKObjectBase(0, KIND_UNSET), m_camera(camera) {
    m_kind = OBJECT_KIND_CONTAINER;
    GC_RegisterObject(this);
    GC_AddRootObject(this);
}

bool Camera_GCProxy::Mark(uint32_t* bitmap, int32_t bitmapBits) {
    const bool marked = QKObjectBase::Mark(bitmap, bitmapBits);
    if (marked && m_camera != nullptr) {
        GC_MarkRValue(&m_camera->m_beginScript);
        GC_MarkRValue(&m_camera->m_endScript);
        GC_MarkRValue(&m_camera->m_updateScript);
    }
    return marked;
}

void Camera_GCProxy::Free(bool keepMap) {
    FreeVariables(keepMap, nullptr);
    delete this;
}

void Camera_GCProxy::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}

// ---- The camera ----

CCamera::CCamera() {
    Matrix_SetIdentity(m_projection);
    Matrix_SetIdentity(m_view);
    Matrix_SetIdentity(m_inverseProjection);
    Matrix_SetIdentity(m_inverseView);
    for (RValue* script : {&m_beginScript, &m_endScript, &m_updateScript}) SetNumber(script, -1.0);
}

CCamera::~CCamera() { Clear(); }

void CCamera::Clear() {
    if (m_proxy != nullptr) {
        m_proxy->m_camera = nullptr;
        GC_RemoveRootObject(m_proxy);
        m_proxy = nullptr;
    }
    for (RValue* script : {&m_beginScript, &m_endScript, &m_updateScript}) {
        RValue_Free(script);
        RValue_InitUndefined(script);
    }
}

void CCamera::GetProjMat(float out[16]) const { std::memcpy(out, m_projection, sizeof m_projection); }
void CCamera::GetViewMat(float out[16]) const { std::memcpy(out, m_view, sizeof m_view); }
void CCamera::GetViewProjMat(float out[16]) const { std::memcpy(out, m_viewProjection, sizeof m_viewProjection); }
void CCamera::GetInvViewProjMat(float out[16]) const {
    std::memcpy(out, m_inverseViewProjection, sizeof m_inverseViewProjection);
}

void CCamera::SetViewMat(const float matrix[16]) {
    std::memcpy(m_view, matrix, sizeof m_view);
    std::memcpy(m_inverseView, matrix, sizeof m_inverseView);
    Matrix_Inverse(m_inverseView);
    UpdateProducts();
}

void CCamera::SetProjMat(const float matrix[16]) {
    std::memcpy(m_projection, matrix, sizeof m_projection);
    std::memcpy(m_inverseProjection, matrix, sizeof m_inverseProjection);
    Matrix_Inverse(m_inverseProjection);
    UpdateProducts();
}

void CCamera::UpdateProducts() {
    Matrix_Multiply(m_viewProjection, m_view, m_projection);
    std::memcpy(m_inverseViewProjection, m_viewProjection, sizeof m_inverseViewProjection);
    Matrix_Inverse(m_inverseViewProjection);
    // Orthographic and looking along +z; a turn about z keeps a camera 2D. NaN is not 0.
    const float* p = m_projection;
    m_is2D = p[At(2, 3)] == 0.0f && p[At(1, 0)] == 0.0f && p[At(2, 0)] == 0.0f && p[At(0, 1)] == 0.0f &&
             p[At(2, 1)] == 0.0f && p[At(0, 2)] == 0.0f && p[At(1, 2)] == 0.0f && m_view[At(0, 2)] == 0.0f &&
             m_view[At(1, 2)] == 0.0f;
}

void CCamera::BuildView2D(float cx, float cy) {
    const float angle = m_viewAngle * kDegreesToRadians;
    const float eye[3] = {cx, cy, kEyeDistance2D};
    const float target[3] = {cx, cy, 0.0f};
    const float up[3] = {std::sin(-angle), std::cos(-angle), 0.0f};
    float view[16], projection[16];
    Matrix_BuildLookAt(view, eye, target, up);
    Matrix_BuildOrtho(projection, m_viewWidth, m_viewHeight, 0.0f, kFarPlane);
    SetViewMat(view);
    SetProjMat(projection);
    m_viewPosDirty = false;
}

void CCamera::BuildView3D(float cx, float cy) {
    const float angle = m_viewAngle * kDegreesToRadians;
    const float eye[3] = {cx, cy, -m_viewWidth};
    const float target[3] = {cx, cy, 0.0f};
    const float up[3] = {std::sin(-angle), std::cos(-angle), 0.0f};
    float view[16], projection[16];
    Matrix_BuildLookAt(view, eye, target, up);
    // The rectangle seen at distance 1 (y mirrored), so exactly the view area shows at z = 0.
    const float height = m_viewWidth != 0.0f ? -(m_viewHeight / m_viewWidth) : 0.0f;
    Matrix_BuildPerspective(projection, 1.0f, height, 1.0f, kFarPlane);
    SetViewMat(view);
    SetProjMat(projection);
    m_viewPosDirty = false;
}

void CCamera::RebuildView() {
    const float cx = m_viewX + m_viewWidth * 0.5f;
    const float cy = m_viewY + m_viewHeight * 0.5f;
    if (m_projection[At(2, 3)] != 0.0f) {
        BuildView3D(cx, cy);
    } else {
        BuildView2D(cx, cy);
    }
}

void CCamera::Begin() {
    if (m_viewPosDirty) RebuildView();
    ViewArea area{};
    area.zFar = kFarPlane;
    if (m_projection[At(2, 3)] != 0.0f) {
        area.w = g_RunRoom != nullptr ? static_cast<float>(g_RunRoom->m_width) : 1.0f;
        area.h = g_RunRoom != nullptr ? static_cast<float>(g_RunRoom->m_height) : 1.0f;
        area.orthographic = false;
        area.zNear = 1.0f;
    } else {
        float left[3], right[3], top[3], bottom[3];
        Unproject(m_inverseViewProjection, -1.0f, 0.0f, left);
        Unproject(m_inverseViewProjection, 1.0f, 0.0f, right);
        Unproject(m_inverseViewProjection, 0.0f, -1.0f, bottom);
        Unproject(m_inverseViewProjection, 0.0f, 1.0f, top);
        const float horizontal[3] = {right[0] - left[0], right[1] - left[1], right[2] - left[2]};
        const float vertical[3] = {top[0] - bottom[0], top[1] - bottom[1], top[2] - bottom[2]};
        area.w = Length(horizontal);
        area.h = Length(vertical);
        area.x = m_inverseView[At(3, 0)] - area.w * 0.5f;
        area.y = m_inverseView[At(3, 1)] - area.h * 0.5f;
        float angle = 0.0f;
        if (area.h > 0.0f) {
            angle = std::acos(std::clamp(vertical[1] / area.h, -1.0f, 1.0f));
            if (vertical[0] / area.h < 0.0f) angle = kFullTurn - angle;
        }
        area.angle = angle / kFullTurn * 360.0f;
        area.orthographic = true;
    }
    GR_RestoreViewArea(area);
    // Render targets here have vertical sign 1: room y grows downwards once y is mirrored.
    float flip[16], projection[16];
    Matrix_SetIdentity(flip);
    flip[At(1, 1)] = -1.0f;
    Matrix_Multiply(projection, m_projection, flip);
    GR_SetMatrices(nullptr, m_view, projection);
}

bool CCamera::RunScript(const RValue* value) {
    CurrentEventScope restore;
    CurrentEvent current = Event_GetCurrent();
    current.objectIndex = m_id;  // event_object reads the camera's id while the script runs
    Event_SetCurrent(current);
    ScopedRValue result;
    bool ran = true;
    if (RValue_KindOf(value) == KIND_OBJECT) {
        if (ScriptRef_IsMethod(value)) CScriptRef_Call(value, g_CameraScriptSelf, g_CameraScriptSelf, &result.value, 0, nullptr);
    } else {
        const int32_t script = QKGetInt32(value, 0);
        if (script == -1) {
            ran = false;
        } else {
            CInstance* self = (g_GameData.header.optionFlags & kHeaderNewerRuntime)
                                  ? Object_AsSelf(GC_GlobalObject())
                                  : g_CameraScriptSelf;
            if (self != nullptr) Script_Perform(script, self, self, 0, &result.value, nullptr);
        }
    }
    return ran;
}

void CCamera::SetScript(RValue* slot, const RValue* value, const char* builtinName) {
    if (!ScriptRef_Check(value, builtinName)) return;
    if (RValue_KindOf(value) == KIND_OBJECT && m_proxy == nullptr) m_proxy = new Camera_GCProxy(this);
    ScriptRef_Store(m_proxy, slot, value);
}

void CCamera::SetBeginScript(const RValue* value) { SetScript(&m_beginScript, value, "camera_set_begin_script"); }
void CCamera::SetEndScript(const RValue* value) { SetScript(&m_endScript, value, "camera_set_end_script"); }
void CCamera::SetUpdateScript(const RValue* value) { SetScript(&m_updateScript, value, "camera_set_update_script"); }

CInstance* View_FindFollowTarget(int32_t target) {
    if (target < 0) return nullptr;
    if (target >= kFirstInstanceId) return Instance_FindByID(target);
    const CObjectTS* object = Object_FindByIndex(target);
    if (object == nullptr) return nullptr;
    for (const ObjectInstanceNode* node = object->m_allInstances.first; node != nullptr; node = node->next) {
        if (node->instance == nullptr) break;
        if (!(node->instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED))) {
            return node->instance;
        }
    }
    return nullptr;
}

// The view position along one axis while following: inside the border zone, clamped to the room
// and limited to the camera's speed.
float View_FollowAxis(float target, float position, float size, float border, float speed, const int32_t* roomSize) {
    float next;
    if (2.0f * border < size) {
        if (target - border < position) {
            next = target - border;
        } else if (position + size < target + border) {
            next = target + border - size;
        } else {
            next = position;
        }
    } else {
        next = target - size * 0.5f;
    }
    if (!(next >= 0.0f)) next = 0.0f;
    if (roomSize != nullptr && next + size > static_cast<float>(*roomSize)) next = static_cast<float>(*roomSize) - size;
    if (speed >= 0.0f) {
        if (next < position && position - next > speed) next = position - speed;
        if (next > position && next - position > speed) next = position + speed;
    }
    return next;
}

bool CCamera::ResolveTargetPosition(float* x, float* y) const {
    CInstance* instance = View_FindFollowTarget(m_target);
    if (instance == nullptr) return false;
    if (instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) instance->ComputeBoundingBox(true);
    *x = std::floor(instance->m_x);
    *y = std::floor(instance->m_y);
    return true;
}

void CCamera::UpdateFollow() {
    if (RunScript(&m_updateScript)) return;
    float tx, ty;
    if (ResolveTargetPosition(&tx, &ty)) {
        const int32_t* roomWidth = g_RunRoom != nullptr ? &g_RunRoom->m_width : nullptr;
        const int32_t* roomHeight = g_RunRoom != nullptr ? &g_RunRoom->m_height : nullptr;
        const float nx = View_FollowAxis(tx, m_viewX, m_viewWidth, m_borderX, m_speedX, roomWidth);
        const float ny = View_FollowAxis(ty, m_viewY, m_viewHeight, m_borderY, m_speedY, roomHeight);
        m_viewX = nx;
        m_viewY = ny;
        const float cx = nx + m_viewWidth * 0.5f;
        const float cy = ny + m_viewHeight * 0.5f;
        if (m_projection[At(2, 3)] != 0.0f) {
            BuildView3D(cx, cy);
        } else {
            BuildView2D(cx, cy);
        }
    }
    if (m_viewPosDirty) RebuildView();
}

void CCamera::CopyFrom(const CCamera& other) {
    std::memcpy(m_projection, other.m_projection, sizeof m_projection);
    std::memcpy(m_view, other.m_view, sizeof m_view);
    std::memcpy(m_viewProjection, other.m_viewProjection, sizeof m_viewProjection);
    std::memcpy(m_inverseProjection, other.m_inverseProjection, sizeof m_inverseProjection);
    std::memcpy(m_inverseView, other.m_inverseView, sizeof m_inverseView);
    std::memcpy(m_inverseViewProjection, other.m_inverseViewProjection, sizeof m_inverseViewProjection);
    m_viewX = other.m_viewX;
    m_viewY = other.m_viewY;
    m_viewWidth = other.m_viewWidth;
    m_viewHeight = other.m_viewHeight;
    m_viewAngle = other.m_viewAngle;
}

// ---- The saved-game record ----

namespace {

void WriteS32(IBuffer* buffer, int32_t value) {
    RValue number;
    SetNumber(&number, value);
    buffer->Write(BUFFER_S32, &number);
}

void WriteF32(IBuffer* buffer, float value) {
    RValue number;
    SetNumber(&number, value);
    buffer->Write(BUFFER_F32, &number);
}

bool ReadNumber(IBuffer* buffer, int32_t type, double* out) {
    RValue value;
    RValue_InitUndefined(&value);
    const bool read = buffer->Read(type, &value) == BUFFER_STATUS_DONE;
    *out = read ? RValue_ToReal(&value) : 0.0;
    RValue_Free(&value);
    return read;
}

}  // namespace

void CCamera::WriteToBuffer(IBuffer* buffer) const {
    WriteS32(buffer, m_id);
    for (const float* matrix : {m_projection, m_view, m_viewProjection, m_inverseProjection, m_inverseView,
                                m_inverseViewProjection}) {
        for (int i = 0; i < 16; ++i) WriteF32(buffer, matrix[i]);
    }
    for (float value : {m_viewX, m_viewY, m_viewWidth, m_viewHeight, m_speedX, m_speedY, m_borderX, m_borderY,
                        m_viewAngle}) {
        WriteF32(buffer, value);
    }
    WriteS32(buffer, m_target);
    for (const RValue* script : {&m_beginScript, &m_endScript, &m_updateScript}) {
        WriteS32(buffer, ScriptValueForSave(script));
    }
    WriteS32(buffer, m_is2D ? 1 : 0);
    WriteS32(buffer, m_viewPosDirty ? 1 : 0);
}

bool CCamera::ReadFromBuffer(IBuffer* buffer) {
    CCamera* camera = this;
    double value = 0.0;
    bool whole = ReadNumber(buffer, BUFFER_S32, &value);
    camera->m_id = static_cast<int32_t>(value);
    for (float* matrix : {camera->m_projection, camera->m_view, camera->m_viewProjection, camera->m_inverseProjection,
                          camera->m_inverseView, camera->m_inverseViewProjection}) {
        for (int i = 0; i < 16; ++i) {
            whole = ReadNumber(buffer, BUFFER_F32, &value) && whole;
            matrix[i] = static_cast<float>(value);
        }
    }
    for (float* field : {&camera->m_viewX, &camera->m_viewY, &camera->m_viewWidth, &camera->m_viewHeight,
                         &camera->m_speedX, &camera->m_speedY, &camera->m_borderX, &camera->m_borderY,
                         &camera->m_viewAngle}) {
        whole = ReadNumber(buffer, BUFFER_F32, &value) && whole;
        *field = static_cast<float>(value);
    }
    whole = ReadNumber(buffer, BUFFER_S32, &value) && whole;
    camera->m_target = static_cast<int32_t>(value);
    for (RValue* script : {&camera->m_beginScript, &camera->m_endScript, &camera->m_updateScript}) {
        whole = ReadNumber(buffer, BUFFER_S32, &value) && whole;
        RValue_Free(script);
        SetNumber(script, value);
    }
    whole = ReadNumber(buffer, BUFFER_S32, &value) && whole;
    camera->m_is2D = value > 0.5;
    whole = ReadNumber(buffer, BUFFER_S32, &value) && whole;
    camera->m_viewPosDirty = value > 0.5;
    return whole;
}
