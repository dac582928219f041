// The path builtins of the resource group. Each finds its path and does nothing, or answers
// the default, when the path is missing.
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Path/Path_Main.h"

namespace {

CPath* ResourcePathArg(const RValue* args) { return Path_Get(QKGetInt32(args, 0)); }

// A number read from the path, or the default when it is missing.
template <typename Read>
void ResourcePathQuery(RValue* result, int32_t argc, RValue* args, double missing, Read read) {
    CBuiltinArgs<1> a(argc, args);
    const CPath* path = ResourcePathArg(a.Values());
    Builtin_ReturnReal(result, path != nullptr ? read(*path, a.Values()) : missing);
}

// A change to the path; nothing when it is missing.
template <int32_t Count, typename Change>
void ResourcePathChange(int32_t argc, RValue* args, Change change) {
    CBuiltinArgs<Count> a(argc, args);
    CPath* path = ResourcePathArg(a.Values());
    if (path != nullptr) change(*path, a.Values());
}

}  // namespace

QK_BUILTIN(F_path_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Path_Exists(QKGetInt32(a.Values(), 0)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_path_get_name) {
    CBuiltinArgs<1> a(argc, args);
    RValue_SetString(result, Path_GetName(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_path_get_length) {
    ResourcePathQuery(result, argc, args, -1, [](const CPath& p, const RValue*) { return p.GetLength(); });
}
QK_BUILTIN(F_path_get_kind) {
    ResourcePathQuery(result, argc, args, -1, [](const CPath& p, const RValue*) { return p.GetKind(); });
}
QK_BUILTIN(F_path_get_closed) {
    ResourcePathQuery(result, argc, args, 0, [](const CPath& p, const RValue*) { return p.IsClosed() ? 1 : 0; });
}
QK_BUILTIN(F_path_get_precision) {
    ResourcePathQuery(result, argc, args, -1, [](const CPath& p, const RValue*) { return p.GetPrecision(); });
}
QK_BUILTIN(F_path_get_number) {
    ResourcePathQuery(result, argc, args, -1, [](const CPath& p, const RValue*) { return p.GetNumber(); });
}
QK_BUILTIN(F_path_get_point_x) {
    ResourcePathQuery(result, argc, args, -1,
                      [](const CPath& p, const RValue* v) { return p.GetPoint(QKGetInt32(v, 1)).x; });
}
QK_BUILTIN(F_path_get_point_y) {
    ResourcePathQuery(result, argc, args, -1,
                      [](const CPath& p, const RValue* v) { return p.GetPoint(QKGetInt32(v, 1)).y; });
}
QK_BUILTIN(F_path_get_point_speed) {
    ResourcePathQuery(result, argc, args, -1,
                      [](const CPath& p, const RValue* v) { return p.GetPoint(QKGetInt32(v, 1)).speed; });
}
QK_BUILTIN(F_path_get_x) {
    ResourcePathQuery(result, argc, args, -1, [](const CPath& p, const RValue* v) { return p.GetX(QKGetFloat(v, 1)); });
}
QK_BUILTIN(F_path_get_y) {
    ResourcePathQuery(result, argc, args, -1, [](const CPath& p, const RValue* v) { return p.GetY(QKGetFloat(v, 1)); });
}
QK_BUILTIN(F_path_get_speed) {
    ResourcePathQuery(result, argc, args, -1,
                      [](const CPath& p, const RValue* v) { return p.GetSpeed(QKGetFloat(v, 1)); });
}

QK_BUILTIN(F_path_set_kind) {
    ResourcePathChange<2>(argc, args, [](CPath& p, const RValue* v) { p.SetKind(QKGetInt32(v, 1)); });
}
QK_BUILTIN(F_path_set_closed) {
    ResourcePathChange<2>(argc, args, [](CPath& p, const RValue* v) { p.SetClosed(QKGetBool(v, 1)); });
}
QK_BUILTIN(F_path_set_precision) {
    ResourcePathChange<2>(argc, args, [](CPath& p, const RValue* v) { p.SetPrecision(QKGetInt32(v, 1)); });
}
QK_BUILTIN(F_path_add_point) {
    ResourcePathChange<4>(argc, args, [](CPath& p, const RValue* v) {
        p.AddPoint(QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3));
    });
}
QK_BUILTIN(F_path_insert_point) {
    ResourcePathChange<5>(argc, args, [](CPath& p, const RValue* v) {
        p.InsertPoint(QKGetInt32(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4));
    });
}
QK_BUILTIN(F_path_change_point) {
    ResourcePathChange<5>(argc, args, [](CPath& p, const RValue* v) {
        p.ChangePoint(QKGetInt32(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4));
    });
}
QK_BUILTIN(F_path_delete_point) {
    ResourcePathChange<2>(argc, args, [](CPath& p, const RValue* v) { p.DeletePoint(QKGetInt32(v, 1)); });
}
QK_BUILTIN(F_path_clear_points) {
    ResourcePathChange<1>(argc, args, [](CPath& p, const RValue*) { p.Clear(); });
}
QK_BUILTIN(F_path_reverse) {
    ResourcePathChange<1>(argc, args, [](CPath& p, const RValue*) { p.Reverse(); });
}
QK_BUILTIN(F_path_mirror) {
    ResourcePathChange<1>(argc, args, [](CPath& p, const RValue*) { p.Mirror(); });
}
QK_BUILTIN(F_path_flip) {
    ResourcePathChange<1>(argc, args, [](CPath& p, const RValue*) { p.Flip(); });
}
QK_BUILTIN(F_path_rotate) {
    ResourcePathChange<2>(argc, args, [](CPath& p, const RValue* v) { p.Rotate(QKGetFloat(v, 1)); });
}
QK_BUILTIN(F_path_rescale) {
    ResourcePathChange<3>(argc, args, [](CPath& p, const RValue* v) { p.Rescale(QKGetFloat(v, 1), QKGetFloat(v, 2)); });
}
QK_BUILTIN(F_path_shift) {
    ResourcePathChange<3>(argc, args, [](CPath& p, const RValue* v) { p.Shift(QKGetFloat(v, 1), QKGetFloat(v, 2)); });
}

QK_BUILTIN(F_path_add) { Builtin_ReturnReal(result, Path_Add()); }

QK_BUILTIN(F_path_duplicate) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    Builtin_ReturnReal(result, 0.0);
    if (!Path_Exists(index)) {
        Code_Error("Trying to duplicate non-existing path.");
        return;
    }
    Builtin_ReturnReal(result, Path_Duplicate(index));
}

QK_BUILTIN(F_path_assign) {
    CBuiltinArgs<2> a(argc, args);
    if (!Path_Assign(QKGetInt32(a.Values(), 0), QKGetInt32(a.Values(), 1))) Code_Error("Error assigning a path.");
}

QK_BUILTIN(F_path_append) {
    CBuiltinArgs<2> a(argc, args);
    CPath* path = Path_Get(QKGetInt32(a.Values(), 0));
    if (path == nullptr) {
        Code_Error("Appending to non-existing path.");
        return;
    }
    const CPath* added = Path_Get(QKGetInt32(a.Values(), 1));
    if (added == nullptr) {
        Code_Error("Appending a non-existing path.");
        return;
    }
    path->Append(*added);
}

QK_BUILTIN(F_path_delete) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    Builtin_ReturnReal(result, 0.0);
    if (!Path_Exists(index)) {
        Code_Error("Trying to delete non-existing path.");
        return;
    }
    Builtin_ReturnReal(result, Path_Delete(index) ? 1.0 : 0.0);
}
