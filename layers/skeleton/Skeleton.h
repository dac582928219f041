// The skeleton-animation layer: texture atlases, skeleton data read from JSON, posed skeletons,
// attachments, animation state with mixing, a triangle clipper and bounding-box collections.
// Everything is in namespace `skel`; the text formats are described in layers/skeleton/README.md.
//
// Axes: bone data is y-up; with the y-down switch on (Skeleton_SetYDown) world transforms flip
// y so that a skeleton made y-up stands upright on a y-down screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace skel {

// ---- Memory -----------------------------------------------------------------------------------
// Objects the layer creates (atlases, skeleton data, skeletons, states, clippers, bounds) come
// from these hooks; by default they are malloc, free and realloc. A block is always freed by the
// free hook that was installed when it was made.
using AllocHook = void* (*)(size_t size, const char* file, int line);
using FreeHook = void (*)(void* block);
using ReallocHook = void* (*)(void* block, size_t size);
void Memory_SetHooks(AllocHook alloc, FreeHook free, ReallocHook realloc);
void* Memory_Alloc(size_t size, const char* file, int line);
void Memory_Free(void* block);

template <typename T, typename... Args>
T* Memory_New(Args&&... args) {
  void* block = Memory_Alloc(sizeof(T), __FILE__, __LINE__);
  if (block == nullptr) return nullptr;
  return new (block) T(std::forward<Args>(args)...);
}
template <typename T>
void Memory_Delete(T* object) {
  if (object == nullptr) return;
  object->~T();
  Memory_Free(object);
}

// ---- Y-down switch ----------------------------------------------------------------------------
void Skeleton_SetYDown(bool yDown);
bool Skeleton_GetYDown();

// ---- Atlas ------------------------------------------------------------------------------------
struct AtlasPage {
  std::string name;
  int width = 0, height = 0;
  bool premultiplied = false;
  void* rendererObject = nullptr;  // what the create callback returned (the engine's texture)
};
struct AtlasRegion {
  std::string name;
  AtlasPage* page = nullptr;
  int x = 0, y = 0, width = 0, height = 0;  // on the page
  int originalWidth = 0, originalHeight = 0, offsetX = 0, offsetY = 0;
  bool rotate = false;
  float u = 0, v = 0, u2 = 0, v2 = 0;
};
// Callbacks that give a page its texture (and may set its size) and dispose of it again.
using PageCreateFn = std::function<void(AtlasPage& page, const std::string& path)>;
using PageDisposeFn = std::function<void(AtlasPage& page)>;

struct Atlas {
  std::vector<std::unique_ptr<AtlasPage>> pages;
  std::vector<std::unique_ptr<AtlasRegion>> regions;
  PageDisposeFn dispose;
};
// Reads an atlas text; `directory` (may be empty) is put before page names for the create
// callback. Null with `error` set when the text does not parse.
Atlas* Atlas_Create(const char* text, size_t length, const std::string& directory, const PageCreateFn& create,
                    const PageDisposeFn& dispose, std::string* error);
// A one-page atlas over an existing texture holding one region.
Atlas* Atlas_CreateSingle(void* texture, int pageWidth, int pageHeight, const std::string& regionName, int width,
                          int height, float u, float v, float u2, float v2);
void Atlas_Dispose(Atlas* atlas);  // calls the dispose callback for every page
AtlasRegion* Atlas_FindRegion(const Atlas* atlas, const std::string& name);

// ---- Data -------------------------------------------------------------------------------------
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};
enum class BlendMode { Normal, Additive, Multiply, Screen };
enum class AttachmentType { Region, Mesh, BoundingBox, Clipping };

struct Attachment {
  AttachmentType type = AttachmentType::Region;
  std::string name;
  Color color;
  // Region
  AtlasRegion* region = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  float offset[8] = {};  // corner positions in bone space, made by Attachment_UpdateRegionOffset
  float regionUVs[8] = {};
  // Mesh, bounding box, clipping: unweighted vertices (x, y pairs) in the slot's bone space.
  std::vector<float> vertices;
  std::vector<float> uvs;               // mesh: 0..1 in its region, mapped into page uvs
  std::vector<uint16_t> triangles;      // mesh
  int endSlot = -1;                     // clipping: the slot after which clipping ends (-1: last)
};
void Attachment_SetRegion(Attachment& attachment, AtlasRegion* region);
void Attachment_UpdateRegionOffset(Attachment& attachment);

struct BoneData {
  int index = 0;
  std::string name;
  BoneData* parent = nullptr;
  float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};
