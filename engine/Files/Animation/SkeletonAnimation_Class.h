// Skeletal sprites: CSkeletonSprite holds one sprite's skeleton data and atlas, CSkeletonInstance
// one instance's posed skeleton and animation state, over the skeleton layer (layers/skeleton).
// A skeleton is posed for a frame number, a position, a scale and an angle; frames become
// animation time through the frame rate of SkeletonAnimation_FrameRate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layers/skeleton/Skeleton.h"

class CInstance;
class CSprite;
class CSkeletonInstance;

// One atlas page image of a sprite record: encoded bytes and the page's size.
struct SkeletonPageImage {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    int32_t width = 0, height = 0;
};

class CSkeletonSprite {
public:
    CSkeletonSprite() = default;
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // Unscrambles the texts (copies) and builds atlas and skeleton data; page textures come from
    // the images in order. False with ErrorText() set when anything fails.
    bool LoadFromTexts(const uint8_t* json, uint32_t jsonLength, const uint8_t* atlas, uint32_t atlasLength,
                       const std::vector<SkeletonPageImage>& pages);
    // Loads "<name>.atlas" and "<name>.json" beside `path` (save folder first, then the program
    // folder); page images are PNG files named by the atlas. False when either text is missing
    // or does not load.
    bool LoadFromFile(const char* path);
    bool LoadAtlasAndJson(const std::string& name, const std::string& directory);
    bool IsValid() const { return m_data != nullptr && m_atlas != nullptr; }
    const std::string& ErrorText() const { return m_error; }
    void SetErrorText(const std::string& text) { m_error = text; }

    skel::SkeletonData* Data() const { return m_data; }
    skel::Atlas* Atlas() const { return m_atlas; }
    skel::Clipper* Clipper();

    void ListAnimations(int32_t list) const;
    void ListSkins(int32_t list) const;
    void ListBones(int32_t list) const;
    void ListSlots(int32_t list) const;
    void GetSlotData(int32_t list) const;
    bool GetPremultiplied() const { return m_premultiplied; }

    // Drawing. DrawFrame poses the state of the instance being drawn when it has one, else a
    // temporary state; Draw sets the animation and skin (null: the first animation, the current
    // skin) on the instance's state or a temporary one; RenderSkeleton submits the triangles.
    void DrawFrame(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha,
                   const CSprite* sprite);
    void Draw(const char* animation, const char* skin, float frame, float x, float y, float xscale, float yscale,
              float angle, uint32_t colour, float alpha, CInstance* instance, const CSprite* sprite);
    void DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale, float yscale,
                  float angle, uint32_t colour, float alpha);
    void DrawInstance(const CSkeletonInstance& source, const char* animation, const char* skin, float frame, float x,
                      float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void RenderSkeleton(skel::Skeleton* skeleton, uint32_t colour, float alpha);
    // The bounds' box and every bounding polygon as lines in the draw colour.
    void DrawBounds(const skel::Bounds* bounds, uint32_t colour);
    void DrawCollision(const char* animation, float frame, float x, float y, float xscale, float yscale, float angle,
                       uint32_t colour, const CSprite* sprite);
    // Fills `list` with the names of the slots whose attachment holds the point, topmost first;
    // returns how many.
    int32_t FindSlotsAtPoint(CInstance* instance, const char* animation, const char* skin, float frame, float x,
                             float y, float xscale, float yscale, float angle, float px, float py, int32_t list);
    int32_t GetAtlasPageCount() const;
    int32_t GetAtlasPageTexture(int32_t page) const;

private:
    skel::SkeletonData* m_data = nullptr;
    skel::Atlas* m_atlas = nullptr;
    skel::Clipper* m_clipper = nullptr;
    bool m_premultiplied = false;
    std::string m_error;
};

// Where frame numbers and seconds meet: version-2 games use the sprite's playback speed (unless
// its speed type is frames per game frame) or else the game speed; older games the room speed
// (30 without a room). A null sprite skips the sprite's own speed.
double SkeletonAnimation_FrameRate(const CSprite* sprite);
// The instance whose skeleton is being drawn or tested; animation events go to it.
void SkeletonAnimation_SetCurrentInstance(CInstance* instance);
CInstance* SkeletonAnimation_CurrentInstance();
// Adds a text to a ds_list (raising the missing-list error); empties a ds_list.
void SkeletonAnimation_ListAddText(int32_t list, const char* text);
void SkeletonAnimation_ListClear(int32_t list);
// The map of the animation event being run (-1 outside one): the value of `event_data`.
int32_t SkeletonAnimation_CurrentEventData();

class CSkeletonInstance {
public:
    explicit CSkeletonInstance(CSkeletonSprite* sprite);
    ~CSkeletonInstance();
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    void Init(skel::SkeletonData* data);
    void CopyFrom(const CSkeletonInstance& source);

    // Posing (sprite may be null: the frame rate then skips the sprite's own speed).
    void Pose(float frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance,
              const CSprite* sprite);
    void PoseAtTime(float time, float x, float y, float xscale, float yscale, float angle);
    float GetTrackFrameCount(const CSprite* sprite, int32_t track);

