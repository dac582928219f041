// The tile-word builtins: reading and changing the index and the mirror, flip and rotate bits
// of a tilemap cell's word, without any room or tilemap.
#include "Files/Room/Room_BuiltinSupport.h"
#include "Files/Room/Room_LayerBuiltins.h"

namespace {

constexpr uint32_t kTileWordKeepAllButIndex = 0xFFF80000u;

// The word of argument 0 after a count check; false when the count is wrong.
bool TileWordBuiltins_Word(int32_t argc, RValue* args, int32_t expected, const char* countName, uint32_t* word) {
    if (!LayerBuiltin_CountIs(argc, expected, countName)) return false;
    *word = static_cast<uint32_t>(QKGetInt32(args, 0));
    return true;
}

void TileWordBuiltins_Return(RValue* result, uint32_t word) {
    Builtin_ReturnReal(result, static_cast<int32_t>(word));
}

void TileWordBuiltins_SetBit(RValue* result, int32_t argc, RValue* args, const char* name, uint32_t bit) {
    RValue_SetReal(result, -1.0);
    uint32_t word = 0;
    if (!TileWordBuiltins_Word(argc, args, 2, name, &word)) return;
    const bool set = QKGetFloat(args, 1) > 0.5f;
    TileWordBuiltins_Return(result, set ? word | bit : word & ~bit);
}

void TileWordBuiltins_GetBit(RValue* result, int32_t argc, RValue* args, const char* countName, uint32_t bit) {
    RValue_SetReal(result, -1.0);
    uint32_t word = 0;
    if (!TileWordBuiltins_Word(argc, args, 1, countName, &word)) return;
    Builtin_ReturnReal(result, (word & bit) != 0 ? 1.0 : 0.0);
}

}  // namespace

QK_BUILTIN(F_tile_set_empty) {
    RValue_SetReal(result, -1.0);
    uint32_t word = 0;
    if (TileWordBuiltins_Word(argc, args, 1, "tile_set_empty", &word)) TileWordBuiltins_Return(result, word & kTileWordKeepAllButIndex);
}

// The index is not masked: bits above the index field reach the word as given.
QK_BUILTIN(F_tile_set_index) {
    RValue_SetReal(result, -1.0);
    uint32_t word = 0;
    if (!TileWordBuiltins_Word(argc, args, 2, "tile_set_index", &word)) return;
    const uint32_t index = static_cast<uint32_t>(QKGetInt32(args, 1));
    TileWordBuiltins_Return(result, (word & kTileWordKeepAllButIndex) | index);
}

QK_BUILTIN(F_tile_set_mirror) { TileWordBuiltins_SetBit(result, argc, args, "tile_set_mirror", TILE_MIRROR); }
QK_BUILTIN(F_tile_set_flip) { TileWordBuiltins_SetBit(result, argc, args, "tile_set_flip", TILE_FLIP); }
QK_BUILTIN(F_tile_set_rotate) { TileWordBuiltins_SetBit(result, argc, args, "tile_set_rotate", TILE_ROTATE); }

QK_BUILTIN(F_tile_get_index) {
    RValue_SetReal(result, -1.0);
    uint32_t word = 0;
    if (TileWordBuiltins_Word(argc, args, 1, "tilemap_tile_get_index", &word)) TileWordBuiltins_Return(result, TileWord_Index(word));
}

QK_BUILTIN(F_tile_get_empty) {
    RValue_SetReal(result, -1.0);
    uint32_t word = 0;
    if (TileWordBuiltins_Word(argc, args, 1, "tilemap_tile_get_empty", &word)) Builtin_ReturnReal(result, TileWord_IsEmpty(word) ? 1.0 : 0.0);
}

QK_BUILTIN(F_tile_get_mirror) { TileWordBuiltins_GetBit(result, argc, args, "tilemap_tile_get_mirror", TILE_MIRROR); }
QK_BUILTIN(F_tile_get_flip) { TileWordBuiltins_GetBit(result, argc, args, "tilemap_tile_get_flip", TILE_FLIP); }
QK_BUILTIN(F_tile_get_rotate) { TileWordBuiltins_GetBit(result, argc, args, "tilemap_tile_get_rotate", TILE_ROTATE); }
