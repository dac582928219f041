#include "Files/Function/Function_GraphicsInfo.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Struct.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureRef.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "Platform/CInstance.h"
#include "Platform/QKObjectBase.h"
#include "layers/skeleton/Skeleton.h"

namespace {

constexpr uint32_t kInfoMemberAttributes = RVALUE_FLAGS_PROPERTY_DEFAULT;
const double kInfoDefaultUVs[8] = {0, 0, 1, 1, 0, 0, 1, 1};

void Info_ReturnUVSet(RValue* result, const TexturePageEntry* entry, int32_t count) {
    double uvs[8];
    Texture_UVSet(entry, uvs);
    Array_CreateOfReals(result, count, uvs);
}

// A new struct as the value; the struct it holds.
QKObjectBase* Info_NewStruct(RValue* value) {
    RValue_Free(value);
    RValue_NewStruct(value);
    value->flags = 0;
    return value->object;
}

// A new array of `count` undefined elements held by the value.
RefDynamicArrayOfRValue* Info_NewArray(RValue* value, int32_t count) {
    RValue_Free(value);
    RefDynamicArrayOfRValue* array = Array_New();
    Array_ClaimOwner(array);
    Array_Resize(array, count);
    value->array = array;
    value->flags = 0;
    value->kind = KIND_ARRAY;
    return array;
}

// The frame a sub-image argument names: below 0, self's current frame.
int32_t Info_Frame(CInstance* self, int32_t subimage) {
    if (subimage >= 0) return subimage;
    return Self_IsInstance(self) ? int32_t(std::floor(self->m_imageIndex)) : 0;
}

void Info_PointerResult(RValue* result, intptr_t value) {
    RValue_Free(result);
    result->ptr = reinterpret_cast<void*>(value);
    result->flags = 0;
    result->kind = KIND_PTR;
}

void Info_AddFrames(QKObjectBase* info, const CSprite& sprite) {
    RValue frames = g_UndefinedValue;
    RefDynamicArrayOfRValue* array = Info_NewArray(&frames, sprite.m_frameCount);
    for (int32_t i = 0; i < sprite.m_frameCount; ++i) {
        QKObjectBase* frame = Info_NewStruct(Array_ElementAt(array, i));
        const TexturePageEntry* e = sprite.m_entries != nullptr ? sprite.m_entries[i] : nullptr;
        const TexturePageEntry none = {};
        const TexturePageEntry& entry = e != nullptr ? *e : none;
        frame->AddInt("x", entry.x, kInfoMemberAttributes);
        frame->AddInt("y", entry.y, kInfoMemberAttributes);
        frame->AddInt("w", entry.width, kInfoMemberAttributes);
        frame->AddInt("h", entry.height, kInfoMemberAttributes);
        frame->AddInt("x_offset", entry.xOffset, kInfoMemberAttributes);
        frame->AddInt("y_offset", entry.yOffset, kInfoMemberAttributes);
        frame->AddInt("crop_width", entry.cropWidth, kInfoMemberAttributes);
        frame->AddInt("crop_height", entry.cropHeight, kInfoMemberAttributes);
        frame->AddInt("original_width", entry.frameWidth, kInfoMemberAttributes);
        frame->AddInt("original_height", entry.frameHeight, kInfoMemberAttributes);
        frame->AddInt("texture", e != nullptr ? entry.textureId : -1, kInfoMemberAttributes);
    }
    info->AddRValue("frames", &frames, kInfoMemberAttributes);
    RValue_Free(&frames);
}

// The key of a keyframe's first channel that holds one; null when no channel does.
template <typename K>
const K* Info_FirstKeyWithData(const Keyframe<K>& keyframe) {
    for (const auto& channel : keyframe.m_channels) {
        if (channel.second != nullptr) return channel.second.get();
    }
    return nullptr;
}

// "messages": one {frame, message} per text of each message-event keyframe, in order.
void Info_AddMessages(QKObjectBase* info, const CSequence& sequence) {
    const CKeyFrameStore<CMessageEventKey>& store = sequence.m_messageEvents;
    std::vector<std::pair<float, const std::string*>> messages;
    for (int32_t i = 0; i < store.GetKeyframeCount(); ++i) {
        const Keyframe<CMessageEventKey>* keyframe = store.At(i);
        const CMessageEventKey* key = Info_FirstKeyWithData(*keyframe);
        if (key == nullptr) continue;
        for (const std::string& text : key->m_messages) messages.emplace_back(keyframe->m_frame, &text);
    }
    RValue list = g_UndefinedValue;
    RefDynamicArrayOfRValue* array = Info_NewArray(&list, int32_t(messages.size()));
    for (size_t i = 0; i < messages.size(); ++i) {
        QKObjectBase* entry = Info_NewStruct(Array_ElementAt(array, int32_t(i)));
        entry->AddReal("frame", messages[i].first, kInfoMemberAttributes);
        entry->AddString("message", messages[i].second->c_str(), kInfoMemberAttributes);
    }
    info->AddRValue("messages", &list, kInfoMemberAttributes);
    RValue_Free(&list);
}

// "frame_info": one {frame, image_index} per keyframe of the first track. A keyframe without
// sprite-frame data (or a first track of another kind) reports image_index -1.
void Info_AddFrameInfo(QKObjectBase* info, CSequenceBaseTrack& track) {
    IKeyframeStore* store = track.Store();
    const int32_t count = store != nullptr ? store->GetKeyframeCount() : 0;
    RValue list = g_UndefinedValue;
    RefDynamicArrayOfRValue* array = Info_NewArray(&list, count);
    for (int32_t i = 0; i < count; ++i) {
        const CKeyframeBase* keyframe = store->KeyframeAt(i);
        const auto* frames = dynamic_cast<const Keyframe<CSpriteFramesTrackKey>*>(keyframe);
        const CSpriteFramesTrackKey* key = frames != nullptr ? Info_FirstKeyWithData(*frames) : nullptr;
        QKObjectBase* entry = Info_NewStruct(Array_ElementAt(array, i));
        entry->AddReal("frame", keyframe->m_frame, kInfoMemberAttributes);
        entry->AddInt("image_index", key != nullptr ? key->m_imageIndex : -1, kInfoMemberAttributes);
    }
    info->AddRValue("frame_info", &list, kInfoMemberAttributes);
    RValue_Free(&list);
}

// An array of the names of a list of named skeleton records, in list order.
template <typename Records>
void Info_AddNames(QKObjectBase* info, const char* member, const Records& records) {
    RValue list = g_UndefinedValue;
    RefDynamicArrayOfRValue* array = Info_NewArray(&list, int32_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        RValue_SetString(Array_ElementAt(array, int32_t(i)), records[i]->name.c_str());
    }
    info->AddRValue(member, &list, kInfoMemberAttributes);
    RValue_Free(&list);
}

// "bones": the setup pose of every bone, parents first. The skeleton format has no shear and no
// transform modes, so every bone reports no shear and the normal mode (0).
void Info_AddBones(QKObjectBase* info, const skel::SkeletonData& data) {
    RValue list = g_UndefinedValue;
    RefDynamicArrayOfRValue* array = Info_NewArray(&list, int32_t(data.bones.size()));
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const skel::BoneData& bone = *data.bones[i];
        QKObjectBase* entry = Info_NewStruct(Array_ElementAt(array, int32_t(i)));
        if (bone.parent != nullptr) {
            entry->AddString("parent", bone.parent->name.c_str(), kInfoMemberAttributes);
        } else {
            entry->AddRValue("parent", &g_UndefinedValue, kInfoMemberAttributes);
        }
        entry->AddString("name", bone.name.c_str(), kInfoMemberAttributes);
        entry->AddInt("index", bone.index, kInfoMemberAttributes);
        entry->AddReal("length", bone.length, kInfoMemberAttributes);
        entry->AddReal("x", bone.x, kInfoMemberAttributes);
        entry->AddReal("y", bone.y, kInfoMemberAttributes);
        entry->AddReal("rotation", bone.rotation, kInfoMemberAttributes);
        entry->AddReal("scale_x", bone.scaleX, kInfoMemberAttributes);
        entry->AddReal("scale_y", bone.scaleY, kInfoMemberAttributes);
        entry->AddReal("shear_x", 0, kInfoMemberAttributes);
        entry->AddReal("shear_y", 0, kInfoMemberAttributes);
        entry->AddInt("transform_mode", 0, kInfoMemberAttributes);
    }
    info->AddRValue("bones", &list, kInfoMemberAttributes);
    RValue_Free(&list);
}

