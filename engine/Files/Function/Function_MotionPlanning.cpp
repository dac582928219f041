// The motion-planning builtins: the linear and potential planners for self and the grids.
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Motion/Motion_Planner.h"
#include "Files/Object/Object_Iterator.h"
#include "Files/Path/Path_Main.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Platform/CInstance.h"

namespace {

// The path argument of a planner: a path that does not exist raises the error.
CPath* PlanningPathArgument(const RValue* args, int32_t index) {
    const int32_t path = QKGetInt32(args, index);
    if (!Path_Exists(path)) {
        Code_Error("Trying to assign to a non-existing path.");
        return nullptr;
    }
    return Path_Get(path);
}

void PlanningReturn(RValue* result, bool value) { Builtin_ReturnReal(result, value ? 1 : 0); }

// (x, y, stepsize, checkall or obj) of the step planners.
void PlanningStep(RValue* result, CInstance* self, int32_t argc, RValue* args, bool withObject,
                  bool (*plan)(CInstance*, float, float, float, int32_t, int32_t)) {
    CBuiltinArgs<4> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const float step = QKGetFloat(a.Values(), 2);
    const int32_t object = withObject ? QKGetInt32(a.Values(), 3) : TARGET_ALL;
    const int32_t checkAll = withObject ? 1 : (QKGetBool(a.Values(), 3) ? 1 : 0);
    if (!Self_IsInstance(self)) return;
    PlanningReturn(result, plan(self, x, y, step, object, checkAll));
}

// (path, xgoal, ygoal, stepsize, checkall or obj) of the linear path planner.
void PlanningLinearPath(RValue* result, CInstance* self, int32_t argc, RValue* args,
                        bool withObject) {
    CBuiltinArgs<5> a(argc, args);
    CPath* path = PlanningPathArgument(a.Values(), 0);
    if (path == nullptr) return;
    const float x = QKGetFloat(a.Values(), 1);
    const float y = QKGetFloat(a.Values(), 2);
    const float step = QKGetFloat(a.Values(), 3);
    const int32_t object = withObject ? QKGetInt32(a.Values(), 4) : TARGET_ALL;
    const int32_t checkAll = withObject ? 1 : (QKGetBool(a.Values(), 4) ? 1 : 0);
    if (!Self_IsInstance(self)) return;
    PlanningReturn(result, MP_LinearPath(self, path, x, y, step, object, checkAll));
}

// (path, xgoal, ygoal, stepsize, factor, checkall or obj) of the potential path planner.
void PlanningPotentialPath(RValue* result, CInstance* self, int32_t argc, RValue* args,
                           bool withObject) {
    CBuiltinArgs<6> a(argc, args);
    CPath* path = PlanningPathArgument(a.Values(), 0);
    if (path == nullptr) return;
    const float x = QKGetFloat(a.Values(), 1);
    const float y = QKGetFloat(a.Values(), 2);
    const float step = QKGetFloat(a.Values(), 3);
    const float factor = QKGetFloat(a.Values(), 4);
    const int32_t object = withObject ? QKGetInt32(a.Values(), 5) : TARGET_ALL;
    const int32_t checkAll = withObject ? 1 : (QKGetBool(a.Values(), 5) ? 1 : 0);
    if (!Self_IsInstance(self)) return;
    PlanningReturn(result, MP_PotentialPath(self, path, x, y, step, factor, object, checkAll));
}

// (id, h, v) of the cell builtins.
void PlanningCell(int32_t argc, RValue* args, void (*change)(int32_t, int32_t, int32_t)) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    const int32_t h = QKGetInt32(a.Values(), 1);
    change(id, h, QKGetInt32(a.Values(), 2));
}

// (id, x1, y1, x2, y2) of the rectangle builtins.
void PlanningRectangle(int32_t argc, RValue* args,
                       void (*change)(int32_t, int32_t, int32_t, int32_t, int32_t)) {
    CBuiltinArgs<5> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    const int32_t x1 = QKGetInt32(a.Values(), 1);
    const int32_t y1 = QKGetInt32(a.Values(), 2);
    const int32_t x2 = QKGetInt32(a.Values(), 3);
    change(id, x1, y1, x2, QKGetInt32(a.Values(), 4));
}

}  // namespace

