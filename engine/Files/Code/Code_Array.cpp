// Script arrays: creation, copy-on-write, element access and the array as a collected object.
#include "Files/Code/Code_Array.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/Code/Code_GC_State.h"
#include "Files/Code/Code_Property.h"
#include "Platform/MemoryManager.h"

ArrayIndexError g_ArrayIndexError = {false, 0, 0};
QKObjectBase* g_CurrentVariableContainer = nullptr;
RefDynamicArrayOfRValue* g_LastWrittenArray = nullptr;
RefDynamicArrayOfRValue* g_SavedWrittenArray = nullptr;

namespace {

// What a failed compiled access yields when its runtime error returns: a usable element whose
// contents mean nothing.
RValue g_scratchElement;

RValue* ScratchElement() {
    RValue_Free(&g_scratchElement);
    RValue_InitUndefined(&g_scratchElement);
    return &g_scratchElement;
}

QKObjectBase* OrGlobal(QKObjectBase* container) {
    return container != nullptr ? container : GC_GlobalObject();
}

// Makes value an array value holding array (the payload's old contents released).
void HoldArray(RValue* value, RefDynamicArrayOfRValue* array) {
    RValue_Free(value);
    value->array = array;
    value->flags = 0;
    value->kind = KIND_ARRAY;
}

RValue Int64Value(int64_t i) {
    RValue value;
    value.i64 = i;
    value.flags = 0;
    value.kind = KIND_INT64;
    return value;
}

// The self a native property's routines run as: its own target, else the accessing self.
bool PropertySelf(QKObjectBase* property, CInstance* self, CInstance** runAs) {
    QKObjectBase* target = Property_Target(property);
    if (target == nullptr && self == nullptr) {
        Code_Error("Dynamically bound property called with NULL self");
        return false;
    }
    *runAs = target != nullptr ? Object_AsSelf(target) : self;
    return true;
}

// Reads value into out: through the getter of a native property, else a copy with its
// reference.
void ReadInto(RValue* out, const RValue* value, CInstance* self, int32_t index) {
    if (QKObjectBase* property = Property_Of(value)) {
        QKBuiltinRoutine getter = Property_Getter(property);
        if (getter == nullptr) {
            Code_Error("Unable to get property");
            return;
        }
        CInstance* runAs = nullptr;
        if (!PropertySelf(property, self, &runAs)) return;
        RValue_Free(out);
        RValue_InitUndefined(out);
        RValue argument = Int64Value(index);
        getter(out, runAs, runAs, 1, &argument);
        const uint32_t kind = RValue_KindOf(out);
        if (kind == KIND_ARRAY || kind == KIND_OBJECT || kind == KIND_ACCESSOR) {
            GC_WriteBarrier(GCContext_Top(), static_cast<QKObjectBase*>(out->ptr));
        }
        return;
    }
    RValue_Free(out);
    out->kind = value->kind;
    out->flags = value->flags;
    RValue_CopyRef(out, value);
}

// Stores value into slot: through the setter of a native property, else an assignment.
void AssignSlot(RValue* slot, const RValue* value, CInstance* self, int32_t index) {
    if (QKObjectBase* property = Property_Of(slot)) {
        QKBuiltinRoutine setter = Property_Setter(property);
        if (setter == nullptr) {
            Code_Error("Unable to set property");
            return;
        }
        CInstance* runAs = nullptr;
        if (!PropertySelf(property, self, &runAs)) return;
        RValue arguments[2] = {*value, Int64Value(index)};
        RValue result;
        RValue_InitUndefined(&result);
        setter(&result, runAs, runAs, 2, arguments);
        RValue_Free(&result);
        return;
    }
    if (slot != value) RValue_Assign(slot, value);
}

}  // namespace

// ---- The array as a collected object ---------------------------------------------------------

RefDynamicArrayOfRValue::RefDynamicArrayOfRValue() : QKObjectBase(0, KIND_UNSET) {
    m_kind = OBJECT_KIND_ARRAY;
    GC_RegisterObject(this);
}

