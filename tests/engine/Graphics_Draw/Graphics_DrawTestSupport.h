// A running room for the renderer tests: objects with recording draw handlers, instances on
// layers (layer-format games) or in the instance list alone (older games), and, for the tests
// that read pixels, graphics on an offscreen window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Prepare.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "engine/Files/Object/Object_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace drawtest {

// The draw event numbers in the order one frame runs them.
const std::vector<int32_t> kFrameEvents = {DRAW_EVENT_PRE, DRAW_EVENT_BEGIN,  DRAW_EVENT_DRAW,
                                           DRAW_EVENT_END, DRAW_EVENT_POST,   DRAW_EVENT_GUI_BEGIN,
                                           DRAW_EVENT_GUI, DRAW_EVENT_GUI_END};

// "<event number>:<instance id>" of each recorded handler run.
inline std::vector<std::string> Runs() {
    std::vector<std::string> runs;
    for (const objtest::Call& call : objtest::Calls()) {
        runs.push_back(std::to_string(call.event.number) + ":" + std::to_string(call.self));
    }
    return runs;
}

class DrawWorld : public objtest::World {
  protected:
    void SetUp() override {
        World::SetUp();
        g_GameData.header.version2 = true;
        Camera_SetDefaultId(Camera_Manager().NewCamera()->GetId());
    }

    void TearDown() override {
        // Elements let go of their instances before the world deletes them.
        Layer_RemoveAll(&m_room);
        delete g_LayerScriptSelf;
        Layer_DropScriptInstance();
        Camera_Manager().Clear();
        g_GameData.header.version2 = false;
        World::TearDown();
    }

    // An object whose handlers for the given draw events each record their run (code 1).
    CObjectTS* AddDrawObject(int32_t index, const std::vector<int32_t>& numbers) {
        CObjectTS* object = AddObject(index, "oDraw");
        for (int32_t number : numbers) AddHandler(object, EVENT_DRAW, number, 1);
        return object;
    }

    void PrepareObjects() {
        Object_PrepareAll();
        Object_BuildEventLists();
    }

    CLayer* AddLayer(int32_t depth) { return Layer_Create(&m_room, depth, nullptr); }

    // A visible instance of the object on the layer.
    CInstance* AddOnLayer(int32_t objectIndex, CLayer* layer) {
        CInstance* instance = AddInstance(objectIndex);
        instance->m_instanceFlags |= INSTANCE_FLAG_VISIBLE;
        Layer_AddInstanceToLayer(&m_room, layer, instance);
        return instance;
    }

    // A visible instance in a room without layers, at a depth.
    CInstance* AddAtDepth(int32_t objectIndex, float depth) {
        CInstance* instance = AddInstance(objectIndex);
        instance->m_instanceFlags |= INSTANCE_FLAG_VISIBLE;
        InstanceList_Remove(&m_room.m_active, instance);
        instance->m_depth = depth;
        InstanceList_InsertSorted(&m_room.m_active, instance);
        return instance;
    }

    static constexpr DrawRect kRect = {0, 0, 64, 48};
};

}  // namespace drawtest