// "slots": every slot's setup state in setup draw order; the dark colour only where set.
void Info_AddSlots(QKObjectBase* info, const skel::SkeletonData& data) {
    RValue list = g_UndefinedValue;
    RefDynamicArrayOfRValue* array = Info_NewArray(&list, int32_t(data.slots.size()));
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const skel::SlotData& slot = *data.slots[i];
        QKObjectBase* entry = Info_NewStruct(Array_ElementAt(array, int32_t(i)));
        entry->AddString("name", slot.name.c_str(), kInfoMemberAttributes);
        entry->AddInt("index", slot.index, kInfoMemberAttributes);
        entry->AddString("bone", slot.bone != nullptr ? slot.bone->name.c_str() : "(none)", kInfoMemberAttributes);
        entry->AddString("attachment", slot.attachmentName.c_str(), kInfoMemberAttributes);
        entry->AddReal("red", slot.color.r, kInfoMemberAttributes);
        entry->AddReal("green", slot.color.g, kInfoMemberAttributes);
        entry->AddReal("blue", slot.color.b, kInfoMemberAttributes);
        entry->AddReal("alpha", slot.color.a, kInfoMemberAttributes);
        entry->AddInt("blend_mode", int32_t(slot.blendMode), kInfoMemberAttributes);
        if (slot.hasDark) {
            entry->AddReal("dark_red", slot.dark.r, kInfoMemberAttributes);
            entry->AddReal("dark_green", slot.dark.g, kInfoMemberAttributes);
            entry->AddReal("dark_blue", slot.dark.b, kInfoMemberAttributes);
            entry->AddReal("dark_alpha", slot.dark.a, kInfoMemberAttributes);
        }
    }
    info->AddRValue("slots", &list, kInfoMemberAttributes);
    RValue_Free(&list);
}