RefDynamicArrayOfRValue::~RefDynamicArrayOfRValue() {
    // The element-access registers never name a freed array.
    if (g_LastWrittenArray == this) g_LastWrittenArray = nullptr;
    if (g_SavedWrittenArray == this) g_SavedWrittenArray = nullptr;
    for (int32_t i = 0; i < length; ++i) {
        RValue_Free(&items[i]);
        RValue_InitUndefined(&items[i]);
    }
    QK_FREE(items);
    items = nullptr;
}

bool RefDynamicArrayOfRValue::Mark(uint32_t* bitmap, int32_t bitmapBits) {
    const bool marked = QKObjectBase::Mark(bitmap, bitmapBits);
    if (marked) {
        // Queueing reads each referenced object: fetch them a few elements ahead.
        constexpr int32_t kAhead = 16;
        for (int32_t i = 0; i < length; ++i) {
            if (i + kAhead < length && RValue_IsCountedKind(items[i + kAhead].kind)) {
                __builtin_prefetch(items[i + kAhead].ptr);
            }
            GC_MarkRValue(&items[i]);
        }
    }
    return marked;
}

void RefDynamicArrayOfRValue::Free(bool keepMap) {
    FreeVariables(keepMap, nullptr);
    for (int32_t i = 0; i < length; ++i) {
        RValue_Free(&items[i]);
        RValue_InitUndefined(&items[i]);
    }
    length = 0;
    if (!GCSweep_DeferArrayDelete(this)) delete this;
}

void RefDynamicArrayOfRValue::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    for (int32_t i = 0; i < length; ++i) {
        if (context != nullptr && GCThread_MustDefer(&items[i])) {
            GCThreadFreeContext_DeferRelease(context, &items[i], false);
        } else {
            RValue_Free(&items[i]);
            RValue_InitUndefined(&items[i]);
        }
    }
    length = 0;
    if (context != nullptr) {
        GCThreadFreeContext_DeferArrayDelete(context, this);
    } else {
        delete this;
    }
}

// ---- Counting, ownership, growth and the copy -------------------------------------------------

RefDynamicArrayOfRValue* Array_New() {
    auto* array = new RefDynamicArrayOfRValue();
    array->refCount = 1;
    return array;
}

void Array_CreateOfReals(RValue* result, int32_t n, const double* values) {
    RefDynamicArrayOfRValue* array = Array_New();
    array->owner = g_CopyOnWriteOwner;
    if (n > 0) {
        Array_Resize(array, n);
        for (int32_t i = 0; i < n; ++i) array->items[i].real = values[i];
    }
    RValue_Free(result);
    result->array = array;
    result->flags = 0;
    result->kind = KIND_ARRAY;
}

bool Array_ReadReals(const RValue* value, int32_t n, double* out) {
    if (RValue_KindOf(value) != KIND_ARRAY || value->array == nullptr || value->array->length != n) return false;
    for (int32_t i = 0; i < n; ++i) {
        const RValue* element = &value->array->items[i];
        switch (RValue_KindOf(element)) {
            case KIND_NUMBER:
            case KIND_BOOL: out[i] = element->real; break;
            case KIND_INT32: out[i] = double(element->i32); break;
            case KIND_INT64: out[i] = double(element->i64); break;
            default: return false;
        }
    }
    return true;
}

int32_t Array_IncRef(RefDynamicArrayOfRValue* array) { return ++array->refCount; }

int32_t Array_DecRef(RefDynamicArrayOfRValue* array) { return --array->refCount; }

void Array_ClaimOwner(RefDynamicArrayOfRValue* array) {
    if (array->owner == 0) array->owner = g_CopyOnWriteOwner;
}

