// The camera and view builtins: making, applying and destroying cameras, their view area,
// following rules, scripts and matrices, and the view_get_ / view_set_ forms of the view
// variables.
#include "Files/Room/Room_CameraBuiltins.h"

#include <optional>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_GlobalRoomSlots.h"

namespace {

constexpr int32_t kCameraMatrixSize = 16;

// The camera named by argument 0 after the count check; null (result -1) when the count is
// wrong or no camera has the id.
CCamera* CameraBuiltins_Target(RValue* result, int32_t argc, RValue* args, int32_t expected, const char* name) {
    RValue_SetReal(result, -1.0);
    if (argc != expected) {
        Code_Error("%s() - wrong number of arguments", name);
        return nullptr;
    }
    return Camera_Manager().GetCamera(QKGetInt32(args, 0));
}

// The 16 numbers of a matrix argument; raises for anything but an array of exactly 16.
bool CameraBuiltins_ReadMatrix(const RValue* args, const char* name, float out[kCameraMatrixSize]) {
    if (RValue_KindOf(&args[1]) != KIND_ARRAY || args[1].array == nullptr) {
        Code_Error("%s() - array invalid (has it been created properly?)", name);
        return false;
    }
    const RefDynamicArrayOfRValue* array = args[1].array;
    if (array->length != kCameraMatrixSize) {
        Code_Error("%s() - must be 16 entries in array", name);
        return false;
    }
    for (int32_t i = 0; i < kCameraMatrixSize; ++i) out[i] = QKGetFloat(array->items, i);
    return true;
}

void CameraBuiltins_ReturnMatrix(RValue* result, const float matrix[kCameraMatrixSize]) {
    double values[kCameraMatrixSize];
    for (int32_t i = 0; i < kCameraMatrixSize; ++i) values[i] = matrix[i];
    Array_CreateOfReals(result, kCameraMatrixSize, values);
}

void CameraBuiltins_SetMatrix(RValue* result, int32_t argc, RValue* args, const char* name, bool view) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 2, name);
    float matrix[kCameraMatrixSize];
    if (!CameraBuiltins_ReadMatrix(args, name, matrix) || camera == nullptr) return;
    if (camera->IsViewPosDirty()) camera->RebuildView();
    if (view) {
        camera->SetViewMat(matrix);
    } else {
        camera->SetProjMat(matrix);
    }
}

void CameraBuiltins_SetPair(RValue* result, int32_t argc, RValue* args, const char* name, float CCamera::*first,
                            float CCamera::*second, bool marksDirty) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 3, name);
    if (camera == nullptr) return;
    camera->*first = QKGetFloat(args, 1);
    camera->*second = QKGetFloat(args, 2);
    if (marksDirty) camera->m_viewPosDirty = true;
}

void CameraBuiltins_GetFloat(RValue* result, int32_t argc, RValue* args, const char* name, float CCamera::*field) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 1, name);
    if (camera != nullptr) Builtin_ReturnReal(result, camera->*field);
}

void CameraBuiltins_GetScript(RValue* result, int32_t argc, RValue* args, const char* name, RValue CCamera::*field) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 1, name);
    if (camera != nullptr) RValue_CopyAssign(result, &(camera->*field));
}

// The view forms: the view variable's getter or setter with the view index as array index.
void CameraBuiltins_ViewGet(RValue* result, CInstance* self, int32_t argc, RValue* args, BuiltinVarGetter getter) {
    const int32_t view = argc >= 1 ? QKGetInt32(args, 0) : 0;
    RValue_SetReal(result, -1.0);
    getter(self, view, result);
}

void CameraBuiltins_ViewSet(CInstance* self, int32_t argc, RValue* args, BuiltinVarSetter setter) {
    const int32_t view = argc >= 1 ? QKGetInt32(args, 0) : 0;
    RValue value;
    RValue_SetReal(&value, argc >= 2 ? QKGetReal(args, 1) : 0.0);
    setter(self, view, &value);
}

}  // namespace

QK_BUILTIN(F_camera_create) {
    RValue_SetReal(result, -1.0);
    if (argc != 0) {
        Code_Error("camera_create() - doesn't take any arguments");
        return;
    }
    Builtin_ReturnReal(result, Camera_Manager().NewCamera()->GetId());
}

