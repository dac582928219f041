// Reading a room's layers and their elements from the game data. Names, tilemap cells and the
// tile definitions of assets layers stay in the file; nothing here is bound yet.
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_FileRecords.h"
#include "Files/Room/Room_LayerOps.h"

namespace {

void LinkNew(CRoom* room, CLayer* layer, CLayerElement* element) {
    element->m_id = Layer_NextElementId();
    Layer_LinkElement(room, layer, element, false);
}

bool ReadBackgroundLayer(CRoom* room, CLayer* layer, RoomFileRecords& records, uint32_t data) {
    const auto* record = records.At<RoomBackgroundLayerData>(data, "a background layer is cut short by the end of the file");
    if (record == nullptr) return false;
    auto* element = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    element->m_name = layer->m_name;
    auto* background = new CLayerBackground();
    background->visible = record->visible != 0;
    background->foreground = record->foreground != 0;
    background->sprite = record->sprite;
    background->htiled = record->htiled != 0;
    background->vtiled = record->vtiled != 0;
    background->stretch = record->stretch != 0;
    background->blend = Colour_Blend(record->colour);
    background->alpha = Colour_Alpha(record->colour);
    background->imageIndex = record->firstFrame;
    background->imageSpeed = record->animationSpeed;
    background->speedType = record->speedType;
    element->m_background = background;
    Layer_AddElement(room, layer, element, false);
    return true;
}

bool ReadInstancesLayer(CRoom* room, CLayer* layer, RoomFileRecords& records, uint32_t data) {
    uint32_t count;
    const uint32_t* ids;
    if (!records.List(data, "an instances layer's list lies outside the file", count, ids)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto* element = static_cast<CLayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
        element->m_instanceId = static_cast<int32_t>(ids[i]);
        LinkNew(room, layer, element);
    }
    return true;
}

void FillPlacement(const RoomPlacementRecord& record, const char* name, CLayerElement* element, float* x, float* y,
                   float* xscale, float* yscale, int32_t* blend, float* alpha, float* angle) {
    element->m_name = name;
    *x = static_cast<float>(record.x);
    *y = static_cast<float>(record.y);
    *xscale = record.xscale;
    *yscale = record.yscale;
    *blend = Colour_Blend(record.colour);
    *alpha = Colour_Alpha(record.colour);
    *angle = record.angle;
}

bool ReadAssetTiles(CRoom* room, CLayer* layer, RoomFileRecords& records, uint32_t list) {
    uint32_t count;
    const uint32_t* references;
    if (!records.List(list, "an assets layer's tile list lies outside the file", count, references)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const auto* tile = records.At<RoomTileDefinition>(references[i], "a tile of an assets layer lies outside the file");
        if (tile == nullptr) return false;
        auto* element = static_cast<CLayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
        element->m_visible = true;
        element->m_background = tile->background;
        element->m_x = static_cast<float>(tile->x);
        element->m_y = static_cast<float>(tile->y);
        element->m_sourceX = tile->sourceLeft;
        element->m_sourceY = tile->sourceTop;
        element->m_width = tile->width;
        element->m_height = tile->height;
        element->m_xscale = tile->xscale;
        element->m_yscale = tile->yscale;
        element->m_blend = Colour_Blend(tile->colour);
        element->m_alpha = Colour_Alpha(tile->colour);
        element->m_angle = 0.0f;
        LinkNew(room, layer, element);
    }
    return true;
}

// Sprites (sequences false) or sequences placed on an assets layer.
bool ReadAssetPlacements(CRoom* room, CLayer* layer, RoomFileRecords& records, uint32_t list, bool sequences) {
    uint32_t count;
    const uint32_t* references;
    if (!records.List(list, "an assets layer's list lies outside the file", count, references)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const auto* record = records.At<RoomPlacementRecord>(references[i], "an asset placed on a layer lies outside the file");
        const char* name = nullptr;
        if (record == nullptr || !records.Text(record->name, "the name of a placed asset lies outside the file", name)) {
            return false;
        }
        if (sequences) {
            auto* element = Layer_NewSequenceElement();
            FillPlacement(*record, name, element, &element->m_x, &element->m_y, &element->m_xscale, &element->m_yscale,
                          &element->m_blend, &element->m_alpha, &element->m_angle);
            element->m_sequence = record->asset;
            element->m_speedScale = record->animationSpeed;
            element->m_speedType = record->speedType;
            element->m_headPosition = record->frame;
            LinkNew(room, layer, element);
        } else {
            auto* element = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
            FillPlacement(*record, name, element, &element->m_x, &element->m_y, &element->m_xscale, &element->m_yscale,
                          &element->m_blend, &element->m_alpha, &element->m_angle);
            element->m_sprite = record->asset;
            element->m_imageSpeed = record->animationSpeed;
            element->m_speedType = record->speedType;
            element->m_imageIndex = record->frame;
            element->m_headPosition = record->frame;
            LinkNew(room, layer, element);
        }
    }
    return true;
}

bool ReadAssetsLayer(CRoom* room, CLayer* layer, RoomFileRecords& records, uint32_t data) {
    const auto* lists = records.At<RoomAssetsLayerData>(data, "an assets layer is cut short by the end of the file");
    return lists != nullptr && ReadAssetTiles(room, layer, records, lists->tiles) &&
           ReadAssetPlacements(room, layer, records, lists->sprites, false) &&
           ReadAssetPlacements(room, layer, records, lists->sequences, true);
}

bool ReadTilemapLayer(CRoom* room, CLayer* layer, RoomFileRecords& records, uint32_t data) {
    const auto* header = records.At<RoomTilemapLayerData>(data, "a tilemap layer is cut short by the end of the file");
    if (header == nullptr) return false;
    if (header->width < 0 || header->height < 0) {
        records.Fail<void>("a tilemap layer has a negative size");
        return false;
    }
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(header->width)} * static_cast<uint32_t>(header->height) * 4;
    const uint32_t cellsAt = data + sizeof(RoomTilemapLayerData);
    if (bytes > records.File().Size() || !records.File().Holds(cellsAt, bytes)) {
        records.Fail<void>("a tilemap layer's cells run past the end of the file");
        return false;
    }
    auto* element = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    element->m_name = layer->m_name;
    element->m_tileset = header->tileset;
    element->m_width = header->width;
    element->m_height = header->height;
    element->m_cells = bytes > 0 ? reinterpret_cast<uint32_t*>(records.File().Base() + cellsAt) : nullptr;
    Layer_AddElement(room, layer, element, false);
    return true;
}