struct SlotData {
  int index = 0;
  std::string name;
  BoneData* bone = nullptr;
  Color color;
  bool hasDark = false;
  Color dark;
  std::string attachmentName;  // setup attachment, empty for none
  BlendMode blendMode = BlendMode::Normal;
};
struct Skin {
  std::string name;
  struct Entry {
    int slot;
    std::string name;
    std::unique_ptr<Attachment> attachment;
  };
  std::vector<Entry> entries;
};
Attachment* Skin_GetAttachment(const Skin* skin, int slotIndex, const std::string& name);
void Skin_AddAttachment(Skin* skin, int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};
struct Event {
  const EventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  bool hasString = false;
};

enum class TimelineType { Rotate, Translate, Scale, Attachment, Color };
struct Timeline {
  TimelineType type = TimelineType::Rotate;
  int target = 0;                   // bone or slot index
  std::vector<float> times;
  std::vector<float> values;        // per key: 1 (rotate), 2 (translate, scale) or 4 (colour)
  std::vector<std::string> names;   // attachment keys ("" clears the slot)
};
struct EventTimeline {
  std::vector<Event> events;  // sorted by time
};
struct Animation {
  std::string name;
  float duration = 0;
  std::vector<Timeline> timelines;
  std::unique_ptr<EventTimeline> eventTimeline;  // null when the animation has no events
};

struct SkeletonData {
  std::vector<std::unique_ptr<BoneData>> bones;   // parents before children
  std::vector<std::unique_ptr<SlotData>> slots;   // setup draw order
  std::vector<std::unique_ptr<Skin>> skins;
  Skin* defaultSkin = nullptr;
  std::vector<std::unique_ptr<EventData>> events;
  std::vector<std::unique_ptr<Animation>> animations;
};
// Reads skeleton data; region and mesh attachments find their regions in `atlas`. Null with
// `error` set on text that does not parse, wrong types, unknown or cyclic parents, unknown
// regions or indices out of range.
SkeletonData* SkeletonData_ReadJson(const char* text, size_t length, const Atlas* atlas, float scale, std::string* error);
void SkeletonData_Dispose(SkeletonData* data);
BoneData* SkeletonData_FindBone(const SkeletonData* data, const std::string& name);
SlotData* SkeletonData_FindSlot(const SkeletonData* data, const std::string& name);
Skin* SkeletonData_FindSkin(const SkeletonData* data, const std::string& name);
Animation* SkeletonData_FindAnimation(const SkeletonData* data, const std::string& name);
EventData* SkeletonData_FindEvent(const SkeletonData* data, const std::string& name);

// ---- Skeleton ---------------------------------------------------------------------------------
struct Bone {
  BoneData* data = nullptr;
  Bone* parent = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local
  float appliedRotation = 0;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;  // world
  float WorldRotationX() const;
  float WorldRotationY() const;
  float WorldScaleX() const;
  float WorldScaleY() const;
};
struct Slot {
  SlotData* data = nullptr;
  Bone* bone = nullptr;
  Color color;
  bool hasDark = false;
  Color dark;
  Attachment* attachment = nullptr;
};
struct Skeleton {
  SkeletonData* data = nullptr;
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<Slot*> drawOrder;
  Skin* skin = nullptr;
  Color color;
  float x = 0, y = 0, scaleX = 1, scaleY = 1;  // scale -1 flips
  Bone* RootBone() { return bones.empty() ? nullptr : &bones[0]; }
};
Skeleton* Skeleton_Create(SkeletonData* data);
void Skeleton_Dispose(Skeleton* skeleton);
void Skeleton_SetToSetupPose(Skeleton* skeleton);
void Skeleton_SetBonesToSetupPose(Skeleton* skeleton);
void Skeleton_SetSlotsToSetupPose(Skeleton* skeleton);
// Sets the skin (null: none). When no skin was set before, each slot gets the new skin's
// setup attachment.
void Skeleton_SetSkin(Skeleton* skeleton, Skin* skin);
bool Skeleton_SetSkinByName(Skeleton* skeleton, const std::string& name);
// The attachment for a slot: the current skin's, else the default skin's; null when neither has it.
Attachment* Skeleton_GetAttachment(const Skeleton* skeleton, int slotIndex, const std::string& name);
bool Skeleton_SetAttachment(Skeleton* skeleton, const std::string& slotName, const std::string* attachmentName);
void Skeleton_UpdateWorldTransform(Skeleton* skeleton);
Bone* Skeleton_FindBone(Skeleton* skeleton, const std::string& name);
Slot* Skeleton_FindSlot(Skeleton* skeleton, const std::string& name);

