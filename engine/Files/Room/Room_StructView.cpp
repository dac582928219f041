// Plain-struct views of engine objects.
#include "Files/Room/Room_StructView.h"

#include "Files/Code/Code_GC.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

QKObjectBase* g_objectPrototype = nullptr;

QKObjectBase* SharedObjectPrototype() {
    if (g_objectPrototype == nullptr) {
        QKObjectBase* prototype = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        prototype->m_className = "[[Object]]";
        prototype->m_getOwnProperty = g_DefaultPropertyHooks.getOwnProperty;
        prototype->m_deleteProperty = g_DefaultPropertyHooks.deleteProperty;
        prototype->m_defineOwnProperty = g_DefaultPropertyHooks.defineOwnProperty;
        prototype->AddObject("toString", CScriptRef_NewNative(Struct_ToStringWithPrototypes, false),
                             6);
        GC_AddRootObject(prototype);
        g_objectPrototype = prototype;
    }
    return g_objectPrototype;
}

}  // namespace

void Struct_InitAsObject(QKObjectBase* object) {
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    object->m_className = "Object";
    object->m_getOwnProperty = g_DefaultPropertyHooks.getOwnProperty;
    object->m_deleteProperty = g_DefaultPropertyHooks.deleteProperty;
    object->m_defineOwnProperty = g_DefaultPropertyHooks.defineOwnProperty;
    object->m_prototype = SharedObjectPrototype();
    GC_WriteBarrier(object, object->m_prototype);
}

void Struct_ReleaseObjectPrototype() { g_objectPrototype = nullptr; }