// The atlas pages and, with skeleton data, its animations, skins, bones and slots.
void Info_AddSkeleton(QKObjectBase* info, const CSkeletonSprite& skeleton) {
    const int32_t pages = skeleton.GetAtlasPageCount();
    info->AddInt("num_atlas", pages, kInfoMemberAttributes);
    RValue textures = g_UndefinedValue;
    RefDynamicArrayOfRValue* array = Info_NewArray(&textures, pages);
    for (int32_t i = 0; i < pages; ++i) RValue_SetReal(Array_ElementAt(array, i), skeleton.GetAtlasPageTexture(i));
    info->AddRValue("atlas_textures", &textures, kInfoMemberAttributes);
    RValue_Free(&textures);
    info->AddBool("premultiplied", skeleton.GetPremultiplied(), kInfoMemberAttributes);
    const skel::SkeletonData* data = skeleton.Data();
    if (data == nullptr) return;
    Info_AddNames(info, "animation_names", data->animations);
    Info_AddNames(info, "skin_names", data->skins);
    Info_AddBones(info, *data);
    Info_AddSlots(info, *data);
}

QK_BUILTIN(F_sprite_get_info) {
    CBuiltinArgs<1> a(argc, args);
    const CSprite* sprite = Sprite_Get(QKGetInt32(a.Values(), 0));
    if (sprite == nullptr) return;
    QKObjectBase* info = Info_NewStruct(result);
    info->AddInt("width", sprite->m_width, kInfoMemberAttributes);
    info->AddInt("height", sprite->m_height, kInfoMemberAttributes);
    info->AddInt("xoffset", sprite->m_xOrigin, kInfoMemberAttributes);
    info->AddInt("yoffset", sprite->m_yOrigin, kInfoMemberAttributes);
    info->AddBool("transparent", sprite->m_removeBackground, kInfoMemberAttributes);
    info->AddBool("smooth", sprite->m_smooth, kInfoMemberAttributes);
    info->AddBool("preload", sprite->m_preload, kInfoMemberAttributes);
    info->AddInt("type", sprite->m_kind, kInfoMemberAttributes);
    info->AddInt("bbox_left", sprite->m_bboxLeft, kInfoMemberAttributes);
    info->AddInt("bbox_top", sprite->m_bboxTop, kInfoMemberAttributes);
    info->AddInt("bbox_right", sprite->m_bboxRight, kInfoMemberAttributes);
    info->AddInt("bbox_bottom", sprite->m_bboxBottom, kInfoMemberAttributes);
    info->AddString("name", sprite->m_name != nullptr ? sprite->m_name : "", kInfoMemberAttributes);
    info->AddInt("num_subimages", sprite->m_frameCount, kInfoMemberAttributes);
    const CSequence* sequence = sprite->m_sequence;
    info->AddReal("frame_speed", sequence != nullptr ? sequence->m_playbackSpeed : -1, kInfoMemberAttributes);
    info->AddInt("frame_type", sequence != nullptr ? sequence->m_playbackSpeedType : -1, kInfoMemberAttributes);
    info->AddBool("use_mask", sprite->m_precise, kInfoMemberAttributes);
    info->AddInt("num_masks", sprite->m_maskCount, kInfoMemberAttributes);
    if (sprite->m_kind == SPRITE_KIND_BITMAP) Info_AddFrames(info, *sprite);
    if (sprite->m_kind == SPRITE_KIND_SKELETON && sprite->m_skeleton != nullptr) {
        Info_AddSkeleton(info, *sprite->m_skeleton);
    }
    if (sprite->m_nineSlice != nullptr) {
        info->AddObject("nineslice", sprite->m_nineSlice, kInfoMemberAttributes);
    } else {
        info->AddRValue("nineslice", &g_UndefinedValue, kInfoMemberAttributes);
    }
    if (sequence == nullptr) return;
    if (sequence->m_messageEvents.GetKeyframeCount() > 0) Info_AddMessages(info, *sequence);
    if (CSequenceBaseTrack* track = sequence->FirstTrack()) Info_AddFrameInfo(info, *track);
}