QK_BUILTIN(F_camera_create_view) {
    RValue_SetReal(result, -1.0);
    if (argc < 4) {
        Code_Error("camera_create_view() - must have at least 4 arguments");
        return;
    }
    const float x = QKGetFloat(args, 0), y = QKGetFloat(args, 1);
    const float width = QKGetFloat(args, 2), height = QKGetFloat(args, 3);
    const float angle = argc > 4 ? QKGetFloat(args, 4) : 0.0f;
    const int32_t target = argc > 5 ? QKGetInt32(args, 5) : -1;
    const float speedX = argc > 6 ? QKGetFloat(args, 6) : -1.0f;
    const float speedY = argc > 7 ? QKGetFloat(args, 7) : -1.0f;
    const float borderX = argc > 8 ? QKGetFloat(args, 8) : 0.0f;
    const float borderY = argc > 9 ? QKGetFloat(args, 9) : 0.0f;
    CCamera* camera = Camera_Manager().NewCamera();
    camera->m_viewX = x;
    camera->m_viewY = y;
    camera->m_viewWidth = width;
    camera->m_viewHeight = height;
    camera->m_viewAngle = angle;
    camera->m_target = target;
    camera->m_speedX = speedX;
    camera->m_speedY = speedY;
    camera->m_borderX = borderX;
    camera->m_borderY = borderY;
    camera->BuildView2D(x + width * 0.5f, y + height * 0.5f);
    Builtin_ReturnReal(result, camera->GetId());
}

QK_BUILTIN(F_camera_destroy) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 1, "camera_destroy");
    if (camera == nullptr) return;
    CameraManager& manager = Camera_Manager();
    if (manager.GetActiveCamera() == camera) manager.SetActiveCamera(-1);
    manager.DestroyCamera(camera->GetId());
}

QK_BUILTIN(F_camera_apply) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 1, "camera_apply");
    if (camera != nullptr) camera->Begin();
}

QK_BUILTIN(F_camera_get_active) {
    const CCamera* camera = Camera_Manager().GetActiveCamera();
    RValue_SetReal(result, camera != nullptr ? camera->GetId() : -1);
}

QK_BUILTIN(F_camera_get_default) {
    const int32_t id = Camera_DefaultId();
    RValue_SetReal(result, Camera_Manager().GetCamera(id) != nullptr ? id : -1);
}

QK_BUILTIN(F_camera_set_default) {
    if (argc < 1) return;
    const int32_t id = QKGetInt32(args, 0);
    if (Camera_Manager().GetCamera(id) != nullptr) Camera_SetDefaultId(id);
}

QK_BUILTIN(F_camera_set_view_mat) { CameraBuiltins_SetMatrix(result, argc, args, "camera_set_view_mat", true); }
QK_BUILTIN(F_camera_set_proj_mat) { CameraBuiltins_SetMatrix(result, argc, args, "camera_set_proj_mat", false); }

QK_BUILTIN(F_camera_set_update_script) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 2, "camera_set_update_script");
    if (camera != nullptr) camera->SetUpdateScript(&args[1]);
}

QK_BUILTIN(F_camera_set_begin_script) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 2, "camera_set_begin_script");
    if (camera != nullptr) camera->SetBeginScript(&args[1]);
}

QK_BUILTIN(F_camera_set_end_script) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 2, "camera_set_end_script");
    if (camera != nullptr) camera->SetEndScript(&args[1]);
}

QK_BUILTIN(F_camera_set_view_pos) {
    CameraBuiltins_SetPair(result, argc, args, "camera_set_view_pos", &CCamera::m_viewX, &CCamera::m_viewY, true);
}
QK_BUILTIN(F_camera_set_view_size) {
    CameraBuiltins_SetPair(result, argc, args, "camera_set_view_size", &CCamera::m_viewWidth, &CCamera::m_viewHeight, true);
}
QK_BUILTIN(F_camera_set_view_speed) {
    CameraBuiltins_SetPair(result, argc, args, "camera_set_view_speed", &CCamera::m_speedX, &CCamera::m_speedY, false);
}
QK_BUILTIN(F_camera_set_view_border) {
    CameraBuiltins_SetPair(result, argc, args, "camera_set_view_border", &CCamera::m_borderX, &CCamera::m_borderY, false);
}

