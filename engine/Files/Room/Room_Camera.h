// Cameras: in layer-format games every view of a room looks at the room through a camera.
//
// A camera owns a view area in room coordinates (position, size, angle), the rules by which it
// follows an instance, three optional scripts (begin, end, update) and six 4x4 matrices: view,
// projection, their product and the three inverses. Matrices are row-major with points as row
// vectors (translation in row 3), left-handed; a 2D view looks from z = -16000 at the room plane
// z = 0 with the far plane at 32000.
//
// The camera manager keeps every camera in a table whose slot is the camera's id, knows the
// camera used for drawing now (the active camera), caches the cameras of the current room's
// views and owns the instance that is the self of camera scripts.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Platform/QKObjectBase.h"

class CCamera;
class CInstance;
class IBuffer;
struct RoomViewRecord;

// Keeps the method values of a camera's scripts alive for the collector.
class Camera_GCProxy : public QKObjectBase {
public:
    explicit Camera_GCProxy(CCamera* camera);
    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override;
    void Free(bool keepMap) override;
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;

    CCamera* m_camera;
};

class CCamera {
public:
    CCamera();
    ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Detaches the proxy and releases the script values (they become undefined).
    void Clear();

    int32_t GetId() const { return m_id; }
    float GetViewX() const { return m_viewX; }
    float GetViewY() const { return m_viewY; }
    float GetViewWidth() const { return m_viewWidth; }
    float GetViewHeight() const { return m_viewHeight; }
    float GetViewAngle() const { return m_viewAngle; }
    bool Is2D() const { return m_is2D; }
    bool IsViewPosDirty() const { return m_viewPosDirty; }
    // The setters leave the view position clean: callers rebuild the view themselves.
    void SetViewX(float value) { m_viewX = value; }
    void SetViewY(float value) { m_viewY = value; }
    void SetViewWidth(float value) { m_viewWidth = value; }
    void SetViewHeight(float value) { m_viewHeight = value; }
    void SetViewAngle(float value) { m_viewAngle = value; }

    void GetProjMat(float out[16]) const;
    void GetViewMat(float out[16]) const;
    void GetViewProjMat(float out[16]) const;
    void GetInvViewProjMat(float out[16]) const;
    // Store the matrix and its inverse, then the product, its inverse and the 2D flag.
    void SetViewMat(const float matrix[16]);
    void SetProjMat(const float matrix[16]);

    // An orthographic view through (cx, cy) from z = -16000, or a perspective one from
    // z = -view width that sees exactly the view area at z = 0.
    void BuildView2D(float cx, float cy);
    void BuildView3D(float cx, float cy);
    // Rebuilds the view through the view area's centre, in 3D when the projection is one.
    void RebuildView();
    // Applies the camera to the graphics layer: visible area and matrices.
    void Begin();

    // Runs a script value with event_object set to the camera's id; true when something ran
    // (or was meant to: a script index while no script instance exists).
    bool RunScript(const RValue* value);
    bool RunBeginScript() { return RunScript(&m_beginScript); }
    bool RunEndScript() { return RunScript(&m_endScript); }
    // The update script, else following the target within the borders and speeds.
    void UpdateFollow();

    // Raise "<builtin> :: invalid script reference" for a value that names no script.
    void SetBeginScript(const RValue* value);
    void SetEndScript(const RValue* value);
    void SetUpdateScript(const RValue* value);

    // Copies the six matrices and the view area.
    void CopyFrom(const CCamera& other);

    // One camera record of the saved-game stream.
    void WriteToBuffer(IBuffer* buffer) const;
    // False when the stream ended inside the record.
    bool ReadFromBuffer(IBuffer* buffer);

    Camera_GCProxy* m_proxy = nullptr;
    float m_projection[16];
    float m_view[16];
    float m_viewProjection[16] = {};
    float m_inverseProjection[16];
    float m_inverseView[16];
    float m_inverseViewProjection[16] = {};
    float m_viewX = 0.0f, m_viewY = 0.0f;
    float m_viewWidth = 0.0f, m_viewHeight = 0.0f;
    float m_speedX = 0.0f, m_speedY = 0.0f;    // largest move per update; negative = unlimited
    float m_borderX = 0.0f, m_borderY = 0.0f;  // kept between the target and the view's edges
    float m_viewAngle = 0.0f;                  // degrees
    int32_t m_target = -1;  // instance id (100000 and above) or object index; negative = none
    int32_t m_id = -1;      // slot in the camera table
    RValue m_beginScript;
    RValue m_endScript;
    RValue m_updateScript;
    bool m_is2D = true;
    bool m_viewPosDirty = false;
    bool m_roomClone = false;  // made for a running room
    bool m_persistent = false;  // belongs to a persistent room being left

private:
    void SetScript(RValue* slot, const RValue* value, const char* builtinName);
    void UpdateProducts();
    bool ResolveTargetPosition(float* x, float* y) const;
};