    // Animations and tracks.
    bool SetAnimation(const char* name);
    bool SetAnimationExt(const char* name, int32_t track);
    void SetAnimationMix(const char* from, const char* to, float duration);
    void ClearTrack(int32_t track);
    const char* GetTrackAnimationName(int32_t track);
    float GetAnimationFrame(int32_t track);
    void SetTrackFrame(int32_t track, float frame);
    float GetAnimationDuration(const char* name);
    int32_t GetAnimationFrames(const char* name);
    std::vector<float> GetEventFrames(const char* animation, const char* event);

    // Skins and attachments.
    void SetSkin(const char* name);
    const char* GetSkin() const;
    const char* GetAttachment(const char* slot) const;
    void SetAttachment(const char* slot, const char* name, bool ownOnly);
    bool HasAttachmentNamed(const char* slot, const char* name) const;
    // A region attachment over one frame of a bitmap sprite, kept among the own attachments.
    void CreateAttachmentFromSprite(const char* name, const CSprite* sprite, int32_t frame, float xorigin,
                                    float yorigin, float xscale, float yscale, float angle, uint32_t colour,
                                    float alpha);
    // A region attachment over (u, v)-(u2, v2) of a texture in a one-page atlas of its own;
    // (x, y) is the image's origin inside its width x height.
    void AddSpriteRegion(const char* name, const char* pageName, int32_t texture, int32_t width, int32_t height,
                         float u, float v, float u2, float v2, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha);
    int32_t OwnAttachmentCount() const { return int32_t(m_own.size()); }

    // Bones and slots.
    bool GetBoneData(const char* bone, int32_t map);
    bool SetBoneData(const char* bone, int32_t map);
    bool GetBoneState(const char* bone, int32_t map);
    bool SetBoneState(const char* bone, int32_t map);
    void GetSlotDataInstance(int32_t list);
    double GetSlotColour(const char* slot);
    void SetSlotColour(const char* slot, int32_t colour);
    float GetSlotAlpha(const char* slot);
    void SetSlotAlpha(const char* slot, float alpha);

    // Bounds.
    int32_t GetNumBounds();
    bool GetMinMax(float* left, float* top, float* right, float* bottom);
    bool GetBounds(int32_t index, std::string* name, std::vector<float>* points);

    // Collisions, each posed first (without an instance).
    bool GetBoundingBox(float frame, float x, float y, float xs, float ys, float angle, CInstance* instance,
                        int32_t box[4]);
    bool CollidePoint(float frame, float x, float y, float xs, float ys, float angle, float px, float py);
    bool CollideLine(float frame, float x, float y, float xs, float ys, float angle, float x1, float y1, float x2,
                     float y2);
    bool CollideRectangle(float frame, float x, float y, float xs, float ys, float angle, float x1, float y1, float x2,
                          float y2);
    bool CollideSkeleton(float frame, float x, float y, float xs, float ys, float angle, CSkeletonInstance& other,
                         float oframe, float ox, float oy, float oxs, float oys, float oangle);
    // The ellipse inscribed in the integer rectangle (left, top, right, bottom).
    bool CollideEllipse(float frame, float x, float y, float xs, float ys, float angle, const int32_t ellipse[4]);
    // A sprite placed at (ox, oy) with its box (left, top, right, bottom) in room pixels.
    bool CollideSpriteMask(float frame, float x, float y, float xs, float ys, float angle, CSprite* sprite,
                           const int32_t otherBox[4], int32_t oframe, float ox, float oy, float oxs, float oys,
                           float oangle);

    skel::Skeleton* Skeleton() const { return m_skeleton; }
    skel::Bounds* Bounds() const { return m_bounds; }
    skel::AnimationState* State() const { return m_state; }
    int32_t Direction() const { return m_direction; }
    float Frame() const { return m_frame; }
    void MarkDirty() { m_dirty = true; }
    // The instance's animation changed length: the last posed frame moves with its image_index.
    void ScaleFrame(float ratio) { m_frame *= ratio; }
    bool m_drawCollision = false;

private:
    void ClearFields();
    skel::Slot* FindSlot(const char* name) const;
    const skel::Animation* FindAnimation(const char* name) const;

    CSkeletonSprite* m_sprite = nullptr;
    float m_frame = 0;
    int32_t m_direction = 0;
    bool m_dirty = false;
    float m_rootScaleX = 1, m_rootScaleY = 1;
    bool m_posed = false;
    float m_lastX = 0, m_lastY = 0, m_lastScaleX = 0, m_lastScaleY = 0, m_lastFlipX = 0, m_lastFlipY = 0,
          m_lastRotation = 0;
    struct OwnAttachment {
        std::string slotName;
        std::unique_ptr<skel::Attachment> attachment;
        skel::Atlas* atlas = nullptr;
    };
    std::vector<OwnAttachment> m_own;
    skel::Skeleton* m_skeleton = nullptr;
    skel::Bounds* m_bounds = nullptr;
    const skel::Animation* m_currentAnimation = nullptr;
    skel::AnimationState* m_state = nullptr;
    skel::AnimationStateData* m_stateData = nullptr;
    skel::SkeletonData* m_data = nullptr;
};
