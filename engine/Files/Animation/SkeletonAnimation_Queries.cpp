// The queries and edits behind the skeleton builtins: tracks, skins, attachments, bones, slots
// and bounds, each with the value it gives for a missing thing; and the collision tests.
#include <algorithm>
#include <cmath>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Code/Code_Value.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {
// The frame rate of the queries: the sprite step skipped, truncated to whole frames per second.
int32_t SkeletonQuery_Fps() { return int32_t(SkeletonAnimation_FrameRate(nullptr)); }

float SkeletonQuery_Wrap(float value, float range) {
    if (range <= 0) return 0;
    return std::fmod(std::fmod(value, range) + range, range);
}

bool SkeletonQuery_MapValue(int32_t map, const char* key, float* out) {
    CDS_Map* target = DS_MapGetById(map);
    if (target == nullptr) return false;
    ScopedRValue name;
    RValue_InitString(&name.value, key);
    DS_MapEntry* entry = target->Find(&name.value);
    if (entry == nullptr) return false;
    *out = float(RValue_ToReal(&entry->value));
    return true;
}

void SkeletonQuery_MapReal(int32_t map, const char* key, double value) { DS_MapAddRealById(map, key, value); }

// The map keys of a bone's setup values and of its current local values.
template <typename Owner>
struct SkeletonQueryField {
    const char* key;
    float Owner::*member;
};
constexpr SkeletonQueryField<skel::BoneData> kSkeletonQuerySetupFields[] = {
    {"length", &skel::BoneData::length}, {"x", &skel::BoneData::x},           {"y", &skel::BoneData::y},
    {"angle", &skel::BoneData::rotation}, {"xscale", &skel::BoneData::scaleX}, {"yscale", &skel::BoneData::scaleY},
};
constexpr SkeletonQueryField<skel::Bone> kSkeletonQueryLocalFields[] = {
    {"x", &skel::Bone::x},           {"y", &skel::Bone::y},           {"angle", &skel::Bone::rotation},
    {"xscale", &skel::Bone::scaleX}, {"yscale", &skel::Bone::scaleY},
};

// The whole points of an integer rectangle (left, top, right, bottom) that lie in the bounds' box.
struct SkeletonQueryRegion {
    int64_t left, top, right, bottom;
};
SkeletonQueryRegion SkeletonQuery_InBox(const skel::Bounds& bounds, const int32_t rectangle[4]) {
    return {std::max<int64_t>(rectangle[0], int64_t(std::ceil(bounds.minX))),
            std::max<int64_t>(rectangle[1], int64_t(std::ceil(bounds.minY))),
            std::min<int64_t>(rectangle[2], int64_t(std::floor(bounds.maxX))),
            std::min<int64_t>(rectangle[3], int64_t(std::floor(bounds.maxY)))};
}

template <typename Owner, size_t N>
void SkeletonQuery_WriteFields(int32_t map, const Owner& owner, const SkeletonQueryField<Owner> (&fields)[N]) {
    for (const auto& field : fields) SkeletonQuery_MapReal(map, field.key, owner.*field.member);
}
template <typename Owner, size_t N>
void SkeletonQuery_ReadFields(int32_t map, Owner& owner, const SkeletonQueryField<Owner> (&fields)[N]) {
    for (const auto& field : fields) SkeletonQuery_MapValue(map, field.key, &(owner.*field.member));
}
}  // namespace

skel::Slot* CSkeletonInstance::FindSlot(const char* name) const {
    if (m_skeleton == nullptr || name == nullptr) return nullptr;
    return skel::Skeleton_FindSlot(m_skeleton, name);
}
const skel::Animation* CSkeletonInstance::FindAnimation(const char* name) const {
    if (m_data == nullptr || name == nullptr) return nullptr;
    return skel::SkeletonData_FindAnimation(m_data, name);
}

// ---- Animations and tracks ----------------------------------------------------------------------

bool CSkeletonInstance::SetAnimation(const char* name) { return SetAnimationExt(name, 0); }

bool CSkeletonInstance::SetAnimationExt(const char* name, int32_t track) {
    if (m_state == nullptr || track < 0) return false;
    const skel::Animation* animation =
        name == nullptr ? (track == 0 && !m_data->animations.empty() ? m_data->animations[0].get() : nullptr)
                        : FindAnimation(name);
    if (animation == nullptr) return false;
    skel::TrackEntry* entry = skel::AnimationState_SetAnimation(m_state, track, animation, true);
    if (track != 0) return false;
    m_currentAnimation = animation;
    if (entry->mixDuration <= 0) {
        m_frame = 0;
        return false;
    }
    return true;
}

