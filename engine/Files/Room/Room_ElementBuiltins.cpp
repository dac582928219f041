// The background, sprite and tile element builtins: creating and removing them, finding them on
// a layer, and setting and reading their fields. Every field builtin takes the element id first
// and requires an element of its own kind; a missing one is silent.
#include <cmath>
#include <cstdint>
#include <limits>

#include "Files/Room/Room_BuiltinSupport.h"
#include "Files/Room/Room_LayerBuiltins.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

// ---- Finding elements ----

CLayerBackground* ElementBuiltins_FindBackground(const RValue* args) {
    auto* element = LayerBuiltin_FindElement<CLayerBackgroundElement>(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_BACKGROUND);
    return element != nullptr ? element->m_background : nullptr;
}

CLayerSpriteElement* ElementBuiltins_FindSprite(const RValue* args) {
    return LayerBuiltin_FindElement<CLayerSpriteElement>(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_SPRITE);
}

CLayerTileElement* ElementBuiltins_FindTile(const RValue* args) {
    return LayerBuiltin_FindElement<CLayerTileElement>(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_TILE);
}

// ---- Field setters and getters ----

template <typename Record, typename Field>
void ElementBuiltins_Set(RValue* result, int32_t argc, RValue* args, const char* name, Record* (*find)(const RValue*),
                         Field Record::*field, Field (*convert)(const RValue*, int32_t)) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, name)) return;
    Record* record = find(args);
    const Field value = convert(args, 1);
    if (record != nullptr) record->*field = value;
}

enum class ElementFieldResult { Signed, Unsigned };

template <typename Record, typename Field>
void ElementBuiltins_Get(RValue* result, int32_t argc, RValue* args, const char* name, Record* (*find)(const RValue*),
                         Field Record::*field, double missing, ElementFieldResult form = ElementFieldResult::Signed) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, name)) return;
    Record* record = find(args);
    if (record == nullptr) {
        Builtin_ReturnReal(result, missing);
    } else if (form == ElementFieldResult::Unsigned) {
        LayerBuiltin_ReturnUnsigned(result, static_cast<uint32_t>(record->*field));
    } else {
        Builtin_ReturnReal(result, static_cast<double>(record->*field));
    }
}

// The element id of a layer's element (by id) when it is of the kind; 1 or 0.
void ElementBuiltins_Exists(RValue* result, int32_t argc, RValue* args, const char* name, int32_t type) {
    RValue_SetReal(result, 0.0);
    if (!LayerBuiltin_CountIs(argc, 2, name)) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    const int32_t id = QKGetInt32(args, 1);
    const CLayerElement* element = Layer_FindElementInLayer(layer, id);
    if (element != nullptr && element->m_type == type) Builtin_ReturnReal(result, 1.0);
}

void ElementBuiltins_Destroy(RValue* result, int32_t argc, RValue* args, const char* name) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, name)) return;
    const int32_t id = QKGetInt32(args, 0);
    CRoom* room = Layer_GetTargetRoom();
    if (room != nullptr) LayerBuiltin_RemoveElement(room, id);
}

// A colour given as a number: truncated toward zero to 64 bits, of which the low 32 are kept.
// NaN gives 0 and values beyond the 64-bit range stop at its ends.
uint32_t ElementBuiltins_TruncatedBlend(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kInt64Limit = 9223372036854775808.0f;  // 2^63
    if (value >= kInt64Limit) return static_cast<uint32_t>(std::numeric_limits<int64_t>::max());
    if (value < -kInt64Limit) return static_cast<uint32_t>(std::numeric_limits<int64_t>::min());
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

}  // namespace

// ---- Backgrounds ----

QK_BUILTIN(F_layer_background_create) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_background_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerBuiltin_FindLayer(room, args, 0);
    if (layer == nullptr) {
        Code_Error("layer_background_create() - could not find specified layer in current room");
        return;
    }
    const int32_t sprite = QKGetInt32(args, 1);
    auto* element = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    auto* background = new CLayerBackground();
    background->visible = true;
    background->sprite = sprite;
    background->blend = -1;
    background->alpha = 1.0f;
    background->imageSpeed = 1.0f;
    element->m_background = background;
    Builtin_ReturnReal(result, LayerBuiltin_AddElement(room, layer, element));
}

