// Struct and method helpers of compiled code.
#include "Files/Code/Code_Struct.h"

#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Script/Script_Main.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

// A script's code index with its top bit set marks a constructor.
constexpr uint32_t kConstructorCodeIndexBit = 0x80000000u;

void HoldObject(RValue* value, QKObjectBase* object) {
    value->object = object;
    value->kind = KIND_OBJECT;
}

}  // namespace

int32_t Struct_DefaultSlotCount() {
    return g_GameData.hasLink && g_GameData.link.instanceCount > 0 ? g_GameData.link.instanceCount : 0;
}

void Struct_SetClassName(QKObjectBase* object, const char* name) {
    if (object == nullptr || (object->m_flags & OBJECT_FLAG_CLASS_NAME_SET)) return;
    object->m_className = name;
    object->m_flags |= OBJECT_FLAG_CLASS_NAME_SET;
}

QKObjectBase* Struct_GetPrototype(QKObjectBase* object) { return object->m_prototype; }

void Struct_SetPrototype(QKObjectBase* object, QKObjectBase* prototype) { object->m_prototype = prototype; }

void RValue_NewStruct(RValue* value) {
    HoldObject(value, QKObjectBase_Alloc(Struct_DefaultSlotCount(), KIND_UNSET, OBJECT_KIND_STRUCT, false));
}

void RValue_NewMethodObject(RValue* value) {
    HoldObject(value, new CScriptRef(Struct_DefaultSlotCount(), KIND_UNSET));
}

void Method_Create(RValue* value, QKScriptFunction function, CInstance* self) {
    auto* method = new CScriptRef(Struct_DefaultSlotCount(), KIND_UNSET);
    HoldObject(value, method);
    if (self != nullptr) {
        method->m_boundSelf.object = Self_AsObject(self);
        method->m_boundSelf.flags = 0;
        method->m_boundSelf.kind = KIND_OBJECT;
        GC_WriteBarrier(method, Self_AsObject(self));
    }
    method->m_compiled = function;
    CScript* script = const_cast<CScript*>(Script_FindByCompiledFunction(function));
    if (script == nullptr) return;
    if (static_cast<uint32_t>(script->m_codeIndex) & kConstructorCodeIndexBit) {
        method->m_flags |= OBJECT_FLAG_CONSTRUCTOR;
    }
    if (script->m_static == nullptr) {
        script->m_static = StaticStruct_New();
        script->m_static->m_className = script->m_name;
    }
    method->m_constructPrototype = script->m_static;
}