void CSkeletonInstance::SetAnimationMix(const char* from, const char* to, float duration) {
    if (m_stateData == nullptr || from == nullptr || to == nullptr) return;
    skel::AnimationStateData_SetMixByName(m_stateData, from, to, duration);
}

void CSkeletonInstance::ClearTrack(int32_t track) {
    if (m_state == nullptr || track < 0 || size_t(track) >= m_state->tracks.size()) return;
    skel::AnimationState_ClearTrack(m_state, track);
    if (track == 0) m_currentAnimation = nullptr;
}

const char* CSkeletonInstance::GetTrackAnimationName(int32_t track) {
    skel::TrackEntry* entry = m_state != nullptr ? skel::AnimationState_GetCurrent(m_state, track) : nullptr;
    return entry != nullptr ? entry->animation->name.c_str() : "";
}

float CSkeletonInstance::GetAnimationFrame(int32_t track) {
    skel::TrackEntry* entry = m_state != nullptr ? skel::AnimationState_GetCurrent(m_state, track) : nullptr;
    const int32_t fps = SkeletonQuery_Fps();
    if (entry == nullptr || fps == 0) return 0;
    return SkeletonQuery_Wrap(entry->trackTime * float(fps), entry->animation->duration * float(fps));
}

void CSkeletonInstance::SetTrackFrame(int32_t track, float frame) {
    skel::TrackEntry* entry = m_state != nullptr ? skel::AnimationState_GetCurrent(m_state, track) : nullptr;
    const int32_t fps = SkeletonQuery_Fps();
    if (entry == nullptr || fps == 0) return;
    entry->trackTime = SkeletonQuery_Wrap(frame, entry->animation->duration * float(fps)) / float(fps);
    m_dirty = true;
}

float CSkeletonInstance::GetAnimationDuration(const char* name) {
    const skel::Animation* animation = FindAnimation(name);
    if (animation == nullptr) {
        Console_Debug().Output("WARNING: Could not find animation \"%s\"\n", name != nullptr ? name : "");
        return 0;
    }
    return animation->duration;
}

int32_t CSkeletonInstance::GetAnimationFrames(const char* name) {
    const skel::Animation* animation = FindAnimation(name);
    if (animation == nullptr) {
        Console_Debug().Output("WARNING: Could not find animation \"%s\"\n", name != nullptr ? name : "");
        return 0;
    }
    return int32_t(float(SkeletonQuery_Fps()) * animation->duration + 0.5f);
}

std::vector<float> CSkeletonInstance::GetEventFrames(const char* animationName, const char* eventName) {
    std::vector<float> frames;
    const skel::Animation* animation = FindAnimation(animationName);
    const char* shownAnimation = animationName != nullptr ? animationName : "";
    if (animation == nullptr) {
        Console_Debug().Output("WARNING: Could not find animation \"%s\"\n", shownAnimation);
        return frames;
    }
    if (!animation->eventTimeline) {
        Console_Debug().Output("WARNING: Could not find any events in animation \"%s\"\n", shownAnimation);
        return frames;
    }
    const float fps = float(SkeletonQuery_Fps());
    for (const skel::Event& event : animation->eventTimeline->events)
        if (eventName != nullptr && event.data->name == eventName) frames.push_back(event.time * fps);
    if (frames.empty())
        Console_Debug().Output("WARNING: Could not find event with name \"%s\" in animation \"%s\"\n",
                               eventName != nullptr ? eventName : "", shownAnimation);
    return frames;
}

// ---- Skins and attachments ------------------------------------------------------------------

void CSkeletonInstance::SetSkin(const char* name) {
    if (m_skeleton == nullptr) return;
    skel::Skin* skin = name == nullptr ? m_data->defaultSkin : skel::SkeletonData_FindSkin(m_data, name);
    if (skin == nullptr) return;
    skel::Skeleton_SetSkin(m_skeleton, skin);
    skel::Skeleton_SetSlotsToSetupPose(m_skeleton);
}