QK_BUILTIN(F_camera_set_view_angle) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 2, "camera_set_view_angle");
    if (camera == nullptr) return;
    camera->m_viewAngle = QKGetFloat(args, 1);
    camera->m_viewPosDirty = true;
}

QK_BUILTIN(F_camera_set_view_target) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 2, "camera_set_view_target");
    if (camera != nullptr) camera->m_target = QKGetInt32(args, 1);
}

QK_BUILTIN(F_camera_get_view_mat) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 1, "camera_get_view_mat");
    if (camera == nullptr) return;
    if (camera->IsViewPosDirty()) camera->RebuildView();
    CameraBuiltins_ReturnMatrix(result, camera->m_view);
}

// The projection that applying the camera hands on: render targets here mirror y.
QK_BUILTIN(F_camera_get_proj_mat) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 1, "camera_get_proj_mat");
    if (camera == nullptr) return;
    if (camera->IsViewPosDirty()) camera->RebuildView();
    float flip[kCameraMatrixSize];
    float projection[kCameraMatrixSize];
    Matrix_SetIdentity(flip);
    flip[5] = -1.0f;
    Matrix_Multiply(projection, camera->m_projection, flip);
    CameraBuiltins_ReturnMatrix(result, projection);
}

QK_BUILTIN(F_camera_get_update_script) { CameraBuiltins_GetScript(result, argc, args, "camera_get_update_script", &CCamera::m_updateScript); }
QK_BUILTIN(F_camera_get_begin_script) { CameraBuiltins_GetScript(result, argc, args, "camera_get_begin_script", &CCamera::m_beginScript); }
QK_BUILTIN(F_camera_get_end_script) { CameraBuiltins_GetScript(result, argc, args, "camera_get_end_script", &CCamera::m_endScript); }
QK_BUILTIN(F_camera_get_view_x) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_x", &CCamera::m_viewX); }
QK_BUILTIN(F_camera_get_view_y) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_y", &CCamera::m_viewY); }
QK_BUILTIN(F_camera_get_view_width) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_width", &CCamera::m_viewWidth); }
QK_BUILTIN(F_camera_get_view_height) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_height", &CCamera::m_viewHeight); }
QK_BUILTIN(F_camera_get_view_speed_x) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_speed_x", &CCamera::m_speedX); }
QK_BUILTIN(F_camera_get_view_speed_y) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_speed_y", &CCamera::m_speedY); }
QK_BUILTIN(F_camera_get_view_border_x) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_border_x", &CCamera::m_borderX); }
QK_BUILTIN(F_camera_get_view_border_y) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_border_y", &CCamera::m_borderY); }
QK_BUILTIN(F_camera_get_view_angle) { CameraBuiltins_GetFloat(result, argc, args, "camera_get_view_angle", &CCamera::m_viewAngle); }

QK_BUILTIN(F_camera_get_view_target) {
    CCamera* camera = CameraBuiltins_Target(result, argc, args, 1, "camera_get_view_target");
    if (camera != nullptr) Builtin_ReturnReal(result, camera->m_target);
}

QK_BUILTIN(F_view_get_camera) { CameraBuiltins_ViewGet(result, self, argc, args, GV_ViewCamera); }
QK_BUILTIN(F_view_get_visible) { CameraBuiltins_ViewGet(result, self, argc, args, GV_ViewVisible); }
QK_BUILTIN(F_view_get_xport) { CameraBuiltins_ViewGet(result, self, argc, args, GV_ViewXport); }
QK_BUILTIN(F_view_get_yport) { CameraBuiltins_ViewGet(result, self, argc, args, GV_ViewYport); }
QK_BUILTIN(F_view_get_wport) { CameraBuiltins_ViewGet(result, self, argc, args, GV_ViewWport); }
QK_BUILTIN(F_view_get_hport) { CameraBuiltins_ViewGet(result, self, argc, args, GV_ViewHport); }
QK_BUILTIN(F_view_get_surface_id) { CameraBuiltins_ViewGet(result, self, argc, args, GV_ViewSurfaceId); }
QK_BUILTIN(F_view_set_camera) { CameraBuiltins_ViewSet(self, argc, args, SV_ViewCamera); }
QK_BUILTIN(F_view_set_visible) { CameraBuiltins_ViewSet(self, argc, args, SV_ViewVisible); }
QK_BUILTIN(F_view_set_xport) { CameraBuiltins_ViewSet(self, argc, args, SV_ViewXport); }
QK_BUILTIN(F_view_set_yport) { CameraBuiltins_ViewSet(self, argc, args, SV_ViewYport); }
QK_BUILTIN(F_view_set_wport) { CameraBuiltins_ViewSet(self, argc, args, SV_ViewWport); }
QK_BUILTIN(F_view_set_hport) { CameraBuiltins_ViewSet(self, argc, args, SV_ViewHport); }
QK_BUILTIN(F_view_set_surface_id) { CameraBuiltins_ViewSet(self, argc, args, SV_ViewSurfaceId); }

