// Sprites loaded from image files: the file is read whole, decoded by its first bytes and cut
// into a horizontal strip of frames, which become in-memory frames with their own textures.
#include <strings.h>

#include <cstring>
#include <string>

#include "Files/Animation/SkeletonAnimation_Class.h"

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint8_t kSpriteFileJpegSignature[3] = {0xFF, 0xD8, 0xFF};

bool SpriteFile_NamesSkeleton(const char* path) {
    const size_t length = std::strlen(path);
    return length > 4 && strcasecmp(path + length - 5, ".json") == 0;
}

}  // namespace

bool CSprite::LoadFromFile(const SpriteLoadRequest& request) {
    std::string bytes;
    if (request.path == nullptr) return false;
    if (SpriteFile_NamesSkeleton(request.path)) {
        auto* skeleton = new CSkeletonSprite();
        if (skeleton->LoadFromFile(request.path)) {
            Clear();
            m_skeleton = skeleton;
            m_kind = SPRITE_KIND_SKELETON;
            m_frameCount = SPRITE_SKELETON_FRAME_COUNT;
            return true;
        }
        delete skeleton;
    }
    if (!File_ReadAll(request.path, bytes)) return false;
    return LoadFromImageBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              request);
}

bool CSprite::LoadFromImageBytes(const uint8_t* bytes, uint32_t size, const SpriteLoadRequest& request) {
    int32_t width = -1;
    int32_t height = -1;
    uint8_t* decoded = nullptr;
    if (size >= 3 && std::memcmp(bytes, kSpriteFileJpegSignature, 3) == 0) {
        decoded = Image_DecodeJPEG(bytes, size, &width, &height);
    } else if (size >= 4 && std::memcmp(bytes, "GIF8", 4) == 0) {
        decoded = Image_DecodeGIF(bytes, size, &width, &height);
    }
    if (decoded != nullptr) {
        const bool loaded = LoadFromPixels(decoded, width, height, request);
        QK_FREE(decoded);
        return loaded;
    }
    const uint8_t* png = PNG_DecodeFromMemory(bytes, size, &width, &height, false);
    const bool loaded = png != nullptr && LoadFromPixels(png, width, height, request);
    ReadPNG_FreeCache();
    return loaded;
}

// The strip: the whole image becomes one working bitmap (its background removed and its edges
// smoothed as asked, unless it is copied as is); frame i is its part (i x frame width, 0, frame
// width, height).
bool CSprite::LoadFromPixels(const uint8_t* pixels, int32_t width, int32_t height, const SpriteLoadRequest& request) {
    Clear();
    m_removeBackground = request.removeBackground;
    m_smooth = request.smooth;
    CBitmap32 image;
    Bitmap32_FromRGBA(image, pixels, width, height);
    if (!image.IsValid()) {
        Console_Debug().Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return false;
    }
    if (!request.copyAsIs && request.removeBackground) {
        image.RemoveBackground();
        if (request.smooth) image.SmoothEdges();
    }
    const uint32_t* words = image.GetBits(nullptr);
    const int32_t frames = request.frameCount > 0 ? request.frameCount : 1;
    const int32_t frameWidth = width / frames;
    m_width = frameWidth;
    m_height = height;
    if (frameWidth > 0) {
        m_bitmaps = static_cast<uint32_t**>(QK_ALLOC(sizeof(uint32_t*) * frames));
        m_bitmapCount = frames;
        for (int32_t frame = 0; frame < frames; ++frame) {
            auto* out = static_cast<uint32_t*>(QK_ALLOC(sizeof(uint32_t) * static_cast<size_t>(frameWidth) * height));
            for (int32_t y = 0; y < height; ++y) {
                const uint32_t* row = words + static_cast<size_t>(y) * width + static_cast<size_t>(frame) * frameWidth;
                std::memcpy(out + static_cast<size_t>(y) * frameWidth, row, sizeof(uint32_t) * frameWidth);
            }
            m_bitmaps[frame] = out;
        }
        m_frameCount = frames;
    }
    m_precise = request.precise;
    m_xOrigin = request.xOrigin;
    m_yOrigin = request.yOrigin;
    m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    m_preload = true;
    CreateTextures();
    CreateTexturePageEntries();
    ComputeBoundingBox();
    BuildPreciseMasks();
    return true;
}
