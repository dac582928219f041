// The sprite object's life, its derived values (bounding box, cull radius) and its per-frame
// accessors.
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Animation/SkeletonAnimation_Class.h"

#include "Files/Animation/Sequence_Load.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Platform/MemoryManager.h"

CSprite::CSprite() = default;

CSprite::~CSprite() { Clear(); }

void CSprite::FreeMasks() {
    for (int32_t i = 0; i < m_maskCount; ++i) QK_FREE(m_masks[i].pixels);
    QK_FREE(m_masks);
    m_masks = nullptr;
    m_maskCount = 0;
    m_masksBuilt = false;
}

void CSprite::FreeTextures() {
    for (int32_t i = 0; i < m_textureCount; ++i) {
        if (m_textureIds[i] != -1) GR_Texture_Free(m_textureIds[i]);
        m_textureIds[i] = -1;
    }
}

void CSprite::Clear() {
    FreeMasks();
    for (int32_t i = 0; i < m_bitmapCount; ++i) QK_FREE(m_bitmaps[i]);
    QK_FREE(m_bitmaps);
    m_bitmaps = nullptr;
    m_bitmapCount = 0;
    FreeTextures();
    QK_FREE(m_textureIds);
    m_textureIds = nullptr;
    m_textureCount = 0;
    QK_FREE(m_entries);
    m_entries = nullptr;
    QK_FREE(m_ownedEntries);
    m_ownedEntries = nullptr;
    m_ownedEntryCount = 0;
    m_ownsEntries = false;
    SetNineSlice(nullptr);
    Sequence_FreeStandalone(m_sequence);
    m_sequence = nullptr;
    delete m_skeleton;
    m_skeleton = nullptr;
    FreeVectorData();
    m_vectorFromGameData = false;
    m_maskData = nullptr;
    m_fileMaskCount = 0;
    m_masksPerFrame = false;
    m_name = nullptr;
    m_index = -1;

    m_kind = SPRITE_KIND_BITMAP;
    m_frameCount = 0;
    m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    m_bboxLeft = m_bboxTop = m_bboxRight = m_bboxBottom = 0;
    m_width = 1;
    m_height = 1;
    m_xOrigin = 0;
    m_yOrigin = 0;
    m_cullRadius = 0;
    m_removeBackground = true;
    m_smooth = false;
    m_preload = true;
    m_precise = true;
    m_rotatedRectMask = false;
}

int32_t CSprite::WrapFrame(int32_t frame) const {
    if (m_frameCount <= 0) return 0;
    int32_t wrapped = frame % m_frameCount;
    if (wrapped < 0) wrapped += m_frameCount;
    return wrapped;
}

// The four corner distances from the origin: squares of whole numbers (in 64 bits, so that a
// far origin cannot overflow), summed as floats, the root taken in double precision and
// rounded up; the largest is kept.
void CSprite::ComputeCullRadius() {
    const int64_t left = m_xOrigin;
    const int64_t top = m_yOrigin;
    const int64_t right = static_cast<int64_t>(m_width) - m_xOrigin;
    const int64_t bottom = static_cast<int64_t>(m_height) - m_yOrigin;
    const auto corner = [](int64_t dx, int64_t dy) {
        const float sum = static_cast<float>(dx * dx) + static_cast<float>(dy * dy);
        return std::ceil(std::sqrt(static_cast<double>(sum)));
    };
    const double radius = std::max({corner(left, top), corner(right, top), corner(left, bottom),
                                    corner(right, bottom)});
    m_cullRadius = radius < 2147483647.0 ? static_cast<int32_t>(radius) : 2147483647;
}

