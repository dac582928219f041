// Skeletons: bones, slots, skins, setup pose, world transforms and attachment vertices.
#include <cmath>

#include "layers/skeleton/Skeleton.h"

namespace skel {
namespace {
constexpr float kSkeletonDegRad = 3.14159265358979f / 180.0f;
constexpr float kSkeletonRadDeg = 180.0f / 3.14159265358979f;

void SkeletonPose_Transform(const Bone& bone, float x, float y, float* outX, float* outY) {
  *outX = bone.a * x + bone.b * y + bone.worldX;
  *outY = bone.c * x + bone.d * y + bone.worldY;
}
}  // namespace

const uint16_t kRegionTriangles[6] = {0, 1, 2, 2, 3, 0};

float Bone::WorldRotationX() const { return std::atan2(c, a) * kSkeletonRadDeg; }
float Bone::WorldRotationY() const { return std::atan2(d, b) * kSkeletonRadDeg; }
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

Attachment* Skin_GetAttachment(const Skin* skin, int slotIndex, const std::string& name) {
  if (skin == nullptr) return nullptr;
  for (auto& entry : skin->entries)
    if (entry.slot == slotIndex && entry.name == name) return entry.attachment.get();
  return nullptr;
}
void Skin_AddAttachment(Skin* skin, int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment) {
  for (auto& entry : skin->entries)
    if (entry.slot == slotIndex && entry.name == name) {
      entry.attachment = std::move(attachment);
      return;
    }
  skin->entries.push_back(Skin::Entry{slotIndex, name, std::move(attachment)});
}

void Attachment_SetRegion(Attachment& attachment, AtlasRegion* region) {
  attachment.region = region;
  if (region == nullptr) return;
  // Corners in the order bottom-left, top-left, top-right, bottom-right (y up).
  float* uv = attachment.regionUVs;
  if (region->rotate) {
    uv[0] = region->u2, uv[1] = region->v2, uv[2] = region->u, uv[3] = region->v2;
    uv[4] = region->u, uv[5] = region->v, uv[6] = region->u2, uv[7] = region->v;
  } else {
    uv[0] = region->u, uv[1] = region->v2, uv[2] = region->u, uv[3] = region->v;
    uv[4] = region->u2, uv[5] = region->v, uv[6] = region->u2, uv[7] = region->v2;
  }
  Attachment_UpdateRegionOffset(attachment);
}

void Attachment_UpdateRegionOffset(Attachment& attachment) {
  const AtlasRegion* region = attachment.region;
  const float ow = region != nullptr && region->originalWidth > 0 ? float(region->originalWidth) : attachment.width;
  const float oh = region != nullptr && region->originalHeight > 0 ? float(region->originalHeight) : attachment.height;
  const float rw = region != nullptr && region->width > 0 ? float(region->width) : ow;
  const float rh = region != nullptr && region->height > 0 ? float(region->height) : oh;
  const float offX = region != nullptr ? float(region->offsetX) : 0.0f;
  const float offY = region != nullptr ? float(region->offsetY) : 0.0f;
  const float regionScaleX = ow > 0 ? attachment.width / ow * attachment.scaleX : attachment.scaleX;
  const float regionScaleY = oh > 0 ? attachment.height / oh * attachment.scaleY : attachment.scaleY;
  const float localX = -attachment.width / 2 * attachment.scaleX + offX * regionScaleX;
  const float localY = -attachment.height / 2 * attachment.scaleY + offY * regionScaleY;
  const float localX2 = localX + rw * regionScaleX;
  const float localY2 = localY + rh * regionScaleY;
  const float radians = attachment.rotation * kSkeletonDegRad;
  const float cosine = std::cos(radians), sine = std::sin(radians);
  const float corners[8] = {localX, localY, localX, localY2, localX2, localY2, localX2, localY};
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i * 2], y = corners[i * 2 + 1];
    attachment.offset[i * 2] = x * cosine - y * sine + attachment.x;
    attachment.offset[i * 2 + 1] = x * sine + y * cosine + attachment.y;
  }
}

void Attachment_ComputeWorldVertices(const Attachment& attachment, const Slot& slot, std::vector<float>& out) {
  const Bone& bone = *slot.bone;
  if (attachment.type == AttachmentType::Region) {
    out.resize(8);
    for (int i = 0; i < 4; ++i)
      SkeletonPose_Transform(bone, attachment.offset[i * 2], attachment.offset[i * 2 + 1], &out[i * 2], &out[i * 2 + 1]);
    return;
  }
  out.resize(attachment.vertices.size());
  for (size_t i = 0; i + 1 < attachment.vertices.size(); i += 2)
    SkeletonPose_Transform(bone, attachment.vertices[i], attachment.vertices[i + 1], &out[i], &out[i + 1]);
}

void Attachment_GetUVs(const Attachment& attachment, std::vector<float>& out) {
  if (attachment.type == AttachmentType::Region) {
    out.assign(attachment.regionUVs, attachment.regionUVs + 8);
    return;
  }
  out.resize(attachment.uvs.size());
  const AtlasRegion* region = attachment.region;
  const float u = region ? region->u : 0, v = region ? region->v : 0;
  const float du = region ? region->u2 - region->u : 1, dv = region ? region->v2 - region->v : 1;
  for (size_t i = 0; i + 1 < attachment.uvs.size(); i += 2) {
    out[i] = u + attachment.uvs[i] * du;
    out[i + 1] = v + attachment.uvs[i + 1] * dv;
  }
}

