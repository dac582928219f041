// The tilemap builtins: creating and removing tilemap elements, their fields and masks, and
// reading and writing cells by cell or by room position.
#include <cmath>
#include <cstdint>

#include "Files/Room/Room_BuiltinSupport.h"
#include "Files/Room/Room_LayerBuiltins.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

// The tilemap an element id names in the target room, or null.
CLayerTilemapElement* TilemapBuiltins_Find(const RValue* args) {
    return LayerBuiltin_FindElement<CLayerTilemapElement>(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_TILEMAP);
}

// The sizes a tilemap may have: not negative and no more cells than an int32 counts.
bool TilemapBuiltins_SizeFits(int32_t width, int32_t height) {
    return width >= 0 && height >= 0 && int64_t{width} * height <= INT32_MAX;
}

// A word is in the tile set when its index, through both masks, is below the tile count.
bool TilemapBuiltins_InTileset(const CLayerTilemapElement* tilemap, uint32_t word, const RoomTileset& tileset) {
    const uint32_t index = word & tilemap->m_mask & Layer_GlobalTileMask() & TILE_INDEX_MASK;
    return static_cast<int64_t>(index) < tileset.tileCount;
}

// The cell under a room position. Reports through `name` and returns false when the tilemap,
// its cells or its tile set is missing; `inside` is false for a position off the tilemap.
struct TilemapCellAtPixel {
    CLayerTilemapElement* tilemap = nullptr;
    RoomTileset tileset;
    bool inside = false;
    int32_t column = 0;
    int32_t row = 0;
};

bool TilemapBuiltins_CellAtPixel(const RValue* args, const char* name, bool setter, int32_t xArg,
                                 TilemapCellAtPixel* out) {
    CLayer* layer = nullptr;
    CRoom* room = Layer_GetTargetRoom();
    const int32_t id = QKGetInt32(args, 0);
    CLayerElement* element = room != nullptr ? Layer_GetElement(room, id, &layer) : nullptr;
    if (element == nullptr || element->m_type != LAYER_ELEMENT_TILEMAP || layer == nullptr) {
        Console_Debug().Output("%s() - couldn't find specified tilemap\n", name);
        return false;
    }
    out->tilemap = static_cast<CLayerTilemapElement*>(element);
    const char* lineEnd = setter ? "\n" : "";
    if (out->tilemap->m_cells == nullptr) {
        Code_Error("%s() - tilemap element corrupted%s", name, lineEnd);
        return false;
    }
    if (!LayerBuiltin_FindTileset(out->tilemap->m_tileset, &out->tileset)) {
        Code_Error("%s() - could not find tileset for this map%s", name, lineEnd);
        return false;
    }
    const float x = QKGetFloat(args, xArg);
    const float y = QKGetFloat(args, xArg + 1);
    const float originX = out->tilemap->m_x + layer->m_x;
    const float originY = out->tilemap->m_y + layer->m_y;
    const float px = x - originX;
    const float py = y - originY;
    const int32_t tileWidth = out->tileset.tileWidth;
    const int32_t tileHeight = out->tileset.tileHeight;
    if (px < 0.0f || px >= static_cast<float>(int64_t{out->tilemap->m_width} * tileWidth) || py < 0.0f ||
        py >= static_cast<float>(int64_t{out->tilemap->m_height} * tileHeight)) {
        return true;
    }
    // Single-precision steps, as the drawing code maps positions to cells.
    const float columnReal = static_cast<float>(std::floor(static_cast<double>((1.0f / static_cast<float>(tileWidth)) * px)));
    const float rowReal = static_cast<float>(std::floor(static_cast<double>((1.0f / static_cast<float>(tileHeight)) * py)));
    out->column = static_cast<int32_t>(columnReal);
    out->row = static_cast<int32_t>(rowReal);
    out->inside = true;
    return true;
}

// The cell index of a position found inside, limited to the grid.
int32_t TilemapBuiltins_ClampedIndex(const TilemapCellAtPixel& cell) {
    const int32_t width = cell.tilemap->m_width;
    const int32_t column = cell.column < 0 ? 0 : (cell.column >= width ? width - 1 : cell.column);
    const int32_t height = cell.tilemap->m_height;
    const int32_t row = cell.row < 0 ? 0 : (cell.row >= height ? height - 1 : cell.row);
    return row * width + column;
}