QK_BUILTIN(F_layer_background_destroy) { ElementBuiltins_Destroy(result, argc, args, "layer_background_destroy"); }
QK_BUILTIN(F_layer_background_exists) { ElementBuiltins_Exists(result, argc, args, "layer_background_exists", LAYER_ELEMENT_BACKGROUND); }

QK_BUILTIN(F_layer_background_get_id) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_background_get_id")) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr || layer->m_name == nullptr) return;
    const CLayerElement* element = Layer_FindElementByName(layer, layer->m_name);
    if (element != nullptr && element->m_type == LAYER_ELEMENT_BACKGROUND) Builtin_ReturnReal(result, element->m_id);
}

QK_BUILTIN(F_layer_background_visible) { ElementBuiltins_Set(result, argc, args, "layer_background_visible", ElementBuiltins_FindBackground, &CLayerBackground::visible, QKGetBool); }
QK_BUILTIN(F_layer_background_htiled) { ElementBuiltins_Set(result, argc, args, "layer_background_htiled", ElementBuiltins_FindBackground, &CLayerBackground::htiled, QKGetBool); }
QK_BUILTIN(F_layer_background_vtiled) { ElementBuiltins_Set(result, argc, args, "layer_background_vtiled", ElementBuiltins_FindBackground, &CLayerBackground::vtiled, QKGetBool); }
QK_BUILTIN(F_layer_background_stretch) { ElementBuiltins_Set(result, argc, args, "layer_background_stretch", ElementBuiltins_FindBackground, &CLayerBackground::stretch, QKGetBool); }
QK_BUILTIN(F_layer_background_xscale) { ElementBuiltins_Set(result, argc, args, "layer_background_xscale", ElementBuiltins_FindBackground, &CLayerBackground::xscale, QKGetFloat); }
QK_BUILTIN(F_layer_background_yscale) { ElementBuiltins_Set(result, argc, args, "layer_background_yscale", ElementBuiltins_FindBackground, &CLayerBackground::yscale, QKGetFloat); }
QK_BUILTIN(F_layer_background_alpha) { ElementBuiltins_Set(result, argc, args, "layer_background_alpha", ElementBuiltins_FindBackground, &CLayerBackground::alpha, QKGetFloat); }
QK_BUILTIN(F_layer_background_index) { ElementBuiltins_Set(result, argc, args, "layer_background_index", ElementBuiltins_FindBackground, &CLayerBackground::imageIndex, QKGetFloat); }
QK_BUILTIN(F_layer_background_speed) { ElementBuiltins_Set(result, argc, args, "layer_background_speed", ElementBuiltins_FindBackground, &CLayerBackground::imageSpeed, QKGetFloat); }
QK_BUILTIN(F_layer_background_blend) { ElementBuiltins_Set(result, argc, args, "layer_background_blend", ElementBuiltins_FindBackground, &CLayerBackground::blend, QKGetInt32); }
// layer_background_change shares this routine and its count text.
QK_BUILTIN(F_layer_background_sprite) { ElementBuiltins_Set(result, argc, args, "layer_background_sprite", ElementBuiltins_FindBackground, &CLayerBackground::sprite, QKGetInt32); }