// World positions of an attachment's vertices for the slot (x, y pairs): 4 for a region.
void Attachment_ComputeWorldVertices(const Attachment& attachment, const Slot& slot, std::vector<float>& out);
// Page uvs: 4 pairs for a region, one per vertex for a mesh.
void Attachment_GetUVs(const Attachment& attachment, std::vector<float>& out);
extern const uint16_t kRegionTriangles[6];

// ---- Animation --------------------------------------------------------------------------------
// Poses the skeleton at `time`; alpha < 1 mixes from the current pose.
void Animation_Apply(const Animation& animation, Skeleton* skeleton, float time, bool loop, float alpha);

struct AnimationStateData {
  SkeletonData* skeletonData = nullptr;
  float defaultMix = 0;
  struct Mix {
    const Animation* from;
    const Animation* to;
    float duration;
  };
  std::vector<Mix> mixes;
};
AnimationStateData* AnimationStateData_Create(SkeletonData* data);
void AnimationStateData_Dispose(AnimationStateData* stateData);
bool AnimationStateData_SetMixByName(AnimationStateData* stateData, const std::string& from, const std::string& to,
                                     float duration);
float AnimationStateData_GetMix(const AnimationStateData* stateData, const Animation* from, const Animation* to);

enum class EventType { Start = 0, Interrupt = 1, End = 2, Complete = 3, Dispose = 4, Event = 5 };
struct TrackEntry {
  int trackIndex = 0;
  const Animation* animation = nullptr;
  bool loop = true;
  float trackTime = 0;
  float mixTime = 0, mixDuration = 0;
  const Animation* mixingFrom = nullptr;
  float mixingFromTime = 0;
  bool mixingFromLoop = true;
};
struct AnimationState;
using StateListener = std::function<void(AnimationState* state, EventType type, TrackEntry* entry, const Event* event)>;
struct AnimationState {
  AnimationStateData* data = nullptr;
  std::vector<std::unique_ptr<TrackEntry>> tracks;  // null entries are empty tracks
  StateListener listener;
  void* userData = nullptr;
};
AnimationState* AnimationState_Create(AnimationStateData* data);
void AnimationState_Dispose(AnimationState* state);
// Sets a looping (or not) animation on a track; the mix from the track's previous animation
// comes from the state data. Null when the name is unknown.
TrackEntry* AnimationState_SetAnimation(AnimationState* state, int track, const Animation* animation, bool loop);
TrackEntry* AnimationState_SetAnimationByName(AnimationState* state, int track, const std::string& name, bool loop);
TrackEntry* AnimationState_GetCurrent(AnimationState* state, int track);
void AnimationState_ClearTrack(AnimationState* state, int track);
void AnimationState_ClearTracks(AnimationState* state);
// Advances every track; user events whose time is crossed go to the listener (type Event).
void AnimationState_Update(AnimationState* state, float seconds);
void AnimationState_Apply(AnimationState* state, Skeleton* skeleton);

// ---- Clipper ----------------------------------------------------------------------------------
// Clips triangles against a convex clipping polygon.
struct Clipper {
  std::vector<float> polygon;  // world x, y pairs, counter-clockwise after ClipStart
  const Attachment* clip = nullptr;
  int endSlot = -1;
  std::vector<float> clippedVertices, clippedUVs;
  std::vector<uint16_t> clippedTriangles;
};
Clipper* Clipper_Create();
void Clipper_Dispose(Clipper* clipper);
void Clipper_ClipStart(Clipper* clipper, const Slot& slot, const Attachment& clip);
void Clipper_ClipEnd(Clipper* clipper, const Slot& slot);  // ends when `slot` is the clip's end slot
void Clipper_ClipEnd(Clipper* clipper);                    // ends clipping
bool Clipper_IsClipping(const Clipper* clipper);
void Clipper_ClipTriangles(Clipper* clipper, const float* vertices, const uint16_t* triangles, size_t triangleIndexCount,
                           const float* uvs);

// ---- Bounds -----------------------------------------------------------------------------------
struct Bounds {
  std::vector<const Attachment*> boxes;
  std::vector<std::vector<float>> polygons;  // world x, y pairs
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
Bounds* Bounds_Create();
void Bounds_Dispose(Bounds* bounds);
void Bounds_Update(Bounds* bounds, const Skeleton* skeleton, bool updateAabb);
bool Bounds_ContainsPoint(const Bounds* bounds, float x, float y);     // inside any polygon
bool Bounds_IntersectsSegment(const Bounds* bounds, float x1, float y1, float x2, float y2);
bool Polygon_ContainsPoint(const std::vector<float>& polygon, float x, float y);
bool Polygon_IntersectsSegment(const std::vector<float>& polygon, float x1, float y1, float x2, float y2);

}  // namespace skel
