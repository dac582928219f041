// The collision builtins.
#include "Files/Function/Function_Collision.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Run/Run_Collision.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Platform/CInstance.h"

namespace {

void CollisionReturnInstance(RValue* result, const CInstance* instance) {
    Builtin_ReturnReal(result, instance != nullptr ? instance->m_id : TARGET_NOONE);
}

// The arguments of the rectangle-shaped builtins: (x1, y1, x2, y2, obj, prec, notme).
struct CollisionShapeArgs {
    float x1, y1, x2, y2;
    int32_t target;
    bool precise;
    bool notMe;
};

CollisionShapeArgs CollisionReadShapeArgs(const RValue* args) {
    CollisionShapeArgs shape{};
    shape.x1 = QKGetFloat(args, 0);
    shape.y1 = QKGetFloat(args, 1);
    shape.x2 = QKGetFloat(args, 2);
    shape.y2 = QKGetFloat(args, 3);
    shape.target = QKGetInt32(args, 4);
    shape.precise = QKGetBool(args, 5);
    shape.notMe = QKGetBool(args, 6);
    return shape;
}

// The arguments of the point builtins: (x, y, obj, prec, notme).
struct CollisionPointArgs {
    float x, y;
    int32_t target;
    bool precise;
    bool notMe;
};

CollisionPointArgs CollisionReadPointArgs(const RValue* args) {
    return {QKGetFloat(args, 0), QKGetFloat(args, 1), QKGetInt32(args, 2), QKGetBool(args, 3),
            QKGetBool(args, 4)};
}

// The arguments of the circle builtins, (x, y, r, obj, prec, notme): the centre and the circle's
// square as a rectangle-shaped query's arguments.
struct CollisionCircleArgs {
    float x, y;
    CollisionShapeArgs square;
};

CollisionCircleArgs CollisionReadCircleArgs(const RValue* args) {
    const float x = QKGetFloat(args, 0);
    const float y = QKGetFloat(args, 1);
    const float r = QKGetFloat(args, 2);
    const int32_t target = QKGetInt32(args, 3);
    const bool precise = QKGetBool(args, 4);
    const bool notMe = QKGetBool(args, 5);
    return {x, y, {x - r, y - r, x + r, y + r, target, precise, notMe}};
}

// The shape queries share one signature; a circle is the ellipse of its square.
using CollisionShapeQuery = CInstance* (*)(CInstance* self, float x1, float y1, float x2, float y2,
                                           int32_t target, bool precise, bool notMe,
                                           CollisionList* list);

CInstance* CollisionRunShape(CollisionShapeQuery query, CInstance* self,
                             const CollisionShapeArgs& shape, CollisionList* list) {
    return query(self, shape.x1, shape.y1, shape.x2, shape.y2, shape.target, shape.precise,
                 shape.notMe, list);
}

// The tail of every list builtin: the ds_list handle at `at`, then the ordered flag. The query
// fills a temporary list; the ids found are appended to the ds_list, nearest to the reference
// point first when ordered, and the result is their number. An invalid handle raises "Data
// structure with index does not exist." before the query runs and leaves the result untouched.
template <typename Query>
void CollisionListBuiltin(RValue* result, const RValue* args, int32_t at, float refX,
                          float refY, Query query) {
    const int32_t handle = QKGetInt32(args, at);
    const bool ordered = QKGetBool(args, at + 1);
    CDS_List* list = DS_ListGetOrError(handle);
    if (list == nullptr) return;
    CollisionList found;
    query(&found);
    const auto append = [list](double id) {
        RValue value{};
        RValue_SetReal(&value, id);
        list->Add(&value);
    };
    Builtin_ReturnReal(result, Collision_ListResults(found, append, refX, refY, ordered));
}

// The list form of a rectangle-shaped query, ordered from its rectangle's centre.
void CollisionCentredListBuiltin(RValue* result, CInstance* self, int32_t argc, RValue* args,
                                 CollisionShapeQuery query) {
    CBuiltinArgs<9> a(argc, args);
    const CollisionShapeArgs shape = CollisionReadShapeArgs(a.Values());
    CollisionListBuiltin(result, a.Values(), 7, (shape.x1 + shape.x2) / 2,
                         (shape.y1 + shape.y2) / 2, [&](CollisionList* found) {
                             CollisionRunShape(query, self, shape, found);
                         });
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
    const CollisionPointArgs p = CollisionReadPointArgs(a.Values());
    CollisionReturnInstance(
        result, Collision_PointQuery(self, p.x, p.y, p.target, p.precise, p.notMe, nullptr));
}

QK_BUILTIN(F_collision_rectangle) {
    CBuiltinArgs<7> a(argc, args);
    CollisionReturnInstance(result, CollisionRunShape(Collision_RectangleQuery, self,
                                                      CollisionReadShapeArgs(a.Values()), nullptr));
}

QK_BUILTIN(F_collision_circle) {
    CBuiltinArgs<6> a(argc, args);
    const CollisionCircleArgs circle = CollisionReadCircleArgs(a.Values());
    CollisionReturnInstance(result,
                            CollisionRunShape(Collision_EllipseQuery, self, circle.square, nullptr));
}

QK_BUILTIN(F_collision_ellipse) {
    CBuiltinArgs<7> a(argc, args);
    CollisionReturnInstance(result, CollisionRunShape(Collision_EllipseQuery, self,
                                                      CollisionReadShapeArgs(a.Values()), nullptr));
}

QK_BUILTIN(F_collision_line) {
    CBuiltinArgs<7> a(argc, args);
    CollisionReturnInstance(result, CollisionRunShape(Collision_LineQuery, self,
                                                      CollisionReadShapeArgs(a.Values()), nullptr));
}

QK_BUILTIN(F_collision_point_list) {
    CBuiltinArgs<7> a(argc, args);
    const CollisionPointArgs p = CollisionReadPointArgs(a.Values());
    CollisionListBuiltin(result, a.Values(), 5, p.x, p.y, [&](CollisionList* found) {
        Collision_PointQuery(self, p.x, p.y, p.target, p.precise, p.notMe, found);
    });
}

QK_BUILTIN(F_collision_rectangle_list) {
    CollisionCentredListBuiltin(result, self, argc, args, Collision_RectangleQuery);
}

QK_BUILTIN(F_collision_circle_list) {
    CBuiltinArgs<8> a(argc, args);
    const CollisionCircleArgs circle = CollisionReadCircleArgs(a.Values());
    CollisionListBuiltin(result, a.Values(), 6, circle.x, circle.y, [&](CollisionList* found) {
        CollisionRunShape(Collision_EllipseQuery, self, circle.square, found);
    });
}

QK_BUILTIN(F_collision_ellipse_list) {
    CollisionCentredListBuiltin(result, self, argc, args, Collision_EllipseQuery);
}

// Ordered from the segment's first end.
QK_BUILTIN(F_collision_line_list) {
    CBuiltinArgs<9> a(argc, args);
    const CollisionShapeArgs shape = CollisionReadShapeArgs(a.Values());
    CollisionListBuiltin(result, a.Values(), 7, shape.x1, shape.y1, [&](CollisionList* found) {
        CollisionRunShape(Collision_LineQuery, self, shape, found);
    });
}

QK_BUILTIN(F_instance_position) {
    CBuiltinArgs<3> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    CollisionReturnInstance(result,
                            Instance_PositionQuery(x, y, QKGetInt32(a.Values(), 2), nullptr));
}

QK_BUILTIN(F_instance_position_list) {
    CBuiltinArgs<5> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t target = QKGetInt32(a.Values(), 2);
    CollisionListBuiltin(result, a.Values(), 3, x, y, [&](CollisionList* found) {
        Instance_PositionQuery(x, y, target, found);
    });
}

QK_BUILTIN(F_instance_place) {
    CBuiltinArgs<3> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    CollisionReturnInstance(result,
                            Instance_PlaceQuery(self, x, y, QKGetInt32(a.Values(), 2), nullptr));
}

QK_BUILTIN(F_instance_place_list) {
    CBuiltinArgs<5> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t target = QKGetInt32(a.Values(), 2);
    CollisionListBuiltin(result, a.Values(), 3, x, y, [&](CollisionList* found) {
        Instance_PlaceQuery(self, x, y, target, found);
    });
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
