// Array objects: the element store, the property hooks, "length" and indexed access.
#include "Files/ScriptObjects/JS_Array.h"

#include <cstring>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Accessor.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSArrayPrototype = nullptr;

namespace {

// The most elements a store can hold: its slot array is one memory-manager block, whose size
// is a 32-bit byte count, and its slot count a signed 32-bit number.
constexpr uint32_t kMaxStoreSlots = 0x7FFFFFFFu / sizeof(RValue);

bool IsArrayObject(const QKObjectBase* object) {
    return object != nullptr && object->m_className != nullptr &&
           std::strcmp(object->m_className, "Array") == 0;
}

// An index the store cannot hold raises RangeError "NoMessage".
bool CheckStoreSize(uint64_t slots) {
    if (slots <= kMaxStoreSlots) return true;
    JS_ThrowRangeError("NoMessage");
    return false;
}

QKObjectBase* NewElementStore(int32_t capacity) {
    QKObjectBase* store =
        QKObjectBase_Alloc(capacity, KIND_UNSET, OBJECT_KIND_STRUCT, capacity > 0);
    store->m_slotCount = 0;
    store->m_className = nullptr;
    store->m_getOwnProperty = nullptr;
    store->m_deleteProperty = nullptr;
    store->m_defineOwnProperty = nullptr;
    return store;
}

// Reallocates the slot array to capacity cells; cells added become fill (unset or undefined).
// Cells dropped must already hold nothing counted.
void ResizeStore(QKObjectBase* store, int32_t capacity, uint32_t fill) {
    const int32_t old = store->m_slots != nullptr ? store->m_slotCapacity : 0;
    store->m_slots = static_cast<RValue*>(MemoryManager_Realloc(
        store->m_slots, static_cast<uint32_t>(sizeof(RValue)) * static_cast<uint32_t>(capacity),
        "Platform/MemoryManager", 73));
    for (int32_t i = old; i < capacity; ++i) {
        store->m_slots[i].i64 = 0;
        store->m_slots[i].flags = 0;
        store->m_slots[i].kind = fill;
    }
    store->m_slotCapacity = capacity;
}

int32_t Capacity(const QKObjectBase* store) {
    return store->m_slots != nullptr ? store->m_slotCapacity : 0;
}

// The cell of element index, or null at or past the length.
RValue* ElementCell(QKObjectBase* array, uint32_t index) {
    QKObjectBase* store = JS_ArrayElementStore(array);
    if (store == nullptr || index >= static_cast<uint32_t>(store->m_slotCount)) return nullptr;
    return &store->m_slots[index];
}

// The index of a name made of digits; the empty name is index 0.
uint32_t IndexOfName(const char* name) {
    return static_cast<uint32_t>(JS_DigitNameValue(name));
}

}  // namespace

QKObjectBase* JS_ArrayElementStore(QKObjectBase* array) {
    if (array == nullptr) return nullptr;
    const RValue* cell = JS_FindVariableCell(array, JS_SLOT_ELEMENTS);
    return cell != nullptr ? JS_ObjectOf(cell) : nullptr;
}

void JS_NewArrayObject(RValue* out, int32_t capacity) {
    QKObjectBase* array = JS_NewPlainObject();
    const RValue value = JS_ObjectValue(array);
    RValue_CopyAssign(out, &value);
    JS_SetPrototype(array, g_JSArrayPrototype);
    array->m_className = "Array";
    array->m_getOwnProperty = JS_ArrayGetOwnProperty;
    array->m_defineOwnProperty = JS_ArrayDefineOwnProperty;
    array->AddObject("length", JS_NewAccessorFromNatives(JS_ArrayLengthGet, JS_ArrayLengthSet),
                     JS_ATTR_METHOD);

    if (capacity < 0 || !CheckStoreSize(static_cast<uint32_t>(capacity))) capacity = 0;
    QKObjectBase* store = NewElementStore(capacity);
    RValue* slot = JS_VariableCell(array, JS_SLOT_ELEMENTS);
    RValue_Free(slot);
    *slot = JS_ObjectValue(store);
    slot->flags = 0;
    GC_WriteBarrier(array, store);
}

bool JS_ArrayStoreSet(QKObjectBase* store, uint32_t index, const RValue* value) {
    return JS_ArrayStoreSetWithAttributes(store, index, value, JS_ATTR_METHOD);
}

bool JS_ArrayStoreSetWithAttributes(QKObjectBase* store, uint32_t index, const RValue* value,
                                    uint32_t attributes) {
    if (!CheckStoreSize(uint64_t{index} + 1)) return false;
    JSGCContextScope context(store);
    const auto capacity = static_cast<uint32_t>(Capacity(store));
    if (index >= capacity) {
        const uint64_t grown = uint64_t{capacity} * 3 / 2;
        const uint64_t wanted = grown > index ? grown : uint64_t{index} + 1;
        ResizeStore(store, static_cast<int32_t>(wanted < kMaxStoreSlots ? wanted : kMaxStoreSlots),
                    KIND_UNSET);
    }
    const auto length = static_cast<uint32_t>(store->m_slotCount);
    if (index >= length) {
        for (uint32_t i = length; i < index; ++i) {
            if (RValue_KindOf(&store->m_slots[i]) == KIND_UNSET) {
                RValue_InitUndefined(&store->m_slots[i]);
            }
        }
        store->m_slotCount = static_cast<int32_t>(index + 1);
    }
    JS_StoreCell(&store->m_slots[index], value, attributes);
    return true;
}

