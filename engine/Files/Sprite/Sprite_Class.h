// CSprite: a sprite asset, a numbered list of frames of one size with an origin, a bounding box
// and optional per-pixel collision masks.
//
// A bitmap sprite's frames are regions of texture pages (texture page entries of the game data,
// or owned entries of a sprite built at run time). Vector and skeletal sprites are recognised by
// their kind and read by their own loaders. The class is spread over several files: the object's
// life and derived values (Sprite_Class.cpp), the SPRT record (Sprite_Load.cpp), collision masks
// (Sprite_Masks.cpp, Sprite_Collision.cpp), nine-slices (Sprite_NineSlice.cpp) and vector data
// (Sprite_VectorLoad.cpp, Sprite_VectorDraw.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Files/IO/IO_GameFile.h"

class CInstance;
class CNineSliceData;
class CSkeletonSprite;
class CSequence;
class Sprite_GCProxy;
struct TexturePageEntry;
struct SpriteVectorData;
struct VectorBitmapBytes;
struct VectorDisplayObject;
struct VectorGradient;
struct VectorItem;
struct VectorShapeGroup;
struct VectorColourTransform;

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

// What a sprite record is read with: the file, the version-2 flag of its header and the file
// offsets of the texture-page items (sorted), which frame entries must name.
struct SpriteChunkContext {
    const GameFileImage* file;
    bool version2;
    const uint32_t* pageItems;
    size_t pageItemCount;
};

// A problem of a sprite's data as text, printf-style (at most 255 characters).
std::string Sprite_FormatProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What a sprite is loaded from a file with.
struct SpriteLoadRequest {
    const char* path;  // resolved full path
    int32_t frameCount;
    bool precise;
    bool removeBackground;
    bool smooth;
    int32_t xOrigin;
    int32_t yOrigin;
    bool copyAsIs;  // set when the background is kept
};

