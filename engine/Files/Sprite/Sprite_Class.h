// CSprite: a sprite asset, a numbered list of frames of one size with an origin, a bounding box
// and optional per-pixel collision masks.
//
// This holds what instances read of a sprite (box, origin, frame count, collision kind, sprite
// kind) and the pixel-exact collision tests they call once their bounding-box test has passed.
// Frames, textures, drawing, vector data and nine-slices are added by the sprite loader and
// drawing code on the same class.
#pragma once

#include <cstdint>

class CSkeletonSprite;
class CSequence;

// Sprite kinds.
constexpr int32_t SPRITE_KIND_BITMAP = 0;
constexpr int32_t SPRITE_KIND_VECTOR = 1;
constexpr int32_t SPRITE_KIND_SKELETON = 2;

// Bounding-box modes.
constexpr int32_t SPRITE_BBOX_AUTOMATIC = 0;
constexpr int32_t SPRITE_BBOX_FULL = 1;
constexpr int32_t SPRITE_BBOX_MANUAL = 2;

// Playback speed kinds: frames per second (scaled by the game speed each frame) or frames per
// game frame.
constexpr int32_t SPRITE_SPEED_FRAMES_PER_SECOND = 0;
constexpr int32_t SPRITE_SPEED_FRAMES_PER_GAME_FRAME = 1;

// The frame count a skeletal sprite carries.
constexpr int32_t SPRITE_SKELETON_FRAME_COUNT = 2147483647;

// One decoded collision mask: width x height bytes, row by row, 1 solid and 0 empty.
struct CSpriteMask {
    int32_t size;
    uint8_t* pixels;
};

// An integer rectangle in room pixels, inclusive on all sides.
struct SpriteRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Decodes the packed masks of the sprite's record on first use (nothing when masks are built
    // already or the record has none).
    void EnsureMasks(int32_t frame);
    // Frees every decoded mask; masks are decoded again on the next test.
    void FreeMasks();

    // Pixel-exact tests. Positions, boxes and shapes are integers in room pixels; the frame is
    // wrapped by the mask count. Without decoded masks the four shape tests answer true (the
    // caller's bounding-box test decides) and the sprite test treats the frame as solid.
    bool CollideSprite(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                       float yscale, float angle, CSprite* other, int32_t otherFrame,
                       const SpriteRect& otherBox, int32_t otherX, int32_t otherY,
                       float otherXScale, float otherYScale, float otherAngle);
    bool CollideEllipse(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                        float yscale, float angle, const SpriteRect& ellipse);
    bool CollideLine(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                     float yscale, float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool CollidePoint(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                      float yscale, float angle, int32_t px, int32_t py);
    bool CollideRectangle(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                          float yscale, float angle, const SpriteRect& rectangle);

    bool IsSkeleton() const { return m_kind == SPRITE_KIND_SKELETON; }

    int32_t m_maskCount = 0;              // decoded masks
    CSpriteMask* m_masks = nullptr;
    CSkeletonSprite* m_skeleton = nullptr;  // a skeletal sprite's animation data, else null
    const uint8_t* m_maskData = nullptr;  // the record's packed masks (not owned), or null
    const char* m_name = nullptr;         // owned by the sprite table
    CSequence* m_sequence = nullptr;      // the sequence that animates the sprite, or null
    int32_t m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    int32_t m_bboxLeft = 0;  // inclusive, in frame pixels
    int32_t m_bboxTop = 0;
    int32_t m_bboxRight = 0;
    int32_t m_bboxBottom = 0;
    int32_t m_frameCount = 0;
    int32_t m_width = 1;
    int32_t m_height = 1;
    int32_t m_xOrigin = 0;
    int32_t m_yOrigin = 0;
    int32_t m_index = -1;          // index in the sprite table
    int32_t m_fileMaskCount = 0;   // masks in the record
    float m_playbackSpeed = 30.0f;  // how fast instances animate it, per m_playbackSpeedType
    int32_t m_playbackSpeedType = SPRITE_SPEED_FRAMES_PER_SECOND;
    int32_t m_kind = SPRITE_KIND_BITMAP;
    bool m_precise = true;             // collision kind 1: per-pixel masks
    bool m_rotatedRectMask = false;    // collision kind 2: an oriented rectangle
    bool m_masksBuilt = false;
    bool m_removeBackground = true;
    bool m_masksPerFrame = false;      // the record has exactly one mask per frame

private:
    // The decoded mask of a wrapped frame, or null without masks.
    const uint8_t* MaskFor(int32_t frame) const;
    // True when frame pixel (mx, my) lies in the frame and, with masks, is solid.
    bool SolidAt(const uint8_t* mask, int32_t mx, int32_t my) const;
    // True when the mask pixel is exactly 1 (the shape tests' rule).
    bool MaskPixelIs1(const uint8_t* mask, int32_t mx, int32_t my) const;
};