QK_BUILTIN(F_mp_linear_step) { PlanningStep(result, self, argc, args, false, MP_LinearStep); }
QK_BUILTIN(F_mp_linear_step_object) {
    PlanningStep(result, self, argc, args, true, MP_LinearStep);
}
QK_BUILTIN(F_mp_linear_path) { PlanningLinearPath(result, self, argc, args, false); }
QK_BUILTIN(F_mp_linear_path_object) { PlanningLinearPath(result, self, argc, args, true); }

QK_BUILTIN(F_mp_potential_settings) {
    CBuiltinArgs<4> a(argc, args);
    const float maxRotation = QKGetFloat(a.Values(), 0);
    const float rotationStep = QKGetFloat(a.Values(), 1);
    const float ahead = QKGetFloat(a.Values(), 2);
    MP_PotentialSettings(maxRotation, rotationStep, ahead, QKGetBool(a.Values(), 3));
}

QK_BUILTIN(F_mp_potential_step) {
    PlanningStep(result, self, argc, args, false, MP_PotentialStep);
}
QK_BUILTIN(F_mp_potential_step_object) {
    PlanningStep(result, self, argc, args, true, MP_PotentialStep);
}
QK_BUILTIN(F_mp_potential_path) { PlanningPotentialPath(result, self, argc, args, false); }
QK_BUILTIN(F_mp_potential_path_object) { PlanningPotentialPath(result, self, argc, args, true); }

QK_BUILTIN(F_mp_grid_create) {
    CBuiltinArgs<6> a(argc, args);
    int32_t values[6];
    for (int32_t i = 0; i < 6; ++i) values[i] = QKGetInt32(a.Values(), i);
    Builtin_ReturnReal(result, MPGrid_Create(values[0], values[1], values[2], values[3],
                                             values[4], values[5]));
}

QK_BUILTIN(F_mp_grid_destroy) {
    CBuiltinArgs<1> a(argc, args);
    MPGrid_Destroy(QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_mp_grid_clear_all) {
    CBuiltinArgs<1> a(argc, args);
    MPGrid_ClearAll(QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_mp_grid_clear_cell) { PlanningCell(argc, args, MPGrid_ClearCell); }
QK_BUILTIN(F_mp_grid_add_cell) { PlanningCell(argc, args, MPGrid_AddCell); }

QK_BUILTIN(F_mp_grid_get_cell) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    const int32_t h = QKGetInt32(a.Values(), 1);
    Builtin_ReturnReal(result, MPGrid_GetCell(id, h, QKGetInt32(a.Values(), 2)));
}

QK_BUILTIN(F_mp_grid_clear_rectangle) { PlanningRectangle(argc, args, MPGrid_ClearRectangle); }
QK_BUILTIN(F_mp_grid_add_rectangle) { PlanningRectangle(argc, args, MPGrid_AddRectangle); }

QK_BUILTIN(F_mp_grid_add_instances) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    const int32_t target = QKGetInt32(a.Values(), 1);
    const bool precise = QKGetBool(a.Values(), 2);
    InstanceIterator iterator;
    iterator.Init(target, self, other);
    for (CInstance* instance = iterator.Current(); instance != nullptr;
         iterator.Advance(), instance = iterator.Current()) {
        if (Self_IsInstance(instance) && Instance_IsLive(instance)) {
            MPGrid_AddInstance(id, instance, precise);
        }
    }
}

QK_BUILTIN(F_mp_grid_path) {
    CBuiltinArgs<7> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    CPath* path = PlanningPathArgument(a.Values(), 1);
    if (path == nullptr) return;
    int32_t points[4];
    for (int32_t i = 0; i < 4; ++i) points[i] = QKGetInt32(a.Values(), 2 + i);
    const bool diagonal = QKGetBool(a.Values(), 6);
    PlanningReturn(result,
                   MPGrid_Path(id, path, points[0], points[1], points[2], points[3], diagonal));
}

QK_BUILTIN(F_mp_grid_draw) {
    CBuiltinArgs<1> a(argc, args);
    MPGrid_Draw(QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_mp_grid_to_ds_grid) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    MPGrid_ToDsGrid(id, QKGetInt32(a.Values(), 1));
}