QK_BUILTIN(F_layer_background_get_visible) { ElementBuiltins_Get(result, argc, args, "layer_background_get_visible", ElementBuiltins_FindBackground, &CLayerBackground::visible, 1.0); }
QK_BUILTIN(F_layer_background_get_htiled) { ElementBuiltins_Get(result, argc, args, "layer_background_get_htiled", ElementBuiltins_FindBackground, &CLayerBackground::htiled, 0.0); }
QK_BUILTIN(F_layer_background_get_vtiled) { ElementBuiltins_Get(result, argc, args, "layer_background_get_vtiled", ElementBuiltins_FindBackground, &CLayerBackground::vtiled, 0.0); }
QK_BUILTIN(F_layer_background_get_stretch) { ElementBuiltins_Get(result, argc, args, "layer_background_get_stretch", ElementBuiltins_FindBackground, &CLayerBackground::stretch, 0.0); }
QK_BUILTIN(F_layer_background_get_xscale) { ElementBuiltins_Get(result, argc, args, "layer_background_get_xscale", ElementBuiltins_FindBackground, &CLayerBackground::xscale, 1.0); }
QK_BUILTIN(F_layer_background_get_yscale) { ElementBuiltins_Get(result, argc, args, "layer_background_get_yscale", ElementBuiltins_FindBackground, &CLayerBackground::yscale, 1.0); }
QK_BUILTIN(F_layer_background_get_alpha) { ElementBuiltins_Get(result, argc, args, "layer_background_get_alpha", ElementBuiltins_FindBackground, &CLayerBackground::alpha, 0.0); }
QK_BUILTIN(F_layer_background_get_index) { ElementBuiltins_Get(result, argc, args, "layer_background_get_index", ElementBuiltins_FindBackground, &CLayerBackground::imageIndex, -1.0); }
QK_BUILTIN(F_layer_background_get_speed) { ElementBuiltins_Get(result, argc, args, "layer_background_get_speed", ElementBuiltins_FindBackground, &CLayerBackground::imageSpeed, 0.0); }
QK_BUILTIN(F_layer_background_get_blend) { ElementBuiltins_Get(result, argc, args, "layer_background_get_blend", ElementBuiltins_FindBackground, &CLayerBackground::blend, 0.0); }
QK_BUILTIN(F_layer_background_get_sprite) { ElementBuiltins_Get(result, argc, args, "layer_background_get_sprite", ElementBuiltins_FindBackground, &CLayerBackground::sprite, -1.0); }

// ---- Sprites ----

QK_BUILTIN(F_layer_sprite_create) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 4, "layer_sprite_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerBuiltin_FindLayer(room, args, 0);
    if (layer == nullptr) {
        Code_Error("layer_sprite_create() - could not find specified layer in current room\n");
        return;
    }
    const int32_t sprite = QKGetInt32(args, 3);
    const float x = QKGetFloat(args, 1);
    const float y = QKGetFloat(args, 2);
    auto* element = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    element->m_sprite = sprite;
    element->m_x = x;
    element->m_y = y;
    Builtin_ReturnReal(result, LayerBuiltin_AddElement(room, layer, element));
}

QK_BUILTIN(F_layer_sprite_destroy) { ElementBuiltins_Destroy(result, argc, args, "layer_sprite_destroy"); }
QK_BUILTIN(F_layer_sprite_exists) { ElementBuiltins_Exists(result, argc, args, "layer_sprite_exists", LAYER_ELEMENT_SPRITE); }

QK_BUILTIN(F_layer_sprite_get_id) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_sprite_get_id")) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    const char* name = QKGetString(args, 1);
    const CLayerElement* element = layer != nullptr ? Layer_FindElementByName(layer, name) : nullptr;
    if (element != nullptr && element->m_type == LAYER_ELEMENT_SPRITE) Builtin_ReturnReal(result, element->m_id);
}

QK_BUILTIN(F_layer_sprite_change) { ElementBuiltins_Set(result, argc, args, "layer_sprite_change", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_sprite, QKGetInt32); }
QK_BUILTIN(F_layer_sprite_index) { ElementBuiltins_Set(result, argc, args, "layer_sprite_index", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_imageIndex, QKGetFloat); }
QK_BUILTIN(F_layer_sprite_speed) { ElementBuiltins_Set(result, argc, args, "layer_sprite_speed", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_imageSpeed, QKGetFloat); }
QK_BUILTIN(F_layer_sprite_xscale) { ElementBuiltins_Set(result, argc, args, "layer_sprite_xscale", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_xscale, QKGetFloat); }
QK_BUILTIN(F_layer_sprite_yscale) { ElementBuiltins_Set(result, argc, args, "layer_sprite_yscale", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_yscale, QKGetFloat); }
QK_BUILTIN(F_layer_sprite_angle) { ElementBuiltins_Set(result, argc, args, "layer_sprite_angle", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_angle, QKGetFloat); }
QK_BUILTIN(F_layer_sprite_blend) { ElementBuiltins_Set(result, argc, args, "layer_sprite_blend", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_blend, QKGetInt32); }
QK_BUILTIN(F_layer_sprite_alpha) { ElementBuiltins_Set(result, argc, args, "layer_sprite_alpha", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_alpha, QKGetFloat); }
QK_BUILTIN(F_layer_sprite_x) { ElementBuiltins_Set(result, argc, args, "layer_sprite_x", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_x, QKGetFloat); }
QK_BUILTIN(F_layer_sprite_y) { ElementBuiltins_Set(result, argc, args, "layer_sprite_y", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_y, QKGetFloat); }

