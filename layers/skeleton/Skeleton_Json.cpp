// Skeleton data from our JSON format (see README.md), read with json-c. Every type, name and
// index is checked; a fault gives null and a text that says where.
#include <json-c/json.h>

#include <stdexcept>

#include "layers/skeleton/Skeleton.h"

namespace skel {
namespace {
struct SkeletonJsonFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void SkeletonJson_Fail(const std::string& why) { throw SkeletonJsonFault(why); }

json_object* SkeletonJson_Get(json_object* object, const char* key) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(object, key, &value)) return nullptr;
  return value;
}
float SkeletonJson_Number(json_object* object, const char* key, float fallback) {
  json_object* value = SkeletonJson_Get(object, key);
  if (value == nullptr) return fallback;
  if (!json_object_is_type(value, json_type_double) && !json_object_is_type(value, json_type_int))
    SkeletonJson_Fail(std::string("\"") + key + "\" is not a number");
  return float(json_object_get_double(value));
}
float SkeletonJson_ItemNumber(json_object* array, size_t i, const char* what) {
  json_object* value = json_object_array_get_idx(array, i);
  if (!json_object_is_type(value, json_type_double) && !json_object_is_type(value, json_type_int))
    SkeletonJson_Fail(std::string(what) + " holds a value that is not a number");
  return float(json_object_get_double(value));
}
std::string SkeletonJson_String(json_object* object, const char* key, bool required) {
  json_object* value = SkeletonJson_Get(object, key);
  if (value == nullptr || json_object_is_type(value, json_type_null)) {
    if (required) SkeletonJson_Fail(std::string("missing \"") + key + "\"");
    return std::string();
  }
  if (!json_object_is_type(value, json_type_string)) SkeletonJson_Fail(std::string("\"") + key + "\" is not a text");
  return std::string(json_object_get_string(value), size_t(json_object_get_string_len(value)));
}
json_object* SkeletonJson_Array(json_object* object, const char* key) {
  json_object* value = SkeletonJson_Get(object, key);
  if (value == nullptr) return nullptr;
  if (!json_object_is_type(value, json_type_array)) SkeletonJson_Fail(std::string("\"") + key + "\" is not a list");
  return value;
}
json_object* SkeletonJson_Item(json_object* array, size_t i, const char* what) {
  json_object* item = json_object_array_get_idx(array, i);
  if (!json_object_is_type(item, json_type_object)) SkeletonJson_Fail(std::string(what) + " entry is not an object");
  return item;
}
std::vector<float> SkeletonJson_Floats(json_object* object, const char* key, float scale) {
  std::vector<float> out;
  json_object* array = SkeletonJson_Array(object, key);
  if (array == nullptr) return out;
  for (size_t i = 0; i < json_object_array_length(array); ++i) out.push_back(SkeletonJson_ItemNumber(array, i, key) * scale);
  return out;
}
Color SkeletonJson_Color(json_object* object, const char* key) {
  Color color;
  std::vector<float> v = SkeletonJson_Floats(object, key, 1.0f);
  if (v.empty()) return color;
  if (v.size() != 3 && v.size() != 4) SkeletonJson_Fail(std::string("\"") + key + "\" needs 3 or 4 numbers");
  color.r = v[0], color.g = v[1], color.b = v[2], color.a = v.size() == 4 ? v[3] : 1.0f;
  return color;
}