bool Array_Resize(RefDynamicArrayOfRValue* array, int32_t length) {
    // A larger block size would wrap in the memory manager's 32-bit sizes and leave the array
    // with a block too small for its length.
    if (length > ARRAY_MAX_LENGTH) {
        Code_Error("index out of bounds request %d maximum size is %d", length - 1,
                   static_cast<int32_t>(ARRAY_MAX_LENGTH));
        return false;
    }
    // The memory manager's resize zero-fills what it adds: new elements are the number 0.
    auto* items = static_cast<RValue*>(QK_REALLOC(array->items, sizeof(RValue) * size_t(length)));
    // A failed resize (its failure already reported) keeps the old block and length, so the
    // array stays usable.
    if (items == nullptr && length > 0) return false;
    array->items = items;
    array->length = length;
    return true;
}

RefDynamicArrayOfRValue* Array_CopyOnWrite(RefDynamicArrayOfRValue* source, int64_t token) {
    if (source == nullptr) return nullptr;
    RefDynamicArrayOfRValue* copy = Array_New();
    copy->owner = token;
    copy->length = source->length;
    if (source->length > 0) {
        copy->items = static_cast<RValue*>(QK_ALLOC_ZERO(sizeof(RValue) * size_t(source->length)));
    }
    GCContext_Push(copy);
    for (int32_t i = 0; i < source->length; ++i) {
        copy->items[i].kind = source->items[i].kind;
        copy->items[i].flags = source->items[i].flags;
        RValue_CopyRef(&copy->items[i], &source->items[i]);
    }
    GCContext_PopOne();
    Array_DecRef(source);
    return copy;
}

// ---- Element access of compiled code ----------------------------------------------------------

RValue* Array_WriteElement(RValue* value, int32_t i) {
    // A negative index has no element to write: the error comes before the value changes.
    if (i < 0) {
        const bool isArray = RValue_KindOf(value) == KIND_ARRAY && value->array != nullptr;
        Code_Error("index out of bounds request %d maximum size is %d", i,
                   isArray ? value->array->length : 0);
        return ScratchElement();
    }
    RefDynamicArrayOfRValue* array = nullptr;
    if (RValue_KindOf(value) == KIND_ARRAY && value->array != nullptr) {
        array = value->array;
        if (array->owner != g_CopyOnWriteOwner && array->refCount != 1) {
            array = Array_CopyOnWrite(array, g_CopyOnWriteOwner);
            value->array = array;
            GC_WriteBarrier(OrGlobal(GCContext_Top()), array);
        }
    } else {
        array = Array_New();
        array->owner = g_CopyOnWriteOwner;
        HoldArray(value, array);
        GC_WriteBarrier(OrGlobal(GCContext_Top()), array);
    }
    if (array->flags & ARRAY_FLAG_IMMUTABLE) Code_Error("Unable to write to immutable array");
    if (i >= array->length && !Array_Resize(array, i + 1)) return ScratchElement();
    return &array->items[i];
}

RValue* RValue_ArrayElementRead(RValue* value, int32_t i) {
    if (RValue_KindOf(value) == KIND_ARRAY && value->array != nullptr) {
        RefDynamicArrayOfRValue* array = value->array;
        Array_ClaimOwner(array);
        if (i >= 0 && i < array->length) return &array->items[i];
        Code_Error("index out of bounds request %d maximum size is %d", i, array->length);
        return ScratchElement();
    }
    Code_Error("trying to index variable that is not an array");
    return ScratchElement();
}

RValue* Array_ElementOrNull(RValue* value, int32_t i) {
    const uint32_t kind = RValue_KindOf(value);
    if (kind == KIND_ARRAY && value->array != nullptr) {
        return i >= 0 && i < value->array->length ? &value->array->items[i] : nullptr;
    }
    if (kind == KIND_UNSET) Code_Error("ARRAY argument is unset");
    return nullptr;
}

// ---- Element access of the variable accessors --------------------------------------------------

