// oSpriteDrawer: draws sprite 0 of the game data through the direct entry, then reads the frame
// back from what the room is drawn into (the application surface, as surface_getpixel_ext does)
// and writes the pixels it finds.
#include <cstdio>

#include "Files/Code/Code_Facade.h"
#include "Files/Code/Code_FacadeDraw.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Platform/MemoryManager.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;
namespace draw = tsl::draw;

TSL_VAR(x);
TSL_VAR(y);
TSL_FUNC(game_end);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oSpriteDrawer, Draw, 0) {
    draw::SpriteExt(self, 0, 0, self[v::x], self[v::y], 2, 2, 0, 0x00FFFF, 1);
}

namespace {

// The pixel at (x, y) of the application surface, or of the screen while there is none.
uint32_t SpriteDrawer_PixelAt(int32_t x, int32_t y) {
    SurfacePixels read;
    if (GR_Surface_GrabPixels(Surface_AppState().id, x, y, 1, 1, read)) return read.pixels[0];
    GR_Batch_Flush();
    uint32_t* pixel = GR_ReadScreenPixels(x, y, 1, 1);
    const uint32_t value = pixel != nullptr ? *pixel : 0u;
    QK_FREE(pixel);
    return value;
}

}  // namespace

TSL_EVENT(oSpriteDrawer, Draw, 73) {
    const int32_t x = self[v::x].Int();
    const int32_t y = self[v::y].Int();
    for (const e2e::SpriteProbe& probe : e2e::kSpriteProbes) {
        char text[64];
        std::snprintf(text, sizeof text, "pixel %+d %+d 0x%08x", probe.dx, probe.dy,
                      SpriteDrawer_PixelAt(x + probe.dx, y + probe.dy));
        fn::e2e_say("oSpriteDrawer", text);
    }
    fn::game_end();
}