void SkeletonJson_ReadBones(json_object* root, SkeletonData* data, float scale) {
  json_object* bones = SkeletonJson_Array(root, "bones");
  if (bones == nullptr || json_object_array_length(bones) == 0) SkeletonJson_Fail("no bones");
  for (size_t i = 0; i < json_object_array_length(bones); ++i) {
    json_object* item = SkeletonJson_Item(bones, i, "bone");
    auto bone = std::make_unique<BoneData>();
    bone->index = int(i);
    bone->name = SkeletonJson_String(item, "name", true);
    if (SkeletonData_FindBone(data, bone->name) != nullptr) SkeletonJson_Fail("bone \"" + bone->name + "\" twice");
    std::string parent = SkeletonJson_String(item, "parent", false);
    if (!parent.empty()) {
      // Parents come first, so a missing or later parent (which includes every cycle) is a fault.
      bone->parent = SkeletonData_FindBone(data, parent);
      if (bone->parent == nullptr) SkeletonJson_Fail("bone \"" + bone->name + "\": parent \"" + parent + "\" not found before it");
    } else if (i != 0) {
      SkeletonJson_Fail("bone \"" + bone->name + "\" has no parent; only the first bone is the root");
    }
    bone->length = SkeletonJson_Number(item, "length", 0) * scale;
    bone->x = SkeletonJson_Number(item, "x", 0) * scale;
    bone->y = SkeletonJson_Number(item, "y", 0) * scale;
    bone->rotation = SkeletonJson_Number(item, "rotation", 0);
    bone->scaleX = SkeletonJson_Number(item, "scaleX", 1);
    bone->scaleY = SkeletonJson_Number(item, "scaleY", 1);
    data->bones.push_back(std::move(bone));
  }
}

BlendMode SkeletonJson_Blend(const std::string& name) {
  if (name.empty() || name == "normal") return BlendMode::Normal;
  if (name == "additive") return BlendMode::Additive;
  if (name == "multiply") return BlendMode::Multiply;
  if (name == "screen") return BlendMode::Screen;
  SkeletonJson_Fail("unknown blend \"" + name + "\"");
}

void SkeletonJson_ReadSlots(json_object* root, SkeletonData* data) {
  json_object* slots = SkeletonJson_Array(root, "slots");
  if (slots == nullptr) return;
  for (size_t i = 0; i < json_object_array_length(slots); ++i) {
    json_object* item = SkeletonJson_Item(slots, i, "slot");
    auto slot = std::make_unique<SlotData>();
    slot->index = int(i);
    slot->name = SkeletonJson_String(item, "name", true);
    if (SkeletonData_FindSlot(data, slot->name) != nullptr) SkeletonJson_Fail("slot \"" + slot->name + "\" twice");
    std::string bone = SkeletonJson_String(item, "bone", true);
    slot->bone = SkeletonData_FindBone(data, bone);
    if (slot->bone == nullptr) SkeletonJson_Fail("slot \"" + slot->name + "\": bone \"" + bone + "\" not found");
    slot->color = SkeletonJson_Color(item, "color");
    slot->hasDark = SkeletonJson_Get(item, "dark") != nullptr;
    if (slot->hasDark) slot->dark = SkeletonJson_Color(item, "dark");
    slot->attachmentName = SkeletonJson_String(item, "attachment", false);
    slot->blendMode = SkeletonJson_Blend(SkeletonJson_String(item, "blend", false));
    data->slots.push_back(std::move(slot));
  }
}

int SkeletonJson_SlotIndex(const SkeletonData* data, const std::string& name) {
  SlotData* slot = SkeletonData_FindSlot(data, name);
  if (slot == nullptr) SkeletonJson_Fail("slot \"" + name + "\" not found");
  return slot->index;
}