bool ReadLayerElements(CRoom* room, CLayer* layer, RoomFileRecords& records, int32_t type, uint32_t data) {
    switch (type) {
        case ROOM_LAYER_BACKGROUND: return ReadBackgroundLayer(room, layer, records, data);
        case ROOM_LAYER_INSTANCES: return ReadInstancesLayer(room, layer, records, data);
        case ROOM_LAYER_ASSETS: return ReadAssetsLayer(room, layer, records, data);
        case ROOM_LAYER_TILEMAP: return ReadTilemapLayer(room, layer, records, data);
        default: return true;
    }
}

}  // namespace

bool Layer_LoadRoomLayers(CRoom* room, RoomFileRecords& records, uint32_t layerList) {
    Layer_InitPools();
    uint32_t count;
    const uint32_t* references;
    if (!records.List(layerList, "the room's layer list lies outside the file", count, references)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const auto* record = records.At<RoomLayerRecord>(references[i], "a layer record lies outside the file");
        const char* name = nullptr;
        if (record == nullptr || !records.Text(record->name, "a layer's name lies outside the file", name)) return false;
        CLayer* layer = Layer_NewLayerRecord();
        layer->m_name = const_cast<char*>(name);  // in the file: never freed
        layer->m_id = record->id;
        layer->m_depth = record->depth;
        layer->m_x = record->x;
        layer->m_y = record->y;
        layer->m_hspeed = record->hspeed;
        layer->m_vspeed = record->vspeed;
        layer->m_visible = record->visible != 0;
        // Even a layer whose data is damaged joins the room, so that clearing the room frees
        // the elements it already holds.
        const bool read = ReadLayerElements(room, layer, records, record->type, references[i] + sizeof(RoomLayerRecord));
        Layer_InsertSorted(room, layer);
        Layer_NoteGameDataId(layer->m_id);
        if (!read) return false;
    }
    return true;
}