// What a frame draws from: its texture page entry, else its texture id (-1: nothing).
struct SpriteFrameTexture {
    TexturePageEntry* entry;
    int32_t textureId;
    bool Valid() const { return entry != nullptr || textureId >= 0; }
};

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Fills the sprite from its SPRT record at file offset `record`. False with `problem` set
    // when the record (its words, frame entries, masks or nine-slice words) does not fit the
    // file or is not a valid record; the sprite is then left cleared.
    bool LoadFromChunk(const SpriteChunkContext& context, uint32_t record, std::string& problem);

    // Frees everything the sprite owns, forgets its record's masks, name and index, and
    // restores the defaults (the playback speed is kept).
    void Clear();

    // Recomputes the cull radius and, by the bounding-box mode, the box.
    void ComputeBoundingBox();
    void ComputeCullRadius();
    // Stores the rectangle only in manual mode.
    void SetBoundingBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Modes 0-2 other than the current one are stored and the box recomputed; others ignored.
    void SetBoundingBoxMode(int32_t mode);

    // The frame (wrapped) as its sprite draws it; nothing for vector sprites, sprites without
    // frames and sprites with neither entries nor textures.
    SpriteFrameTexture GetTexture(int32_t frame) const;
    // The frame's rectangle {left, top, right, bottom} of its trimmed image (a vector frame's
    // bounds); all zero for a frame outside 0 .. frame count - 1 or without an entry.
    SpriteRect GetFrameBounds(int32_t frame) const;
    // The in-memory pixels of a bitmap sprite's frame in 0 .. frame count - 1, else null.
    const uint32_t* GetFrameBitmap(int32_t frame) const;
    // Frees every texture the sprite made (ids that are not -1) and marks them freed.
    void FreeTextures();

    // Frame wrapping: frame mod frame count, plus the frame count when negative.
    int32_t WrapFrame(int32_t frame) const;

    // True when the frames come from texture page entries the sprite does not own (the game
    // data's): such frames cannot be edited or have their masks rebuilt.
    bool UsesSharedEntries() const { return m_entries != nullptr && !m_ownsEntries; }

    // Attaches a nine-slice object (or with null detaches it). The sprite's collector proxy keeps
    // the object alive while it is attached; scripts may hold it too.
    void SetNineSlice(CNineSliceData* nineSlice);
    bool NineSliceEnabled() const;

    // Drawing (Sprite_Draw.cpp). Angles in degrees counter-clockwise, colours 0xBBGGRR, alpha
    // 0-1. Each returns at once for a sprite without frames; the frame forms also for a
    // negative frame of a sprite with a sequence. A frame that cannot be drawn (no entry, a
    // texture not in use) writes its numbered "Error attempting to draw sprite" line.
    void Draw(double subimage, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
              float alpha);
    void DrawInstance(CInstance* instance);
    void DrawSimple(int32_t frame, float x, float y);
    void DrawInstanceSimple(CInstance* instance);
    void DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour, float alpha);
    void DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                  float yscale, uint32_t colour, float alpha);
    void DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                     float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                     uint32_t colour4, float alpha);
    void DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);
    void DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                   bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                   uint32_t colour, float alpha);
    // True when a sprite of this radius at (x, y), scaled, lies wholly outside the visible
    // rectangle and may be skipped.
    bool IsCulled(float x, float y, float xscale, float yscale) const;

    // Loading from files (Sprite_File.cpp). The file is sniffed by its first bytes: FF D8 FF is a
    // JPEG, "GIF8" a GIF, anything else (and a JPEG or GIF that fails) is tried as a PNG. The
    // image is cut into a horizontal strip of frameCount frames (at least 1) of width / count.
    bool LoadFromFile(const SpriteLoadRequest& request);
    bool LoadFromImageBytes(const uint8_t* bytes, uint32_t size, const SpriteLoadRequest& request);
    // Decoded pixels (bytes red, green, blue, alpha) cut into the strip.
    bool LoadFromPixels(const uint8_t* pixels, int32_t width, int32_t height, const SpriteLoadRequest& request);

    // Editing (Sprite_Edit.cpp). Copies another bitmap sprite's size, box, flags, origin and
    // frames: the game data's texture page entries are shared, in-memory frames copied with
    // textures and entries of their own; a nine-slice object is copied. Vector and skeletal
    // sources change nothing.
    void Assign(const CSprite& source);
    // Appends copies of the source's in-memory frames resized to this sprite's size (nearest
    // pixel); a sprite without frames takes the source's size. Both must hold in-memory frames,
    // else a runtime error.
    void Merge(const CSprite& source);
    // Frame i takes as alpha the smaller of its own and the mean of red, green and blue of source
    // frame i mod the source's frame count. Frames on the game data's pages raise a runtime error.
    void SetAlphaFromSprite(const CSprite& source);
    // Reads every frame of a bitmap sprite back from its texture page into an in-memory frame
    // (the untrimmed frame, transparent where trimmed); false as soon as a frame cannot be read.
    bool ReadFramesFromTexturePages();
    // One texture per in-memory frame (none for frames on the game data's pages).
    void CreateTextures();
    // One owned entry per in-memory frame covering its texture (none for the game data's).
    void CreateTexturePageEntries();

    // Masks (Sprite_Masks.cpp). Rebuilds one mask per in-memory frame when the sprite is precise
    // and removes its background.
    void BuildPreciseMasks();
    // Rebuilds the masks for sprite_collision_mask from the frames' 32-bit pixels (0xAARRGGBB);
    // `tolerance` is an alpha threshold in the top byte.
    void SetCollisionMask(bool separateMasks, int32_t bboxMode, const SpriteRect& rectangle,
                          int32_t kind, uint32_t tolerance);
    // Fills one mask of width x height bytes from a frame's 32-bit pixels by mask kind; with
    // `first`, every byte set there is set in the target too.
    void BuildMask(const CSpriteMask* first, CSpriteMask* target, const uint32_t* framePixels,
                   int32_t kind, uint32_t tolerance) const;
    // Masks of vector sprites from run-length data: per mask, bytes of (byte & 0x7F) + 1 pixels of
    // value byte >> 7.
    void DecodeRunLengthMasks(const uint8_t* const* starts, const int32_t* byteCounts, int32_t count);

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

    // Vector sprites (Sprite_VectorLoad.cpp, Sprite_VectorDraw.cpp). LoadVector reads a vector
    // data block of `size` bytes and sets the frame count, size, box and radius; false with
    // `problem` set when the block is damaged (a count or index past its data, a bitmap that does
    // not decode), the vector data then freed.
    bool LoadVector(const uint8_t* block, uint32_t size, int32_t xOrigin, int32_t yOrigin, std::string& problem);
    // Reads a vector file (save area first, then the program folder); on success the sprite is a
    // vector sprite. A damaged file writes its problem to the debug console.
    bool LoadVectorFile(const char* name, int32_t xOrigin, int32_t yOrigin);
    void FreeVectorData();
    // Makes a bitmap item's texture from its bytes by bitmap kind (0-9; others give nothing).
    bool DecodeVectorBitmap(VectorItem& item, int32_t kind, int32_t width, int32_t height,
                            const VectorBitmapBytes& bytes, std::string& problem);
    static uint32_t GradientColour(const VectorGradient& gradient, int32_t ratio);
    // A 256 x 1 texture for a linear gradient, 64 x 64 for a radial one.
    static void CreateGradientTexture(VectorGradient& gradient);
    // Draws a frame (wrapped) of the vector data; nothing without data or frames.
    void DrawVector(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha);
    // Tiles of the frame over an area, each drawn by DrawVector.
    void DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                         bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                         uint32_t colour, float alpha);

    bool IsSkeleton() const { return m_kind == SPRITE_KIND_SKELETON; }
    // For tests against a skeleton's polygons: room point (px, py) taken back into the frame of
    // the sprite placed at (x, y) with its scales and angle lies in the frame and, for a precise
    // sprite with masks, on a solid mask pixel. EnsureMasks first.
    bool PlacedPixelSolid(int32_t frame, float x, float y, float xscale, float yscale, float angle, float px,
                          float py) const;
    // skeleton_find_slot: fills the list with the slots of the instance's skeleton at the point;
    // false for other sprites or without an instance.
    bool FindSkeletonSlot(CInstance* instance, float px, float py, int32_t list);

    int32_t m_maskCount = 0;              // decoded masks
    CSpriteMask* m_masks = nullptr;
    // In-memory frame pixels: one block of width x height 32-bit words (0xAARRGGBB) per frame,
    // for sprites built or edited at run time; null for the game data's sprites.
    int32_t m_bitmapCount = 0;
    uint32_t** m_bitmaps = nullptr;
    int32_t m_textureCount = 0;           // textures the sprite made, one per in-memory frame
    int32_t* m_textureIds = nullptr;      // -1 marks a freed one
    TexturePageEntry** m_entries = nullptr;  // one per frame (null: none); not owned for game data
    TexturePageEntry* m_ownedEntries = nullptr;  // the block the owned entries live in
    CSkeletonSprite* m_skeleton = nullptr;  // a skeletal sprite's animation data, else null
    const uint8_t* m_maskData = nullptr;  // the record's packed masks (not owned), or null
    const char* m_name = nullptr;         // owned by the sprite table
    CSequence* m_sequence = nullptr;      // the sequence that animates the sprite, or null
    CNineSliceData* m_nineSlice = nullptr;
    Sprite_GCProxy* m_nineSliceProxy = nullptr;
    SpriteVectorData* m_vector = nullptr;  // a vector sprite's items and timeline, else null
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
    int32_t m_cullRadius = 0;      // farthest frame corner from the origin, rounded up
    int32_t m_ownedEntryCount = 0;
    int32_t m_index = -1;          // index in the sprite table
    int32_t m_fileMaskCount = 0;   // masks in the record
    float m_playbackSpeed = 30.0f;  // how fast instances animate it, per m_playbackSpeedType
    int32_t m_playbackSpeedType = SPRITE_SPEED_FRAMES_PER_SECOND;
    int32_t m_kind = SPRITE_KIND_BITMAP;
    bool m_precise = true;             // collision kind 1: per-pixel masks
    bool m_rotatedRectMask = false;    // collision kind 2: an oriented rectangle
    bool m_masksBuilt = false;
    bool m_removeBackground = true;
    bool m_smooth = false;
    bool m_preload = true;
    bool m_masksPerFrame = false;      // the record has exactly one mask per frame
    bool m_ownsEntries = false;        // m_entries point into m_ownedEntries
    bool m_vectorFromGameData = false; // set while a vector body is read from the game data