std::unique_ptr<Attachment> SkeletonJson_ReadAttachment(json_object* item, const SkeletonData* data, const Atlas* atlas,
                                                        float scale) {
  auto attachment = std::make_unique<Attachment>();
  attachment->name = SkeletonJson_String(item, "name", true);
  std::string type = SkeletonJson_String(item, "type", false);
  attachment->color = SkeletonJson_Color(item, "color");
  if (type.empty() || type == "region" || type == "mesh") {
    attachment->type = type == "mesh" ? AttachmentType::Mesh : AttachmentType::Region;
    std::string regionName = SkeletonJson_String(item, "region", false);
    if (regionName.empty()) regionName = attachment->name;
    AtlasRegion* region = Atlas_FindRegion(atlas, regionName);
    if (region == nullptr) SkeletonJson_Fail("region \"" + regionName + "\" not found in the atlas");
    attachment->x = SkeletonJson_Number(item, "x", 0) * scale;
    attachment->y = SkeletonJson_Number(item, "y", 0) * scale;
    attachment->rotation = SkeletonJson_Number(item, "rotation", 0);
    attachment->scaleX = SkeletonJson_Number(item, "scaleX", 1);
    attachment->scaleY = SkeletonJson_Number(item, "scaleY", 1);
    attachment->width = SkeletonJson_Number(item, "width", float(region->originalWidth)) * scale;
    attachment->height = SkeletonJson_Number(item, "height", float(region->originalHeight)) * scale;
    Attachment_SetRegion(*attachment, region);
  } else if (type == "boundingbox") {
    attachment->type = AttachmentType::BoundingBox;
  } else if (type == "clipping") {
    attachment->type = AttachmentType::Clipping;
    std::string end = SkeletonJson_String(item, "end", false);
    if (!end.empty()) attachment->endSlot = SkeletonJson_SlotIndex(data, end);
  } else {
    SkeletonJson_Fail("unknown attachment type \"" + type + "\"");
  }
  if (attachment->type != AttachmentType::Region) {
    attachment->vertices = SkeletonJson_Floats(item, "vertices", scale);
    const size_t count = attachment->vertices.size() / 2;
    if (attachment->vertices.size() % 2 != 0 || count < 3)
      SkeletonJson_Fail("attachment \"" + attachment->name + "\" needs at least 3 vertex pairs");
    if (count > 65535) SkeletonJson_Fail("attachment \"" + attachment->name + "\" has too many vertices");
  }
  if (attachment->type == AttachmentType::Mesh) {
    attachment->uvs = SkeletonJson_Floats(item, "uvs", 1.0f);
    if (attachment->uvs.size() != attachment->vertices.size())
      SkeletonJson_Fail("mesh \"" + attachment->name + "\": uvs and vertices differ in count");
    std::vector<float> triangles = SkeletonJson_Floats(item, "triangles", 1.0f);
    if (triangles.empty() || triangles.size() % 3 != 0)
      SkeletonJson_Fail("mesh \"" + attachment->name + "\": triangles must be a non-empty multiple of 3");
    const float count = float(attachment->vertices.size() / 2);
    for (float index : triangles) {
      if (!(index >= 0 && index < count) || index != float(int(index)))
        SkeletonJson_Fail("mesh \"" + attachment->name + "\": triangle index out of range");
      attachment->triangles.push_back(uint16_t(index));
    }
  }
  return attachment;
}

void SkeletonJson_ReadSkins(json_object* root, SkeletonData* data, const Atlas* atlas, float scale) {
  json_object* skins = SkeletonJson_Array(root, "skins");
  if (skins == nullptr) return;
  for (size_t i = 0; i < json_object_array_length(skins); ++i) {
    json_object* item = SkeletonJson_Item(skins, i, "skin");
    auto skin = std::make_unique<Skin>();
    skin->name = SkeletonJson_String(item, "name", true);
    if (SkeletonData_FindSkin(data, skin->name) != nullptr) SkeletonJson_Fail("skin \"" + skin->name + "\" twice");
    json_object* attachments = SkeletonJson_Array(item, "attachments");
    for (size_t j = 0; attachments != nullptr && j < json_object_array_length(attachments); ++j) {
      json_object* entry = SkeletonJson_Item(attachments, j, "attachment");
      const int slot = SkeletonJson_SlotIndex(data, SkeletonJson_String(entry, "slot", true));
      auto attachment = SkeletonJson_ReadAttachment(entry, data, atlas, scale);
      const std::string name = attachment->name;
      Skin_AddAttachment(skin.get(), slot, name, std::move(attachment));
    }
    if (skin->name == "default") data->defaultSkin = skin.get();
    data->skins.push_back(std::move(skin));
  }
}