constexpr int32_t CAMERA_VIEW_CACHE_SIZE = 9;

class CameraManager {
public:
    CameraManager() = default;
    ~CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    // A camera in the first empty slot at or after the search start (the table doubles when full).
    CCamera* NewCamera();
    // slot -1: as NewCamera for an existing camera; else into that slot, replacing its camera.
    void AddCamera(CCamera* camera, int32_t slot);
    // A camera for a room view record of the game data.
    CCamera* CreateCameraFromView(const RoomViewRecord& record);
    // A room clone of a camera (none when no camera has the id).
    CCamera* CloneCamera(int32_t id);
    int32_t IndexOf(int32_t id);
    CCamera* GetCamera(int32_t id);
    CCamera* SetActiveCamera(int32_t id);
    CCamera* GetActiveCamera() const { return m_active; }
    void DestroyCamera(int32_t id);
    // The view cache: entry 0 the default camera, entries 1..8 the current room's view cameras.
    void RefreshViewCameras();
    // Room start: the camera-script instance and the view cache.
    void PrepareRoom();
    // Room end: forgets the script instance and destroys the room clones that are not persistent.
    void DestroyRoomCameras();
    // Frees every camera; capacity and search start stay.
    void Clear();
    // The camera table in the saved-game stream.
    void WriteToBuffer(IBuffer* buffer) const;
    // False when the stream is damaged: it ends early or names a slot no table can have.
    bool ReadFromBuffer(IBuffer* buffer);

    int32_t Capacity() const { return m_capacity; }
    int32_t SearchStart() const { return m_searchStart; }
    void SetSearchStart(int32_t slot) { m_searchStart = slot; }
    CCamera* Slot(int32_t slot) const { return slot >= 0 && slot < m_capacity ? m_table[slot] : nullptr; }
    CCamera* ViewCache(int32_t entry) const { return m_viewCache[entry]; }

private:
    void Grow(int32_t capacity);
    void Place(CCamera* camera, int32_t slot);
    int32_t FirstFreeSlot();

    CCamera* m_active = nullptr;
    CCamera** m_table = nullptr;
    CCamera* m_viewCache[CAMERA_VIEW_CACHE_SIZE] = {};
    int32_t m_capacity = 0;  // the table is made on first use with one slot
    int32_t m_searchStart = 0;
    int32_t m_lastHit = -1;
};

// Following: the instance a camera or view follows (an instance id of 100000 and above, else
// the first instance of that object that is neither destroyed nor deactivated; null for none),
// and the view position along one axis: inside the border zone, clamped to the room and
// limited to the speed (negative: unlimited).
CInstance* View_FindFollowTarget(int32_t target);
float View_FollowAxis(float target, float position, float size, float border, float speed, const int32_t* roomSize);

// The process-wide camera manager.
CameraManager& Camera_Manager();

// The camera drawn through when a room has no enabled views.
int32_t Camera_DefaultId();
void Camera_SetDefaultId(int32_t id);

// Accepts a number, int32, int64, bool or a method value; anything else raises
// "<name> :: invalid script reference".
bool ScriptRef_Check(const RValue* value, const char* name);
// Stores a script value into a slot owned by a proxy: the previous value is released, the new
// one copied with the proxy as the collector's current container.
void ScriptRef_Store(QKObjectBase* proxy, RValue* slot, const RValue* value);
// True for a method value.
bool ScriptRef_IsMethod(const RValue* value);

// Colour helpers of the drawing builtins.
uint32_t Colour_AlphaToByte(double alpha);
inline uint32_t Colour_AddAlpha(uint32_t colour, uint32_t alpha) { return (alpha << 24) | (colour & 0xFFFFFF); }
inline uint32_t Colour_AddAlpha2(uint32_t colour, uint32_t alpha) { return Colour_AddAlpha(colour, alpha); }
