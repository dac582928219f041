// The motion, distance, path and geometry builtins: readers of their arguments over the moves
// of self and the geometry tests.
#include "Files/Function/Function_Motion.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Motion/Motion_Geometry.h"
#include "Files/Motion/Motion_Move.h"
#include "Platform/CInstance.h"

namespace {

// (direction, maxdist) of the contact and outside moves.
void MotionDirectedMove(CInstance* self, int32_t argc, RValue* args, bool all,
                        void (*move)(CInstance*, float, float, bool)) {
    CBuiltinArgs<2> a(argc, args);
    const float direction = QKGetFloat(a.Values(), 0);
    move(self, direction, QKGetFloat(a.Values(), 1), all);
}

void MotionBounce(CInstance* self, int32_t argc, RValue* args, bool all) {
    CBuiltinArgs<1> a(argc, args);
    Move_Bounce(self, QKGetBool(a.Values(), 0), all);
}

template <int32_t N>
GeometryPoint MotionPointAt(const CBuiltinArgs<N>& a, int32_t index) {
    const float x = QKGetFloat(a.Values(), index);
    return {x, QKGetFloat(a.Values(), index + 1)};
}

}  // namespace

QK_BUILTIN(F_move_random) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t hsnap = QKGetInt32(a.Values(), 0);
    Move_Random(self, hsnap, QKGetInt32(a.Values(), 1));
}

QK_BUILTIN(F_place_snapped) {
    CBuiltinArgs<2> a(argc, args);
    const double hsnap = QKGetReal(a.Values(), 0);
    const double vsnap = QKGetReal(a.Values(), 1);
    const bool snapped = Self_IsInstance(self) && Move_IsSnapped(self, hsnap, vsnap);
    Builtin_ReturnReal(result, snapped ? 1 : 0);
}

QK_BUILTIN(F_move_snap) {
    CBuiltinArgs<2> a(argc, args);
    const float hsnap = QKGetFloat(a.Values(), 0);
    Move_Snap(self, hsnap, QKGetFloat(a.Values(), 1));
}

QK_BUILTIN(F_move_towards_point) {
    CBuiltinArgs<3> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    Move_TowardsPoint(self, x, y, QKGetFloat(a.Values(), 2));
}

QK_BUILTIN(F_move_contact_solid) { MotionDirectedMove(self, argc, args, false, Move_Contact); }
QK_BUILTIN(F_move_contact_all) { MotionDirectedMove(self, argc, args, true, Move_Contact); }
QK_BUILTIN(F_move_outside_solid) { MotionDirectedMove(self, argc, args, false, Move_Outside); }
QK_BUILTIN(F_move_outside_all) { MotionDirectedMove(self, argc, args, true, Move_Outside); }
QK_BUILTIN(F_move_bounce_solid) { MotionBounce(self, argc, args, false); }
QK_BUILTIN(F_move_bounce_all) { MotionBounce(self, argc, args, true); }

QK_BUILTIN(F_move_wrap) {
    CBuiltinArgs<3> a(argc, args);
    const bool horizontal = QKGetBool(a.Values(), 0);
    const bool vertical = QKGetBool(a.Values(), 1);
    Move_Wrap(self, horizontal, vertical, QKGetFloat(a.Values(), 2));
}

QK_BUILTIN(F_motion_set) {
    CBuiltinArgs<2> a(argc, args);
    const float direction = QKGetFloat(a.Values(), 0);
    Motion_SetDirect(self, direction, QKGetFloat(a.Values(), 1));
}

QK_BUILTIN(F_motion_add) {
    CBuiltinArgs<2> a(argc, args);
    const float direction = QKGetFloat(a.Values(), 0);
    const float speed = QKGetFloat(a.Values(), 1);
    if (Self_IsInstance(self)) self->AddMotion(direction, speed);
}

QK_BUILTIN(F_distance_to_point) {
    CBuiltinArgs<2> a(argc, args);
    const double x = QKGetReal(a.Values(), 0);
    const double y = QKGetReal(a.Values(), 1);
    if (!Self_IsInstance(self)) return;
    Builtin_ReturnReal(result, Instance_PointDistance(self, x, y));
}

QK_BUILTIN(F_distance_to_object) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Instance_TargetDistance(self, other, QKGetInt32(a.Values(), 0)));
}

// (path, speed, endaction, absolute)
QK_BUILTIN(F_path_start) {
    CBuiltinArgs<4> a(argc, args);
    const int32_t path = QKGetInt32(a.Values(), 0);
    const float speed = QKGetFloat(a.Values(), 1);
    const int32_t endAction = QKGetInt32(a.Values(), 2);
    const bool absolute = QKGetBool(a.Values(), 3);
    if (Self_IsInstance(self)) self->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

QK_BUILTIN(F_path_end) {
    if (Self_IsInstance(self)) self->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

QK_BUILTIN(F_point_in_rectangle) {
    CBuiltinArgs<6> a(argc, args);
    const GeometryPoint p = MotionPointAt(a, 0);
    const GeometryPoint c1 = MotionPointAt(a, 2);
    const GeometryPoint c2 = MotionPointAt(a, 4);
    Builtin_ReturnReal(result, Geometry_PointInRectangle(p, c1.x, c1.y, c2.x, c2.y) ? 1 : 0);
}

QK_BUILTIN(F_point_in_triangle) {
    CBuiltinArgs<8> a(argc, args);
    const bool inside = Geometry_PointInTriangle(MotionPointAt(a, 0), MotionPointAt(a, 2),
                                                 MotionPointAt(a, 4), MotionPointAt(a, 6));
    Builtin_ReturnReal(result, inside ? 1 : 0);
}

QK_BUILTIN(F_point_in_circle) {
    CBuiltinArgs<5> a(argc, args);
    const GeometryPoint p = MotionPointAt(a, 0);
    const GeometryPoint centre = MotionPointAt(a, 2);
    Builtin_ReturnReal(result,
                       Geometry_PointInCircle(p, centre, QKGetFloat(a.Values(), 4)) ? 1 : 0);
}

QK_BUILTIN(F_rectangle_in_rectangle) {
    CBuiltinArgs<8> a(argc, args);
    const GeometryPoint s1 = MotionPointAt(a, 0);
    const GeometryPoint s2 = MotionPointAt(a, 2);
    const GeometryPoint d1 = MotionPointAt(a, 4);
    const GeometryPoint d2 = MotionPointAt(a, 6);
    Builtin_ReturnReal(result, Geometry_RectangleInRectangle(s1.x, s1.y, s2.x, s2.y, d1.x, d1.y,
                                                             d2.x, d2.y));
}

QK_BUILTIN(F_rectangle_in_circle) {
    CBuiltinArgs<7> a(argc, args);
    const GeometryPoint s1 = MotionPointAt(a, 0);
    const GeometryPoint s2 = MotionPointAt(a, 2);
    const GeometryPoint centre = MotionPointAt(a, 4);
    Builtin_ReturnReal(result, Geometry_RectangleInCircle(s1.x, s1.y, s2.x, s2.y, centre,
                                                          QKGetFloat(a.Values(), 6)));
}

QK_BUILTIN(F_rectangle_in_triangle) {
    CBuiltinArgs<10> a(argc, args);
    const GeometryPoint s1 = MotionPointAt(a, 0);
    const GeometryPoint s2 = MotionPointAt(a, 2);
    Builtin_ReturnReal(result,
                       Geometry_RectangleInTriangle(s1.x, s1.y, s2.x, s2.y, MotionPointAt(a, 4),
                                                    MotionPointAt(a, 6), MotionPointAt(a, 8)));
}
