// The direct drawing entries of game code, called without the builtin dispatcher.
//
//   draw::SpriteExt(self, sprite, frame, x, y, 2, 2, 0, c_white, 1);
#pragma once

#include "Files/Code/Code_FacadeFrame.h"
#include "Files/Code/Code_FacadeValue.h"
#include "Files/Function/Function_DrawSprite.h"

namespace tsl::draw {

inline void SpriteExt(Self& self, const Value& sprite, const Value& subimage, const Value& x, const Value& y,
                      const Value& xscale, const Value& yscale, const Value& rotation, const Value& colour,
                      const Value& alpha) {
    Draw_SpriteExtDirect(self.Get(), sprite.Int(), subimage.Int(), static_cast<float>(x.Real()),
                         static_cast<float>(y.Real()), static_cast<float>(xscale.Real()),
                         static_cast<float>(yscale.Real()), static_cast<float>(rotation.Real()), colour.Int(),
                         static_cast<float>(alpha.Real()));
}

}  // namespace tsl::draw