const char* CSkeletonInstance::GetSkin() const {
    return m_skeleton != nullptr && m_skeleton->skin != nullptr ? m_skeleton->skin->name.c_str() : "";
}

const char* CSkeletonInstance::GetAttachment(const char* slotName) const {
    const skel::Slot* slot = FindSlot(slotName);
    return slot != nullptr && slot->attachment != nullptr ? slot->attachment->name.c_str() : "";
}

void CSkeletonInstance::SetAttachment(const char* slotName, const char* name, bool ownOnly) {
    skel::Slot* slot = FindSlot(slotName);
    if (slot == nullptr) return;
    if (name == nullptr) {
        slot->attachment = nullptr;
        return;
    }
    skel::Attachment* found = nullptr;
    if (!ownOnly) {
        found = skel::Skin_GetAttachment(m_skeleton->skin, slot->data->index, name);
        for (size_t i = 0; found == nullptr && i < m_data->skins.size(); ++i)
            if (m_data->skins[i].get() != m_skeleton->skin)
                found = skel::Skin_GetAttachment(m_data->skins[i].get(), slot->data->index, name);
    }
    for (size_t i = 0; found == nullptr && i < m_own.size(); ++i)
        if (m_own[i].attachment->name == name) found = m_own[i].attachment.get();
    if (found != nullptr) slot->attachment = found;
}

bool CSkeletonInstance::HasAttachmentNamed(const char* slotName, const char* name) const {
    const skel::Slot* slot = FindSlot(slotName);
    if (slot == nullptr || name == nullptr) return false;
    for (const auto& skin : m_data->skins)
        if (skel::Skin_GetAttachment(skin.get(), slot->data->index, name) != nullptr) return true;
    for (const OwnAttachment& own : m_own)
        if (own.attachment->name == name) return true;
    return false;
}

// ---- Bones and slots --------------------------------------------------------------------------

bool CSkeletonInstance::GetBoneData(const char* boneName, int32_t map) {
    skel::BoneData* bone = m_data != nullptr && boneName != nullptr ? skel::SkeletonData_FindBone(m_data, boneName) : nullptr;
    if (bone == nullptr || DS_MapGetById(map) == nullptr) return false;
    DS_MapClearByBuiltin(map);
    SkeletonQuery_WriteFields(map, *bone, kSkeletonQuerySetupFields);
    DS_MapAddStringUnchecked(map, "parent", bone->parent != nullptr ? bone->parent->name.c_str() : "");
    return true;
}

bool CSkeletonInstance::SetBoneData(const char* boneName, int32_t map) {
    skel::BoneData* bone = m_data != nullptr && boneName != nullptr ? skel::SkeletonData_FindBone(m_data, boneName) : nullptr;
    if (bone == nullptr || DS_MapGetById(map) == nullptr) return false;
    SkeletonQuery_ReadFields(map, *bone, kSkeletonQuerySetupFields);
    return true;
}

bool CSkeletonInstance::GetBoneState(const char* boneName, int32_t map) {
    skel::Bone* bone = m_skeleton != nullptr && boneName != nullptr ? skel::Skeleton_FindBone(m_skeleton, boneName) : nullptr;
    if (bone == nullptr || DS_MapGetById(map) == nullptr) return false;
    DS_MapClearByBuiltin(map);
    SkeletonQuery_WriteFields(map, *bone, kSkeletonQueryLocalFields);
    SkeletonQuery_MapReal(map, "worldX", bone->worldX);
    SkeletonQuery_MapReal(map, "worldY", bone->worldY);
    SkeletonQuery_MapReal(map, "worldAngleX", bone->WorldRotationX());
    SkeletonQuery_MapReal(map, "worldAngleY", bone->WorldRotationY());
    SkeletonQuery_MapReal(map, "worldScaleX", bone->WorldScaleX());
    SkeletonQuery_MapReal(map, "worldScaleY", bone->WorldScaleY());
    SkeletonQuery_MapReal(map, "appliedAngle", bone->appliedRotation);
    if (bone->parent != nullptr) DS_MapAddStringUnchecked(map, "parent", bone->parent->data->name.c_str());
    return true;
}

bool CSkeletonInstance::SetBoneState(const char* boneName, int32_t map) {
    skel::Bone* bone = m_skeleton != nullptr && boneName != nullptr ? skel::Skeleton_FindBone(m_skeleton, boneName) : nullptr;
    if (bone == nullptr || DS_MapGetById(map) == nullptr) return false;
    SkeletonQuery_ReadFields(map, *bone, kSkeletonQueryLocalFields);
    return true;
}

