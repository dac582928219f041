// Attachments an instance makes for itself from sprite frames: a region over the frame's
// rectangle on its texture page, held in a one-page atlas of its own, so that a skeleton can wear
// any bitmap sprite.
#include <cmath>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Support/Support_Console.h"

void CSkeletonInstance::CreateAttachmentFromSprite(const char* name, const CSprite* sprite, int32_t frame,
                                                   float xorigin, float yorigin, float xscale, float yscale,
                                                   float angle, uint32_t colour, float alpha) {
    if (sprite == nullptr) return;
    const char* spriteName = sprite->m_name != nullptr ? sprite->m_name : "";
    if (sprite->m_entries == nullptr || sprite->m_frameCount <= 0) {
        Console_Debug().Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", spriteName);
        return;
    }
    const int32_t wrapped = ((frame % sprite->m_frameCount) + sprite->m_frameCount) % sprite->m_frameCount;
    const TexturePageEntry* entry = sprite->m_entries[wrapped];
    const TextureEntry* texture = entry != nullptr ? GR_Texture_GetEntry(entry->textureId) : nullptr;
    if (texture == nullptr) {
        Console_Debug().Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", spriteName);
        return;
    }
    if (entry->width != entry->frameWidth || entry->height != entry->frameHeight)
        Console_Debug().Output("WARNING: Sprite '%s' is cropped, sprites used by Spine must be uncropped\n", spriteName);
    const float u = float(entry->x) * texture->texelWidth, u2 = float(entry->x + entry->width) * texture->texelWidth;
    const float v = float(entry->y) * texture->texelHeight, v2 = float(entry->y + entry->height) * texture->texelHeight;
    AddSpriteRegion(name, spriteName, entry->textureId, entry->width, entry->height, u, v, u2, v2,
                    xorigin - float(entry->xOffset), yorigin - float(entry->yOffset), xscale, yscale, angle, colour,
                    alpha);
}

void CSkeletonInstance::AddSpriteRegion(const char* name, const char* pageName, int32_t texture, int32_t width,
                                        int32_t height, float u, float v, float u2, float v2, float x, float y,
                                        float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    const TextureEntry* entry = GR_Texture_GetEntry(texture);
    if (m_skeleton == nullptr || name == nullptr || entry == nullptr) return;
    // The page keeps the texture id + 1 like the atlas pages of the sprite (0 is "no texture");
    // the texture stays the sprite's, so the atlas has no dispose callback.
    skel::Atlas* atlas = skel::Atlas_CreateSingle(reinterpret_cast<void*>(intptr_t(texture) + 1), entry->width,
                                                  entry->height, name, width, height, u, v, u2, v2);
    if (atlas == nullptr) return;
    atlas->pages[0]->name = pageName != nullptr ? pageName : "";
    auto attachment = std::make_unique<skel::Attachment>();
    attachment->type = skel::AttachmentType::Region;
    attachment->name = name;
    attachment->width = float(width), attachment->height = float(height);
    attachment->scaleX = xscale, attachment->scaleY = yscale, attachment->rotation = angle;
    // Bone space is y-up: the image's origin (x, y from its top-left) lands on the bone, and the
    // image turns and scales about it.
    const float centreX = (float(width) / 2 - x) * xscale, centreY = (y - float(height) / 2) * yscale;
    const float radians = angle * 3.1415927f / 180.0f;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    attachment->x = centreX * cosine - centreY * sine;
    attachment->y = centreX * sine + centreY * cosine;
    attachment->color = skel::Color{float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                                    float((colour >> 16) & 0xFF) / 255.0f, alpha};
    skel::Attachment_SetRegion(*attachment, atlas->regions[0].get());
    OwnAttachment own;
    own.attachment = std::move(attachment);
    own.atlas = atlas;
    m_own.push_back(std::move(own));
}
