// The collision builtins.
#include "Files/Function/Function_Collision.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Run/Run_Collision.h"
#include "Platform/CInstance.h"

namespace {

void CollisionReturnInstance(RValue* result, const CInstance* instance) {
    Builtin_ReturnReal(result, instance != nullptr ? instance->m_id : TARGET_NOONE);
}

// The query of the rectangle-shaped builtins: (x1, y1, x2, y2, obj, prec, notme).
template <typename Query>
void CollisionRectangleBuiltin(RValue* result, CInstance* self, int32_t argc, RValue* args,
                               Query query) {
    CBuiltinArgs<7> a(argc, args);
    const float x1 = QKGetFloat(a.Values(), 0);
    const float y1 = QKGetFloat(a.Values(), 1);
    const float x2 = QKGetFloat(a.Values(), 2);
    const float y2 = QKGetFloat(a.Values(), 3);
    const int32_t target = QKGetInt32(a.Values(), 4);
    const bool precise = QKGetBool(a.Values(), 5);
    const bool notMe = QKGetBool(a.Values(), 6);
    CollisionReturnInstance(result, query(self, x1, y1, x2, y2, target, precise, notMe, nullptr));
}

// -1 and -2 name self and other by their ids.
int32_t CollisionResolveSelfOther(int32_t target, CInstance* self, CInstance* other) {
    if (target == TARGET_SELF && Self_IsInstance(self)) return self->m_id;
    if (target == TARGET_OTHER && Self_IsInstance(other)) return other->m_id;
    return target;
}

}  // namespace

QK_BUILTIN(F_collision_point) {
    CBuiltinArgs<5> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t target = QKGetInt32(a.Values(), 2);
    const bool precise = QKGetBool(a.Values(), 3);
    const bool notMe = QKGetBool(a.Values(), 4);
    CollisionReturnInstance(result,
                            Collision_PointQuery(self, x, y, target, precise, notMe, nullptr));
}

QK_BUILTIN(F_collision_rectangle) {
    CollisionRectangleBuiltin(result, self, argc, args, Collision_RectangleQuery);
}

QK_BUILTIN(F_collision_circle) {
    CBuiltinArgs<6> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const float r = QKGetFloat(a.Values(), 2);
    const int32_t target = QKGetInt32(a.Values(), 3);
    const bool precise = QKGetBool(a.Values(), 4);
    const bool notMe = QKGetBool(a.Values(), 5);
    CollisionReturnInstance(result, Collision_EllipseQuery(self, x - r, y - r, x + r, y + r,
                                                           target, precise, notMe, nullptr));
}

QK_BUILTIN(F_collision_ellipse) {
    CollisionRectangleBuiltin(result, self, argc, args, Collision_EllipseQuery);
}

QK_BUILTIN(F_collision_line) {
    CollisionRectangleBuiltin(result, self, argc, args, Collision_LineQuery);
}

QK_BUILTIN(F_instance_position) {
    CBuiltinArgs<3> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    CollisionReturnInstance(result,
                            Instance_PositionQuery(x, y, QKGetInt32(a.Values(), 2), nullptr));
}

QK_BUILTIN(F_instance_place) {
    CBuiltinArgs<3> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    CollisionReturnInstance(result,
                            Instance_PlaceQuery(self, x, y, QKGetInt32(a.Values(), 2), nullptr));
}

QK_BUILTIN(F_place_meeting) {
    CBuiltinArgs<3> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t target = QKGetInt32(a.Values(), 2);
    if (target == TARGET_NOONE) {
        Builtin_ReturnReal(result, 0);
        return;
    }
    const int32_t resolved = CollisionResolveSelfOther(target, self, other);
    Builtin_ReturnReal(result, Place_Meeting(self, resolved, x, y) ? 1 : 0);
}

QK_BUILTIN(F_place_free) {
    CBuiltinArgs<2> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    Builtin_ReturnReal(result, Place_Free(self, x, QKGetFloat(a.Values(), 1)) ? 1 : 0);
}

// (x, y, [obj]): all instances when obj is missing.
QK_BUILTIN(F_place_empty) {
    CBuiltinArgs<2> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t target = argc > 2 ? QKGetInt32(args, 2) : TARGET_ALL;
    Builtin_ReturnReal(result, Place_Empty(self, x, y, target) ? 1 : 0);
}

QK_BUILTIN(F_position_empty) {
    CBuiltinArgs<2> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    Builtin_ReturnReal(result, Position_Empty(x, QKGetFloat(a.Values(), 1)) ? 1 : 0);
}

QK_BUILTIN(F_position_meeting) {
    CBuiltinArgs<3> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t target = CollisionResolveSelfOther(QKGetInt32(a.Values(), 2), self, other);
    Builtin_ReturnBool(result, Position_Meeting(x, y, target));
}