void CSkeletonInstance::GetSlotDataInstance(int32_t list) {
    if (m_skeleton == nullptr || DS_ListGetOrError(list) == nullptr) return;
    for (const skel::Slot& slot : m_skeleton->slots) {
        const DSMapPair pairs[] = {
            {"name", 0, slot.data->name.c_str()},
            {"bone", 0, slot.bone->data->name.c_str()},
            {"attachment", 0, slot.attachment != nullptr ? slot.attachment->name.c_str() : "(none)"},
        };
        DS_ListAddMapById(list, DS_MapCreateFromPairs(3, pairs));
    }
}

double CSkeletonInstance::GetSlotColour(const char* slotName) {
    const skel::Slot* slot = FindSlot(slotName);
    if (slot == nullptr) return -1;
    auto channel = [](float value) { return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    return double(0xFF000000u | channel(slot->color.b) << 16 | channel(slot->color.g) << 8 | channel(slot->color.r));
}

void CSkeletonInstance::SetSlotColour(const char* slotName, int32_t colour) {
    skel::Slot* slot = FindSlot(slotName);
    if (slot == nullptr) return;
    slot->color.r = float(colour & 0xFF) / 255.0f;
    slot->color.g = float((colour >> 8) & 0xFF) / 255.0f;
    slot->color.b = float((colour >> 16) & 0xFF) / 255.0f;
}

float CSkeletonInstance::GetSlotAlpha(const char* slotName) {
    const skel::Slot* slot = FindSlot(slotName);
    return slot != nullptr ? slot->color.a : 1.0f;
}

void CSkeletonInstance::SetSlotAlpha(const char* slotName, float alpha) {
    if (skel::Slot* slot = FindSlot(slotName)) slot->color.a = alpha;
}

// ---- Bounds -----------------------------------------------------------------------------------

int32_t CSkeletonInstance::GetNumBounds() {
    if (m_skeleton == nullptr) return 0;
    skel::Bounds_Update(m_bounds, m_skeleton, true);
    return int32_t(m_bounds->polygons.size());
}

bool CSkeletonInstance::GetMinMax(float* left, float* top, float* right, float* bottom) {
    if (m_skeleton == nullptr) return false;
    skel::Skeleton_UpdateWorldTransform(m_skeleton);
    skel::Bounds_Update(m_bounds, m_skeleton, true);
    if (m_bounds->polygons.empty()) return false;
    *left = m_bounds->minX, *top = m_bounds->minY, *right = m_bounds->maxX, *bottom = m_bounds->maxY;
    return true;
}

bool CSkeletonInstance::GetBounds(int32_t index, std::string* name, std::vector<float>* points) {
    if (m_skeleton == nullptr) return false;
    skel::Skeleton_UpdateWorldTransform(m_skeleton);
    skel::Bounds_Update(m_bounds, m_skeleton, true);
    if (index < 0 || size_t(index) >= m_bounds->polygons.size()) return false;
    *name = m_bounds->boxes[size_t(index)]->name;
    *points = m_bounds->polygons[size_t(index)];
    return true;
}

// ---- Collisions -------------------------------------------------------------------------------

bool CSkeletonInstance::GetBoundingBox(float frame, float x, float y, float xs, float ys, float angle,
                                       CInstance* instance, int32_t box[4]) {
    if (m_skeleton == nullptr) return false;
    Pose(frame, x, y, xs, ys, angle, instance, nullptr);
    if (m_bounds->polygons.empty()) return false;
    box[0] = int32_t(m_bounds->minX + 0.5f), box[1] = int32_t(m_bounds->minY + 0.5f);
    box[2] = int32_t(m_bounds->maxX + 0.5f), box[3] = int32_t(m_bounds->maxY + 0.5f);
    return true;
}

bool CSkeletonInstance::CollidePoint(float frame, float x, float y, float xs, float ys, float angle, float px, float py) {
    if (m_skeleton == nullptr) return false;
    Pose(frame, x, y, xs, ys, angle, nullptr, nullptr);
    return skel::Bounds_ContainsPoint(m_bounds, px, py);
}

bool CSkeletonInstance::CollideLine(float frame, float x, float y, float xs, float ys, float angle, float x1, float y1,
                                    float x2, float y2) {
    if (m_skeleton == nullptr) return false;
    Pose(frame, x, y, xs, ys, angle, nullptr, nullptr);
    return skel::Bounds_IntersectsSegment(m_bounds, x1, y1, x2, y2);
}

bool CSkeletonInstance::CollideRectangle(float frame, float x, float y, float xs, float ys, float angle, float x1,
                                         float y1, float x2, float y2) {
    if (m_skeleton == nullptr) return false;
    Pose(frame, x, y, xs, ys, angle, nullptr, nullptr);
    // The diagonal, then the edges top, right, bottom, left: a rectangle wholly inside a polygon
    // crosses none of them and is no hit.
    const float segments[5][4] = {{x1, y1, x2, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}, {x1, y1, x1, y2}};
    for (const auto& s : segments)
        if (skel::Bounds_IntersectsSegment(m_bounds, s[0], s[1], s[2], s[3])) return true;
    return false;
}

bool CSkeletonInstance::CollideSkeleton(float frame, float x, float y, float xs, float ys, float angle,
                                        CSkeletonInstance& other, float oframe, float ox, float oy, float oxs,
                                        float oys, float oangle) {
    if (m_skeleton == nullptr || other.m_skeleton == nullptr) return false;
    Pose(frame, x, y, xs, ys, angle, nullptr, nullptr);
    other.Pose(oframe, ox, oy, oxs, oys, oangle, nullptr, nullptr);
    for (const auto& polygon : other.m_bounds->polygons) {
        const size_t n = polygon.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            if (skel::Bounds_IntersectsSegment(m_bounds, polygon[i * 2], polygon[i * 2 + 1], polygon[j * 2], polygon[j * 2 + 1]))
                return true;
        }
    }
    return false;
}

