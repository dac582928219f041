// The body of a skeletal sprite's record: the skeleton version, the two scrambled texts and the
// atlas page images. Versions 0 and 1 hold one page (length, width, height, then from word 6 the
// JSON, the atlas and the image bytes); version 2 a page count and from word 4 the texts, then
// per page width, height, length and bytes. Every length is checked against the file.
#include <cmath>
#include <cstring>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Math.h"
#include "Files/Support/Support_SinglePi.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"

namespace {
// Reads the page images of a version-2 body; false when one runs past the file.
bool SpriteSkeleton_ReadPages(const GameFileImage& file, uint64_t position, uint32_t count,
                              std::vector<SkeletonPageImage>& pages) {
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t width, height, length;
        if (!file.ReadU32(position, width) || !file.ReadU32(position + 4, height) || !file.ReadU32(position + 8, length))
            return false;
        position += 12;
        if (!file.Holds(position, length)) return false;
        pages.push_back({file.Base() + position, length, int32_t(width), int32_t(height)});
        position += length;
    }
    return true;
}

std::string SpriteSkeleton_RecordName(const GameFileImage& file, uint32_t record) {
    uint32_t offset;
    if (!file.ReadU32(record, offset) || offset == 0 || offset >= file.Size()) return std::string();
    const char* text = reinterpret_cast<const char*>(file.Base() + offset);
    return std::string(text, strnlen(text, file.Size() - offset));
}

void SpriteSkeleton_ReportFailure(const std::string& name, CSkeletonSprite* skeleton, const std::string& why) {
    static const char kBangs[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
    tagIConsole& console = Console_Debug();
    console.Output("%s", kBangs);
    console.Output("%s", kBangs);
    char line[1024];
    std::snprintf(line, sizeof line, "Spine Error Detected: %s - %s\n", name.c_str(), why.c_str());
    console.Output("%s", line);
    if (skeleton != nullptr) skeleton->SetErrorText(line);
    console.Output("%s", kBangs);
    console.Output("%s", kBangs);
}
}  // namespace

void CSprite::LoadSkeletonBody(const SpriteChunkContext& context, uint64_t position, uint32_t record) {
    const GameFileImage& file = *context.file;
    m_frameCount = SPRITE_SKELETON_FRAME_COUNT;
    m_skeleton = new CSkeletonSprite();
    uint32_t version = 0, jsonLength = 0, atlasLength = 0;
    std::vector<SkeletonPageImage> pages;
    std::string why;
    uint64_t texts = 0;
    if (!file.ReadU32(position, version) || !file.ReadU32(position + 4, jsonLength) ||
        !file.ReadU32(position + 8, atlasLength)) {
        why = "skeleton header runs past the file";
    } else if (version <= 1) {
        uint32_t length, width, height;
        texts = position + 24;
        if (!file.ReadU32(position + 12, length) || !file.ReadU32(position + 16, width) ||
            !file.ReadU32(position + 20, height) ||
            !file.Holds(texts, uint64_t{jsonLength} + atlasLength + length)) {
            why = "skeleton texts run past the file";
        } else {
            pages.push_back({file.Base() + texts + jsonLength + atlasLength, length, int32_t(width), int32_t(height)});
        }
    } else if (version == 2) {
        uint32_t count;
        texts = position + 16;
        if (!file.ReadU32(position + 12, count) || !file.Holds(texts, uint64_t{jsonLength} + atlasLength) ||
            !SpriteSkeleton_ReadPages(file, texts + jsonLength + atlasLength, count, pages)) {
            why = "skeleton texts or pages run past the file";
        }
    } else {
        why = "unknown skeleton version " + std::to_string(version);
    }
    if (why.empty() && !m_skeleton->LoadFromTexts(file.Base() + texts, jsonLength, file.Base() + texts + jsonLength,
                                                  atlasLength, pages)) {
        why = m_skeleton->ErrorText();
    }
    if (!why.empty()) SpriteSkeleton_ReportFailure(SpriteSkeleton_RecordName(file, record), m_skeleton, why);
}

void CSprite::DrawSkeletonFrame(double subimage, float x, float y, float xscale, float yscale, float angle,
                                uint32_t colour, float alpha) {
    CInstance* instance = SkeletonAnimation_CurrentInstance();
    CSkeletonInstance* state = instance != nullptr ? instance->GetSkeletonState() : nullptr;
    float frame = float(subimage);
    if (state != nullptr) {
        const float count = state->GetTrackFrameCount(this, 0);
        if (count > 0) frame = std::fmod(std::fmod(frame, count) + count, count);
    }
    m_skeleton->DrawFrame(frame, x, y, xscale, yscale, angle, colour, alpha, this);
}

bool CSprite::PlacedPixelSolid(int32_t frame, float x, float y, float xscale, float yscale, float angle, float px,
                               float py) const {
    if (xscale == 0.0f || yscale == 0.0f) return false;
    const float theta = -angle * kSinglePi / 180.0f;
    const float s = float(std::sin(double(theta))), c = float(std::cos(double(theta)));
    const float dx = px - x, dy = py - y;
    const float fx = std::floor((dx * c + dy * s) / xscale + float(m_xOrigin));
    const float fy = std::floor((dy * c - dx * s) / yscale + float(m_yOrigin));
    if (!(fx >= 0.0f && fx < float(m_width) && fy >= 0.0f && fy < float(m_height))) return false;
    const uint8_t* mask = m_precise ? MaskFor(frame) : nullptr;
    return SolidAt(mask, int32_t(fx), int32_t(fy));
}

bool CSprite::FindSkeletonSlot(CInstance* instance, float px, float py, int32_t list) {
    if (!IsSkeleton() || m_skeleton == nullptr || instance == nullptr) return false;
    CSkeletonInstance* state = instance->GetSkeletonState();
    const float count = state != nullptr ? state->GetTrackFrameCount(nullptr, 0) : 0.0f;
    const float frame = Math_FModPositive(instance->m_imageIndex, count);
    m_skeleton->FindSlotsAtPoint(instance, nullptr, nullptr, frame, instance->m_x, instance->m_y,
                                 instance->m_imageXScale, instance->m_imageYScale, instance->m_imageAngle, px, py, list);
    return true;
}

void CSprite::DrawSkeletonForInstance(CInstance* instance, float xscale, float yscale, float angle, uint32_t colour,
                                      float alpha) {
    if (m_skeleton == nullptr || !m_skeleton->IsValid()) return;
    CInstance* const previous = SkeletonAnimation_CurrentInstance();
    SkeletonAnimation_SetCurrentInstance(instance);
    DrawSkeletonFrame(instance->m_imageIndex, instance->m_x, instance->m_y, xscale, yscale, angle, colour, alpha);
    SkeletonAnimation_SetCurrentInstance(previous);
}
