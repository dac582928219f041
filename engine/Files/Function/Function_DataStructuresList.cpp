// The ds_list builtins.
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_DataStructuresArgs.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Text.h"

namespace {

CDS_List* ListArg(const RValue* args, int32_t i) { return DS_ArgContainer(g_DSLists, args, i); }

// The bit of the entry at the position, as a bool; undefined outside the list.
void ListEntryMark(RValue* result, int32_t argc, RValue* args, uint32_t mark) {
    CBuiltinArgs<2> a(argc, args);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list == nullptr) return;
    if (RValue* entry = list->Get(QKGetInt32(a.Values(), 1))) DS_ReturnBool(result, (entry->kind & mark) != 0);
}

// Sets the mark on the entry at the position; the result is the entry without marks, or -1.
void ListMarkEntry(RValue* result, int32_t argc, RValue* args, uint32_t mark) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, -1.0);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list == nullptr) return;
    RValue* entry = list->Get(QKGetInt32(a.Values(), 1));
    if (entry == nullptr) return;
    entry->kind |= mark;
    DS_CopyOut(result, entry);
}

}  // namespace

QK_BUILTIN(F_ds_list_create) { Builtin_ReturnReal(result, DS_ListCreateDirect()); }

QK_BUILTIN(F_ds_list_destroy) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    if (!g_DSLists.InRange(index)) {
        DS_RaiseNoSuchStructure();
        return;
    }
    DS_DestroyListAt(index);
}

QK_BUILTIN(F_ds_list_clear) {
    CBuiltinArgs<1> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) list->Clear();
}

QK_BUILTIN(F_ds_list_copy) {
    CBuiltinArgs<2> a(argc, args);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list == nullptr) return;
    if (CDS_List* source = ListArg(a.Values(), 1)) list->Assign(source);
}

QK_BUILTIN(F_ds_list_size) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, 0.0);
    if (CDS_List* list = ListArg(a.Values(), 0)) Builtin_ReturnReal(result, list->Size());
}

QK_BUILTIN(F_ds_list_empty) {
    CBuiltinArgs<1> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) Builtin_ReturnReal(result, list->Empty() ? 1.0 : 0.0);
}

QK_BUILTIN(F_ds_list_add) {
    CBuiltinArgs<1> a(argc, args);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list == nullptr) return;
    if (argc < 2) {
        DS_RaiseNoSuchStructure();
        return;
    }
    for (int32_t i = 1; i < argc; ++i) list->Add(&args[i]);
}

QK_BUILTIN(F_ds_list_insert) {
    CBuiltinArgs<3> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) list->Insert(QKGetInt32(a.Values(), 1), &a[2]);
}

QK_BUILTIN(F_ds_list_replace) {
    CBuiltinArgs<3> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) list->Replace(QKGetInt32(a.Values(), 1), &a[2]);
}

QK_BUILTIN(F_ds_list_delete) {
    CBuiltinArgs<2> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) list->Delete(QKGetInt32(a.Values(), 1));
}

QK_BUILTIN(F_ds_list_find_index) {
    CBuiltinArgs<2> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) Builtin_ReturnReal(result, list->FindIndex(&a[1]));
}

QK_BUILTIN(F_ds_list_find_value) {
    CBuiltinArgs<2> a(argc, args);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list != nullptr) DS_ReturnCopy(result, list->Get(QKGetInt32(a.Values(), 1)));
}

QK_BUILTIN(F_ds_list_is_map) { ListEntryMark(result, argc, args, DS_MARK_MAP); }
QK_BUILTIN(F_ds_list_is_list) { ListEntryMark(result, argc, args, DS_MARK_LIST); }
QK_BUILTIN(F_ds_list_mark_as_list) { ListMarkEntry(result, argc, args, DS_MARK_LIST); }
QK_BUILTIN(F_ds_list_mark_as_map) { ListMarkEntry(result, argc, args, DS_MARK_MAP); }

QK_BUILTIN(F_ds_list_sort) {
    CBuiltinArgs<2> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) list->Sort(QKGetBool(a.Values(), 1));
}

QK_BUILTIN(F_ds_list_shuffle) {
    CBuiltinArgs<1> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) list->Shuffle();
}

QK_BUILTIN(F_ds_list_write) {
    CBuiltinArgs<1> a(argc, args);
    if (CDS_List* list = ListArg(a.Values(), 0)) DS_ReturnText(result, DS_WriteListText(list));
}

QK_BUILTIN(F_ds_list_read) {
    CBuiltinArgs<2> a(argc, args);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list == nullptr) return;
    const char* text = QKGetString(a.Values(), 1);
    if (text == nullptr) return;
    DS_ReadListText(list, text, DS_ArgLegacyFlag(argc, args));
}

QK_BUILTIN(F_ds_list_set) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t handle = QKGetInt32(a.Values(), 0);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list == nullptr) return;
    const int32_t position = QKGetInt32(a.Values(), 1);
    if (position < 0) {
        Console_Debug().Output("LIST %d index is negative (%d)\n", handle, position);
        return;
    }
    list->Set(position, &a[2]);
}

QK_BUILTIN(F_ds_list_set_post) {
    CBuiltinArgs<3> a(argc, args);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list == nullptr) return;
    list->Set(QKGetInt32(a.Values(), 1), &a[2], result);
    result->kind &= RVALUE_KIND_MASK;
}

QK_BUILTIN(F_ds_list_set_pre) {
    CBuiltinArgs<3> a(argc, args);
    CDS_List* list = ListArg(a.Values(), 0);
    if (list == nullptr) return;
    list->Set(QKGetInt32(a.Values(), 1), &a[2]);
    RValue_CopyAssign(result, &a[2]);
}