bool Array_GetElement(RValue* out, RValue* variable, CInstance* self, int32_t index,
                      bool forWrite, bool grow) {
    if (RValue_KindOf(variable) != KIND_ARRAY) {
        if (index != ARRAY_NO_INDEX && forWrite) {
            RefDynamicArrayOfRValue* made = Array_New();
            HoldArray(variable, made);
            GC_WriteBarrier(OrGlobal(g_CurrentVariableContainer), made);
        } else if (index == ARRAY_NO_INDEX || Property_Of(variable) != nullptr) {
            ReadInto(out, variable, self, index);
            return true;
        } else {
            Code_Error("trying to index a variable which is not an array");
            ReadInto(out, variable, self, index);
            return true;
        }
    }
    RefDynamicArrayOfRValue* array = variable->array;
    if (array != nullptr) Array_ClaimOwner(array);
    if (index == ARRAY_NO_INDEX) {
        ReadInto(out, variable, self, index);
        return true;
    }
    if (index >= 0 && array != nullptr) {
        if (forWrite && grow) {
            // Growth acts on the array as found: other values sharing it see it longer too.
            if (index >= array->length) Array_Resize(array, index + 1);
            if (array->owner != g_CopyOnWriteOwner) {
                array = Array_CopyOnWrite(array, g_CopyOnWriteOwner);
                variable->array = array;
                GC_WriteBarrier(OrGlobal(g_CurrentVariableContainer), array);
            }
        }
        if (index < array->length) {
            RValue* element = &array->items[index];
            if (forWrite) {
                if (RValue_KindOf(element) != KIND_ARRAY) {
                    RefDynamicArrayOfRValue* made = Array_New();
                    HoldArray(element, made);
                    GC_WriteBarrier(array, made);
                }
                RValue_Free(out);
                out->ptr = element;
                out->flags = 0;
                out->kind = KIND_PTR;
                g_LastWrittenArray = array;
                return true;
            }
            ReadInto(out, element, self, index);
            g_LastWrittenArray = nullptr;
            return true;
        }
    }
    g_ArrayIndexError = {true, index, array != nullptr ? array->length : 0};
    RValue_Free(out);
    out->real = 0.0;
    out->flags = 0;
    out->kind = KIND_NUMBER;
    return false;
}

void Array_SetElement(RValue* variable, const RValue* value, CInstance* self, int32_t index) {
    const bool isArray = RValue_KindOf(variable) == KIND_ARRAY;
    if ((!isArray && index == ARRAY_NO_INDEX) || Property_Of(variable) != nullptr) {
        AssignSlot(variable, value, self, index);
        return;
    }
    if (index == ARRAY_NO_INDEX) {
        if (RValue_KindOf(value) == KIND_ARRAY && value->array != nullptr) {
            Array_ClaimOwner(value->array);
        }
        RValue_Assign(variable, value);
        return;
    }
    if (!isArray) HoldArray(variable, nullptr);

    RefDynamicArrayOfRValue* array = variable->array;
    if (array == nullptr) {
        array = Array_New();
        variable->array = array;
        GC_WriteBarrier(OrGlobal(GCContext_Top()), array);
    } else if (array->owner != g_CopyOnWriteOwner && array->refCount != 1) {
        array = Array_CopyOnWrite(array, g_CopyOnWriteOwner);
        variable->array = array;
        GC_WriteBarrier(OrGlobal(GCContext_Top()), array);
    }
    Array_ClaimOwner(array);

    if (array->flags & ARRAY_FLAG_IMMUTABLE) Code_Error("Unable to write to immutable array");
    if (index < 0) {
        g_ArrayIndexError = {true, index, array->length};
        return;
    }
    if (index >= array->length) {
        // The value may be an element of this very array, which the growth moves.
        const RValue* oldItems = array->items;
        const bool inside = value >= oldItems && value < oldItems + array->length;
        const ptrdiff_t offset = inside ? value - oldItems : 0;
        if (!Array_Resize(array, index + 1)) return;
        if (inside) value = array->items + offset;
    }
    GCContext_Push(array);
    AssignSlot(&array->items[index], value, self, index);
    GCContext_PopOne();
}