// tilemap_set_width and tilemap_set_height: registered with one argument, they take two.
void TilemapBuiltins_Resize(RValue* result, int32_t argc, RValue* args, const char* name, bool width) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, name)) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    const int32_t size = QKGetInt32(args, 1);
    if (tilemap == nullptr) return;
    const int32_t newWidth = width ? size : tilemap->m_width;
    const int32_t newHeight = width ? tilemap->m_height : size;
    if (!TilemapBuiltins_SizeFits(newWidth, newHeight)) {
        Code_Error("%s() - size out of range", name);
        return;
    }
    Tilemap_Resize(tilemap, newWidth, newHeight);
}

// Fields read as numbers; silent when the tilemap is missing.
template <typename Field>
void TilemapBuiltins_Get(RValue* result, int32_t argc, RValue* args, const char* name, Field CLayerTilemapElement::*field) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, name)) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    if (tilemap != nullptr) Builtin_ReturnReal(result, static_cast<double>(tilemap->*field));
}

void TilemapBuiltins_TileSize(RValue* result, int32_t argc, RValue* args, const char* name, bool width) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, name)) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    if (tilemap == nullptr) return;
    RoomTileset tileset;
    if (!LayerBuiltin_FindTileset(tilemap->m_tileset, &tileset)) {
        Code_Error("%s() - could not find tileset for this map", name);
        return;
    }
    Builtin_ReturnReal(result, width ? tileset.tileWidth : tileset.tileHeight);
}

void TilemapBuiltins_SetFloat(RValue* result, int32_t argc, RValue* args, const char* name, float CLayerTilemapElement::*field) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, name)) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    const float value = QKGetFloat(args, 1);
    if (tilemap != nullptr) tilemap->*field = value;
}

}  // namespace

void LayerBuiltin_RemoveElement(CRoom* room, int32_t elementId) {
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_GetElement(room, elementId, &layer);
    if (element == nullptr) return;
    Layer_ReleaseElement(room, layer, element, false);
    if (layer != nullptr && layer->m_automatic && layer->m_elements.count == 0) Layer_Destroy(room, layer->m_id);
}

QK_BUILTIN(F_layer_tilemap_create) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 6, "layer_tilemap_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerBuiltin_FindLayer(room, args, 0);
    if (layer == nullptr) {
        Code_Error("layer_tilemap_create() - could not find specified layer in current room\n");
        return;
    }
    const int32_t tileset = QKGetInt32(args, 3);
    const float x = QKGetFloat(args, 1);
    const float y = QKGetFloat(args, 2);
    const int32_t width = QKGetInt32(args, 4);
    const int32_t height = QKGetInt32(args, 5);
    if (!TilemapBuiltins_SizeFits(width, height)) {
        Code_Error("layer_tilemap_create() - size out of range");
        return;
    }
    auto* tilemap = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    tilemap->m_tileset = tileset;
    tilemap->m_x = x;
    tilemap->m_y = y;
    tilemap->m_width = width;
    tilemap->m_height = height;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    tilemap->m_cells = cells > 0 ? static_cast<uint32_t*>(QK_ALLOC_ZERO(cells * sizeof(uint32_t))) : nullptr;
    tilemap->m_cellsOwned = tilemap->m_cells != nullptr;
    Builtin_ReturnReal(result, LayerBuiltin_AddElement(room, layer, tilemap));
}

QK_BUILTIN(F_layer_tilemap_destroy) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_tilemap_destroy")) return;
    const int32_t id = QKGetInt32(args, 0);
    CRoom* room = Layer_GetTargetRoom();
    if (room != nullptr) LayerBuiltin_RemoveElement(room, id);
}

