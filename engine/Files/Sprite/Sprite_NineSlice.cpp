// Nine-slice objects as collected objects and script structs, and the sprite's proxy that keeps
// one alive.
#include "Files/Sprite/Sprite_NineSlice.h"

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Function/Function_Args.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

QKObjectBase* g_nineSlicePrototype = nullptr;

CNineSliceData* NineSliceSelf(CInstance* self) {
    return static_cast<CNineSliceData*>(Self_AsObject(self));
}

// The index a property routine receives: ARRAY_NO_INDEX for an access without one.
int32_t NineSliceIndexArgument(const RValue* argument) {
    return static_cast<int32_t>(RValue_ToInt64(argument));
}

// The four borders share their routines through a pointer to the member.
template <int32_t CNineSliceData::*Border>
QK_BUILTIN(NineSlice_GetBorder) {
    if (argc > 0 && NineSliceIndexArgument(&args[0]) != ARRAY_NO_INDEX) {
        Code_Error("trying to index a property which is not an array");
        return;
    }
    Builtin_ReturnReal(result, NineSliceSelf(self)->*Border);
}

template <int32_t CNineSliceData::*Border>
QK_BUILTIN(NineSlice_SetBorder) {
    if (argc > 1 && NineSliceIndexArgument(&args[1]) != ARRAY_NO_INDEX) {
        Code_Error("trying to index a property which is not an array");
        return;
    }
    CNineSliceData* nineSlice = NineSliceSelf(self);
    nineSlice->*Border = RValue_ToInt32(&args[0]);
    nineSlice->m_dirty = true;
}

QK_BUILTIN(NineSlice_GetEnabled) {
    if (argc > 0 && NineSliceIndexArgument(&args[0]) != ARRAY_NO_INDEX) {
        Code_Error("trying to index a property which is not an array");
        return;
    }
    Builtin_ReturnReal(result, NineSliceSelf(self)->m_enabled ? 1.0 : 0.0);
}

// Enabling changes no geometry: the cached mesh stays valid.
QK_BUILTIN(NineSlice_SetEnabled) {
    if (argc > 1 && NineSliceIndexArgument(&args[1]) != ARRAY_NO_INDEX) {
        Code_Error("trying to index a property which is not an array");
        return;
    }
    NineSliceSelf(self)->m_enabled = RValue_ToBool(&args[0]);
}

QK_BUILTIN(NineSlice_GetTileMode) {
    const CNineSliceData* nineSlice = NineSliceSelf(self);
    const int32_t index = argc > 0 ? NineSliceIndexArgument(&args[0]) : ARRAY_NO_INDEX;
    if (index == ARRAY_NO_INDEX) {
        RefDynamicArrayOfRValue* modes = Array_New();
        Array_ClaimOwner(modes);
        Array_Resize(modes, NINESLICE_MODE_COUNT);
        for (int32_t i = 0; i < NINESLICE_MODE_COUNT; ++i) {
            RValue_SetReal(Array_ElementAt(modes, i), nineSlice->m_tileModes[i]);
        }
        RValue_Free(result);
        result->array = modes;
        result->flags = 0;
        result->kind = KIND_ARRAY;
        return;
    }
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(NINESLICE_MODE_COUNT)) {
        Code_Error("trying to access index %d from an array with %d elements", index, NINESLICE_MODE_COUNT);
        return;
    }
    Builtin_ReturnReal(result, nineSlice->m_tileModes[index]);
}

QK_BUILTIN(NineSlice_SetTileMode) {
    CNineSliceData* nineSlice = NineSliceSelf(self);
    const int32_t index = argc > 1 ? NineSliceIndexArgument(&args[1]) : ARRAY_NO_INDEX;
    if (index != ARRAY_NO_INDEX) {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(NINESLICE_MODE_COUNT)) {
            Code_Error("trying to access index %d from an array with %d elements", index, NINESLICE_MODE_COUNT);
            return;
        }
        nineSlice->m_tileModes[index] = RValue_ToInt32(&args[0]);
        nineSlice->m_dirty = true;
        return;
    }
    if (RValue_KindOf(&args[0]) != KIND_ARRAY || args[0].array == nullptr) return;
    const RefDynamicArrayOfRValue* modes = args[0].array;
    if (modes->length > 0 && modes->items == nullptr) {
        Code_Error("Invalid array passed to tilemode property");
        return;
    }
    if (modes->length < NINESLICE_MODE_COUNT) {
        Code_Error("Array passed to tilemode property is too small - should have %d elements",
                   NINESLICE_MODE_COUNT);
        return;
    }
    for (int32_t i = 0; i < NINESLICE_MODE_COUNT; ++i) {
        int32_t mode = RValue_ToInt32(&modes->items[i]);
        if (mode < NINESLICE_STRETCH || mode > NINESLICE_HIDE) {
            Console_Debug().Output(
                "Invalid mode (%d) passed to tilemode property in nineslice, defaulting to stretch mode\n", mode);
            mode = NINESLICE_STRETCH;
        }
        nineSlice->m_tileModes[i] = mode;
    }
    nineSlice->m_dirty = true;
}