bool CSkeletonInstance::CollideEllipse(float frame, float x, float y, float xs, float ys, float angle,
                                       const int32_t ellipse[4]) {
    if (m_skeleton == nullptr) return false;
    Pose(frame, x, y, xs, ys, angle, nullptr, nullptr);
    if (m_bounds->polygons.empty()) return false;
    // Every whole point of the ellipse that also lies in the bounds' box is tried.
    const SkeletonQueryRegion region = SkeletonQuery_InBox(*m_bounds, ellipse);
    const int64_t cx = (int64_t(ellipse[0]) + ellipse[2]) / 2, cy = (int64_t(ellipse[1]) + ellipse[3]) / 2;
    const double rx = double((int64_t(ellipse[2]) - ellipse[0]) / 2), ry = double((int64_t(ellipse[3]) - ellipse[1]) / 2);
    for (int64_t py = region.top; py <= region.bottom; ++py) {
        for (int64_t px = region.left; px <= region.right; ++px) {
            const double ex = rx != 0 ? double(px - cx) / rx : (px == cx ? 0.0 : 2.0);
            const double ey = ry != 0 ? double(py - cy) / ry : (py == cy ? 0.0 : 2.0);
            if (ex * ex + ey * ey > 1.0) continue;
            if (skel::Bounds_ContainsPoint(m_bounds, float(px), float(py))) return true;
        }
    }
    return false;
}

bool CSkeletonInstance::CollideSpriteMask(float frame, float x, float y, float xs, float ys, float angle,
                                          CSprite* sprite, const int32_t otherBox[4], int32_t oframe, float ox,
                                          float oy, float oxs, float oys, float oangle) {
    if (m_skeleton == nullptr || sprite == nullptr || sprite->m_frameCount <= 0 || oxs == 0 || oys == 0) return false;
    Pose(frame, x, y, xs, ys, angle, nullptr, nullptr);
    if (m_bounds->polygons.empty()) return false;
    sprite->EnsureMasks(oframe);
    const SkeletonQueryRegion region = SkeletonQuery_InBox(*m_bounds, otherBox);
    for (int64_t py = region.top; py <= region.bottom; ++py)
        for (int64_t px = region.left; px <= region.right; ++px)
            if (sprite->PlacedPixelSolid(oframe, ox, oy, oxs, oys, oangle, float(px), float(py)) &&
                skel::Bounds_ContainsPoint(m_bounds, float(px), float(py)))
                return true;
    return false;
}
