#include "Files/Function/Function_Skeleton.h"

#include <string>
#include <vector>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures.h"
#include "Platform/CInstance.h"

namespace {

CSkeletonInstance* SkeletonBuiltin_State(CInstance* self) {
    return self != nullptr ? self->GetSkeletonState() : nullptr;
}

// A skeletal sprite with a usable skeleton, or null.
CSkeletonSprite* SkeletonBuiltin_Sprite(int32_t index) {
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr || !sprite->IsSkeleton() || sprite->m_skeleton == nullptr || !sprite->m_skeleton->IsValid())
        return nullptr;
    return sprite->m_skeleton;
}

void SkeletonBuiltin_ReturnString(RValue* result, const char* text) { RValue_SetString(result, text); }

// The list builtins: the sprite must be a skeleton and the list must exist.
template <void (CSkeletonSprite::*List)(int32_t) const>
void SkeletonBuiltin_List(RValue* result, int32_t argc, RValue* args, const char* notSkeleton, double success) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<2> a(argc, args);
    CSkeletonSprite* sprite = SkeletonBuiltin_Sprite(QKGetInt32(a.Values(), 0));
    if (sprite == nullptr) {
        Code_Error("%s", notSkeleton);
        return;
    }
    const int32_t list = QKGetInt32(a.Values(), 1);
    if (DS_ListGetOrError(list) == nullptr) return;
    (sprite->*List)(list);
    if (success != -1) Builtin_ReturnReal(result, success);
}

QK_BUILTIN(F_skeleton_animation_set) {
    Builtin_ReturnReal(result, 0);
    CBuiltinArgs<1> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    if (!state->SetAnimation(QKGetString(a.Values(), 0))) {
        self->SetImageIndex(0.0f);
        state->SetTrackFrame(0, 0);
    }
    Builtin_ReturnReal(result, 1);
}
QK_BUILTIN(F_skeleton_animation_set_ext) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<2> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    const int32_t track = QKGetInt32(a.Values(), 1);
    if (!state->SetAnimationExt(QKGetString(a.Values(), 0), track) && track == 0) {
        self->SetImageIndex(0.0f);
        state->SetTrackFrame(0, 0);
    }
    Builtin_ReturnReal(result, 1);
}
QK_BUILTIN(F_skeleton_animation_get) {
    SkeletonBuiltin_ReturnString(result, "");
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        SkeletonBuiltin_ReturnString(result, state->GetTrackAnimationName(0));
}
QK_BUILTIN(F_skeleton_animation_get_ext) {
    SkeletonBuiltin_ReturnString(result, "");
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    const int32_t track = argc == 1 ? QKGetInt32(args, 0) : 0;
    SkeletonBuiltin_ReturnString(result, state->GetTrackAnimationName(track));
}
QK_BUILTIN(F_skeleton_animation_mix) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<3> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    state->SetAnimationMix(QKGetString(a.Values(), 0), QKGetString(a.Values(), 1), QKGetFloat(a.Values(), 2));
    Builtin_ReturnReal(result, 1);
}
QK_BUILTIN(F_skeleton_animation_clear) {
    Builtin_ReturnReal(result, 0);
    CBuiltinArgs<1> a(argc, args);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self)) state->ClearTrack(QKGetInt32(a.Values(), 0));
}
QK_BUILTIN(F_skeleton_animation_get_duration) {
    Builtin_ReturnReal(result, 0);
    CBuiltinArgs<1> a(argc, args);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        Builtin_ReturnReal(result, state->GetAnimationDuration(QKGetString(a.Values(), 0)));
}
QK_BUILTIN(F_skeleton_animation_get_frames) {
    Builtin_ReturnReal(result, 0);
    CBuiltinArgs<1> a(argc, args);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        Builtin_ReturnReal(result, state->GetAnimationFrames(QKGetString(a.Values(), 0)));
}
QK_BUILTIN(F_skeleton_animation_get_frame) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<1> a(argc, args);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        Builtin_ReturnReal(result, state->GetAnimationFrame(QKGetInt32(a.Values(), 0)));
}
QK_BUILTIN(F_skeleton_animation_set_frame) {
    Builtin_ReturnReal(result, 0);
    CBuiltinArgs<2> a(argc, args);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        state->SetTrackFrame(QKGetInt32(a.Values(), 0), QKGetFloat(a.Values(), 1));
}
QK_BUILTIN(F_skeleton_animation_get_event_frames) {
    CBuiltinArgs<2> a(argc, args);
    std::vector<double> frames;
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        for (float frame : state->GetEventFrames(QKGetString(a.Values(), 0), QKGetString(a.Values(), 1)))
            frames.push_back(frame);
    if (frames.empty()) frames.push_back(-1);
    Array_CreateOfReals(result, int32_t(frames.size()), frames.data());
}

