// oSpriteDrawer: draws sprite 0 of the game data through the direct entry, then reads the frame
// back from the screen and writes the pixels it finds.
#include <cstdio>

#include "Files/Code/Code_Facade.h"
#include "Files/Code/Code_FacadeDraw.h"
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

TSL_EVENT(oSpriteDrawer, Draw, 73) {
    GR_Batch_Flush();
    const int32_t x = self[v::x].Int();
    const int32_t y = self[v::y].Int();
    for (const e2e::SpriteProbe& probe : e2e::kSpriteProbes) {
        uint32_t* pixel = GR_ReadScreenPixels(x + probe.dx, y + probe.dy, 1, 1);
        char text[64];
        std::snprintf(text, sizeof text, "pixel %+d %+d 0x%08x", probe.dx, probe.dy, pixel != nullptr ? *pixel : 0u);
        QK_FREE(pixel);
        fn::e2e_say("oSpriteDrawer", text);
    }
    fn::game_end();
}
