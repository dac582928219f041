// Rooms, layers and instances for the room tests: a layer-format game and a current room.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "Platform/CInstance.h"

// A layer-format game with one current room.
class RoomTest : public testing::Test {
protected:
    void SetUp() override {
        g_GameData.header.version2 = true;
        room = new CRoom();
        g_RunRoom = room;
    }
    void TearDown() override {
        delete room;
        g_RunRoom = nullptr;
        Room_SetServices({});
    }

    // An instance of no object at a depth, created into the room (and so onto a layer).
    CInstance* Create(float depth) { return room->CreateInstance(0.0f, 0.0f, depth, -1); }

    CRoom* room = nullptr;
};

inline std::vector<int32_t> LayerDepths(const CRoom* room) {
    std::vector<int32_t> depths;
    for (const CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) {
        depths.push_back(layer->m_depth);
    }
    return depths;
}

inline std::vector<int32_t> LayerIds(const CRoom* room) {
    std::vector<int32_t> ids;
    for (const CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) ids.push_back(layer->m_id);
    return ids;
}

// The element names of a layer in list order ("#<id>" for an element without a name).
inline std::vector<std::string> ElementNames(const CLayer* layer) {
    std::vector<std::string> names;
    for (const CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        names.push_back(element->m_name != nullptr ? element->m_name : "#" + std::to_string(element->m_id));
    }
    return names;
}

// The instance ids of a layer's instance elements, in list order.
inline std::vector<int32_t> InstanceOrder(const CLayer* layer) {
    std::vector<int32_t> ids;
    for (const CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        if (element->m_type == LAYER_ELEMENT_INSTANCE) {
            ids.push_back(static_cast<const CLayerInstanceElement*>(element)->m_instanceId);
        }
    }
    return ids;
}

inline CLayerSpriteElement* NamedSprite(const char* name) {
    auto* sprite = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    sprite->m_name = name;
    return sprite;
}
