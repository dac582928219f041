// gc_collect, gc_enable, gc_is_enabled, gc_get_stats, gc_target_frame_time and
// gc_get_target_frame_time, over the collector's controls.
#include "Files/Function/Function_Collector.h"

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Room/Room_StructView.h"
#include "Platform/QKObjectBase.h"

namespace {

// Members of the statistics struct are plain, writable, enumerable values.
constexpr uint32_t kMemberAttributes = RVALUE_FLAGS_PROPERTY_DEFAULT;

// A new array of the number of registered objects in each generation.
void AddGenerationCounts(QKObjectBase* stats, const GCStats& collected) {
    ScopedRValue counts;
    counts.value.array = Array_New();
    counts.value.kind = KIND_ARRAY;
    RefDynamicArrayOfRValue* array = counts.value.array;
    Array_Resize(array, GC_GENERATION_COUNT);
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g) {
        array->items[g].real = collected.objectsInGeneration[g];
    }
    stats->AddRValue("num_objects_in_generation", &counts.value, kMemberAttributes);
}

}  // namespace

QK_BUILTIN(F_gc_collect) {
    GC_RequestCollection();
}

QK_BUILTIN(F_gc_enable) {
    CBuiltinArgs<1> a(argc, args);
    GC_SetEnabled(QKGetBool(a.Values(), 0));
}

QK_BUILTIN(F_gc_is_enabled) {
    Builtin_ReturnReal(result, GC_IsEnabled() ? 1.0 : 0.0);
}

QK_BUILTIN(F_gc_get_stats) {
    GCStats collected;
    GC_GetStats(&collected);
    QKObjectBase* stats = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    Struct_InitAsObject(stats);
    stats->AddReal("objects_touched", collected.objectsTouched, kMemberAttributes);
    stats->AddReal("objects_collected", collected.objectsCollected, kMemberAttributes);
    stats->AddReal("traversal_time", static_cast<double>(collected.traversalTime),
                   kMemberAttributes);
    stats->AddReal("collection_time", static_cast<uint32_t>(collected.collectionTime),
                   kMemberAttributes);
    stats->AddReal("gc_frame", collected.gcFrame, kMemberAttributes);
    stats->AddReal("generation_collected", collected.generationCollected, kMemberAttributes);
    stats->AddReal("num_generations", GC_GENERATION_COUNT, kMemberAttributes);
    AddGenerationCounts(stats, collected);
    RValue_Free(result);
    result->object = stats;
    result->flags = 0;
    result->kind = KIND_OBJECT;
}

QK_BUILTIN(F_gc_target_frame_time) {
    CBuiltinArgs<1> a(argc, args);
    const int64_t microseconds = QKGetInt64(a.Values(), 0);
    GC_SetTargetFrameTime(microseconds < 0 ? 0 : microseconds);
}

QK_BUILTIN(F_gc_get_target_frame_time) {
    RValue_Free(result);
    result->i64 = GC_GetTargetFrameTime();
    result->flags = 0;
    result->kind = KIND_INT64;
}