// The sprite of argument 0 for the texture builtins; null after the error.
CSprite* Info_TextureSprite(const RValue* v) {
    CSprite* sprite = Sprite_Get(QKGetInt32(v, 0));
    if (sprite == nullptr) Code_Error("Trying to get texture from non-existing sprite.");
    return sprite;
}

QK_BUILTIN(F_sprite_get_uvs) {
    CBuiltinArgs<2> a(argc, args);
    const CSprite* sprite = Info_TextureSprite(a.Values());
    if (sprite == nullptr) return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Code_Error("sprite_get_uvs: not supported for vector sprites");
        return;
    }
    // A sprite without frames has no entry to answer for (and no frame count to wrap by).
    const int32_t frame = sprite->WrapFrame(Info_Frame(self, QKGetInt32(a.Values(), 1)));
    const TexturePageEntry* entry =
        (sprite->m_frameCount > 0 && sprite->m_entries != nullptr) ? sprite->m_entries[frame] : nullptr;
    Info_ReturnUVSet(result, entry, 8);
}

QK_BUILTIN(F_sprite_get_texture) {
    CBuiltinArgs<2> a(argc, args);
    const CSprite* sprite = Info_TextureSprite(a.Values());
    if (sprite == nullptr) return;
    if (sprite->m_kind == SPRITE_KIND_VECTOR) {
        Code_Error("sprite_get_texture: not supported for vector sprites");
        Builtin_ReturnReal(result, -1);
        return;
    }
    if (sprite->m_kind == SPRITE_KIND_SKELETON) {
        Code_Error("sprite_get_texture: not supported for skeleton based sprites");
        Builtin_ReturnReal(result, -1);
        return;
    }
    const SpriteFrameTexture texture = sprite->GetTexture(Info_Frame(self, QKGetInt32(a.Values(), 1)));
    Info_PointerResult(result, texture.entry != nullptr ? reinterpret_cast<intptr_t>(texture.entry) : texture.textureId);
}

// The font of argument 0 for the texture builtins; null after the error.
const CFontTS* Info_TextureFont(const RValue* v) {
    const CFontTS* font = Font_Get(QKGetInt32(v, 0));
    if (font == nullptr) Code_Error("trying to get texture from non-existing font");
    return font;
}

// Where a glyph lies in the font's texture.
void Info_GlyphPosition(const CFontTS& font, const FontGlyph& glyph, double* x, double* y) {
    const TexturePageEntry* entry = font.GetTexturePageEntry();
    *x = glyph.x + (entry != nullptr ? entry->x : 0);
    *y = glyph.y + (entry != nullptr ? entry->y : 0);
}

