// The ds_stack, ds_queue and ds_priority builtins.
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_DataStructuresArgs.h"
#include "Files/Support/Support_DataStructures_Sequences.h"
#include "Files/Support/Support_DataStructures_Text.h"

namespace {

// destroy: an empty entry raises the invalid-handle error too.
template <typename T>
void SequenceDestroy(DS_Table<T>& table, int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    T* container = DS_ArgContainer(table, a.Values(), 0);
    if (container == nullptr) return;
    table.entries[index] = nullptr;
    delete container;
}

template <typename T>
void SequenceCreate(RValue* result, DS_Table<T>& table) {
    const int32_t slot = table.NewSlot();
    table.entries[slot] = new T();
    Builtin_ReturnReal(result, slot);
}

template <typename T>
void SequenceCopy(DS_Table<T>& table, int32_t argc, RValue* args) {
    CBuiltinArgs<2> a(argc, args);
    T* container = DS_ArgContainer(table, a.Values(), 0);
    if (container == nullptr) return;
    if (T* source = DS_ArgContainer(table, a.Values(), 1)) container->Assign(source);
}

template <typename T>
void SequenceSize(RValue* result, DS_Table<T>& table, int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    if (T* container = DS_ArgContainer(table, a.Values(), 0)) Builtin_ReturnReal(result, container->Size());
}

template <typename T>
void SequenceEmpty(RValue* result, DS_Table<T>& table, int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    if (T* container = DS_ArgContainer(table, a.Values(), 0)) Builtin_ReturnReal(result, container->Empty() ? 1.0 : 0.0);
}

template <typename T>
void SequenceClear(DS_Table<T>& table, int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    if (T* container = DS_ArgContainer(table, a.Values(), 0)) container->Clear();
}

template <typename T>
void SequenceWrite(RValue* result, DS_Table<T>& table, int32_t argc, RValue* args, char* (*write)(const T*)) {
    CBuiltinArgs<1> a(argc, args);
    if (T* container = DS_ArgContainer(table, a.Values(), 0)) DS_ReturnText(result, write(container));
}

template <typename T>
void SequenceRead(DS_Table<T>& table, int32_t argc, RValue* args, bool legacy,
                  bool (*read)(T*, const char*, bool)) {
    CBuiltinArgs<2> a(argc, args);
    T* container = DS_ArgContainer(table, a.Values(), 0);
    if (container == nullptr) return;
    read(container, QKGetString(a.Values(), 1), legacy);
}

// A query that gives a value of the container or null.
template <typename T, typename Query>
void SequenceValue(RValue* result, DS_Table<T>& table, int32_t argc, RValue* args, Query&& query) {
    CBuiltinArgs<1> a(argc, args);
    if (T* container = DS_ArgContainer(table, a.Values(), 0)) DS_ReturnCopy(result, query(container));
}

CDS_Priority* PriorityArg(const RValue* args, int32_t i) { return DS_ArgContainer(g_DSPriorities, args, i); }

}  // namespace

// ---- Stacks ----

QK_BUILTIN(F_ds_stack_create) { Builtin_ReturnReal(result, DS_StackCreateDirect()); }
QK_BUILTIN(F_ds_stack_destroy) { SequenceDestroy(g_DSStacks, argc, args); }
QK_BUILTIN(F_ds_stack_clear) { SequenceClear(g_DSStacks, argc, args); }
QK_BUILTIN(F_ds_stack_copy) { SequenceCopy(g_DSStacks, argc, args); }
QK_BUILTIN(F_ds_stack_size) { SequenceSize(result, g_DSStacks, argc, args); }
QK_BUILTIN(F_ds_stack_empty) { SequenceEmpty(result, g_DSStacks, argc, args); }

QK_BUILTIN(F_ds_stack_push) {
    CBuiltinArgs<1> a(argc, args);
    CDS_Stack* stack = DS_ArgContainer(g_DSStacks, a.Values(), 0);
    if (stack == nullptr) return;
    if (argc < 2) {
        DS_RaiseNoSuchStructure();
        return;
    }
    for (int32_t i = 1; i < argc; ++i) stack->Push(&args[i]);
}

QK_BUILTIN(F_ds_stack_pop) {
    SequenceValue(result, g_DSStacks, argc, args, [](CDS_Stack* stack) { return stack->Pop(); });
}

QK_BUILTIN(F_ds_stack_top) {
    SequenceValue(result, g_DSStacks, argc, args, [](CDS_Stack* stack) { return stack->Top(); });
}

QK_BUILTIN(F_ds_stack_write) { SequenceWrite(result, g_DSStacks, argc, args, DS_WriteStackText); }
QK_BUILTIN(F_ds_stack_read) { SequenceRead(g_DSStacks, argc, args, DS_ArgLegacyFlag(argc, args), DS_ReadStackText); }

// ---- Queues ----