void SkeletonJson_ReadEvents(json_object* root, SkeletonData* data) {
  json_object* events = SkeletonJson_Array(root, "events");
  for (size_t i = 0; events != nullptr && i < json_object_array_length(events); ++i) {
    json_object* item = SkeletonJson_Item(events, i, "event");
    auto event = std::make_unique<EventData>();
    event->name = SkeletonJson_String(item, "name", true);
    event->intValue = int(SkeletonJson_Number(item, "int", 0));
    event->floatValue = SkeletonJson_Number(item, "float", 0);
    event->stringValue = SkeletonJson_String(item, "string", false);
    data->events.push_back(std::move(event));
  }
}

int SkeletonJson_TimelineValueCount(TimelineType type) {
  switch (type) {
    case TimelineType::Rotate: return 1;
    case TimelineType::Translate:
    case TimelineType::Scale: return 2;
    case TimelineType::Color: return 4;
    case TimelineType::Attachment: return 0;
  }
  return 0;
}

Timeline SkeletonJson_ReadTimeline(json_object* item, const SkeletonData* data, float scale, float* duration) {
  Timeline timeline;
  const std::string type = SkeletonJson_String(item, "type", true);
  bool onSlot = false;
  if (type == "rotate") timeline.type = TimelineType::Rotate;
  else if (type == "translate") timeline.type = TimelineType::Translate;
  else if (type == "scale") timeline.type = TimelineType::Scale;
  else if (type == "attachment") timeline.type = TimelineType::Attachment, onSlot = true;
  else if (type == "color") timeline.type = TimelineType::Color, onSlot = true;
  else SkeletonJson_Fail("unknown timeline \"" + type + "\"");
  if (onSlot) {
    timeline.target = SkeletonJson_SlotIndex(data, SkeletonJson_String(item, "slot", true));
  } else {
    std::string bone = SkeletonJson_String(item, "bone", true);
    BoneData* boneData = SkeletonData_FindBone(data, bone);
    if (boneData == nullptr) SkeletonJson_Fail("timeline bone \"" + bone + "\" not found");
    timeline.target = boneData->index;
  }
  json_object* keys = SkeletonJson_Array(item, "keys");
  if (keys == nullptr || json_object_array_length(keys) == 0) SkeletonJson_Fail("timeline without keys");
  const int valueCount = SkeletonJson_TimelineValueCount(timeline.type);
  const float valueScale = timeline.type == TimelineType::Translate ? scale : 1.0f;
  for (size_t i = 0; i < json_object_array_length(keys); ++i) {
    json_object* key = json_object_array_get_idx(keys, i);
    if (!json_object_is_type(key, json_type_array) || json_object_array_length(key) < 1)
      SkeletonJson_Fail("timeline key is not a list");
    const float time = SkeletonJson_ItemNumber(key, 0, "key");
    if (time < 0 || (!timeline.times.empty() && time < timeline.times.back()))
      SkeletonJson_Fail("timeline keys out of order");
    timeline.times.push_back(time);
    if (time > *duration) *duration = time;
    if (timeline.type == TimelineType::Attachment) {
      json_object* name = json_object_array_get_idx(key, 1);
      if (name != nullptr && !json_object_is_type(name, json_type_string)) SkeletonJson_Fail("attachment key is not a text");
      timeline.names.push_back(name != nullptr ? json_object_get_string(name) : "");
      continue;
    }
    if (json_object_array_length(key) != size_t(valueCount) + 1) SkeletonJson_Fail("timeline key has the wrong length");
    for (int v = 0; v < valueCount; ++v) timeline.values.push_back(SkeletonJson_ItemNumber(key, size_t(v) + 1, "key") * valueScale);
  }
  return timeline;
}