QK_BUILTIN(F_skeleton_skin_set) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<1> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    state->SetSkin(QKGetString(a.Values(), 0));
    Builtin_ReturnReal(result, 1);
}
QK_BUILTIN(F_skeleton_skin_get) {
    SkeletonBuiltin_ReturnString(result, "");
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self)) SkeletonBuiltin_ReturnString(result, state->GetSkin());
}
QK_BUILTIN(F_skeleton_attachment_get) {
    SkeletonBuiltin_ReturnString(result, "");
    CBuiltinArgs<1> a(argc, args);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        SkeletonBuiltin_ReturnString(result, state->GetAttachment(QKGetString(a.Values(), 0)));
}
QK_BUILTIN(F_skeleton_attachment_set) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<2> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    const char* slot = QKGetString(a.Values(), 0);
    std::string name;
    bool named = false;
    if (a[1].kind == KIND_STRING) {
        name = QKGetString(a.Values(), 1);
        named = true;
    } else if (CSprite* sprite = Sprite_Get(QKGetInt32(a.Values(), 1))) {
        // A sprite is worn under its own name: its frame 0 becomes an attachment the first time.
        name = sprite->m_name != nullptr ? sprite->m_name : "";
        named = true;
        if (!state->HasAttachmentNamed(slot, name.c_str()))
            state->CreateAttachmentFromSprite(name.c_str(), sprite, 0, float(sprite->m_xOrigin),
                                              float(sprite->m_yOrigin), 1, 1, 0, 0xFFFFFFu, 1);
    }
    state->SetAttachment(slot, named ? name.c_str() : nullptr, false);
    Builtin_ReturnReal(result, 1);
}

// skeleton_attachment_create and its colour form: an attachment from a frame of a bitmap sprite.
void SkeletonBuiltin_CreateAttachment(RValue* result, CInstance* self, const RValue* values, uint32_t colour,
                                      float alpha) {
    Builtin_ReturnReal(result, -1);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    CSprite* sprite = Sprite_Get(QKGetInt32(values, 1));
    const int32_t frame = QKGetInt32(values, 2);
    if (sprite == nullptr || frame < 0) return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Console_Debug().Output("ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
                               sprite->m_name != nullptr ? sprite->m_name : "");
        return;
    }
    state->CreateAttachmentFromSprite(QKGetString(values, 0), sprite, frame, QKGetFloat(values, 3),
                                      QKGetFloat(values, 4), QKGetFloat(values, 5), QKGetFloat(values, 6),
                                      QKGetFloat(values, 7), colour, alpha);
    Builtin_ReturnReal(result, 1);
}
QK_BUILTIN(F_skeleton_attachment_create) {
    CBuiltinArgs<8> a(argc, args);
    SkeletonBuiltin_CreateAttachment(result, self, a.Values(), 0xFFFFFFu, 1.0f);
}
QK_BUILTIN(F_skeleton_attachment_create_colour) {
    CBuiltinArgs<10> a(argc, args);
    SkeletonBuiltin_CreateAttachment(result, self, a.Values(), uint32_t(QKGetInt32(a.Values(), 8)),
                                     QKGetFloat(a.Values(), 9));
}
QK_BUILTIN(F_skeleton_collision_draw_set) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<1> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    state->m_drawCollision = QKGetBool(a.Values(), 0);
    Builtin_ReturnReal(result, 1);
}

