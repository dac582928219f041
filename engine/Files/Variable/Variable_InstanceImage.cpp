// The instance's bounding box, sprite and image state: bbox_left … bbox_bottom, sprite_index,
// image_index, image_single, image_number, the sprite's scaled size and origin, the transform,
// alpha, blend, image speed and mask_index.
#include "Files/Code/Code_Convert.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable_Instance.h"

namespace {

// The box is recomputed first when it is out of date.
template <int32_t CInstance::*Edge>
bool GV_BoundingBox(CInstance* self, int32_t, RValue* out) {
    if ((self->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) self->ComputeBoundingBox(true);
    return Variable_GiveNumber(out, self->*Edge);
}

bool GV_SpriteIndex(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->m_spriteIndex);
}
bool SV_SpriteIndex(CInstance* self, int32_t, RValue* value) {
    self->SetSpriteIndex(RValue_ToInt32(value));
    return true;
}

bool GV_ImageIndex(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->GetImageIndex());
}
bool SV_ImageIndex(CInstance* self, int32_t, RValue* value) {
    self->SetImageIndex(Variable_ToFloat(value));
    return true;
}

// The old single-image setting: -1 while the image animates, else the frame shown.
bool GV_ImageSingle(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->m_imageSpeed != 0.0f ? -1.0 : self->m_imageIndex);
}
bool SV_ImageSingle(CInstance* self, int32_t, RValue* value) {
    const float frame = Variable_ToFloat(value);
    if (frame < 0.0f) {
        self->m_imageSpeed = 1.0f;
        return true;
    }
    self->m_imageSpeed = 0.0f;
    self->SetImageIndex(frame);
    return true;
}

bool GV_ImageNumber(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->GetImageNumber());
}

// A measure of the instance's sprite scaled by one of its scales; 0 without a sprite.
template <int32_t CSprite::*Measure, float CInstance::*Scale>
bool GV_SpriteMeasure(CInstance* self, int32_t, RValue* out) {
    const CSprite* sprite = Sprite_Get(self->m_spriteIndex);
    return Variable_GiveNumber(out, sprite != nullptr ? sprite->*Measure * self->*Scale : 0.0);
}

bool SV_ImageAlpha(CInstance* self, int32_t, RValue* value) {
    self->m_imageAlpha = Variable_ToFloat(value);
    self->UpdateTransformFlag();
    return true;
}

bool GV_ImageBlend(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->m_imageBlend);
}
bool SV_ImageBlend(CInstance* self, int32_t, RValue* value) {
    self->m_imageBlend = QKGetUint32(value, 0);
    self->UpdateTransformFlag();
    return true;
}

bool GV_MaskIndex(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->m_maskIndex);
}
bool SV_MaskIndex(CInstance* self, int32_t, RValue* value) {
    self->SetMaskIndex(Variable_ToInt(value));
    return true;
}

const InstanceVariableEntry kImage[] = {
    {"bbox_left", GV_BoundingBox<&CInstance::m_bboxLeft>, nullptr},
    {"bbox_right", GV_BoundingBox<&CInstance::m_bboxRight>, nullptr},
    {"bbox_top", GV_BoundingBox<&CInstance::m_bboxTop>, nullptr},
    {"bbox_bottom", GV_BoundingBox<&CInstance::m_bboxBottom>, nullptr},
    {"sprite_index", GV_SpriteIndex, SV_SpriteIndex},
    {"image_index", GV_ImageIndex, SV_ImageIndex},
    {"image_single", GV_ImageSingle, SV_ImageSingle},
    {"image_number", GV_ImageNumber, nullptr},
    {"sprite_width", GV_SpriteMeasure<&CSprite::m_width, &CInstance::m_imageXScale>, nullptr},
    {"sprite_height", GV_SpriteMeasure<&CSprite::m_height, &CInstance::m_imageYScale>, nullptr},
    {"sprite_xoffset", GV_SpriteMeasure<&CSprite::m_xOrigin, &CInstance::m_imageXScale>, nullptr},
    {"sprite_yoffset", GV_SpriteMeasure<&CSprite::m_yOrigin, &CInstance::m_imageYScale>, nullptr},
    {"image_xscale", Variable_GetFloatField<&CInstance::m_imageXScale>,
     Variable_SetThrough<&CInstance::SetImageXScale>},
    {"image_yscale", Variable_GetFloatField<&CInstance::m_imageYScale>,
     Variable_SetThrough<&CInstance::SetImageYScale>},
    {"image_angle", Variable_GetFloatField<&CInstance::m_imageAngle>,
     Variable_SetThrough<&CInstance::SetImageAngle>},
    {"image_alpha", Variable_GetFloatField<&CInstance::m_imageAlpha>, SV_ImageAlpha},
    {"image_blend", GV_ImageBlend, SV_ImageBlend},
    {"image_speed", Variable_GetFloatField<&CInstance::m_imageSpeed>,
     Variable_StoreFloatField<&CInstance::m_imageSpeed>},
    {"mask_index", GV_MaskIndex, SV_MaskIndex},
};

}  // namespace

void Variable_RegisterInstanceImage() {
    Variable_RegisterInstanceEntries(kImage);
}
