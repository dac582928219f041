// Reference counting and ownership of script arrays.
#include "Files/Code/Code_Array.h"

int32_t Array_IncRef(RefDynamicArrayOfRValue* array) { return ++array->refCount; }

int32_t Array_DecRef(RefDynamicArrayOfRValue* array) { return --array->refCount; }

void Array_ClaimOwner(RefDynamicArrayOfRValue* array) {
    if (array->owner == 0) array->owner = g_CopyOnWriteOwner;
}