const QKAccessorEntry kNineSliceAccessors[] = {
    {"left", NineSlice_GetBorder<&CNineSliceData::m_left>, NineSlice_SetBorder<&CNineSliceData::m_left>},
    {"top", NineSlice_GetBorder<&CNineSliceData::m_top>, NineSlice_SetBorder<&CNineSliceData::m_top>},
    {"right", NineSlice_GetBorder<&CNineSliceData::m_right>, NineSlice_SetBorder<&CNineSliceData::m_right>},
    {"bottom", NineSlice_GetBorder<&CNineSliceData::m_bottom>, NineSlice_SetBorder<&CNineSliceData::m_bottom>},
    {"enabled", NineSlice_GetEnabled, NineSlice_SetEnabled},
    {"tilemode", NineSlice_GetTileMode, NineSlice_SetTileMode},
};

}  // namespace

// ---- The object ----

CNineSliceData::CNineSliceData() : QKObjectBase(0, KIND_UNSET) {
    m_kind = OBJECT_KIND_NINESLICE;
    GC_RegisterObject(this);
    QKObjectBase_InitBuiltinStruct(this, &g_nineSlicePrototype, "NineSlice", "NineSlicePrototype",
                                   kNineSliceAccessors,
                                   static_cast<int32_t>(sizeof kNineSliceAccessors / sizeof kNineSliceAccessors[0]));
}

CNineSliceData::~CNineSliceData() {
    QK_FREE(m_meshPositions);
    QK_FREE(m_meshUVs);
}

void CNineSliceData::Free(bool keepMap) {
    FreeVariables(keepMap, nullptr);
    delete this;
}

void CNineSliceData::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}

void CNineSliceData::PushVertex(float x, float y, float u, float v) {
    if (m_meshCount == m_meshCapacity) {
        m_meshCapacity = m_meshCapacity == 0 ? 1 : m_meshCapacity * 2;
        const size_t bytes = sizeof(float) * 2 * static_cast<size_t>(m_meshCapacity);
        m_meshPositions = static_cast<float*>(QK_REALLOC(m_meshPositions, bytes));
        m_meshUVs = static_cast<float*>(QK_REALLOC(m_meshUVs, bytes));
    }
    m_meshPositions[m_meshCount * 2] = x;
    m_meshPositions[m_meshCount * 2 + 1] = y;
    m_meshUVs[m_meshCount * 2] = u;
    m_meshUVs[m_meshCount * 2 + 1] = v;
    ++m_meshCount;
}

CNineSliceData* NineSlice_FromValue(const RValue* value) {
    if (RValue_KindOf(value) != KIND_OBJECT || value->object == nullptr) return nullptr;
    if (value->object->m_kind != OBJECT_KIND_NINESLICE) return nullptr;
    return static_cast<CNineSliceData*>(value->object);
}

// ---- The sprite's proxy ----

Sprite_GCProxy::Sprite_GCProxy(CSprite* sprite) : QKObjectBase(0, KIND_UNSET), m_sprite(sprite) {
    m_kind = OBJECT_KIND_CONTAINER;
    GC_RegisterObject(this);
    GC_AddRootObject(this);
}

bool Sprite_GCProxy::Mark(uint32_t* bitmap, int32_t bitmapBits) {
    const bool marked = QKObjectBase::Mark(bitmap, bitmapBits);
    if (marked && m_sprite != nullptr && m_sprite->m_nineSlice != nullptr) {
        GC_PushGrey(m_sprite->m_nineSlice, false);
    }
    return marked;
}

void Sprite_GCProxy::Reference(CNineSliceData* nineSlice) { GC_WriteBarrier(this, nineSlice); }

void Sprite_GCProxy::Detach() {
    m_sprite = nullptr;
    GC_RemoveRootObject(this);
}

void Sprite_GCProxy::Free(bool keepMap) {
    FreeVariables(keepMap, nullptr);
    delete this;
}

void Sprite_GCProxy::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}