Skeleton* Skeleton_Create(SkeletonData* data) {
  Skeleton* skeleton = Memory_New<Skeleton>();
  if (skeleton == nullptr) return nullptr;
  skeleton->data = data;
  skeleton->bones.resize(data->bones.size());
  for (size_t i = 0; i < data->bones.size(); ++i) {
    Bone& bone = skeleton->bones[i];
    bone.data = data->bones[i].get();
    bone.parent = bone.data->parent != nullptr ? &skeleton->bones[size_t(bone.data->parent->index)] : nullptr;
  }
  skeleton->slots.resize(data->slots.size());
  for (size_t i = 0; i < data->slots.size(); ++i) {
    Slot& slot = skeleton->slots[i];
    slot.data = data->slots[i].get();
    slot.bone = &skeleton->bones[size_t(slot.data->bone->index)];
    skeleton->drawOrder.push_back(&slot);
  }
  Skeleton_SetToSetupPose(skeleton);
  return skeleton;
}
void Skeleton_Dispose(Skeleton* skeleton) { Memory_Delete(skeleton); }

void Skeleton_SetToSetupPose(Skeleton* skeleton) {
  Skeleton_SetBonesToSetupPose(skeleton);
  Skeleton_SetSlotsToSetupPose(skeleton);
}
void Skeleton_SetBonesToSetupPose(Skeleton* skeleton) {
  for (Bone& bone : skeleton->bones) {
    bone.x = bone.data->x, bone.y = bone.data->y, bone.rotation = bone.data->rotation;
    bone.scaleX = bone.data->scaleX, bone.scaleY = bone.data->scaleY;
  }
}
void Skeleton_SetSlotsToSetupPose(Skeleton* skeleton) {
  skeleton->drawOrder.clear();
  for (Slot& slot : skeleton->slots) {
    skeleton->drawOrder.push_back(&slot);
    slot.color = slot.data->color;
    slot.hasDark = slot.data->hasDark;
    slot.dark = slot.data->dark;
    slot.attachment = slot.data->attachmentName.empty()
                          ? nullptr
                          : Skeleton_GetAttachment(skeleton, slot.data->index, slot.data->attachmentName);
  }
}

void Skeleton_SetSkin(Skeleton* skeleton, Skin* skin) {
  if (skin != nullptr && skeleton->skin == nullptr) {
    for (Slot& slot : skeleton->slots)
      if (!slot.data->attachmentName.empty()) {
        Attachment* attachment = Skin_GetAttachment(skin, slot.data->index, slot.data->attachmentName);
        if (attachment != nullptr) slot.attachment = attachment;
      }
  }
  skeleton->skin = skin;
}
bool Skeleton_SetSkinByName(Skeleton* skeleton, const std::string& name) {
  Skin* skin = SkeletonData_FindSkin(skeleton->data, name);
  if (skin == nullptr) return false;
  Skeleton_SetSkin(skeleton, skin);
  return true;
}

Attachment* Skeleton_GetAttachment(const Skeleton* skeleton, int slotIndex, const std::string& name) {
  Attachment* attachment = Skin_GetAttachment(skeleton->skin, slotIndex, name);
  if (attachment == nullptr) attachment = Skin_GetAttachment(skeleton->data->defaultSkin, slotIndex, name);
  return attachment;
}
bool Skeleton_SetAttachment(Skeleton* skeleton, const std::string& slotName, const std::string* attachmentName) {
  Slot* slot = Skeleton_FindSlot(skeleton, slotName);
  if (slot == nullptr) return false;
  if (attachmentName == nullptr) {
    slot->attachment = nullptr;
    return true;
  }
  Attachment* attachment = Skeleton_GetAttachment(skeleton, slot->data->index, *attachmentName);
  if (attachment == nullptr) return false;
  slot->attachment = attachment;
  return true;
}

void Skeleton_UpdateWorldTransform(Skeleton* skeleton) {
  const float yFlip = Skeleton_GetYDown() ? -1.0f : 1.0f;
  for (Bone& bone : skeleton->bones) {
    bone.appliedRotation = bone.rotation;
    const float radians = bone.rotation * kSkeletonDegRad;
    const float la = std::cos(radians) * bone.scaleX, lb = -std::sin(radians) * bone.scaleY;
    const float lc = std::sin(radians) * bone.scaleX, ld = std::cos(radians) * bone.scaleY;
    if (bone.parent == nullptr) {
      const float sx = skeleton->scaleX, sy = skeleton->scaleY * yFlip;
      bone.a = la * sx, bone.b = lb * sx, bone.c = lc * sy, bone.d = ld * sy;
      bone.worldX = bone.x * sx + skeleton->x;
      bone.worldY = bone.y * sy + skeleton->y;
      continue;
    }
    const Bone& p = *bone.parent;
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    bone.a = p.a * la + p.b * lc, bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc, bone.d = p.c * lb + p.d * ld;
  }
}

Bone* Skeleton_FindBone(Skeleton* skeleton, const std::string& name) {
  for (Bone& bone : skeleton->bones)
    if (bone.data->name == name) return &bone;
  return nullptr;
}
Slot* Skeleton_FindSlot(Skeleton* skeleton, const std::string& name) {
  for (Slot& slot : skeleton->slots)
    if (slot.data->name == name) return &slot;
  return nullptr;
}

}  // namespace skel