template <bool (CSkeletonInstance::*Operation)(const char*, int32_t)>
void SkeletonBuiltin_Bone(RValue* result, CInstance* self, int32_t argc, RValue* args) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<2> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    Builtin_ReturnReal(result, (state->*Operation)(QKGetString(a.Values(), 0), QKGetInt32(a.Values(), 1)) ? 1 : 0);
}
QK_BUILTIN(F_skeleton_bone_data_get) { SkeletonBuiltin_Bone<&CSkeletonInstance::GetBoneData>(result, self, argc, args); }
QK_BUILTIN(F_skeleton_bone_data_set) { SkeletonBuiltin_Bone<&CSkeletonInstance::SetBoneData>(result, self, argc, args); }
QK_BUILTIN(F_skeleton_bone_state_get) { SkeletonBuiltin_Bone<&CSkeletonInstance::GetBoneState>(result, self, argc, args); }
QK_BUILTIN(F_skeleton_bone_state_set) { SkeletonBuiltin_Bone<&CSkeletonInstance::SetBoneState>(result, self, argc, args); }

QK_BUILTIN(F_skeleton_slot_colour_get) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<1> a(argc, args);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        Builtin_ReturnReal(result, state->GetSlotColour(QKGetString(a.Values(), 0)));
}
QK_BUILTIN(F_skeleton_slot_colour_set) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<3> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    const char* slot = QKGetString(a.Values(), 0);
    state->SetSlotColour(slot, QKGetInt32(a.Values(), 1));
    state->SetSlotAlpha(slot, QKGetFloat(a.Values(), 2));
    Builtin_ReturnReal(result, 1);
}
QK_BUILTIN(F_skeleton_slot_alpha_get) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<1> a(argc, args);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self))
        Builtin_ReturnReal(result, state->GetSlotAlpha(QKGetString(a.Values(), 0)));
}
QK_BUILTIN(F_skeleton_slot_data_instance) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<1> a(argc, args);
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state == nullptr) return;
    const int32_t list = QKGetInt32(a.Values(), 0);
    if (DS_ListGetOrError(list) == nullptr) return;
    state->GetSlotDataInstance(list);
    Builtin_ReturnReal(result, 1);
}

QK_BUILTIN(F_skeleton_get_num_bounds) {
    Builtin_ReturnReal(result, 0);
    if (CSkeletonInstance* state = SkeletonBuiltin_State(self)) Builtin_ReturnReal(result, state->GetNumBounds());
}
QK_BUILTIN(F_skeleton_get_minmax) {
    double box[4] = {0, 0, 0, 0};
    float left, top, right, bottom;
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    if (state != nullptr && state->GetMinMax(&left, &top, &right, &bottom)) {
        box[0] = left, box[1] = top, box[2] = right, box[3] = bottom;
    }
    Array_CreateOfReals(result, 4, box);
}
QK_BUILTIN(F_skeleton_get_bounds) {
    CBuiltinArgs<1> a(argc, args);
    std::string name;
    std::vector<float> points;
    CSkeletonInstance* state = SkeletonBuiltin_State(self);
    std::vector<double> values{0, 0};
    if (state != nullptr && state->GetBounds(QKGetInt32(a.Values(), 0), &name, &points)) {
        values[0] = double(points.size() / 2);
        values.insert(values.end(), points.begin(), points.end());
    } else {
        name.clear();
    }
    Array_CreateOfReals(result, int32_t(values.size()), values.data());
    RValue_SetString(Array_ElementAt(result->array, 1), name.c_str());
}
QK_BUILTIN(F_skeleton_find_slot) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t list = QKGetInt32(a.Values(), 2);
    if (DS_ListGetOrError(list) == nullptr || self == nullptr) return;
    if (CSprite* sprite = Sprite_Get(self->m_spriteIndex))
        sprite->FindSkeletonSlot(self, QKGetFloat(a.Values(), 0), QKGetFloat(a.Values(), 1), list);
}
QK_BUILTIN(F_skeleton_animation_list) {
    SkeletonBuiltin_List<&CSkeletonSprite::ListAnimations>(result, argc, args,
                                                           "skeleton_animation_list: Sprite is not a Skeleton", -1);
}
QK_BUILTIN(F_skeleton_skin_list) {
    SkeletonBuiltin_List<&CSkeletonSprite::ListSkins>(result, argc, args, "skeleton_skin_list: Sprite is not a Skeleton", -1);
}
QK_BUILTIN(F_skeleton_bone_list) {
    SkeletonBuiltin_List<&CSkeletonSprite::ListBones>(result, argc, args, "skeleton_bone_list: Sprite is not a Skeleton", -1);
}
QK_BUILTIN(F_skeleton_slot_list) {
    SkeletonBuiltin_List<&CSkeletonSprite::ListSlots>(result, argc, args, "skeleton_slot_list: Sprite is not a Skeleton", -1);
}
QK_BUILTIN(F_skeleton_slot_data) {
    SkeletonBuiltin_List<&CSkeletonSprite::GetSlotData>(result, argc, args, "skeleton_slot_map: Sprite is not a Skeleton", 1);
}