QK_BUILTIN(F_layer_tilemap_exists) {
    RValue_SetReal(result, 0.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_tilemap_exists")) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    const int32_t id = QKGetInt32(args, 1);
    if (layer == nullptr) {
        Console_Debug().Output("layer_tilemap_exists() - specified tilemap not found\n");
        return;
    }
    const CLayerElement* element = Layer_FindElementInLayer(layer, id);
    if (element != nullptr && element->m_type == LAYER_ELEMENT_TILEMAP) Builtin_ReturnReal(result, 1.0);
}

QK_BUILTIN(F_layer_tilemap_get_id) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_tilemap_get_id")) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr) {
        Console_Debug().Output("layer_tilemap_get_id() - specified tilemap not found\n");
        return;
    }
    const CLayerElement* element = layer->m_name != nullptr ? Layer_FindElementByName(layer, layer->m_name) : nullptr;
    if (element != nullptr && element->m_type == LAYER_ELEMENT_TILEMAP) Builtin_ReturnReal(result, element->m_id);
}

QK_BUILTIN(F_tilemap_tileset) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "tilemap_tileset")) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    const int32_t tileset = QKGetInt32(args, 1);
    if (tilemap != nullptr) tilemap->m_tileset = tileset;
}

QK_BUILTIN(F_tilemap_x) { TilemapBuiltins_SetFloat(result, argc, args, "tilemap_x", &CLayerTilemapElement::m_x); }
QK_BUILTIN(F_tilemap_y) { TilemapBuiltins_SetFloat(result, argc, args, "tilemap_y", &CLayerTilemapElement::m_y); }
QK_BUILTIN(F_tilemap_get_tileset) { TilemapBuiltins_Get(result, argc, args, "tilemap_get_tileset", &CLayerTilemapElement::m_tileset); }
QK_BUILTIN(F_tilemap_get_x) { TilemapBuiltins_Get(result, argc, args, "tilemap_get_x", &CLayerTilemapElement::m_x); }
QK_BUILTIN(F_tilemap_get_y) { TilemapBuiltins_Get(result, argc, args, "tilemap_get_y", &CLayerTilemapElement::m_y); }
QK_BUILTIN(F_tilemap_get_width) { TilemapBuiltins_Get(result, argc, args, "tilemap_get_width", &CLayerTilemapElement::m_width); }
QK_BUILTIN(F_tilemap_get_height) { TilemapBuiltins_Get(result, argc, args, "tilemap_get_height", &CLayerTilemapElement::m_height); }
QK_BUILTIN(F_tilemap_get_tile_width) { TilemapBuiltins_TileSize(result, argc, args, "tilemap_get_tile_width", true); }
QK_BUILTIN(F_tilemap_get_tile_height) { TilemapBuiltins_TileSize(result, argc, args, "tilemap_get_tile_height", false); }
QK_BUILTIN(F_tilemap_set_width) { TilemapBuiltins_Resize(result, argc, args, "tilemap_set_width", true); }
QK_BUILTIN(F_tilemap_set_height) { TilemapBuiltins_Resize(result, argc, args, "tilemap_set_height", false); }

QK_BUILTIN(F_tilemap_get_frame) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "tilemap_get_frame")) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    if (tilemap == nullptr) {
        Console_Debug().Output("tilemap_get_frame() - couldn't find specified tilemap\n");
        return;
    }
    Builtin_ReturnReal(result, tilemap->m_frame);
}

QK_BUILTIN(F_tilemap_set_mask) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "tilemap_set_mask")) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    const uint32_t mask = QKGetUint32(args, 1);
    if (tilemap == nullptr) {
        Console_Debug().Output("tilemap_set_mask() - couldn't find specified tilemap\n");
        return;
    }
    tilemap->m_mask = mask;
}

QK_BUILTIN(F_tilemap_get_mask) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "tilemap_get_mask")) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    if (tilemap != nullptr) LayerBuiltin_ReturnUnsigned(result, tilemap->m_mask);
}

QK_BUILTIN(F_tilemap_set_global_mask) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "tilemap_set_global_mask")) return;
    Layer_SetGlobalTileMask(QKGetUint32(args, 0));
}

QK_BUILTIN(F_tilemap_get_global_mask) { LayerBuiltin_ReturnUnsigned(result, Layer_GlobalTileMask()); }