QK_BUILTIN(F_ds_queue_create) { SequenceCreate(result, g_DSQueues); }
QK_BUILTIN(F_ds_queue_destroy) { SequenceDestroy(g_DSQueues, argc, args); }
QK_BUILTIN(F_ds_queue_clear) { SequenceClear(g_DSQueues, argc, args); }
QK_BUILTIN(F_ds_queue_copy) { SequenceCopy(g_DSQueues, argc, args); }
QK_BUILTIN(F_ds_queue_size) { SequenceSize(result, g_DSQueues, argc, args); }
QK_BUILTIN(F_ds_queue_empty) { SequenceEmpty(result, g_DSQueues, argc, args); }

QK_BUILTIN(F_ds_queue_enqueue) {
    if (argc < 2) return;  // no value: silently nothing
    CDS_Queue* queue = DS_ArgContainer(g_DSQueues, args, 0);
    if (queue == nullptr) return;
    for (int32_t i = 1; i < argc; ++i) queue->Enqueue(&args[i]);
}

QK_BUILTIN(F_ds_queue_dequeue) {
    SequenceValue(result, g_DSQueues, argc, args, [](CDS_Queue* queue) { return queue->Dequeue(); });
}

QK_BUILTIN(F_ds_queue_head) {
    SequenceValue(result, g_DSQueues, argc, args, [](CDS_Queue* queue) { return queue->Head(); });
}

QK_BUILTIN(F_ds_queue_tail) {
    SequenceValue(result, g_DSQueues, argc, args, [](CDS_Queue* queue) { return queue->Tail(); });
}

QK_BUILTIN(F_ds_queue_write) { SequenceWrite(result, g_DSQueues, argc, args, DS_WriteQueueText); }
QK_BUILTIN(F_ds_queue_read) { SequenceRead(g_DSQueues, argc, args, DS_ArgLegacyFlag(argc, args), DS_ReadQueueText); }

// ---- Priority queues ----

QK_BUILTIN(F_ds_priority_create) { SequenceCreate(result, g_DSPriorities); }
QK_BUILTIN(F_ds_priority_destroy) { SequenceDestroy(g_DSPriorities, argc, args); }
QK_BUILTIN(F_ds_priority_clear) { SequenceClear(g_DSPriorities, argc, args); }
QK_BUILTIN(F_ds_priority_copy) { SequenceCopy(g_DSPriorities, argc, args); }
QK_BUILTIN(F_ds_priority_size) { SequenceSize(result, g_DSPriorities, argc, args); }
QK_BUILTIN(F_ds_priority_empty) { SequenceEmpty(result, g_DSPriorities, argc, args); }

QK_BUILTIN(F_ds_priority_add) {
    CBuiltinArgs<3> a(argc, args);
    if (CDS_Priority* priority = PriorityArg(a.Values(), 0)) priority->Add(&a[1], &a[2]);
}

QK_BUILTIN(F_ds_priority_change_priority) {
    CBuiltinArgs<3> a(argc, args);
    if (CDS_Priority* priority = PriorityArg(a.Values(), 0)) priority->ChangePriority(&a[1], &a[2]);
}

QK_BUILTIN(F_ds_priority_find_priority) {
    CBuiltinArgs<2> a(argc, args);
    if (CDS_Priority* priority = PriorityArg(a.Values(), 0)) DS_ReturnCopy(result, priority->FindPriority(&a[1]));
}

QK_BUILTIN(F_ds_priority_delete_value) {
    CBuiltinArgs<2> a(argc, args);
    if (CDS_Priority* priority = PriorityArg(a.Values(), 0)) priority->DeleteValue(&a[1]);
}

QK_BUILTIN(F_ds_priority_delete_min) {
    CBuiltinArgs<1> a(argc, args);
    if (CDS_Priority* priority = PriorityArg(a.Values(), 0)) priority->DeleteMin(result);
}

QK_BUILTIN(F_ds_priority_delete_max) {
    CBuiltinArgs<1> a(argc, args);
    if (CDS_Priority* priority = PriorityArg(a.Values(), 0)) priority->DeleteMax(result);
}

QK_BUILTIN(F_ds_priority_find_min) {
    SequenceValue(result, g_DSPriorities, argc, args, [](CDS_Priority* priority) { return priority->FindMin(); });
}

QK_BUILTIN(F_ds_priority_find_max) {
    SequenceValue(result, g_DSPriorities, argc, args, [](CDS_Priority* priority) { return priority->FindMax(); });
}

QK_BUILTIN(F_ds_priority_write) { SequenceWrite(result, g_DSPriorities, argc, args, DS_WritePriorityText); }

QK_BUILTIN(F_ds_priority_read) {
    const bool legacy = argc > 2 && QKGetBool(args, 2);
    SequenceRead(g_DSPriorities, argc, args, legacy, DS_ReadPriorityText);
}