QK_BUILTIN(F_layer_sprite_get_sprite) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_sprite", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_sprite, -1.0); }
QK_BUILTIN(F_layer_sprite_get_index) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_index", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_imageIndex, -1.0); }
QK_BUILTIN(F_layer_sprite_get_speed) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_speed", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_imageSpeed, 0.0); }
QK_BUILTIN(F_layer_sprite_get_xscale) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_xscale", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_xscale, 1.0); }
QK_BUILTIN(F_layer_sprite_get_yscale) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_yscale", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_yscale, 1.0); }
QK_BUILTIN(F_layer_sprite_get_angle) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_angle", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_angle, 0.0); }
QK_BUILTIN(F_layer_sprite_get_blend) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_blend", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_blend, 0.0, ElementFieldResult::Unsigned); }
QK_BUILTIN(F_layer_sprite_get_alpha) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_alpha", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_alpha, 0.0); }
QK_BUILTIN(F_layer_sprite_get_x) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_x", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_x, 0.0); }
QK_BUILTIN(F_layer_sprite_get_y) { ElementBuiltins_Get(result, argc, args, "layer_sprite_get_y", ElementBuiltins_FindSprite, &CLayerSpriteElement::m_y, 0.0); }

// ---- Tiles ----

QK_BUILTIN(F_layer_tile_create) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 8, "layer_tile_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerBuiltin_FindLayer(room, args, 0);
    if (layer == nullptr) {
        Console_Debug().Output("layer_tile_create() - could not find specified layer in current room\n");
        return;
    }
    auto* tile = static_cast<CLayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
    tile->m_background = QKGetInt32(args, 3);
    tile->m_x = QKGetFloat(args, 1);
    tile->m_y = QKGetFloat(args, 2);
    tile->m_sourceX = QKGetInt32(args, 4);
    tile->m_sourceY = QKGetInt32(args, 5);
    tile->m_width = QKGetInt32(args, 6);
    tile->m_height = QKGetInt32(args, 7);
    tile->m_visible = true;
    Builtin_ReturnReal(result, LayerBuiltin_AddElement(room, layer, tile));
}

QK_BUILTIN(F_layer_tile_destroy) { ElementBuiltins_Destroy(result, argc, args, "layer_tile_destroy"); }

QK_BUILTIN(F_layer_tile_exists) {
    RValue_SetReal(result, 0.0);
    if (argc != 1 && argc != 2) {
        Code_Error("layer_tile_exists() - takes one or two parameters");
        return;
    }
    CRoom* room = Layer_GetTargetRoom();
    if (argc == 1) {
        const int32_t id = QKGetInt32(args, 0);
        if (room != nullptr && Layer_GetElement(room, id, nullptr) != nullptr) Builtin_ReturnReal(result, 1.0);
        return;
    }
    CLayer* layer = LayerBuiltin_FindLayer(room, args, 0);
    const int32_t id = QKGetInt32(args, 1);
    const CLayerElement* element = Layer_FindElementInLayer(layer, id);
    if (element != nullptr && element->m_type == LAYER_ELEMENT_TILE) Builtin_ReturnReal(result, 1.0);
}

QK_BUILTIN(F_layer_tile_change) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 2, "\"layer_tile_change\"() - wrong number of arguments")) return;
    CLayerTileElement* tile = ElementBuiltins_FindTile(args);
    const int32_t background = QKGetInt32(args, 1);
    if (tile != nullptr) tile->m_background = background;
}

QK_BUILTIN(F_layer_tile_region) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 5, "layer_tile_region")) return;
    CLayerTileElement* tile = ElementBuiltins_FindTile(args);
    const int32_t region[4] = {QKGetInt32(args, 1), QKGetInt32(args, 2), QKGetInt32(args, 3), QKGetInt32(args, 4)};
    if (tile == nullptr) return;
    tile->m_sourceX = region[0];
    tile->m_sourceY = region[1];
    tile->m_width = region[2];
    tile->m_height = region[3];
}

