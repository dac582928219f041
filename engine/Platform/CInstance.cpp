// Room instances: construction, destruction, detaching from the running game, the collector's
// operations and the prototype every instance shares.
#include "Platform/CInstance.h"

#include "Files/Animation/SkeletonAnimation_Class.h"

#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/ScriptObjects/JS_Accessor.h"
#include "Files/ScriptObjects/JS_EngineFunctions.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Platform/CScriptRef.h"
#include "Platform/Hash.h"
#include "Platform/MemoryManager.h"

namespace {

QKObjectBase* g_instancePrototype = nullptr;

// In script-object mode every builtin variable of instances (those that are not global) is also
// an enumerable accessor property of the instance, so that script-object code finds it by name.
void AddBuiltinVariableAccessors(CInstance* instance) {
    for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
        const BuiltinVariable& variable = g_BuiltinVariables[i];
        if (variable.name == nullptr || JS_IsGlobalBuiltinVar(variable.name)) continue;
        QKObjectBase* accessor = JS_NewBuiltinVarAccessor(variable.getter, variable.setter);
        instance->AddObject(variable.name, accessor, RVALUE_FLAG_ENUMERABLE);
    }
}

}  // namespace

QKObjectBase* Instance_Prototype() {
    if (g_instancePrototype == nullptr) {
        QKObjectBase* prototype = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        prototype->m_className = "[[Instance]]";
        prototype->AddObject("toString", CScriptRef_NewNative(Struct_ToString, false), 6);
        GC_AddRootObject(prototype);
        g_instancePrototype = prototype;
    }
    return g_instancePrototype;
}

void Instance_ReleasePrototype() { g_instancePrototype = nullptr; }

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool joinObjectLists)
    : QKObjectBase(0, KIND_UNSET),
      m_id(id),
      m_x(x),
      m_y(y),
      m_xStart(x),
      m_yStart(y),
      m_xPrevious(x),
      m_yPrevious(y) {
    m_creationPass = Event_PassCounter();
    SetObjectIndex(objectIndex, joinObjectLists);
    GC_RegisterObject(this);
    if (JS_IsScriptObjectMode()) AddBuiltinVariableAccessors(this);
    m_kind = OBJECT_KIND_INSTANCE;
    m_prototype = Instance_Prototype();
    GC_WriteBarrier(this, m_prototype);
}

CInstance::~CInstance() {
    if (!m_detached) {
        Instance_RemoveFromPendingLists(this);
        DestroyPhysicsBody();
    }
    delete m_pathAndTimeline;
    m_pathAndTimeline = nullptr;
    if (!m_detached) {
        Instance_RemoveFromSpatialIndex(this);
        LeaveObjectLists();
        DestroySkeletonState();
    }
    m_sequenceInstance = nullptr;
    GC_UnregisterObject(this);
}

// The end of a run releases the object table before the collector's last collections, so an
// instance released then may still name a record that no longer exists: only a record the table
// still holds is touched.
void CInstance::LeaveObjectLists() {
    if (m_object != nullptr && Object_FindByIndex(m_objectIndex) == m_object) {
        m_object->RemoveInstance(this);
    }
    m_object = nullptr;
}

void CInstance::DestroyPhysicsBody() {
    delete m_physicsBody;
    m_physicsBody = nullptr;
}

void CInstance::DestroySkeletonState() {
    delete m_skeletonState;
    m_skeletonState = nullptr;
}

void CInstance::UnlinkFromRoom() {
    Instance_RemoveFromPendingLists(this);
    Instance_RemoveFromSpatialIndex(this);
    LeaveObjectLists();
}

bool CInstance::Mark(uint32_t* bitmap, int32_t bitmapBits) {
    const bool marked = QKObjectBase::Mark(bitmap, bitmapBits);
    if (marked && m_sequenceInstance != nullptr) GC_PushGrey(m_sequenceInstance, false);
    return marked;
}

void CInstance::Free(bool keepMap) {
    QKObjectBase::PreFree();
    FreeVariables(keepMap, nullptr);
    delete this;
}

void CInstance::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}

void CInstance::PreFree() {
    Instance_RemoveFromPendingLists(this);
    DestroyPhysicsBody();
    Instance_RemoveFromSpatialIndex(this);
    LeaveObjectLists();
    DestroySkeletonState();
    m_detached = true;
    QKObjectBase::PreFree();
}

void Instance_DeleteAll() {
    CHash<CInstance>& table = Instance_IdTable();
    for (int32_t bucket = 0; bucket <= table.m_mask; ++bucket) {
        while (CHash<CInstance>::Node* node = table.m_buckets[bucket].first) {
            CInstance* instance = node->value;
            table.Remove(node->key);
            delete instance;
        }
    }
    Instance_ClearTable();
}