QK_BUILTIN(F_tilemap_get) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 3, "tilemap_get")) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    if (tilemap == nullptr) {
        Console_Debug().Output("tilemap_get() - couldn't find specified tilemap\n");
        return;
    }
    if (tilemap->m_cells == nullptr) {
        Code_Error("tilemap_get() - tilemap element corrupted");
        return;
    }
    const int32_t column = QKGetInt32(args, 1);
    const int32_t row = QKGetInt32(args, 2);
    if (column < 0 || column >= tilemap->m_width || row < 0 || row >= tilemap->m_height) return;
    LayerBuiltin_ReturnUnsigned(result, tilemap->m_cells[row * tilemap->m_width + column]);
}

QK_BUILTIN(F_tilemap_set) {
    Builtin_ReturnBool(result, false);
    if (!LayerBuiltin_CountIsOr(argc, 4, "tilemap_set() - wrong number of arguments\n")) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    if (tilemap == nullptr) {
        Console_Debug().Output("tilemap_set() - couldn't find specified tilemap\n");
        return;
    }
    if (tilemap->m_cells == nullptr) {
        Console_Debug().Output("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const int32_t column = QKGetInt32(args, 2);
    const int32_t row = QKGetInt32(args, 3);
    if (column < 0 || column >= tilemap->m_width || row < 0 || row >= tilemap->m_height) return;
    const uint32_t word = static_cast<uint32_t>(QKGetInt32(args, 1));
    RoomTileset tileset;
    if (LayerBuiltin_FindTileset(tilemap->m_tileset, &tileset) && !TilemapBuiltins_InTileset(tilemap, word, tileset)) {
        Console_Debug().Output("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    tilemap->m_cells[row * tilemap->m_width + column] = word;
    Builtin_ReturnBool(result, true);
}

QK_BUILTIN(F_tilemap_get_at_pixel) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 3, "tilemap_get_at_pixel")) return;
    TilemapCellAtPixel cell;
    if (!TilemapBuiltins_CellAtPixel(args, "tilemap_get_at_pixel", false, 1, &cell) || !cell.inside) return;
    LayerBuiltin_ReturnUnsigned(result, cell.tilemap->m_cells[TilemapBuiltins_ClampedIndex(cell)]);
}

QK_BUILTIN(F_tilemap_set_at_pixel) {
    Builtin_ReturnBool(result, false);
    if (!LayerBuiltin_CountIs(argc, 4, "tilemap_set_at_pixel")) return;
    TilemapCellAtPixel cell;
    if (!TilemapBuiltins_CellAtPixel(args, "tilemap_set_at_pixel", true, 2, &cell) || !cell.inside) return;
    const uint32_t word = static_cast<uint32_t>(QKGetInt32(args, 1));
    if (!TilemapBuiltins_InTileset(cell.tilemap, word, cell.tileset)) {
        Console_Debug().Output("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    cell.tilemap->m_cells[TilemapBuiltins_ClampedIndex(cell)] = word;
    Builtin_ReturnBool(result, true);
}

QK_BUILTIN(F_tilemap_get_cell_x_at_pixel) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 3, "tilemap_get_cell_x_at_pixel")) return;
    TilemapCellAtPixel cell;
    if (TilemapBuiltins_CellAtPixel(args, "tilemap_get_cell_x_at_pixel", false, 1, &cell) && cell.inside) {
        Builtin_ReturnReal(result, cell.column);
    }
}

QK_BUILTIN(F_tilemap_get_cell_y_at_pixel) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 3, "tilemap_get_cell_y_at_pixel")) return;
    TilemapCellAtPixel cell;
    if (TilemapBuiltins_CellAtPixel(args, "tilemap_get_cell_y_at_pixel", false, 1, &cell) && cell.inside) {
        Builtin_ReturnReal(result, cell.row);
    }
}

QK_BUILTIN(F_tilemap_clear) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "tilemap_clear")) return;
    CLayerTilemapElement* tilemap = TilemapBuiltins_Find(args);
    const uint32_t word = static_cast<uint32_t>(QKGetInt32(args, 1));
    if (tilemap == nullptr) return;
    if (tilemap->m_cells == nullptr) {
        Code_Error("tilemap_clear() - tilemap element corrupted");
        return;
    }
    const int64_t count = int64_t{tilemap->m_width} * tilemap->m_height;
    for (int64_t i = 0; i < count; ++i) tilemap->m_cells[i] = word;
}