namespace {

constexpr BuiltinTableEntry kCameraBuiltins[] = {
    {"camera_create", F_camera_create, 0},
    {"camera_create_view", F_camera_create_view, 4},
    {"camera_destroy", F_camera_destroy, 1},
    {"camera_apply", F_camera_apply, 1},
    {"camera_get_active", F_camera_get_active, 0},
    {"camera_get_default", F_camera_get_default, 0},
    {"camera_set_default", F_camera_set_default, 1},
    {"camera_set_view_mat", F_camera_set_view_mat, 2},
    {"camera_set_proj_mat", F_camera_set_proj_mat, 2},
    {"camera_set_update_script", F_camera_set_update_script, 2},
    {"camera_set_begin_script", F_camera_set_begin_script, 2},
    {"camera_set_end_script", F_camera_set_end_script, 2},
    {"camera_set_view_pos", F_camera_set_view_pos, 3},
    {"camera_set_view_size", F_camera_set_view_size, 3},
    {"camera_set_view_speed", F_camera_set_view_speed, 3},
    {"camera_set_view_border", F_camera_set_view_border, 3},
    {"camera_set_view_angle", F_camera_set_view_angle, 2},
    {"camera_set_view_target", F_camera_set_view_target, 2},
    {"camera_get_view_mat", F_camera_get_view_mat, 1},
    {"camera_get_proj_mat", F_camera_get_proj_mat, 1},
    {"camera_get_update_script", F_camera_get_update_script, 1},
    {"camera_get_begin_script", F_camera_get_begin_script, 1},
    {"camera_get_end_script", F_camera_get_end_script, 1},
    {"camera_get_view_x", F_camera_get_view_x, 1},
    {"camera_get_view_y", F_camera_get_view_y, 1},
    {"camera_get_view_width", F_camera_get_view_width, 1},
    {"camera_get_view_height", F_camera_get_view_height, 1},
    {"camera_get_view_speed_x", F_camera_get_view_speed_x, 1},
    {"camera_get_view_speed_y", F_camera_get_view_speed_y, 1},
    {"camera_get_view_border_x", F_camera_get_view_border_x, 1},
    {"camera_get_view_border_y", F_camera_get_view_border_y, 1},
    {"camera_get_view_angle", F_camera_get_view_angle, 1},
    {"camera_get_view_target", F_camera_get_view_target, 1},
    {"view_get_camera", F_view_get_camera, 1},
    {"view_get_visible", F_view_get_visible, 1},
    {"view_get_xport", F_view_get_xport, 1},
    {"view_get_yport", F_view_get_yport, 1},
    {"view_get_wport", F_view_get_wport, 1},
    {"view_get_hport", F_view_get_hport, 1},
    {"view_get_surface_id", F_view_get_surface_id, 1},
    {"view_set_camera", F_view_set_camera, 2},
    {"view_set_visible", F_view_set_visible, 2},
    {"view_set_xport", F_view_set_xport, 2},
    {"view_set_yport", F_view_set_yport, 2},
    {"view_set_wport", F_view_set_wport, 2},
    {"view_set_hport", F_view_set_hport, 2},
    {"view_set_surface_id", F_view_set_surface_id, 2},
};

// The table generation the camera builtins were last registered into.
std::optional<uint32_t> g_CameraBuiltinsGeneration;

}  // namespace

void Camera_RegisterFunctions() {
    if (g_CameraBuiltinsGeneration == Function_TableGeneration()) return;
    g_CameraBuiltinsGeneration = Function_TableGeneration();
    Function_AddTable(kCameraBuiltins);
}