bool JS_ArrayStoreSetHole(QKObjectBase* store, uint32_t index) {
    if (!JS_ArrayStoreSet(store, index, &g_UndefinedValue)) return false;
    RValue_Free(&store->m_slots[index]);
    RValue_SetUnset(&store->m_slots[index]);
    return true;
}

bool JS_ArrayStoreInsertFront(QKObjectBase* store, int32_t count, const RValue* values) {
    if (count <= 0) return true;
    const auto length = static_cast<uint32_t>(store->m_slotCount);
    if (!CheckStoreSize(uint64_t{length} + static_cast<uint32_t>(count))) return false;
    JSGCContextScope context(store);
    const int32_t total = static_cast<int32_t>(length) + count;
    // Cells past the length hold nothing counted, so the resize may drop or add them freely.
    ResizeStore(store, total, KIND_UNSET);
    std::memmove(&store->m_slots[count], &store->m_slots[0], sizeof(RValue) * length);
    for (int32_t i = 0; i < count; ++i) {
        RValue_SetUnset(&store->m_slots[i]);
        JS_StoreCell(&store->m_slots[i], &values[i], JS_ATTR_METHOD);
    }
    store->m_slotCount = total;
    return true;
}

bool JS_IsArrayObject(const QKObjectBase* object) {
    return IsArrayObject(object);
}

bool JS_GetIndexed(const RValue* object, const RValue* key, RValue* out) {
    QKObjectBase* target = JS_ObjectOf(object);
    if (target == nullptr) return false;
    if (IsArrayObject(target)) {
        if (RValue_KindOf(key) == KIND_UNDEFINED) {
            RValue_Free(out);
            RValue_InitUndefined(out);
            return true;
        }
        const auto index = static_cast<uint32_t>(QKGetInt32(key, 0));
        const RValue* cell = ElementCell(target, index);
        if (cell == nullptr) {
            RValue_Free(out);
            RValue_InitUndefined(out);
        } else {
            RValue_CopyAssign(out, cell);
        }
        return true;
    }
    const char* name = RValue_GetCString(key);
    const RValue* property = name != nullptr ? target->GetVarByName(name) : nullptr;
    if (property == nullptr || RValue_KindOf(property) == KIND_UNSET) return false;
    RValue_CopyAssign(out, property);
    return true;
}

bool JS_SetIndexed(const RValue* object, JSIndexKey key, const RValue* value) {
    QKObjectBase* target = JS_ObjectOf(object);
    if (!IsArrayObject(target) || key.flags != 0 || key.index < 0) return false;
    QKObjectBase* store = JS_ArrayElementStore(target);
    if (store == nullptr) return false;
    return JS_ArrayStoreSet(store, static_cast<uint32_t>(key.index), value);
}

void JS_ArrayGetOwnProperty(QKObjectBase* array, RValue* out, const char* name) {
    if (!JS_IsDigitName(name)) {
        JS_DefaultGetOwnProperty(array, out, name);
        return;
    }
    // The hook hands out a bitwise copy, like every get-own hook: the element store keeps the
    // reference. Past the length the element reads as undefined, so the lookup stops here.
    const RValue* cell = ElementCell(array, IndexOfName(name));
    if (cell == nullptr) {
        RValue_InitUndefined(out);
    } else {
        *out = *cell;
    }
}

int32_t JS_ArrayDefineOwnProperty(QKObjectBase* array, const char* name, const RValue* descriptor,
                                  bool throwOnReject) {
    if (!JS_IsDigitName(name)) {
        return JS_DefaultDefineOwnProperty(array, name, descriptor, throwOnReject);
    }
    // Elements keep no attributes and no accessors: the descriptor's value is stored. An empty
    // descriptor changes nothing.
    if (RValue_KindOf(descriptor) != KIND_UNSET) {
        const RValue arrayValue = JS_ObjectValue(array);
        JS_SetIndexed(&arrayValue, JSIndexKey{JS_DigitNameValue(name), 0}, descriptor);
    }
    return JS_DEFINE_DONE;
}

int32_t JS_ArrayPutByName(QKObjectBase* array, const RValue* value, const char* name) {
    if (!JS_IsDigitName(name)) return JS_DefineOwnProperty(array, name, value, false);
    const RValue arrayValue = JS_ObjectValue(array);
    JS_SetIndexed(&arrayValue, JSIndexKey{JS_DigitNameValue(name), 0}, value);
    return JS_DEFINE_DONE;
}

void JS_ArrayLengthGet(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    QKObjectBase* array = Self_AsObject(self);
    const QKObjectBase* store = IsArrayObject(array) ? JS_ArrayElementStore(array) : nullptr;
    RValue_SetReal(result, store != nullptr ? static_cast<uint32_t>(store->m_slotCount) : 0);
}

void JS_ArrayLengthSet(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) return;
    const uint32_t length = QKGetUint32(args, 0);
    QKObjectBase* array = Self_AsObject(self);
    QKObjectBase* store = IsArrayObject(array) ? JS_ArrayElementStore(array) : nullptr;
    if (store == nullptr || !CheckStoreSize(length)) return;
    const auto capacity = static_cast<uint32_t>(Capacity(store));
    if (length < capacity) {
        for (uint32_t i = length; i < capacity; ++i) {
            RValue_Free(&store->m_slots[i]);
            RValue_SetUnset(&store->m_slots[i]);
        }
        ResizeStore(store, static_cast<int32_t>(length), KIND_UNSET);
    } else if (length > capacity) {
        ResizeStore(store, static_cast<int32_t>(length), KIND_UNDEFINED);
    }
    store->m_slotCount = static_cast<int32_t>(length);
}

void JS_Array_ReleaseGlobals() {
    g_JSArrayPrototype = nullptr;
}