void CSprite::ComputeBoundingBox() {
    ComputeCullRadius();
    if (m_bboxMode == SPRITE_BBOX_MANUAL) return;
    if (!m_removeBackground || m_bboxMode == SPRITE_BBOX_FULL) {
        m_bboxLeft = 0;
        m_bboxTop = 0;
        m_bboxRight = m_width - 1;
        m_bboxBottom = m_height - 1;
        return;
    }
    if (m_frameCount <= 0) {
        m_bboxLeft = m_bboxTop = m_bboxRight = m_bboxBottom = 0;
        return;
    }
    if (m_kind == SPRITE_KIND_VECTOR) {
        // The box of the vector data's bounds.
        if (m_vector != nullptr) {
            const SpriteRect box = Vector_BoundsBox(m_vector->timeline.bounds);
            m_bboxLeft = box.left;
            m_bboxTop = box.top;
            m_bboxRight = box.right;
            m_bboxBottom = box.bottom;
        }
        return;
    }
    // Automatic: the union of the frames' pixels with alpha above 0; frames that exist only on
    // texture pages are read back first.
    if (m_bitmaps == nullptr && !ReadFramesFromTexturePages()) return;
    int32_t left = m_width - 1;
    int32_t right = 0;
    int32_t top = m_height - 1;
    int32_t bottom = 0;
    for (int32_t frame = 0; frame < m_bitmapCount; ++frame) {
        const uint32_t* pixels = m_bitmaps[frame];
        if (pixels == nullptr) continue;
        for (int32_t y = 0; y < m_height; ++y) {
            const uint32_t* row = pixels + static_cast<size_t>(y) * m_width;
            for (int32_t x = 0; x < m_width; ++x) {
                if ((row[x] & 0xFF000000u) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    m_bboxLeft = left;
    m_bboxTop = top;
    m_bboxRight = right;
    m_bboxBottom = bottom;
}

void CSprite::SetBoundingBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (m_bboxMode != SPRITE_BBOX_MANUAL) return;
    m_bboxLeft = left;
    m_bboxTop = top;
    m_bboxRight = right;
    m_bboxBottom = bottom;
}

void CSprite::SetBoundingBoxMode(int32_t mode) {
    if (mode < SPRITE_BBOX_AUTOMATIC || mode > SPRITE_BBOX_MANUAL || mode == m_bboxMode) return;
    m_bboxMode = mode;
    ComputeBoundingBox();
}

SpriteFrameTexture CSprite::GetTexture(int32_t frame) const {
    if (m_kind == SPRITE_KIND_VECTOR || m_frameCount <= 0) return {nullptr, -1};
    const int32_t wrapped = WrapFrame(frame);
    if (m_entries != nullptr) return {m_entries[wrapped], -1};
    if (m_textureIds != nullptr && wrapped < m_textureCount) return {nullptr, m_textureIds[wrapped]};
    return {nullptr, -1};
}

SpriteRect CSprite::GetFrameBounds(int32_t frame) const {
    SpriteRect bounds = {0, 0, 0, 0};
    if (frame < 0 || frame >= m_frameCount) return bounds;
    if (m_kind == SPRITE_KIND_VECTOR) {
        if (m_vector == nullptr || frame >= static_cast<int32_t>(m_vector->timeline.frames.size())) return bounds;
        return Vector_BoundsBox(m_vector->timeline.frames[static_cast<size_t>(frame)].bounds);
    }
    if (m_entries != nullptr) {
        const TexturePageEntry* entry = m_entries[frame];
        if (entry == nullptr) return bounds;
        bounds = {entry->xOffset, entry->yOffset, entry->xOffset + entry->width,
                  entry->yOffset + entry->height};
        return bounds;
    }
    if (m_bitmaps == nullptr || frame >= m_bitmapCount || m_bitmaps[frame] == nullptr) return bounds;
    // The opaque bounds of the in-memory frame.
    int32_t left = m_width;
    int32_t right = -1;
    int32_t top = m_height;
    int32_t bottom = -1;
    const uint32_t* pixels = m_bitmaps[frame];
    for (int32_t y = 0; y < m_height; ++y) {
        for (int32_t x = 0; x < m_width; ++x) {
            if ((pixels[static_cast<size_t>(y) * m_width + x] & 0xFF000000u) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= left) bounds = {left, top, right, bottom};
    return bounds;
}

const uint32_t* CSprite::GetFrameBitmap(int32_t frame) const {
    if (m_kind != SPRITE_KIND_BITMAP || frame < 0 || frame >= m_frameCount || frame >= m_bitmapCount) return nullptr;
    return m_bitmaps != nullptr ? m_bitmaps[frame] : nullptr;
}

// ---- Nine-slice link ----

bool CSprite::NineSliceEnabled() const { return m_nineSlice != nullptr && m_nineSlice->m_enabled; }

void CSprite::SetNineSlice(CNineSliceData* nineSlice) {
    m_nineSlice = nineSlice;
    if (nineSlice == nullptr) {
        if (m_nineSliceProxy != nullptr) {
            m_nineSliceProxy->Detach();
            m_nineSliceProxy = nullptr;
        }
        return;
    }
    if (m_nineSliceProxy == nullptr) m_nineSliceProxy = new Sprite_GCProxy(this);
    m_nineSliceProxy->Reference(nineSlice);
}
