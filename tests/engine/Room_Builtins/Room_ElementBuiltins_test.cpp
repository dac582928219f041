// Background, sprite and tile element builtins: defaults, missing values, signed and unsigned
// blends, kind checks and removal.
#include "engine/Room_Builtins/Room_BuiltinsTestSupport.h"

namespace {

class ElementBuiltins : public LayerBuiltinTest {
protected:
    void SetUp() override {
        LayerBuiltinTest::SetUp();
        layer = Real("layer_create", {0, "things"});
    }
    double layer = -1;
};

TEST_F(ElementBuiltins, NewElementsHaveTheirDefaults) {
    const double background = Real("layer_background_create", {layer, 4});
    const double tile = Real("layer_tile_create", {layer, 1, 2, 6, 16, 32, 8, 8});
    const double sprite = Real("layer_sprite_create", {layer, 10, 20, 5});
    struct DefaultCase {
        const char* name;
        double id;
        double expected;
    };
    const DefaultCase cases[] = {
        {"layer_background_get_visible", background, 1}, {"layer_background_get_xscale", background, 1},
        {"layer_background_get_blend", background, -1},   {"layer_background_get_alpha", background, 1},
        {"layer_background_get_sprite", background, 4},   {"layer_background_get_speed", background, 1},
        {"layer_tile_get_blend", tile, 4294967295.0},      {"layer_tile_get_visible", tile, 1},
        {"layer_tile_get_sprite", tile, 6},                {"layer_tile_get_x", tile, 1},
        {"layer_sprite_get_x", sprite, 10},                {"layer_sprite_get_sprite", sprite, 5},
        {"layer_sprite_get_blend", sprite, 4294967295.0},  {"layer_sprite_get_alpha", sprite, 1},
    };
    for (const DefaultCase& c : cases) EXPECT_EQ(Real(c.name, {c.id}), c.expected) << c.name;
    EXPECT_EQ(Numbers(Call("layer_tile_get_region", {tile})), (std::vector<double>{16, 32, 8, 8}));
}

TEST_F(ElementBuiltins, UnknownOrOtherKindIdsGiveTheMissingValues) {
    const double sprite = Real("layer_sprite_create", {layer, 0, 0, 1});
    struct MissingCase {
        const char* name;
        double expected;
    };
    const MissingCase cases[] = {
        {"layer_background_get_visible", 1}, {"layer_background_get_alpha", 0}, {"layer_background_get_index", -1},
        {"layer_background_get_xscale", 1},  {"layer_background_get_sprite", -1}, {"layer_sprite_get_xscale", 1},
        {"layer_sprite_get_index", -1},      {"layer_tile_get_alpha", 0},        {"layer_tile_get_yscale", 1},
        {"layer_tile_get_sprite", -1},       {"layer_tile_get_visible", 0},      {"layer_tile_get_region", -1},
    };
    for (const MissingCase& c : cases) {
        EXPECT_EQ(Real(c.name, {sprite + 1000}), c.expected) << c.name << " of an unknown id";
        if (std::string(c.name).rfind("layer_sprite", 0) != 0) {
            EXPECT_EQ(Real(c.name, {sprite}), c.expected) << c.name << " of a sprite element";
        }
    }
    EXPECT_EQ(Real("layer_sprite_exists", {layer, sprite}), 1);
    EXPECT_EQ(Real("layer_background_exists", {layer, sprite}), 0);
    EXPECT_EQ(Real("layer_tile_exists", {sprite}), 1);  // one argument: any kind
    EXPECT_EQ(Real("layer_tile_exists", {layer, sprite}), 0);
}

TEST_F(ElementBuiltins, SettersConvertAsTheirFieldsNeed) {
    const double tile = Real("layer_tile_create", {layer, 0, 0, 1, 0, 0, 4, 4});
    Call("layer_tile_blend", {tile, 255.7});
    EXPECT_EQ(Real("layer_tile_get_blend", {tile}), 255);
    Call("layer_tile_blend", {tile, std::nan("")});
    EXPECT_EQ(Real("layer_tile_get_blend", {tile}), 0);
    Call("layer_tile_visible", {tile, 0});
    EXPECT_EQ(Real("layer_tile_get_visible", {tile}), 0);
    Call("layer_tile_visible", {tile, 0.4});  // any value but 0
    EXPECT_EQ(Real("layer_tile_get_visible", {tile}), 1);
    Call("layer_tile_region", {tile, 1, 2, 3, 4});
    EXPECT_EQ(Numbers(Call("layer_tile_get_region", {tile})), (std::vector<double>{1, 2, 3, 4}));

    const double background = Real("layer_background_create", {layer, 0});
    Call("layer_background_change", {background, 9});
    EXPECT_EQ(Real("layer_background_get_sprite", {background}), 9);
    Call("layer_background_visible", {background, 0.4});  // flags compare with 0.5
    EXPECT_EQ(Real("layer_background_get_visible", {background}), 0);
    EXPECT_EQ(Error("layer_background_change", {background}), "layer_background_sprite() - wrong number of arguments");
    EXPECT_EQ(Error("layer_tile_change", {tile}), "\"layer_tile_change\"() - wrong number of arguments");
    EXPECT_EQ(Error("layer_tile_exists", {}), "layer_tile_exists() - takes one or two parameters");
}

TEST_F(ElementBuiltins, LookupsAndCreationOnMissingLayers) {
    const double sprite = Real("layer_sprite_create", {layer, 0, 0, 1});
    CLayerElement* element = Layer_GetElement(room, static_cast<int32_t>(sprite), nullptr);
    element->m_name = "Hero";
    EXPECT_EQ(Real("layer_sprite_get_id", {layer, "hero"}), sprite);
    EXPECT_EQ(Real("layer_background_get_id", {layer}), -1);
    EXPECT_EQ(Error("layer_background_create", {"missing", 1}),
              "layer_background_create() - could not find specified layer in current room");
    EXPECT_EQ(Error("layer_sprite_create", {"missing", 0, 0, 1}),
              "layer_sprite_create() - could not find specified layer in current room\n");
    EXPECT_EQ(Printed([&] { EXPECT_EQ(Real("layer_tile_create", {"missing", 0, 0, 1, 0, 0, 1, 1}), -1); }),
              "layer_tile_create() - could not find specified layer in current room\n");
    // Any kind is removed by any element destroy builtin.
    Call("layer_background_destroy", {sprite});
    EXPECT_EQ(Real("layer_sprite_exists", {layer, sprite}), 0);
}

}  // namespace