QK_BUILTIN(F_layer_tile_get_region) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_tile_get_region")) return;
    CLayerTileElement* tile = ElementBuiltins_FindTile(args);
    if (tile == nullptr) return;
    const double region[4] = {static_cast<double>(tile->m_sourceX), static_cast<double>(tile->m_sourceY),
                              static_cast<double>(tile->m_width), static_cast<double>(tile->m_height)};
    Array_CreateOfReals(result, 4, region);
}

// Any value other than 0 shows the tile, NaN included.
QK_BUILTIN(F_layer_tile_visible) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_tile_visible")) return;
    CLayerTileElement* tile = ElementBuiltins_FindTile(args);
    const float value = QKGetFloat(args, 1);
    if (tile != nullptr) tile->m_visible = value != 0.0f;
}

QK_BUILTIN(F_layer_tile_blend) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_tile_blend")) return;
    CLayerTileElement* tile = ElementBuiltins_FindTile(args);
    const uint32_t blend = ElementBuiltins_TruncatedBlend(QKGetFloat(args, 1));
    if (tile != nullptr) tile->m_blend = static_cast<int32_t>(blend);
}

QK_BUILTIN(F_layer_tile_x) { ElementBuiltins_Set(result, argc, args, "layer_tile_x", ElementBuiltins_FindTile, &CLayerTileElement::m_x, QKGetFloat); }
QK_BUILTIN(F_layer_tile_y) { ElementBuiltins_Set(result, argc, args, "layer_tile_y", ElementBuiltins_FindTile, &CLayerTileElement::m_y, QKGetFloat); }
QK_BUILTIN(F_layer_tile_xscale) { ElementBuiltins_Set(result, argc, args, "layer_tile_xscale", ElementBuiltins_FindTile, &CLayerTileElement::m_xscale, QKGetFloat); }
QK_BUILTIN(F_layer_tile_yscale) { ElementBuiltins_Set(result, argc, args, "layer_tile_yscale", ElementBuiltins_FindTile, &CLayerTileElement::m_yscale, QKGetFloat); }
QK_BUILTIN(F_layer_tile_alpha) { ElementBuiltins_Set(result, argc, args, "layer_tile_alpha", ElementBuiltins_FindTile, &CLayerTileElement::m_alpha, QKGetFloat); }

QK_BUILTIN(F_layer_tile_get_x) { ElementBuiltins_Get(result, argc, args, "layer_tile_get_x", ElementBuiltins_FindTile, &CLayerTileElement::m_x, 0.0); }
QK_BUILTIN(F_layer_tile_get_y) { ElementBuiltins_Get(result, argc, args, "layer_tile_get_y", ElementBuiltins_FindTile, &CLayerTileElement::m_y, 0.0); }
QK_BUILTIN(F_layer_tile_get_xscale) { ElementBuiltins_Get(result, argc, args, "layer_tile_get_xscale", ElementBuiltins_FindTile, &CLayerTileElement::m_xscale, 1.0); }
QK_BUILTIN(F_layer_tile_get_yscale) { ElementBuiltins_Get(result, argc, args, "layer_tile_get_yscale", ElementBuiltins_FindTile, &CLayerTileElement::m_yscale, 1.0); }
QK_BUILTIN(F_layer_tile_get_alpha) { ElementBuiltins_Get(result, argc, args, "layer_tile_get_alpha", ElementBuiltins_FindTile, &CLayerTileElement::m_alpha, 0.0); }
QK_BUILTIN(F_layer_tile_get_blend) { ElementBuiltins_Get(result, argc, args, "layer_tile_get_blend", ElementBuiltins_FindTile, &CLayerTileElement::m_blend, 0.0, ElementFieldResult::Unsigned); }
QK_BUILTIN(F_layer_tile_get_sprite) { ElementBuiltins_Get(result, argc, args, "layer_tile_get_sprite", ElementBuiltins_FindTile, &CLayerTileElement::m_background, -1.0); }
QK_BUILTIN(F_layer_tile_get_visible) { ElementBuiltins_Get(result, argc, args, "layer_tile_get_visible", ElementBuiltins_FindTile, &CLayerTileElement::m_visible, 0.0); }
