// Copying a room's layers and elements into another room (unbound, keeping every id).
#include <cstring>

#include "Files/Code/Code_String.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_LayerLists.h"
#include "Files/Room/Room_LayerOps.h"
#include "Platform/MemoryManager.h"

namespace {

template <typename Element>
Element* NewLike(const Element* source) {
    auto* copy = static_cast<Element*>(Layer_NewElement(source->m_type));
    copy->m_id = source->m_id;
    copy->m_name = source->m_name;
    return copy;
}

CLayerElement* CopyBackground(const CLayerBackgroundElement* source) {
    if (source->m_background == nullptr) return nullptr;
    auto* copy = NewLike(source);
    copy->m_background = new CLayerBackground(*source->m_background);
    return copy;
}

CLayerElement* CopyInstance(const CLayerInstanceElement* source) {
    auto* copy = NewLike(source);
    copy->m_instanceId = source->m_instanceId;
    return copy;
}

CLayerElement* CopyOldTilemap(const CLayerOldTilemapElement* source) {
    if (source->m_definitions.count == 0 && source->m_blocks.first == nullptr) return nullptr;
    auto* copy = NewLike(source);
    const int32_t count = source->m_definitions.count;
    if (count > 0) {
        copy->m_definitions.entries = static_cast<RoomTileDefinition**>(QK_ALLOC(sizeof(RoomTileDefinition*) * count));
        for (int32_t i = 0; i < count; ++i) {
            copy->m_definitions.entries[i] = static_cast<RoomTileDefinition*>(QK_ALLOC(sizeof(RoomTileDefinition)));
            *copy->m_definitions.entries[i] = *source->m_definitions.entries[i];
        }
        copy->m_definitions.count = count;
    }
    copy->m_tileCount = source->m_tileCount;
    for (const LayerTileBlock* block = source->m_blocks.first; block != nullptr; block = block->next) {
        LayerTileBlock* blockCopy = Layer_NewTileBlock();
        std::memcpy(blockCopy->tiles, block->tiles, sizeof blockCopy->tiles);
        blockCopy->used = block->used;
        LayerTileBlockList& blocks = copy->m_blocks;
        blockCopy->previous = blocks.last;
        (blocks.last ? blocks.last->next : blocks.first) = blockCopy;
        blocks.last = blockCopy;
        ++blocks.count;
    }
    copy->m_bound = copy->m_blocks.count > 0;
    return copy;
}

CLayerElement* CopySprite(const CLayerSpriteElement* source) {
    auto* copy = NewLike(source);
    copy->m_sprite = source->m_sprite;
    copy->m_headPosition = source->m_headPosition;
    copy->m_headDirection = source->m_headDirection;
    copy->m_imageIndex = source->m_imageIndex;
    copy->m_imageSpeed = source->m_imageSpeed;
    copy->m_speedType = source->m_speedType;
    copy->m_xscale = source->m_xscale;
    copy->m_yscale = source->m_yscale;
    copy->m_angle = source->m_angle;
    copy->m_blend = source->m_blend;
    copy->m_alpha = source->m_alpha;
    copy->m_x = source->m_x;
    copy->m_y = source->m_y;
    return copy;
}

// The copy owns its cells, even when the source's lie in the game data; the mask starts afresh.
CLayerElement* CopyTilemap(const CLayerTilemapElement* source) {
    auto* copy = NewLike(source);
    copy->m_tileset = source->m_tileset;
    copy->m_x = source->m_x;
    copy->m_y = source->m_y;
    copy->m_width = source->m_width;
    copy->m_height = source->m_height;
    copy->m_frame = source->m_frame;
    const size_t bytes = size_t{static_cast<uint32_t>(source->m_width)} * static_cast<uint32_t>(source->m_height) * 4;
    if (source->m_cells != nullptr && bytes > 0) {
        copy->m_cells = static_cast<uint32_t*>(QK_ALLOC(bytes));
        copy->m_cellsOwned = true;
        std::memcpy(copy->m_cells, source->m_cells, bytes);
    }
    return copy;
}

CLayerElement* CopyParticles(const CLayerParticleElement* source) {
    auto* copy = NewLike(source);
    copy->m_system = source->m_system;
    return copy;
}

CLayerElement* CopyTile(const CLayerTileElement* source) {
    auto* copy = NewLike(source);
    copy->m_visible = source->m_visible;
    copy->m_background = source->m_background;
    copy->m_x = source->m_x;
    copy->m_y = source->m_y;
    copy->m_width = source->m_width;
    copy->m_height = source->m_height;
    copy->m_xscale = source->m_xscale;
    copy->m_yscale = source->m_yscale;
    copy->m_angle = source->m_angle;
    copy->m_blend = source->m_blend;
    copy->m_alpha = source->m_alpha;
    copy->m_sourceX = source->m_sourceX;
    copy->m_sourceY = source->m_sourceY;
    return copy;
}

CLayerElement* CopySequence(const CLayerSequenceElement* source) {
    auto* copy = NewLike(source);
    copy->m_sequence = source->m_sequence;
    copy->m_sequenceInstance = source->m_sequenceInstance;
    copy->m_speedScale = source->m_speedScale;
    copy->m_speedType = source->m_speedType;
    copy->m_xscale = source->m_xscale;
    copy->m_yscale = source->m_yscale;
    copy->m_angle = source->m_angle;
    copy->m_blend = source->m_blend;
    copy->m_alpha = source->m_alpha;
    copy->m_x = source->m_x;
    copy->m_y = source->m_y;
    copy->m_headPosition = source->m_headPosition;
    return copy;
}

CLayerElement* CopyElement(const CLayerElement* source) {
    switch (source->m_type) {
        case LAYER_ELEMENT_BACKGROUND: return CopyBackground(static_cast<const CLayerBackgroundElement*>(source));
        case LAYER_ELEMENT_INSTANCE: return CopyInstance(static_cast<const CLayerInstanceElement*>(source));
        case LAYER_ELEMENT_OLD_TILES: return CopyOldTilemap(static_cast<const CLayerOldTilemapElement*>(source));
        case LAYER_ELEMENT_SPRITE: return CopySprite(static_cast<const CLayerSpriteElement*>(source));
        case LAYER_ELEMENT_TILEMAP: return CopyTilemap(static_cast<const CLayerTilemapElement*>(source));
        case LAYER_ELEMENT_PARTICLES: return CopyParticles(static_cast<const CLayerParticleElement*>(source));
        case LAYER_ELEMENT_TILE: return CopyTile(static_cast<const CLayerTileElement*>(source));
        case LAYER_ELEMENT_SEQUENCE: return CopySequence(static_cast<const CLayerSequenceElement*>(source));
        default: return nullptr;
    }
}

CLayer* CopyLayer(const CLayer* source) {
    CLayer* layer = Layer_NewLayerRecord();
    layer->m_id = source->m_id;
    layer->m_depth = source->m_depth;
    layer->m_x = source->m_x;
    layer->m_y = source->m_y;
    layer->m_hspeed = source->m_hspeed;
    layer->m_vspeed = source->m_vspeed;
    layer->m_visible = source->m_visible;
    Layer_SetBeginScript(layer, &source->m_beginScript);
    Layer_SetEndScript(layer, &source->m_endScript);
    layer->m_shader = source->m_shader;
    if (Layer_HasBeginScript(layer) || Layer_HasEndScript(layer)) Layer_GetScriptInstance();
    // A name in the game data is shared; a name of the layer's own is copied.
    layer->m_nameOwned = source->m_nameOwned;
    layer->m_name = source->m_nameOwned ? QKStrDup(source->m_name) : source->m_name;
    return layer;
}

}  // namespace

void Layer_CopyAll(CRoom* destination, const CRoom* source) {
    if (destination == nullptr || source == nullptr) return;
    Layer_RemoveAll(destination);
    Room_InitLayerMaps(destination);
    for (const CLayer* sourceLayer = source->m_layers.first; sourceLayer != nullptr; sourceLayer = sourceLayer->m_next) {
        CLayer* layer = CopyLayer(sourceLayer);
        for (const CLayerElement* element = sourceLayer->m_elements.first; element != nullptr; element = element->m_next) {
            CLayerElement* copy = CopyElement(element);
            if (copy != nullptr) Layer_LinkElement(destination, layer, copy, false);
        }
        LayerList_InsertBefore(destination->m_layers, layer, nullptr);
        destination->m_layerMap.Insert(layer->m_id, layer);
    }
}