// Animation and skin names of the drawing builtins: a text, else none.
const char* SkeletonBuiltin_OptionalName(const RValue& value) {
    return value.kind == KIND_STRING ? QKGetString(&value, 0) : nullptr;
}

QK_BUILTIN(F_draw_skeleton) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<11> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    CSkeletonSprite* sprite = SkeletonBuiltin_Sprite(index);
    if (sprite == nullptr) return;
    CInstance* instance = self != nullptr && self->m_spriteIndex == index ? self : nullptr;
    sprite->Draw(SkeletonBuiltin_OptionalName(a[1]), SkeletonBuiltin_OptionalName(a[2]), float(QKGetInt32(a.Values(), 3)),
                 QKGetFloat(a.Values(), 4), QKGetFloat(a.Values(), 5), QKGetFloat(a.Values(), 6), QKGetFloat(a.Values(), 7),
                 QKGetFloat(a.Values(), 8), uint32_t(QKGetInt32(a.Values(), 9)), QKGetFloat(a.Values(), 10), instance,
                 Sprite_Get(index));
}
QK_BUILTIN(F_draw_skeleton_time) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<11> a(argc, args);
    CSkeletonSprite* sprite = SkeletonBuiltin_Sprite(QKGetInt32(a.Values(), 0));
    if (sprite == nullptr) return;
    sprite->DrawTime(SkeletonBuiltin_OptionalName(a[1]), SkeletonBuiltin_OptionalName(a[2]), QKGetFloat(a.Values(), 3),
                     QKGetFloat(a.Values(), 4), QKGetFloat(a.Values(), 5), QKGetFloat(a.Values(), 6),
                     QKGetFloat(a.Values(), 7), QKGetFloat(a.Values(), 8), uint32_t(QKGetInt32(a.Values(), 9)),
                     QKGetFloat(a.Values(), 10));
}
QK_BUILTIN(F_draw_skeleton_instance) {
    Builtin_ReturnReal(result, -1);
    // Registered with 4 arguments but reads 11: the view makes missing ones raise the reader's
    // error instead of reading past the caller's values.
    CBuiltinArgs<11> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    CInstance* instance = id >= 0 ? Instance_FindByID(id) : nullptr;
    if (instance == nullptr) {
        Console_Debug().Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    CSkeletonInstance* state = instance->GetSkeletonState();
    if (state == nullptr) {
        Console_Debug().Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    CSkeletonSprite* sprite = SkeletonBuiltin_Sprite(instance->m_spriteIndex);
    if (sprite == nullptr) return;
    sprite->DrawInstance(*state, SkeletonBuiltin_OptionalName(a[1]), SkeletonBuiltin_OptionalName(a[2]),
                         QKGetFloat(a.Values(), 3), QKGetFloat(a.Values(), 4), QKGetFloat(a.Values(), 5),
                         QKGetFloat(a.Values(), 6), QKGetFloat(a.Values(), 7), QKGetFloat(a.Values(), 8),
                         uint32_t(QKGetInt32(a.Values(), 9)), QKGetFloat(a.Values(), 10));
}

QK_BUILTIN(F_draw_skeleton_collision) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<9> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    CSkeletonSprite* sprite = SkeletonBuiltin_Sprite(index);
    if (sprite == nullptr) return;
    sprite->DrawCollision(SkeletonBuiltin_OptionalName(a[1]), QKGetFloat(a.Values(), 2), QKGetFloat(a.Values(), 3),
                          QKGetFloat(a.Values(), 4), QKGetFloat(a.Values(), 5), QKGetFloat(a.Values(), 6),
                          QKGetFloat(a.Values(), 7), uint32_t(QKGetInt32(a.Values(), 8)), Sprite_Get(index));
}

const BuiltinTableEntry kSkeletonBuiltinRows[] = {
    {"skeleton_animation_set", F_skeleton_animation_set, 1},
    {"skeleton_animation_set_ext", F_skeleton_animation_set_ext, 2},
    {"skeleton_animation_get", F_skeleton_animation_get, 0},
    {"skeleton_animation_get_ext", F_skeleton_animation_get_ext, 1},
    {"skeleton_animation_mix", F_skeleton_animation_mix, 3},
    {"skeleton_animation_clear", F_skeleton_animation_clear, 1},
    {"skeleton_animation_get_duration", F_skeleton_animation_get_duration, 1},
    {"skeleton_animation_get_frames", F_skeleton_animation_get_frames, 1},
    {"skeleton_animation_get_frame", F_skeleton_animation_get_frame, 1},
    {"skeleton_animation_set_frame", F_skeleton_animation_set_frame, 2},
    {"skeleton_animation_get_event_frames", F_skeleton_animation_get_event_frames, 2},
    {"skeleton_skin_set", F_skeleton_skin_set, 2},
    {"skeleton_skin_get", F_skeleton_skin_get, 2},
    {"skeleton_attachment_get", F_skeleton_attachment_get, 2},
    {"skeleton_attachment_set", F_skeleton_attachment_set, 2},
    {"skeleton_attachment_create", F_skeleton_attachment_create, 8},
    {"skeleton_attachment_create_colour", F_skeleton_attachment_create_colour, 10},
    {"skeleton_attachment_create_color", F_skeleton_attachment_create_colour, 10},
    {"skeleton_collision_draw_set", F_skeleton_collision_draw_set, 1},
    {"skeleton_bone_data_get", F_skeleton_bone_data_get, 2},
    {"skeleton_bone_data_set", F_skeleton_bone_data_set, 2},
    {"skeleton_bone_state_get", F_skeleton_bone_state_get, 2},
    {"skeleton_bone_state_set", F_skeleton_bone_state_set, 2},
    {"skeleton_slot_colour_get", F_skeleton_slot_colour_get, 1},
    {"skeleton_slot_color_get", F_skeleton_slot_colour_get, 1},
    {"skeleton_slot_colour_set", F_skeleton_slot_colour_set, 3},
    {"skeleton_slot_color_set", F_skeleton_slot_colour_set, 3},
    {"skeleton_slot_alpha_get", F_skeleton_slot_alpha_get, 1},
    {"skeleton_slot_data_instance", F_skeleton_slot_data_instance, 1},
    {"skeleton_get_num_bounds", F_skeleton_get_num_bounds, 0},
    {"skeleton_get_minmax", F_skeleton_get_minmax, 0},
    {"skeleton_get_bounds", F_skeleton_get_bounds, 1},
    {"skeleton_find_slot", F_skeleton_find_slot, 3},
    {"skeleton_animation_list", F_skeleton_animation_list, 2},
    {"skeleton_skin_list", F_skeleton_skin_list, 2},
    {"skeleton_bone_list", F_skeleton_bone_list, 2},
    {"skeleton_slot_list", F_skeleton_slot_list, 2},
    {"skeleton_slot_data", F_skeleton_slot_data, 2},
    {"draw_skeleton", F_draw_skeleton, 11},
    {"draw_skeleton_time", F_draw_skeleton_time, 11},
    {"draw_skeleton_instance", F_draw_skeleton_instance, 4},
    {"draw_skeleton_collision", F_draw_skeleton_collision, 9},
};

}  // namespace

std::span<const BuiltinTableEntry> Skeleton_BuiltinRows() { return kSkeletonBuiltinRows; }