void Info_AddGlyph(QKObjectBase* glyphs, const CFontTS& font, const FontGlyph& glyph) {
    char name[8] = {};
    char* write = name;
    UTF8_Encode(&write, glyph.character);
    RValue value = g_UndefinedValue;
    QKObjectBase* info = Info_NewStruct(&value);
    if (font.IsSpriteFont()) {
        info->AddInt("char", glyph.width, kInfoMemberAttributes);
    } else {
        double x, y;
        Info_GlyphPosition(font, glyph, &x, &y);
        info->AddInt("char", glyph.character, kInfoMemberAttributes);
        info->AddReal("x", x, kInfoMemberAttributes);
        info->AddReal("y", y, kInfoMemberAttributes);
        info->AddInt("w", glyph.width, kInfoMemberAttributes);
        info->AddInt("h", glyph.height, kInfoMemberAttributes);
        info->AddInt("shift", glyph.shift, kInfoMemberAttributes);
        info->AddInt("offset", glyph.offset, kInfoMemberAttributes);
        if (glyph.kerningCount > 0) {
            const auto* pairs = reinterpret_cast<const FontKerningPair*>(&glyph + 1);
            RValue kerning = g_UndefinedValue;
            RefDynamicArrayOfRValue* array = Info_NewArray(&kerning, glyph.kerningCount * 2);
            for (int32_t i = 0; i < glyph.kerningCount; ++i) {
                RValue_SetReal(Array_ElementAt(array, i * 2), pairs[i].other);
                RValue_SetReal(Array_ElementAt(array, i * 2 + 1), pairs[i].amount);
            }
            info->AddRValue("kerning", &kerning, kInfoMemberAttributes);
            RValue_Free(&kerning);
        }
    }
    glyphs->AddRValue(name, &value, kInfoMemberAttributes);
    RValue_Free(&value);
}

QK_BUILTIN(F_font_get_info) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Font_Get(QKGetInt32(a.Values(), 0));
    if (font == nullptr) return;
    QKObjectBase* info = Info_NewStruct(result);
    const TexturePageEntry* entry = font->GetTexturePageEntry();
    info->AddInt("ascenderOffset", font->m_ascenderOffset, kInfoMemberAttributes);
    info->AddReal("size", font->GetSize(), kInfoMemberAttributes);
    info->AddInt("spriteIndex", font->GetSpriteIndex(), kInfoMemberAttributes);
    info->AddInt("texture", entry != nullptr ? entry->textureId : font->TextureId(), kInfoMemberAttributes);
    info->AddString("name", font->GetFaceName().c_str(), kInfoMemberAttributes);
    info->AddBool("bold", font->GetBold(), kInfoMemberAttributes);
    info->AddBool("italic", font->GetItalic(), kInfoMemberAttributes);
    RValue glyphs = g_UndefinedValue;
    QKObjectBase* glyphTable = Info_NewStruct(&glyphs);
    for (const FontGlyph* glyph : font->GetGlyphs()) {
        if (glyph != nullptr) Info_AddGlyph(glyphTable, *font, *glyph);
    }
    info->AddRValue("glyphs", &glyphs, kInfoMemberAttributes);
    RValue_Free(&glyphs);
}

// Registered with 2 arguments; reads the font only.
QK_BUILTIN(F_font_get_uvs) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Info_TextureFont(a.Values());
    if (font == nullptr) return;
    Info_ReturnUVSet(result, font->GetTexturePageEntry(), 4);
}

QK_BUILTIN(F_font_get_texture) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Info_TextureFont(a.Values());
    if (font == nullptr) return;
    const TexturePageEntry* entry = font->GetTexturePageEntry();
    Info_PointerResult(result, entry != nullptr ? reinterpret_cast<intptr_t>(entry) : font->TextureId());
}

QK_BUILTIN(F_font_cache_glyph) {
    CBuiltinArgs<2> a(argc, args);
    const CFontTS* font = Info_TextureFont(a.Values());
    if (font == nullptr) return;
    const FontGlyph* glyph = font->FindGlyph(uint32_t(QKGetInt32(a.Values(), 1)));
    if (glyph == nullptr) return;
    double x, y;
    Info_GlyphPosition(*font, *glyph, &x, &y);
    QKObjectBase* position = Info_NewStruct(result);
    position->AddReal("x", x, kInfoMemberAttributes);
    position->AddReal("y", y, kInfoMemberAttributes);
}

QK_BUILTIN(F_texture_get_uvs) {
    CBuiltinArgs<1> a(argc, args);
    const TextureRefTarget target = TextureRef_Resolve(QKGetPtrOrInt(a.Values(), 0));
    Info_ReturnUVSet(result, target.entry, 8);
}

