// Shared pieces of the sequence views' accessors: the array index an accessor receives, the
// object behind self, and array results.
#pragma once

#include <cstdint>

#include "Files/Animation/Sequence_ScriptView.h"

class IKeyframeStore;
class TrackEvalNode;
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Args.h"

// The array index of a getter (argument 0) or setter (argument 1); ARRAY_NO_INDEX when none.
inline int32_t SequenceProperty_Index(int32_t argc, const RValue* args, int32_t position) {
    if (argc <= position) return ARRAY_NO_INDEX;
    return static_cast<int32_t>(RValue_ToInt64(&args[position]));
}

// Raises the error of an indexed access to a property that is not an array; true when raised.
inline bool SequenceProperty_RejectIndex(int32_t argc, const RValue* args, int32_t position) {
    if (SequenceProperty_Index(argc, args, position) == ARRAY_NO_INDEX) return false;
    Code_Error("trying to index a property which is not an array");
    return true;
}

// The engine object behind self, null once the engine freed it.
template <typename T>
T* SequenceProperty_Self(CInstance* self) {
    return static_cast<T*>(static_cast<CSequenceView*>(Self_AsObject(self))->m_target);
}

// Sets a result to a new array of the objects' views.
template <typename List, typename Get>
void SequenceProperty_ReturnViews(RValue* result, const List& list, Get get) {
    RefDynamicArrayOfRValue* array = Array_New();
    Array_ClaimOwner(array);
    Array_Resize(array, static_cast<int32_t>(list.size()));
    int32_t i = 0;
    for (const auto& entry : list) SequenceView_Return(Array_ElementAt(array, i++), get(entry));
    RValue_Free(result);
    result->array = array;
    result->flags = 0;
    result->kind = KIND_ARRAY;
}

// The elements of an array value, or null (with count 0) when the value is no array.
inline const RValue* SequenceProperty_ArrayItems(const RValue* value, int32_t& count) {
    count = 0;
    if (RValue_KindOf(value) != KIND_ARRAY || value->array == nullptr) return nullptr;
    count = value->array->length;
    return value->array->items;
}

// A keyframe list property: the whole list as views, or one keyframe; -1 without a store.
void SequenceProperty_GetKeyframes(RValue* result, int32_t argc, RValue* args, const IKeyframeStore* store);
// Replaces a store's keyframes by an array of keyframe views; a missing store raises the text.
void SequenceProperty_SetKeyframes(int32_t argc, RValue* args, IKeyframeStore* store, const char* missingStoreText);
// A list of evaluation nodes (a node's children or an instance's top level) as views, or one.
void SequenceProperty_ReturnNodeList(RValue* result, int32_t argc, RValue* args, TrackEvalNode* first);

// The clip-mask track's "mask" and "subject" accessors.
QK_BUILTIN(SequenceClipMask_GetMask);
QK_BUILTIN(SequenceClipMask_SetMask);
QK_BUILTIN(SequenceClipMask_GetSubject);
QK_BUILTIN(SequenceClipMask_SetSubject);
