// Sprite drawing entered from game code.
#include "Files/Function/Function_DrawSprite.h"

#include <cmath>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"
#include "Platform/QKObjectBase.h"

namespace {

// The frame self shows, for a subimage below 0.
double DrawSprite_SelfFrame(CInstance* self) {
    return Self_IsInstance(self) ? std::floor(self->m_imageIndex) : 0.0;
}

}  // namespace

void Draw_SpriteExtDirect(CInstance* self, int32_t sprite, int32_t subimage, float x, float y, float xscale,
                          float yscale, float rotation, int32_t colour, float alpha) {
    const double frame = subimage < 0 ? DrawSprite_SelfFrame(self) : subimage;
    CSprite* drawn = Sprite_Get(sprite);
    if (drawn == nullptr) {
        Code_Error("Unable to render sprite %d\n", sprite);
        return;
    }
    drawn->Draw(frame, x, y, xscale, yscale, rotation, static_cast<uint32_t>(colour) & 0xFFFFFF, alpha);
}

QK_BUILTIN(F_draw_sprite_ext) {
    CBuiltinArgs<9> a(argc, args);
    const RValue* v = a.Values();
    int32_t subimage = QKGetInt32(v, 1);
    if (subimage < 0) subimage = static_cast<int32_t>(DrawSprite_SelfFrame(self));
    const int32_t index = QKGetInt32(v, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        Code_Error("Trying to draw non-existing sprite.");
        return;
    }
    sprite->Draw(subimage, QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5), QKGetFloat(v, 6),
                 static_cast<uint32_t>(QKGetInt32(v, 7)), QKGetFloat(v, 8));
}