// The used fraction of a texture id's device texture; 1 for anything else.
void Info_TextureExtent(RValue* result, int32_t argc, RValue* args, bool vertical) {
    CBuiltinArgs<1> a(argc, args);
    const TextureRefTarget target = TextureRef_Resolve(QKGetPtrOrInt(a.Values(), 0));
    if (target.kind != TextureRefKind::Id) {
        Builtin_ReturnReal(result, 1.0);
        return;
    }
    Builtin_ReturnReal(result, vertical ? GR_Texture_GetVExtent(target.textureId) : GR_Texture_GetUExtent(target.textureId));
}

QK_BUILTIN(F_texture_get_width) { Info_TextureExtent(result, argc, args, false); }
QK_BUILTIN(F_texture_get_height) { Info_TextureExtent(result, argc, args, true); }
QK_BUILTIN(F_texture_preload) {
    CBuiltinArgs<1> a(argc, args);
    GR_Texture_Preload(QKGetInt32(a.Values(), 0));
}
QK_BUILTIN(F_texture_set_priority) {
    CBuiltinArgs<2> a(argc, args);
    GR_Texture_SetPriority(QKGetInt32(a.Values(), 0), QKGetInt32(a.Values(), 1));
}

QK_BUILTIN(F_texture_global_scale) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t scale = QKGetInt32(a.Values(), 0);
    if (scale <= 0 || (scale & (scale - 1)) != 0) {
        Code_Error("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        return;
    }
    Image_SetTextureGlobalScale(scale);
}

// The background of argument 0 for the tileset builtins; null after the error.
const CBackground* Info_Tileset(int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    const CBackground* background = Background_Get(QKGetInt32(a.Values(), 0));
    if (background == nullptr) Code_Error("Trying to get texture from non-existing background.");
    return background;
}

const BuiltinTableEntry kGraphicsInfoBuiltins[] = {
    {"sprite_get_info", F_sprite_get_info, 1},
    {"sprite_get_uvs", F_sprite_get_uvs, 2},
    {"sprite_get_texture", F_sprite_get_texture, 2},
    {"font_get_info", F_font_get_info, 1},
    {"font_get_uvs", F_font_get_uvs, 2},
    {"font_get_texture", F_font_get_texture, 1},
    {"font_cache_glyph", F_font_cache_glyph, 2},
    {"texture_get_uvs", F_texture_get_uvs, 1},
    {"texture_get_width", F_texture_get_width, 1},
    {"texture_get_height", F_texture_get_height, 1},
    {"texture_preload", F_texture_preload, 1},
    {"texture_set_priority", F_texture_set_priority, 2},
    {"texture_global_scale", F_texture_global_scale, 1},
};

}  // namespace

void Texture_UVSet(const TexturePageEntry* entry, double out[8]) {
    const TextureEntry* page = entry != nullptr ? GR_Texture_GetEntry(entry->textureId) : nullptr;
    if (page == nullptr || !page->inUse) {
        for (int i = 0; i < 8; ++i) out[i] = kInfoDefaultUVs[i];
        return;
    }
    const float texelWidth = page->texelWidth, texelHeight = page->texelHeight;
    out[0] = float(entry->x) * texelWidth;
    out[1] = float(entry->y) * texelHeight;
    out[2] = float(entry->x + entry->cropWidth) * texelWidth;
    out[3] = float(entry->y + entry->cropHeight) * texelHeight;
    out[4] = entry->xOffset;
    out[5] = entry->yOffset;
    out[6] = entry->frameWidth != 0 ? double(entry->width) / double(entry->frameWidth) : 1.0;
    out[7] = entry->frameHeight != 0 ? double(entry->height) / double(entry->frameHeight) : 1.0;
}

QK_BUILTIN(F_tileset_get_uvs) {
    const CBackground* background = Info_Tileset(argc, args);
    if (background == nullptr) return;
    Info_ReturnUVSet(result, background->m_entry, 8);
}

QK_BUILTIN(F_tileset_get_texture) {
    const CBackground* background = Info_Tileset(argc, args);
    if (background == nullptr) return;
    Info_PointerResult(result, background->m_entry != nullptr ? reinterpret_cast<intptr_t>(background->m_entry)
                                                              : background->m_textureId);
}

std::span<const BuiltinTableEntry> GraphicsInfo_BuiltinRows() { return kGraphicsInfoBuiltins; }
