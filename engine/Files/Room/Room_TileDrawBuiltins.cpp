// draw_tile and draw_tilemap: one tile of a tile set, or a whole tilemap, drawn at once outside
// any layer, at the calling instance's depth. Missing tile sets and tilemaps only print their
// texts; a tilemap without cells is an error.
#include <cstdint>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Tilemap.h"
#include "Files/Room/Room_BuiltinSupport.h"
#include "Files/Room/Room_LayerBuiltins.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"

namespace {

float TileDrawDepthOf(const CInstance* self) { return self != nullptr ? self->m_depth : 0.0f; }

}  // namespace

QK_BUILTIN(F_draw_tile) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 5, "draw_tile")) return;
    const CBackground* tileset = Background_Get(QKGetInt32(args, 0));
    if (tileset == nullptr) {
        Console_Debug().Output("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    const uint32_t word = static_cast<uint32_t>(QKGetInt32(args, 1));
    if (static_cast<int64_t>(word & TILE_INDEX_MASK) >= tileset->m_tileCount) {
        Console_Debug().Output("draw_tile() - tile index outside tile set count\n");
        return;
    }
    const int32_t frame = QKGetInt32(args, 2);
    Tile_Draw(Draw_GetState().visibleRect, *tileset, word, frame, QKGetFloat(args, 3), QKGetFloat(args, 4),
              TileDrawDepthOf(self));
}

QK_BUILTIN(F_draw_tilemap) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 3, "draw_tilemap")) return;
    CLayerTilemapElement* tilemap =
        LayerBuiltin_FindElement<CLayerTilemapElement>(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_TILEMAP);
    if (tilemap == nullptr) {
        Console_Debug().Output("draw_tilemap() - couldn't find specified tilemap\n");
        return;
    }
    if (tilemap->m_cells == nullptr) {
        Code_Error("draw_tilemap() - tilemap element corrupted");
        return;
    }
    Draw_TilemapElement(Draw_GetState().visibleRect, nullptr, tilemap, QKGetFloat(args, 1), QKGetFloat(args, 2),
                        TileDrawDepthOf(self));
}
