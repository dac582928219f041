// Record pools of layers, elements and tile blocks. A pool keeps released records for reuse and
// never gives memory back; when it runs empty it adds a batch twice the size of the last one.
#include <new>
#include <vector>

#include "Files/Room/Room_Layers.h"
#include "Platform/MemoryManager.h"

namespace {

template <typename T>
class RecordPool {
public:
    explicit RecordPool(int32_t initialCount) : m_initialCount(initialCount), m_nextBatch(initialCount) {}

    void Fill() { AddBatch(m_initialCount); }

    T* Take() {
        if (m_free.empty()) {
            AddBatch(m_nextBatch);
            m_nextBatch *= 2;
        }
        T* record = m_free.back();
        m_free.pop_back();
        return record;
    }

    // The record gets its initial values back and waits for reuse.
    void Give(T* record) {
        record->~T();
        m_free.push_back(new (record) T());
    }

    int32_t FreeCount() const { return static_cast<int32_t>(m_free.size()); }

private:
    void AddBatch(int32_t count) {
        auto* batch = static_cast<T*>(QK_ALLOC(sizeof(T) * static_cast<size_t>(count)));
        m_batches.push_back(batch);
        // Taken from the end: the first record of a batch goes out first.
        for (int32_t i = count - 1; i >= 0; --i) m_free.push_back(new (&batch[i]) T());
    }

    int32_t m_initialCount;
    int32_t m_nextBatch;
    std::vector<T*> m_free;
    std::vector<T*> m_batches;  // kept for the life of the process
};

struct Pools {
    RecordPool<CLayer> layers{32};
    RecordPool<CLayerBackgroundElement> backgrounds{32};
    RecordPool<CLayerInstanceElement> instances{256};
    RecordPool<CLayerOldTilemapElement> oldTilemaps{32};
    RecordPool<CLayerSpriteElement> sprites{64};
    RecordPool<CLayerTilemapElement> tilemaps{32};
    RecordPool<CLayerParticleElement> particles{32};
    RecordPool<CLayerTileElement> tiles{1024};
    RecordPool<CLayerSequenceElement> sequences{32};
    RecordPool<LayerTileBlock> tileBlocks{32};

    void FillAll() {
        layers.Fill();
        backgrounds.Fill();
        instances.Fill();
        oldTilemaps.Fill();
        sprites.Fill();
        tilemaps.Fill();
        particles.Fill();
        tiles.Fill();
        sequences.Fill();
        tileBlocks.Fill();
    }
};

Pools* g_pools = nullptr;

Pools& ThePools() {
    if (g_pools == nullptr) Layer_InitPools();
    return *g_pools;
}

}  // namespace

void Layer_InitPools() {
    if (g_pools != nullptr) return;
    g_pools = new Pools();
    g_pools->FillAll();
    Layer_DropScriptInstance();
    Layer_SetGlobalTileMask(TILE_DEFAULT_MASK);
}

bool Layer_PoolsReady() { return g_pools != nullptr; }

CLayer* Layer_NewLayerRecord() { return ThePools().layers.Take(); }

void Layer_FreeLayerRecord(CLayer* layer) {
    RValue_Free(&layer->m_beginScript);
    RValue_Free(&layer->m_endScript);
    ThePools().layers.Give(layer);
}

CLayerElement* Layer_NewElement(int32_t type) {
    Pools& pools = ThePools();
    switch (type) {
        case LAYER_ELEMENT_BACKGROUND: return pools.backgrounds.Take();
        case LAYER_ELEMENT_INSTANCE: return pools.instances.Take();
        case LAYER_ELEMENT_OLD_TILES: return pools.oldTilemaps.Take();
        case LAYER_ELEMENT_SPRITE: return pools.sprites.Take();
        case LAYER_ELEMENT_TILEMAP: return pools.tilemaps.Take();
        case LAYER_ELEMENT_PARTICLES: return pools.particles.Take();
        case LAYER_ELEMENT_TILE: return pools.tiles.Take();
        case LAYER_ELEMENT_SEQUENCE: return pools.sequences.Take();
        default: return nullptr;
    }
}

void Layer_FreeElementRecord(CLayerElement* element) {
    Pools& pools = ThePools();
    switch (element->m_type) {
        case LAYER_ELEMENT_BACKGROUND: return pools.backgrounds.Give(static_cast<CLayerBackgroundElement*>(element));
        case LAYER_ELEMENT_INSTANCE: return pools.instances.Give(static_cast<CLayerInstanceElement*>(element));
        case LAYER_ELEMENT_OLD_TILES: return pools.oldTilemaps.Give(static_cast<CLayerOldTilemapElement*>(element));
        case LAYER_ELEMENT_SPRITE: return pools.sprites.Give(static_cast<CLayerSpriteElement*>(element));
        case LAYER_ELEMENT_TILEMAP: return pools.tilemaps.Give(static_cast<CLayerTilemapElement*>(element));
        case LAYER_ELEMENT_PARTICLES: return pools.particles.Give(static_cast<CLayerParticleElement*>(element));
        case LAYER_ELEMENT_TILE: return pools.tiles.Give(static_cast<CLayerTileElement*>(element));
        case LAYER_ELEMENT_SEQUENCE: return pools.sequences.Give(static_cast<CLayerSequenceElement*>(element));
        default: return;
    }
}

CLayerParticleElement* Layer_NewParticleElement() { return ThePools().particles.Take(); }
CLayerSequenceElement* Layer_NewSequenceElement() { return ThePools().sequences.Take(); }
LayerTileBlock* Layer_NewTileBlock() { return ThePools().tileBlocks.Take(); }
void Layer_FreeTileBlock(LayerTileBlock* block) { ThePools().tileBlocks.Give(block); }

int32_t Layer_FreeLayerRecords() { return ThePools().layers.FreeCount(); }

int32_t Layer_FreeElementRecords(int32_t type) {
    Pools& pools = ThePools();
    switch (type) {
        case LAYER_ELEMENT_BACKGROUND: return pools.backgrounds.FreeCount();
        case LAYER_ELEMENT_INSTANCE: return pools.instances.FreeCount();
        case LAYER_ELEMENT_OLD_TILES: return pools.oldTilemaps.FreeCount();
        case LAYER_ELEMENT_SPRITE: return pools.sprites.FreeCount();
        case LAYER_ELEMENT_TILEMAP: return pools.tilemaps.FreeCount();
        case LAYER_ELEMENT_PARTICLES: return pools.particles.FreeCount();
        case LAYER_ELEMENT_TILE: return pools.tiles.FreeCount();
        case LAYER_ELEMENT_SEQUENCE: return pools.sequences.FreeCount();
        default: return 0;
    }
}
