// oFrameReader: its layer draws through shader 0 tinted green; it draws a white rectangle and,
// once the frame it waits for has been put on the screen, writes the screen pixels it finds.
#include <cstdio>

#include "Files/Code/Code_Facade.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Primitive.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Platform/MemoryManager.h"
#include "e2e/game/E2E_Game.h"

using tsl::Value;

TSL_VAR(layer);
TSL_VAR(frames_drawn);
TSL_FUNC(layer_shader);
TSL_FUNC(shader_set);
TSL_FUNC(shader_reset);
TSL_FUNC(shader_get_uniform);
TSL_FUNC(shader_set_uniform_f);
TSL_FUNC(game_end);
TSL_USES_SCRIPT(e2e_say);

TSL_EVENT(oFrameReader, Create, 0) {
    self[v::frames_drawn] = 0;
    fn::layer_shader(self[v::layer], 0);
    fn::shader_set(0);
    fn::shader_set_uniform_f(fn::shader_get_uniform(0, "u_tint"), 0, 1, 0, 1);
    fn::shader_reset();
}

TSL_EVENT(oFrameReader, Draw, 0) {
    Draw_SetColourDirect(0xFFFFFF);
    const e2e::FrameRect& r = e2e::kFrameRect;
    Draw_RectangleColoured(r.left, r.top, r.right, r.bottom, false);
}

TSL_EVENT(oFrameReader, Draw, 75) {
    self[v::frames_drawn] = self[v::frames_drawn] + 1;
    if (self[v::frames_drawn].Int() < e2e::kFrameReadFrame) return;
    GR_Batch_Flush();
    for (const e2e::FrameProbe& probe : e2e::kFrameProbes) {
        uint32_t* pixel = GR_ReadScreenPixels(probe.x, probe.y, 1, 1);
        char text[64];
        std::snprintf(text, sizeof text, "pixel %d %d 0x%08x", probe.x, probe.y, pixel != nullptr ? *pixel : 0u);
        QK_FREE(pixel);
        fn::e2e_say("oFrameReader", text);
    }
    fn::game_end();
}
