// Layer builtins: creation and names, lookups by name and id, id lists, depth moves, scripts,
// the forced draw depth and the texts of missing layers and wrong counts.
#include "engine/Room_Builtins/Room_BuiltinsTestSupport.h"

#include "Files/Code/Code_Function.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CInstance.h"

namespace {

using LayerBuiltins = LayerBuiltinTest;

TEST_F(LayerBuiltins, CreatedLayersTakeTheNextIdAndAHexNameUnlessNamed) {
    Layer_SetMaxGameDataId(4000);
    EXPECT_EQ(Real("layer_create", {100}), 4001);
    EXPECT_EQ(Text("layer_get_name", {4001}), "_layer_fa1");
    const double walls = Real("layer_create", {50, "Walls"});
    EXPECT_EQ(Real("layer_get_id", {"WALLS"}), walls);  // names in any case
    EXPECT_EQ(Real("layer_get_depth", {"walls"}), 50);
}

TEST_F(LayerBuiltins, NumbersAreIdsExceptForLayerGetId) {
    const double first = Real("layer_create", {0, "first"});
    const double digits = Real("layer_create", {0, std::to_string(static_cast<int>(first))});
    EXPECT_EQ(Real("layer_get_id", {first}), digits);  // the layer named with first's digits
    EXPECT_EQ(Real("layer_get_id", {digits}), -1);
    EXPECT_EQ(Real("layer_exists", {first}), 1);  // the layer with that id
    EXPECT_EQ(Real("layer_exists", {digits + 1}), 0);
}

TEST_F(LayerBuiltins, IdListsSkipAutomaticLayersAndKeepListOrder) {
    EXPECT_EQ(Numbers(Call("layer_get_id_at_depth", {300})), (std::vector<double>{-1}));
    room->CreateInstance(0, 0, 300, -1);  // an automatic layer at 300
    EXPECT_EQ(Numbers(Call("layer_get_all", {})), (std::vector<double>{}));
    const double a = Real("layer_create", {300});
    const double b = Real("layer_create", {300});
    const double c = Real("layer_create", {-10});
    EXPECT_EQ(Numbers(Call("layer_get_id_at_depth", {300})), (std::vector<double>{a, b}));
    EXPECT_EQ(Numbers(Call("layer_get_all", {})), (std::vector<double>{c, a, b}));
    EXPECT_EQ(Numbers(Call("layer_get_all_elements", {c})), (std::vector<double>{}));
}

TEST_F(LayerBuiltins, DepthMovesTheLayerAndItsInstances) {
    const double front = Real("layer_create", {10});
    const double back = Real("layer_create", {20});
    CInstance* instance = room->CreateInstance(0, 0, 0, -1);
    Layer_RemoveInstance(room, instance);
    Layer_AddInstanceToLayer(room, Layer_GetById(room, static_cast<int32_t>(front)), instance);
    g_PendingInstanceLists.depthChanges.Clear();

    Call("layer_depth", {front, 10});  // unchanged depth: nothing happens
    EXPECT_EQ(g_PendingInstanceLists.depthChanges.count, 0);
    Call("layer_depth", {front, 30});
    EXPECT_EQ(Numbers(Call("layer_get_all", {})), (std::vector<double>{back, front}));
    EXPECT_EQ(instance->m_depth, 30.0f);
    EXPECT_TRUE(g_PendingInstanceLists.depthChanges.Contains(instance));
    g_PendingInstanceLists.depthChanges.Clear();
}

TEST_F(LayerBuiltins, ScriptsAcceptNumbersAndMethodsOnly) {
    const double layer = Real("layer_create", {0});
    EXPECT_EQ(Real("layer_get_script_begin", {layer}), -1);
    Call("layer_script_begin", {layer, 7});
    EXPECT_EQ(Real("layer_get_script_begin", {layer}), 7);
    EXPECT_EQ(Error("layer_script_begin", {layer, "text"}), "layer_script_begin :: invalid script reference");
    EXPECT_EQ(Real("layer_get_script_begin", {layer}), 7);
    EXPECT_EQ(Real("layer_get_script_end", {layer}), -1);
}

TEST_F(LayerBuiltins, ForcedDrawDepthIsClampedAndTargetRoomIsKeptAsGiven) {
    Call("layer_force_draw_depth", {1, 20000});
    EXPECT_EQ(Real("layer_is_draw_depth_forced", {}), 1);
    EXPECT_EQ(Real("layer_get_forced_depth", {}), 16000);
    Call("layer_force_draw_depth", {1, -20000});
    EXPECT_EQ(Real("layer_get_forced_depth", {}), -16000);
    Call("layer_force_draw_depth", {0, 0});

    const double layer = Real("layer_create", {0, "kept"});
    Call("layer_set_target_room", {999});
    EXPECT_EQ(Real("layer_get_target_room", {}), 999);
    EXPECT_EQ(Real("layer_get_id", {"kept"}), layer);  // no room 999: the current room
    Call("layer_reset_target_room", {});
    EXPECT_EQ(Real("layer_get_target_room", {}), -1);
}

TEST_F(LayerBuiltins, MissingLayersAndElementsPrintTheirLines) {
    struct PrintCase {
        const char* name;
        std::vector<Arg> args;
        const char* printed;
    };
    const PrintCase cases[] = {
        {"layer_get_depth", {"none"}, "layer_get_depth() - layer not found in current room\n"},
        {"layer_destroy", {12345}, "layer_destroy() - layer not found in current room\n"},
        {"layer_set_visible", {12345, 1}, "layer_set_visible() - could not find specified layer in current room\n"},
        {"layer_get_visible", {12345}, "layer_get_visible() - could not find specified layer in current room\n"},
        {"layer_get_all_elements", {12345}, "layer_get_all_elements() - can't find specified layer\n"},
        {"layer_depth", {12345, 3}, "layer_depth() - can't find specified layer\n"},
        {"layer_get_element_layer", {999}, "layer_get_element_layer() - can't find specified element\n"},
        {"layer_get_element_type", {999}, "layer_get_element_type() - can't find specified element\n"},
        {"layer_element_move", {999, 1}, "layer_element_move() - can't find specified element\n"},
    };
    for (const PrintCase& c : cases) {
        EXPECT_EQ(Printed([&] { CallWith(c.name, c.args); }), c.printed) << c.name;
    }
    g_RunRoom = nullptr;
    EXPECT_EQ(Printed([&] { Call("layer_get_element_type", {1}); }), "layer_get_element_type() - room is invalid\n");
    g_RunRoom = room;
}

TEST_F(LayerBuiltins, ElementMoveTakesOnlyALayerId) {
    const double from = Real("layer_create", {0, "from"});
    const double to = Real("layer_create", {5, "to"});
    CLayerElement* sprite = Layer_NewElement(LAYER_ELEMENT_SPRITE);
    const int32_t element = Layer_AddElement(room, Layer_GetById(room, static_cast<int32_t>(from)), sprite, false);
    EXPECT_EQ(Real("layer_get_element_type", {element}), LAYER_ELEMENT_SPRITE);
    EXPECT_EQ(Printed([&] { Call("layer_element_move", {element, 4242}); }),
              "layer_element_move() - can't find target layer\n");
    Call("layer_element_move", {element, to});
    EXPECT_EQ(Real("layer_get_element_layer", {element}), to);
}

TEST_F(LayerBuiltins, CountTexts) {
    struct CountCase {
        const char* name;
        std::vector<Arg> args;
        const char* text;
    };
    const CountCase cases[] = {
        {"layer_create", {}, "layer_create() - must have at least 1 argument"},
        {"layer_get_all", {1}, "layer_get_all() - doesn't take any arguments"},
        {"layer_get_name", {}, "layer_get_name() - takes a layer name or ID"},
        {"layer_get_all_elements", {}, "layer_get_all_elements() - takes one argument"},
        {"layer_depth", {1}, "layer_depth() - wrong number of parameters"},
        {"layer_get_element_layer", {}, "layer_get_element_layer() - takes a single parameter"},
        {"layer_get_element_type", {1, 2}, "layer_get_element_type() - takes a single parameter"},
        {"layer_element_move", {1}, "layer_element_move() - takes two parameters"},
        {"layer_force_draw_depth", {1}, "layer_force_draw_depth() - takes two parameters"},
        {"layer_get_id_at_depth", {}, "layer_get_id_at_depth() - takes a single argument"},
        {"layer_x", {1}, "layer_x() - wrong number of arguments"},
        {"layer_get_visible", {}, "layer_get_visible() - wrong number of arguments"},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(ErrorOf([&] { CallWith(c.name, c.args); }), c.text) << c.name;
    }
}

}  // namespace