void SkeletonJson_ReadAnimationEvents(json_object* item, const SkeletonData* data, Animation* animation) {
  json_object* events = SkeletonJson_Array(item, "events");
  if (events == nullptr) return;
  animation->eventTimeline = std::make_unique<EventTimeline>();
  for (size_t i = 0; i < json_object_array_length(events); ++i) {
    json_object* entry = SkeletonJson_Item(events, i, "animation event");
    Event event;
    event.time = SkeletonJson_Number(entry, "time", 0);
    const std::string name = SkeletonJson_String(entry, "name", true);
    event.data = SkeletonData_FindEvent(data, name);
    if (event.data == nullptr) SkeletonJson_Fail("event \"" + name + "\" not found");
    event.intValue = int(SkeletonJson_Number(entry, "int", float(event.data->intValue)));
    event.floatValue = SkeletonJson_Number(entry, "float", event.data->floatValue);
    event.hasString = SkeletonJson_Get(entry, "string") != nullptr;
    event.stringValue = event.hasString ? SkeletonJson_String(entry, "string", false) : std::string();
    auto& list = animation->eventTimeline->events;
    if (!list.empty() && event.time < list.back().time) SkeletonJson_Fail("animation events out of order");
    if (event.time > animation->duration) animation->duration = event.time;
    list.push_back(event);
  }
}

void SkeletonJson_ReadAnimations(json_object* root, SkeletonData* data, float scale) {
  json_object* animations = SkeletonJson_Array(root, "animations");
  for (size_t i = 0; animations != nullptr && i < json_object_array_length(animations); ++i) {
    json_object* item = SkeletonJson_Item(animations, i, "animation");
    auto animation = std::make_unique<Animation>();
    animation->name = SkeletonJson_String(item, "name", true);
    json_object* timelines = SkeletonJson_Array(item, "timelines");
    for (size_t j = 0; timelines != nullptr && j < json_object_array_length(timelines); ++j)
      animation->timelines.push_back(
          SkeletonJson_ReadTimeline(SkeletonJson_Item(timelines, j, "timeline"), data, scale, &animation->duration));
    SkeletonJson_ReadAnimationEvents(item, data, animation.get());
    animation->duration = SkeletonJson_Number(item, "duration", animation->duration);
    data->animations.push_back(std::move(animation));
  }
}
}  // namespace

SkeletonData* SkeletonData_ReadJson(const char* text, size_t length, const Atlas* atlas, float scale, std::string* error) {
  json_tokener* tokener = json_tokener_new();
  json_object* root = tokener != nullptr ? json_tokener_parse_ex(tokener, text, int(length)) : nullptr;
  const bool parsed = root != nullptr && json_tokener_get_error(tokener) == json_tokener_success;
  if (tokener != nullptr) json_tokener_free(tokener);
  if (!parsed || !json_object_is_type(root, json_type_object)) {
    if (root != nullptr) json_object_put(root);
    if (error != nullptr) *error = "skeleton text is not a JSON object";
    return nullptr;
  }
  SkeletonData* data = Memory_New<SkeletonData>();
  try {
    SkeletonJson_ReadBones(root, data, scale);
    SkeletonJson_ReadSlots(root, data);
    SkeletonJson_ReadSkins(root, data, atlas, scale);
    SkeletonJson_ReadEvents(root, data);
    SkeletonJson_ReadAnimations(root, data, scale);
  } catch (const SkeletonJsonFault& fault) {
    if (error != nullptr) *error = fault.what();
    json_object_put(root);
    SkeletonData_Dispose(data);
    return nullptr;
  }
  json_object_put(root);
  return data;
}

void SkeletonData_Dispose(SkeletonData* data) { Memory_Delete(data); }

BoneData* SkeletonData_FindBone(const SkeletonData* data, const std::string& name) {
  for (auto& bone : data->bones)
    if (bone->name == name) return bone.get();
  return nullptr;
}
SlotData* SkeletonData_FindSlot(const SkeletonData* data, const std::string& name) {
  for (auto& slot : data->slots)
    if (slot->name == name) return slot.get();
  return nullptr;
}
Skin* SkeletonData_FindSkin(const SkeletonData* data, const std::string& name) {
  for (auto& skin : data->skins)
    if (skin->name == name) return skin.get();
  return nullptr;
}
Animation* SkeletonData_FindAnimation(const SkeletonData* data, const std::string& name) {
  for (auto& animation : data->animations)
    if (animation->name == name) return animation.get();
  return nullptr;
}
EventData* SkeletonData_FindEvent(const SkeletonData* data, const std::string& name) {
  for (auto& event : data->events)
    if (event->name == name) return event.get();
  return nullptr;
}

}  // namespace skel