private:
    // Reads the body of a bitmap sprite's record from `position` on.
    bool LoadBitmapBody(const SpriteChunkContext& context, uint64_t position, std::string& problem);
    // Reads a vector body: its version, texture page entries (version 8 on) and the block.
    bool LoadVectorBody(const SpriteChunkContext& context, uint64_t position, std::string& problem);
    // Draws one display object of a frame; fringes only with `antialias`.
    void DrawVectorObject(const VectorDisplayObject& object, const float composite[16], const float textureMatrix[16],
                          const uint8_t colourSet[4], const uint8_t fringeSet[4], bool antialias);
    // Draws a shape's meshes; the number of triangles drawn.
    int32_t DrawVectorShape(const VectorItem& shape, const float world[16], const float textureMatrix[16],
                            float fringeScale, bool antialias, bool texturedSolids,
                            const VectorColourTransform& transform, const uint8_t colourSet[4],
                            const uint8_t fringeSet[4], int32_t solidTexture, float solidU, float solidV);
    // Reads a skeletal body and builds m_skeleton; a skeleton that does not load is reported on
    // the debug console and leaves the sprite skeletal without usable data.
    void LoadSkeletonBody(const SpriteChunkContext& context, uint64_t position, uint32_t record);
    // Draws a skeletal sprite's frame: wrapped by track 0's frame count of the instance being
    // drawn when it holds a skeleton state.
    void DrawSkeletonFrame(double subimage, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                           float alpha);
    // An instance showing its skeletal sprite: the instance is the one being drawn meanwhile,
    // so its own skeleton state is posed at its image_index and its events reach it.
    void DrawSkeletonForInstance(CInstance* instance, float xscale, float yscale, float angle, uint32_t colour,
                                 float alpha);
    // Shrinks every owned entry to its frame's pixels with alpha above 0.
    void TrimOwnedEntries();
    // The decoded mask of a wrapped frame, or null without masks.
    const uint8_t* MaskFor(int32_t frame) const;
    // True when frame pixel (mx, my) lies in the frame and, with masks, is solid.
    bool SolidAt(const uint8_t* mask, int32_t mx, int32_t my) const;
    // True when the mask pixel is exactly 1 (the shape tests' rule).
    bool MaskPixelIs1(const uint8_t* mask, int32_t mx, int32_t my) const;
};
